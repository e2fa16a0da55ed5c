// The alarm counts and the NE's severity that the direct-control driver sets
// after every trap come from a tally the data store keeps as alarms change.
// After each change of a mixed stream, what the tally gives must equal a
// count made from scratch by walking the NE's tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "snmp/SnmpAlarmPoll.h"
#include "snmp/SnmpDataStoreHost.h"
#include "tests/core/DispatcherFixture.h"
#include "tests/core/StoreFixture.h"

namespace ovram::snmp::drv {
namespace {

// Entity indices follow one pattern: a port's index is its card's index plus the port number, so
// port 1 of the card at 10100 is 10101, and slot 2 begins 100 further on.
constexpr uint32_t kNe = 7;
constexpr EntityIndex kShelf = 10000;
constexpr EntityIndex kCard = 10100;
constexpr EntityIndex kSlot2 = 10200;
constexpr EntityIndex kFan = 10300;
constexpr EntityIndex kPort1 = 10101;
constexpr EntityIndex kPort2 = 10102;
constexpr EntityIndex kPort4 = 10104;
// Rig::Alarm writes one of these into both type fields of a record. The port type is also the
// entity model that kDefinition changes, so that step reaches the alarms raised on ports.
constexpr uint32_t kCardType = 100;
constexpr uint32_t kPortType = 64;

struct Rig {
    test::SmallStore store;
    test::FakeHost dispatch;
    // Built from the store, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    CDataStoreSnmpHost host{store, ""};

    Rig()
    {
        dispatch.direct = 1;
        store.SetDispatchHost(&dispatch);
        AddNe();
    }
    // Also run by kRemoved, so the NE that comes back has the same id and the same card as the
    // first one. Only index 10100 is given a card type here; slot 2 gets its card in kCardMoved.
    void AddNe()
    {
        CNeRecord* ne = store.AddSmallNe(kNe, "ne7", 7);
        SetEntityType(ne, kCard, kCardType, kCardType);
    }
    // Looks the record up on each call instead of keeping a pointer, because kRemoved deletes the
    // NE and adds another in the middle of a stream.
    CNeRecord* Ne() { return store.FindNe(kNe); }

    // Severity 0 makes a clear: the alarm bits are then zero as well. Any other severity sets bit
    // value 2, so a test that needs other bits, or bits that disagree with the severity, must
    // change them in the returned record.
    static EntityAlarmRecord Alarm(EntityIndex index, int severity, uint32_t type, int suppressed = 0)
    {
        EntityAlarmRecord r{};
        r.entityIndex = index;
        r.alarmBits = severity != 0 ? 2u : 0u;
        r.severity = severity;
        r.serviceEffect = 1;
        r.detectedType = r.provisionedType = static_cast<int32_t>(type);
        r.suppressed = static_cast<uint32_t>(suppressed);
        r.occurTime = 1000;
        r.receiveTime = 2000;
        return r;
    }
    // Puts all the records into one message for kNe. The store's result is dropped on purpose:
    // some steps send records that fit no entity, and the tests judge by the alarm state
    // afterwards, not by the return value.
    void Apply(int type, uint16_t table, const std::vector<EntityAlarmRecord>& records)
    {
        test::Message m(type, table, kNe, records);
        (void)store.ApplyServerNotification(m.get());
    }
};

// A trap: one record of one entity, as the listener's translation gives it.
void Trap(Rig& rig, EntityIndex index, int severity, uint32_t type = kPortType)
{
    rig.Apply(kEmsReply, kTableAlarmNotification, {Rig::Alarm(index, severity, type)});
}

// The action gets its rig as an argument and holds none itself, so one step constant can stand in
// several streams, each with its own rig. The text goes into the failure trace.
struct Step {
    const char* what;
    std::function<void(Rig&)> apply;
};

const Step kRaisePort{"trap raises a port alarm", [](Rig& r) { Trap(r, kPort1, 2); }};
const Step kRaiseOther{"trap raises another port", [](Rig& r) { Trap(r, kPort2, 1); }};
// The port stays raised and only its severity changes, so one count must fall as another rises. In
// the first stream port 1 goes from 2 to 4 while port 2 stands at 1: the counts go from 1 1 0 0 0
// to 1 0 0 1 0.
const Step kWorsen{"trap changes a raised severity", [](Rig& r) { Trap(r, kPort1, 4); }};
const Step kRaiseCard{"trap raises the card", [](Rig& r) { Trap(r, kCard, 3, kCardType); }};
const Step kClearPort{"trap clears a port", [](Rig& r) { Trap(r, kPort1, 0); }};
// Does the same as kClearPort. Sent right after it, it must not take the port out of the counts a
// second time.
const Step kClearTwice{"the same clear again", [](Rig& r) { Trap(r, kPort1, 0); }};
// Does the same as kRaiseOther. A tally that added one for each trap instead of each change would
// count port 2 twice. After kBitsZero the same trap is a change again.
const Step kRaiseTwice{"the same raise again", [](Rig& r) { Trap(r, kPort2, 1); }};
// Rig::Alarm sets the bits for severity 2, so they are zeroed by hand to give a record whose two
// fields disagree.
const Step kBitsZero{"no alarm bits, though a severity came with them", [](Rig& r) {
                         EntityAlarmRecord a = Rig::Alarm(kPort2, 2, kPortType);
                         a.alarmBits = 0;
                         r.Apply(kEmsReply, kTableAlarmNotification, {a});
                     }};
const Step kUnknownEntity{"a trap names an entity the NE does not have",
                          [](Rig& r) { Trap(r, kSlot2 + 7, 1); }};
// Severity 5 belongs to the last of the five counts, while 42 lies outside the range 1 to 5 that
// Settled asks for. The tally has to treat such a value just as the walk does.
const Step kInfo{"an info alarm and an odd severity", [](Rig& r) {
                     Trap(r, kPort4, 5);
                     Trap(r, kPort2, 42);
                 }};
// The severity stays 3 and only the suppressed flag differs from the record that ends the
// suppression. The stream raises port 2 and clears port 1 in between, so the tally must also
// follow changes made under a suppressed card.
const Step kSuppressCard{"the card is suppressed (its ports with it)",
                         [](Rig& r) { r.Apply(kEmsReply, kTableAlarmNotification, {Rig::Alarm(kCard, 3, kCardType, 1)}); }};
const Step kUnsuppressCard{"the card's suppression ends",
                           [](Rig& r) { r.Apply(kEmsReply, kTableAlarmNotification, {Rig::Alarm(kCard, 3, kCardType)}); }};
// Set straight on the root node, with no notification. A tally updated only where messages are
// applied would miss this change.
const Step kSuppressNe{"the NE itself is suppressed", [](Rig& r) { r.Ne()->root.SetSuppressed(1); }};
const Step kUnsuppressNe{"the NE's suppression ends", [](Rig& r) { r.Ne()->root.SetSuppressed(0); }};
// Three records in one message. In its stream port 1 was raised before and is not among them; the
// test fixes no outcome for it, only that the tally and the walk agree.
const Step kPollReRead{"the poll re-reads the alarm table", [](Rig& r) {
                           r.Apply(kEmsReply, kTableCurrentAlarms,
                                   {Rig::Alarm(kShelf, 4, 20), Rig::Alarm(kPort2, 2, kPortType),
                                    Rig::Alarm(kFan, 3, 300)});
                       }};
// One message that raises port 1 and clears port 2 and the card. It also ends the last stream,
// where the raised port 1 keeps the final counts from being all zero.
const Step kResync{"a resync walks the alarm table", [](Rig& r) {
                       r.Apply(kEmsReply, kTableAlarmSync,
                               {Rig::Alarm(kPort1, 1, kPortType), Rig::Alarm(kPort2, 0, kPortType),
                                Rig::Alarm(kCard, 0, kCardType)});
                   }};
// Builds its own message because Apply sends alarm records for kNe, whereas this is a notify
// message with NE id 0 that carries a definition for a whole entity model.
const Step kDefinition{"an alarm's severity definition changes", [](Rig& r) {
                           AlarmDefinitionRecord d{};
                           d.entityModel = kPortType;
                           d.alarmNumber = 1;
                           d.severity = 1;
                           d.reporting = 1;
                           test::Message m(kEmsNotify, kTableAlarmDefinitions, 0, std::vector<AlarmDefinitionRecord>{d});
                           (void)r.store.ApplyServerNotification(m.get());
                       }};
const Step kOffline{"the NE stops answering", [](Rig& r) { r.host.SetNeOutOfService(kNe); }};
const Step kOnline{"the NE answers again", [](Rig& r) { r.host.SetNeInService(kNe); }};
// Only the first of the two types becomes empty; the second still names the card. The stream then
// raises port 2 of this same card, so a trap for a port that has gone is covered too.
const Step kCardPulled{"the card leaves its slot (its ports go)",
                       [](Rig& r) { SetEntityType(r.Ne(), kCard, kTypeEmpty, kCardType); }};
// The card is set before the trap because the trap is for port 3 of that slot, index 10203.
const Step kCardMoved{"a card is put into slot 2 and raised", [](Rig& r) {
                          SetEntityType(r.Ne(), kSlot2, kCardType, kCardType);
                          Trap(r, kSlot2 + 3, 2);
                      }};
// A failed ASSERT leaves only this lambda, not the test: AddNe is then skipped and the stream goes
// on with the NE that could not be deleted.
const Step kRemoved{"the NE is removed and added anew", [](Rig& r) {
                        ASSERT_EQ(r.store.DeleteNe(kNe), 0);
                        r.AddNe();
                    }};

// The five counts and the NE's severity from a walk of the NE's tree, the
// way they were found before any tally existed.
struct Summary {
    // Position k holds the count for severity k + 1, so a single alarm of severity 3 gives 0 0 1 0
    // 0.
    std::array<uint32_t, 5> counts{};
    int neSeverity = 0;
    bool operator==(const Summary&) const = default;
};

// Folds the severities with CompareSeverity because their numbers do not rank by size: 1 is worse
// than 2. With no alarm the result stays 0. Taking the worst child as the NE's severity holds here
// because no stream raises an alarm on the NE's own entity.
Summary FromScratch(Rig& rig)
{
    Summary s;
    const std::vector<int32_t> severities = rig.host.ChildSeverities(kNe);
    s.counts = AlarmCountsOf(TallyOf(severities));
    for (int32_t v : severities)
        if (CompareSeverity(v, s.neSeverity) > 0)
            s.neSeverity = v;
    return s;
}

// Settling comes first, since it brings the counts and the root's severity up to date before they
// are read. The counts are asked of the store by severity alone, with no NE id, so they can be
// compared with one NE's walk only because a rig holds a single NE.
Summary Settled(Rig& rig)
{
    rig.host.SettleNeAlarms(kNe);
    Summary s;
    for (int k = 0; k < 5; ++k)
        s.counts[static_cast<size_t>(k)] = static_cast<uint32_t>(rig.store.GetActiveAlarmCount(k + 1));
    s.neSeverity = rig.Ne()->root.RawSeverity();
    return s;
}

std::string Show(const Summary& s)
{
    std::string t = "counts";
    for (uint32_t c : s.counts)
        t += " " + std::to_string(c);
    return t + ", NE severity " + std::to_string(s.neSeverity);
}

TEST(SnmpAlarmTally, SummaryAfterEveryChangeEqualsTheOneCountedFromScratch)
{
    // The order within a stream matters, as many steps only mean something after an earlier one: a
    // clear needs a raise before it, and the end of a suppression needs its start.
    const std::vector<std::pair<const char*, std::vector<Step>>> streams = {
        {"raise, change and clear",
         {kRaisePort, kRaiseOther, kWorsen, kRaiseCard, kClearPort, kClearTwice, kInfo, kRaisePort}},
        {"duplicates, bits cleared and an unknown entity",
         {kRaiseOther, kRaiseTwice, kUnknownEntity, kRaisePort, kBitsZero, kRaiseTwice, kUnknownEntity, kBitsZero,
          kWorsen}},
        {"suppression over raised alarms",
         {kRaisePort, kRaiseCard, kSuppressCard, kRaiseOther, kClearPort, kUnsuppressCard, kSuppressNe, kRaisePort,
          kUnsuppressNe}},
        {"poll and resync between traps",
         {kRaisePort, kPollReRead, kRaiseOther, kResync, kWorsen, kPollReRead, kClearPort}},
        {"definitions and the NE going off-line",
         {kRaisePort, kDefinition, kOffline, kRaiseOther, kOnline, kClearPort, kDefinition}},
        {"cards pulled and moved under alarms",
         {kRaisePort, kRaiseCard, kCardPulled, kRaiseOther, kCardMoved, kClearPort, kRaisePort}},
        {"the NE removed while alarmed", {kRaisePort, kRaiseCard, kRemoved, kRaiseOther, kInfo, kRemoved, kResync}},
    };
    for (const auto& [name, steps] : streams) {
        // A new rig for each stream, so that no alarm, suppression or pulled card carries over
        // into the next one.
        Rig rig;
        for (const Step& step : steps) {
            step.apply(rig);
            SCOPED_TRACE(std::string(name) + " / " + step.what);
            const Summary settled = Settled(rig);
            const Summary expected = FromScratch(rig);
            EXPECT_EQ(settled, expected) << "settled: " << Show(settled) << "; from scratch: " << Show(expected);
            // Compares the full tally kept at the root with a fresh count, which can show a
            // difference that the five counts and one severity hide.
            EXPECT_EQ(rig.Ne()->root.GetSeverityTally(), rig.Ne()->root.CountSeverities());
        }
        // Every stream ends with alarms raised: a tally stuck at zero would
        // otherwise pass.
        EXPECT_NE(FromScratch(rig).counts, (std::array<uint32_t, 5>{})) << name;
    }
}

// The NE's own node shows the worst of its own alarm and its equipment's, but
// the summary counts shelves, cards and ports only: a failure below the NE
// raises the NE's row to its severity and still counts once, and the NE's
// own alarm is not counted at all.
TEST(SnmpAlarmTally, OneFailureCountsOnceThoughTheNeShowsItsSeverity)
{
    // Entity index 1 stands for the NE itself. The bits are passed in separately because
    // Rig::Alarm would put its own value there.
    const auto own = [](Rig& r, uint32_t bits, int severity) {
        EntityAlarmRecord a = Rig::Alarm(1, severity, 2);
        a.alarmBits = bits;
        r.Apply(kEmsReply, kTableAlarmNotification, {a});
    };
    // The expected values are written out by hand. The stream test compares two computed results,
    // so a mistake common to both would only show up here.
    struct Case {
        const char* what;
        std::function<void(Rig&)> apply;
        std::array<uint32_t, 5> counts;
        int neSeverity;
    };
    // The second and third cases send the same two alarms in opposite order and must end alike. In
    // the last, the port's 1 is raised over the NE's own 2 and then cleared, so the NE must fall
    // back to 2, while only the card's 3 is counted.
    const Case cases[] = {
        {"a card failure alone", [](Rig& r) { Trap(r, kCard, 1, kCardType); }, {1, 0, 0, 0, 0}, 1},
        {"the NE's own major alarm beside a critical port",
         [&](Rig& r) {
             own(r, 4, 2);
             Trap(r, kPort1, 1);
         },
         {1, 0, 0, 0, 0}, 1},
        {"the critical port first, the NE's own major alarm after it",
         [&](Rig& r) {
             Trap(r, kPort1, 1);
             own(r, 4, 2);
         },
         {1, 0, 0, 0, 0}, 1},
        {"the NE's own alarm alone", [&](Rig& r) { own(r, 4, 2); }, {0, 0, 0, 0, 0}, 2},
        {"the NE's own alarm, a minor card and a cleared port",
         [&](Rig& r) {
             own(r, 4, 2);
             Trap(r, kCard, 3, kCardType);
             Trap(r, kPort1, 1);
             Trap(r, kPort1, 0);
         },
         {0, 0, 1, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        c.apply(rig);
        const Summary settled = Settled(rig);
        EXPECT_EQ(settled.counts, c.counts) << Show(settled);
        // Read after Settled has run, and through GetSeverity, not the RawSeverity that Settled
        // stores, so Settled's neSeverity plays no part in this test.
        EXPECT_EQ(rig.Ne()->root.GetSeverity(), c.neSeverity) << "the NE's own row in the active alarm list";
    }
}

// The trap listener applies a batch of traps under one hold of the data
// lock; the walk that refreshes each changed NE's worst severities waits for
// the batch's end. Once the hold is given up, what the tree shows must be
// what a walk finds, as after traps applied one by one.
TEST(SnmpAlarmTally, WorstSeveritiesAreRefreshedWhenABatchsHoldEnds)
{
    Rig rig;
    ASSERT_TRUE(rig.host.LockData(1000));
    // Port 2 is raised and cleared within the batch and port 1 stays at 1. The card and the NE
    // must therefore both end at 1, with one alarm in the first count.
    for (const auto& [index, severity] : std::vector<std::pair<EntityIndex, int>>{{kPort2, 3}, {kPort1, 1}, {kPort2, 0}}) {
        test::Message m(kEmsReply, kTableAlarmNotification, kNe, std::vector{Rig::Alarm(index, severity, kPortType)});
        rig.host.ApplyNotification(m.get());
        // Settles after each trap while the lock is still held, so the refresh has something to
        // put off until UnlockData.
        rig.host.SettleNeAlarms(kNe);
    }
    rig.host.UnlockData();
    // If the lock were still held, the values below would be read before the batch had ended, and
    // the test would prove nothing about its end.
    ASSERT_FALSE(rig.store.DataLock().IsHeldByCaller());
    CEntityNode* card = FindEntityByIndex(rig.Ne(), kCard);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetCachedWorstSeverity(), 1) << "the card still shows what it showed before the batch";
    // Needed beside the fixed value above: one shows that the right severity arrived, the other
    // that the kept value and a new walk agree.
    EXPECT_EQ(card->GetCachedWorstSeverity(), card->GetWorstSeverity());
    EXPECT_EQ(rig.Ne()->GetNeWorstSeverity(), 1);
    EXPECT_EQ(rig.Ne()->root.GetCachedWorstSeverity(), rig.Ne()->root.GetWorstSeverity());
    EXPECT_EQ(rig.store.GetActiveAlarmCount(1), 1);
}

} // namespace
} // namespace ovram::snmp::drv
