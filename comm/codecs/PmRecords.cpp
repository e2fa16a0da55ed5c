/*
 * Encodes performance monitoring requests and decodes their replies: long-term items, and
 * long-term, current and history counters of lines, channels and trunks. Items and replies go
 * through slot layouts, while counter queries are written by hand around a port number worked out
 * from the entity index. The two sub-port selectors of a channel share one class, so a channel
 * request notes its table code by invoke id while it is encoded. After decoding, a hook picks the
 * reply's table code from the port number in the text or, for an empty reply, from that note.
 * History replies carry no times, and a hook stamps them from the local clock.
 */
#include "comm/codecs/PmRecords.h"

#include <ctime>
#include <mutex>

#include "comm/EmsLayout.h"
#include "comm/codecs/RecordCodecSupport.h"
#include "core/EntityAddress.h"

namespace ovram::comm {

// Rounds down to a multiple of 900 seconds, then steps back one quarter hour per index. With now =
// 1000000 the remainder is 100, so index 0 gives 999900 and index 2 gives 998100. A time exactly
// on a boundary is its own newest end. The arithmetic is unsigned, so 900 times the index must not
// exceed the newest end.
uint32_t HistoryIntervalEnd(uint32_t now, uint32_t index)
{
    const uint32_t newest = now - now % 900;
    return newest - 900 * index;
}

namespace {

constexpr uint16_t kCidPmCond = 30;
constexpr uint16_t kCidDbAtucPhys = 33;
constexpr uint16_t kCidDbAturPhys = 34;
constexpr uint16_t kCidDbAtucChan = 35;
constexpr uint16_t kCidDbAturChan = 36;
constexpr uint16_t kCidCurrAtucPhys = 70;
constexpr uint16_t kCidCurrAturPhys = 71;
constexpr uint16_t kCidCurrAtucChan = 72;
constexpr uint16_t kCidCurrAturChan = 73;
// The history classes list the channels before the physical lines, the reverse of the long-term
// and current ones, so a number can't be derived from its neighbour's by a fixed step.
constexpr uint16_t kCidHisAtucChan = 74;
constexpr uint16_t kCidHisAturChan = 75;
constexpr uint16_t kCidHisAtucPhys = 76;
constexpr uint16_t kCidHisAturPhys = 77;
constexpr uint16_t kCidTrunkPm = 89;

// Channel tables come in pairs of codes, one per sub-port selector, sharing
// one class.
struct ChannelPair {
    uint16_t cid;
    TableCode selector1;
    TableCode selector2;
};
// Requests search this list by table code, replies by class. A channel class missing here would
// have its requests numbered as plain lines and its replies turned down by ChannelReplyTable.
constexpr ChannelPair kChannelPairs[] = {
    {kCidDbAtucChan, kTableLongTermPmAtucChannel1, kTableLongTermPmAtucChannel2},
    {kCidDbAturChan, kTableLongTermPmAturChannel1, kTableLongTermPmAturChannel2},
    {kCidCurrAtucChan, kTableCurrentPmAtucChannel1, kTableCurrentPmAtucChannel2},
    {kCidCurrAturChan, kTableCurrentPmAturChannel1, kTableCurrentPmAturChannel2},
    {kCidHisAtucChan, kTableHistoryPmAtucChannel1, kTableHistoryPmAtucChannel2},
    {kCidHisAturChan, kTableHistoryPmAturChannel1, kTableHistoryPmAturChannel2},
};

// The result points into the constant list, so it stays valid for the life of the program. Null
// means that the class is not a channel class.
const ChannelPair* PairOfCid(uint32_t cid)
{
    for (const ChannelPair& p : kChannelPairs)
        if (p.cid == cid)
            return &p;
    return nullptr;
}

// 0 for a table without selector, 1 or 2 for a channel table.
int SelectorOf(uint16_t table)
{
    for (const ChannelPair& p : kChannelPairs) {
        if (p.selector1 == table)
            return 1;
        if (p.selector2 == table)
            return 2;
    }
    return 0;
}

// An empty channel reply cannot tell its selector from a port number, so it
// takes the table code of the request it answers. The encoder notes the code
// of every channel request by invoke id; a few recent ones are enough, as one
// request is awaited at a time per driver.
class AwaitedChannelTables {
public:
    // Overwrites the oldest entry once all slots are taken, so the seventeenth note replaces the
    // first.
    void Note(uint32_t invokeId, uint16_t table)
    {
        std::lock_guard lock(mutex_);
        entries_[next_] = {invokeId, table};
        next_ = (next_ + 1) % kSlots;
    }
    // Gives 0 when the id was not noted or has since been overwritten. The entry is left in place,
    // so another reply with the same invoke id finds it too. The scan runs in slot order, not by
    // age, and so relies on an id not recurring among the noted requests.
    uint16_t Find(uint32_t invokeId) const
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.table != 0 && e.invokeId == invokeId)
                return e.table;
        return 0;
    }

private:
    static constexpr std::size_t kSlots = 16;
    struct Entry {
        uint32_t invokeId = 0;
        // Zero marks a slot not yet used; without that test an invoke id of 0 would match an empty
        // slot.
        uint16_t table = 0;
    };
    // Mutable because Find is const but still has to lock.
    mutable std::mutex mutex_;
    Entry entries_[kSlots];
    std::size_t next_ = 0;
};

// The encoders and the reply hooks have no object in common, so they meet in this one instance for
// the whole process. It is built on first use, which the language makes thread-safe.
AwaitedChannelTables& Awaited()
{
    static AwaitedChannelTables awaited;
    return awaited;
}

// Works out the port number for a counter query, and for a channel table also notes the request so
// that an empty reply can be matched. The note makes this more than a lookup: call it once per
// request, as a second call would use up another slot. It reads the NE's model type without a
// test, so the request must have an NE.
uint32_t PortOfRequest(const EmsEncodeArgs& a, uint32_t portKind)
{
    uint32_t index = 0;
    // The entity index must be the first four bytes of the client data, whether that is a bare key
    // or a whole LongTermPmQuery. Copying the bytes avoids any demand on the buffer's alignment.
    std::memcpy(&index, a.client, sizeof index);
    const int selector = SelectorOf(a.request.tableCode);
    if (selector == 0)
        return EntityIndexToPortNumber(index, a.ne->modelType, portKind);
    Awaited().Note(a.request.invokeId, a.request.tableCode);
    // Selectors count from 1 in the table codes but from 0 in the numbering call: selector 1
    // passes 0 and selector 2 passes 1.
    return EntityIndexToPortNumberEx(index, selector == 2 ? 1 : 0, a.ne->modelType, portKind);
}

// Long-term PM items (PMCOND). Every item's port must have an entity model:
// one that has none fails the whole request before anything is sent, rather
// than sending the items before it as if the request had succeeded. A delete
// sends the item's key, the first three slots.
using Item = LongTermPmItemRecord;
// The order matters as well as the offsets, because the delete key is cut from the front: NE id,
// port and item code, ending at 14 + 2 = 16. A slot put in ahead of the start time would change
// what a delete sends.
constexpr EmsSlot kPmItemSlots[] = {
    OVRAM_ARG_SLOT(0, 6, NeId),
    OVRAM_SLOT(Item, portIndex, 6, 8, LinePort),
    OVRAM_SLOT(Item, itemCode, 14, 2, Char),
    OVRAM_SLOT(Item, startTime, 16, 20, Time),
    OVRAM_SLOT(Item, stopTime, 36, 20, Time),
};
constexpr EmsLayout kPmItem = Layout(kPmItemSlots, sizeof(Item), 56);
constexpr EmsLayout kPmItemKey = FirstSlots(kPmItem, 3);

// The layout is a template argument, so create and delete share the check and differ only in the
// slots written. A missing record directory fails as well, since the port's model can't then be
// confirmed. The check comes before anything is written for the item.
template <const EmsLayout& L>
EmsEncodeResult EncodeModelledPmItem(const EmsEncodeArgs& a, TextWriter& w)
{
    const IEmsRecordDirectory* dir = RecordDirectory(a.ctx);
    if (dir == nullptr || !dir->HasEntityModel(a.ne->id, LoadRecord<Item>(a.client).portIndex))
        return EmsEncodeResult::Fail;
    return EncodeByLayout<L>(a, w);
}

// Requests of the counters: long-term, current and history queries. They stay
// by hand: the port's number depends on the table's sub-port selector, and a
// channel query is remembered for its reply.

EmsEncodeResult EncodeLongTermQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<LongTermPmQuery>(a.client);
    w.Uint(0, 6, a.ne->id);
    // The line kind is passed for channel tables too; what sets a channel apart is the numbering
    // chosen in PortOfRequest.
    w.Int(6, 8, long(PortOfRequest(a, kKindLine)));
    // The columns are those of a long-term item, with a fixed 0 where the item has its code and
    // the queried period where it has its start and stop times.
    w.Text(14, 2, "0");
    w.Time(16, 20, r.fromTime);
    w.Time(36, 20, r.toTime);
    return EmsEncodeResult::Ok;
}

// The current tables hold one interval, the history 96 quarter hours.
EmsEncodeResult EncodeLineQuery(const EmsEncodeArgs& a, TextWriter& w, const char* intervals)
{
    w.Int(0, 48, long(PortOfRequest(a, kKindLine)));
    w.Text(48, 8, "1");
    w.Text(56, 8, intervals);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeCurrentPmQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    return EncodeLineQuery(a, w, "1");
}

// 96 intervals of 900 seconds are 86400 seconds, one full day.
EmsEncodeResult EncodeHistoryPmQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    return EncodeLineQuery(a, w, "96");
}

// The port number takes up the whole 128-character record. The trunk table is not in the channel
// list, so no selector applies and nothing is noted.
EmsEncodeResult EncodeTrunkQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    w.Int(0, 128, long(PortOfRequest(a, kKindUplink)));
    return EmsEncodeResult::Ok;
}

// The counters' replies. A long-term interval also carries its time, the
// last slot of its table; a history interval's time is stamped after.
using Interval = AdslIntervalPmRecord;
// The time has to stay last: the history layout takes the first ten slots and ends at 84, exactly
// where the time would begin. The long-term layout adds its 20 characters to reach 104.
constexpr EmsSlot kIntervalAtucSlots[] = {
    OVRAM_SLOT(Interval, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(Interval, loss, 8, 4, Uint, Reply),
    OVRAM_SLOT(Interval, es, 12, 4, Uint, Reply),
    OVRAM_SLOT(Interval, ses, 16, 4, Uint, Reply),
    OVRAM_SLOT(Interval, uas, 20, 4, Uint, Reply),
    OVRAM_SLOT(Interval, txCells, 24, 12, Uint, Reply),
    OVRAM_SLOT(Interval, rxCells, 36, 12, Uint, Reply),
    OVRAM_SLOT(Interval, cv, 48, 12, Uint, Reply),
    OVRAM_SLOT(Interval, fullInits, 60, 12, Uint, Reply),
    OVRAM_SLOT(Interval, failedInits, 72, 12, Uint, Reply),
    OVRAM_SLOT(Interval, time, 84, 20, Time, Reply),
};
constexpr EmsLayout kLongTermAtuc = Layout(kIntervalAtucSlots, sizeof(Interval), 104);
constexpr EmsLayout kHistoryAtuc = Layout(std::span(kIntervalAtucSlots).first(10), sizeof(Interval), 84);

// The remote side shares the first five slots and has no cell or
// initialisation counters.
constexpr EmsSlot kIntervalAturOnlySlots[] = {
    OVRAM_SLOT(Interval, cv, 24, 12, Uint, Reply),
    OVRAM_SLOT(Interval, time, 36, 20, Time, Reply),
};
// The five shared slots end at 24, where the code violations follow directly, then the time at 36.
// The first six slots thus make the 36-character history record and all seven the 56-character
// long-term one. The fixed-size form of first lets the joined array's size be known at compile
// time.
constexpr auto kIntervalAturSlots =
    JoinSlots(std::span(kIntervalAtucSlots).first<5>(), std::span(kIntervalAturOnlySlots));
constexpr EmsLayout kLongTermAtur = Layout(kIntervalAturSlots, sizeof(Interval), 56);
constexpr EmsLayout kHistoryAtur = Layout(std::span(kIntervalAturSlots).first(6), sizeof(Interval), 36);

// Channel counters of one interval (112 to 115, 610, 611, 618, 619).
using ChannelInterval = AdslChannelIntervalPmRecord;
// The text brings blocks[1] ahead of blocks[0], unlike the current channel counters, which come in
// index order. Both sides of the line use this one table, and history drops the trailing time to
// end at 56.
constexpr EmsSlot kChannelIntervalSlots[] = {
    OVRAM_SLOT(ChannelInterval, portIndex, 0, 8, ChannelPort, Reply),
    OVRAM_SLOT(ChannelInterval, blocks[1], 8, 12, Uint, Reply),
    OVRAM_SLOT(ChannelInterval, blocks[0], 20, 12, Uint, Reply),
    OVRAM_SLOT(ChannelInterval, blocks[2], 32, 12, Uint, Reply),
    OVRAM_SLOT(ChannelInterval, blocks[3], 44, 12, Uint, Reply),
    OVRAM_SLOT(ChannelInterval, time, 56, 20, Time, Reply),
};
constexpr EmsLayout kLongTermChannel = Layout(kChannelIntervalSlots, sizeof(ChannelInterval), 76);
constexpr EmsLayout kHistoryChannel = Layout(std::span(kChannelIntervalSlots).first(5), sizeof(ChannelInterval), 56);

// Current counters (600 to 605): both sides share the first slots. The
// remote side has no cell or initialisation counters: whatever the text holds
// from 172 on is not read.
using Current = AdslCurrentPmRecord;
// The quarter-hour, day and previous-day groups are interleaved rather than stored one after
// another, so offsets can't be worked out from a group's start. The first fifteen slots are reused
// for the remote side and must stay in front.
constexpr EmsSlot kCurrentAtucSlots[] = {
    OVRAM_SLOT(Current, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(Current, q15Elapsed, 8, 4, Uint, Reply),
    OVRAM_SLOT(Current, dayElapsed, 12, 12, Uint, Reply),
    OVRAM_SLOT(Current, q15Loss, 24, 4, Uint, Reply),
    OVRAM_SLOT(Current, q15Es, 28, 4, Uint, Reply),
    OVRAM_SLOT(Current, dayLoss, 32, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayEs, 44, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevLoss, 56, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevEs, 68, 12, Uint, Reply),
    OVRAM_SLOT(Current, q15Ses, 80, 4, Uint, Reply),
    OVRAM_SLOT(Current, q15Uas, 84, 4, Uint, Reply),
    OVRAM_SLOT(Current, daySes, 88, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayUas, 100, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevSes, 112, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevUas, 124, 12, Uint, Reply),
    OVRAM_SLOT(Current, q15TxCells, 136, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayTxCells, 148, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevTxCells, 160, 12, Uint, Reply),
    OVRAM_SLOT(Current, q15RxCells, 172, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayRxCells, 184, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevRxCells, 196, 12, Uint, Reply),
    OVRAM_SLOT(Current, q15Cv, 208, 12, Uint, Reply),
    OVRAM_SLOT(Current, q15FullInits, 220, 12, Uint, Reply),
    OVRAM_SLOT(Current, q15FailedInits, 232, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayCv, 244, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayFullInits, 256, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayFailedInits, 268, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevCv, 280, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevFullInits, 292, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevFailedInits, 304, 12, Uint, Reply),
};
constexpr EmsLayout kCurrentAtuc = Layout(kCurrentAtucSlots, sizeof(Current), 316);
// Counts the slots from the port index to prevUas, which ends at 124 + 12 = 136, the offset where
// the remote side's own slots begin. A slot added or removed among them means changing this number
// too.
constexpr std::size_t kCurrentShared = 15;
// The remote side's code violations sit where the local side's cells do.
constexpr EmsSlot kCurrentAturOnlySlots[] = {
    OVRAM_SLOT(Current, q15Cv, 136, 12, Uint, Reply),
    OVRAM_SLOT(Current, dayCv, 148, 12, Uint, Reply),
    OVRAM_SLOT(Current, prevCv, 160, 12, Uint, Reply),
};
constexpr auto kCurrentAturSlots =
    JoinSlots(std::span(kCurrentAtucSlots).first<kCurrentShared>(), std::span(kCurrentAturOnlySlots));
constexpr EmsLayout kCurrentAtur = Layout(kCurrentAturSlots, sizeof(Current), 172);

using CurrentChannel = AdslChannelPmRecord;
// The elapsed time is 12 wide here, against 4 for the quarter hour of the line counters, so the
// two tables have no common front part beyond the port.
constexpr EmsSlot kCurrentChannelSlots[] = {
    OVRAM_SLOT(CurrentChannel, portIndex, 0, 8, ChannelPort, Reply),
    OVRAM_SLOT(CurrentChannel, q15Elapsed, 8, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, q15Blocks[0], 20, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, q15Blocks[1], 32, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, q15Blocks[2], 44, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, q15Blocks[3], 56, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, dayElapsed, 68, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, dayBlocks[0], 80, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, dayBlocks[1], 92, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, dayBlocks[2], 104, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, dayBlocks[3], 116, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, prevBlocks[0], 128, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, prevBlocks[1], 140, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, prevBlocks[2], 152, 12, Uint, Reply),
    OVRAM_SLOT(CurrentChannel, prevBlocks[3], 164, 12, Uint, Reply),
};
constexpr EmsLayout kCurrentChannel = Layout(kCurrentChannelSlots, sizeof(CurrentChannel), 176);

using Trunk = TrunkPmRecord;
// The port is read as an uplink port, matching the uplink kind that EncodeTrunkQuery sends.
constexpr EmsSlot kTrunkSlots[] = {
    OVRAM_SLOT(Trunk, portIndex, 0, 8, UplinkPort, Reply),
    OVRAM_SLOT(Trunk, rxOctets, 8, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, rxUnicast, 20, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, rxNonUnicast, 32, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, rxDiscarded, 44, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, rxErrors, 56, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, txOctets, 68, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, txUnicast, 80, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, txNonUnicast, 92, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, txDiscarded, 104, 12, Uint, Reply),
    OVRAM_SLOT(Trunk, txErrors, 116, 12, Uint, Reply),
};
constexpr EmsLayout kTrunk = Layout(kTrunkSlots, sizeof(Trunk), 128);

// A channel reply names its selector by the port numbers it carries: the last
// record decides. Without records it is the awaited request's table.
bool ChannelReplyTable(const EmsDecodeArgs& a, EmsReplyOut& out)
{
    const ChannelPair* pair = PairOfCid(a.pdu.Cid());
    if (pair == nullptr)
        return false;
    // This has to come first, as an empty reply has no last record to read below.
    if (out.recordCount == 0) {
        const uint16_t awaited = Awaited().Find(a.pdu.InvokeId());
        // An id that is not found gives 0, which is not selector 1, so the reply falls to selector
        // 2, the same code its row in the reply table names.
        out.tableCode = awaited == pair->selector1 ? pair->selector1 : pair->selector2;
        return true;
    }
    // The port number is taken from the reply's text, not from the decoded record, where the slot
    // has already turned it into a port index.
    const TextReader last(a.pdu.GetRecord(out.recordCount - 1), a.pdu.RecordSize());
    out.tableCode = IsPortNumberKind2(PortNumber(last.Uint(0, 8))) != 0 ? pair->selector2 : pair->selector1;
    return true;
}

// Fills in the times by position, taking the first record as the newest interval. Three records
// decoded at 1000000 get 999900, 999000 and 998100. The offset must be that of a four-byte time
// within the record, and an empty reply is left as it is.
void StampHistory(EmsReplyOut& out, std::size_t timeOffset)
{
    // Read once before the loop, so that a quarter hour passing during the loop can't shift the
    // later records against the earlier ones.
    const auto now = uint32_t(std::time(nullptr));
    for (uint32_t i = 0; i < out.recordCount; ++i) {
        const uint32_t t = HistoryIntervalEnd(now, i);
        std::memcpy(out.records + std::size_t(i) * out.recordSize + timeOffset, &t, sizeof t);
    }
}

// Serves both sides of the line, since they decode into the same record type. Only the times are
// added; the table code from the reply's row stands.
bool LineHistoryTimes(const EmsDecodeArgs&, EmsReplyOut& out)
{
    StampHistory(out, offsetof(AdslIntervalPmRecord, time));
    return true;
}

// Uses the channel record's own time offset, then settles the selector as for other channel
// replies. Stamping touches only the records and the choice of table only the code, so neither
// depends on the other.
bool ChannelHistoryTable(const EmsDecodeArgs& a, EmsReplyOut& out)
{
    StampHistory(out, offsetof(AdslChannelIntervalPmRecord, time));
    return ChannelReplyTable(a, out);
}

constexpr auto Known = EmsNeRule::Known;
constexpr auto One = EmsRecords::One;
// Client size of the queries that pass nothing but an entity index.
constexpr uint32_t kKey = sizeof(uint32_t);

// The two rows of a channel pair have the same class, size and encoder and differ only in table
// code; the server learns the selector from the port number alone. A delete is sent at the full 56
// characters although its layout fills only the first 16. The record sizes must match the last
// column the encoders write: 56, 64 or 128.
constexpr EmsRequestCase kRequests[] = {
    {kTableLongTermPmItems, 1, kCidPmCond, kFidQuery, EmsRecords::None, 0, Known, 0, nullptr},
    {kTableLongTermPmItemCreate, 2, kCidPmCond, kFidCreate, EmsRecords::Each, 56, Known, sizeof(LongTermPmItemRecord), EncodeModelledPmItem<kPmItem>},
    {kTableLongTermPmItemDelete, 2, kCidPmCond, kFidDelete, EmsRecords::Each, 56, Known, sizeof(LongTermPmItemRecord), EncodeModelledPmItem<kPmItemKey>},
    {kTableLongTermPmAtucPhys, 1, kCidDbAtucPhys, kFidQuery, One, 56, Known, sizeof(LongTermPmQuery), EncodeLongTermQuery},
    {kTableLongTermPmAturPhys, 1, kCidDbAturPhys, kFidQuery, One, 56, Known, sizeof(LongTermPmQuery), EncodeLongTermQuery},
    {kTableLongTermPmAtucChannel1, 1, kCidDbAtucChan, kFidQuery, One, 56, Known, sizeof(LongTermPmQuery), EncodeLongTermQuery},
    {kTableLongTermPmAturChannel1, 1, kCidDbAturChan, kFidQuery, One, 56, Known, sizeof(LongTermPmQuery), EncodeLongTermQuery},
    {kTableLongTermPmAtucChannel2, 1, kCidDbAtucChan, kFidQuery, One, 56, Known, sizeof(LongTermPmQuery), EncodeLongTermQuery},
    {kTableLongTermPmAturChannel2, 1, kCidDbAturChan, kFidQuery, One, 56, Known, sizeof(LongTermPmQuery), EncodeLongTermQuery},
    {kTableCurrentPmAtucPhys, 1, kCidCurrAtucPhys, kFidQuery, One, 64, Known, kKey, EncodeCurrentPmQuery},
    {kTableCurrentPmAturPhys, 1, kCidCurrAturPhys, kFidQuery, One, 64, Known, kKey, EncodeCurrentPmQuery},
    {kTableCurrentPmAtucChannel1, 1, kCidCurrAtucChan, kFidQuery, One, 64, Known, kKey, EncodeCurrentPmQuery},
    {kTableCurrentPmAturChannel1, 1, kCidCurrAturChan, kFidQuery, One, 64, Known, kKey, EncodeCurrentPmQuery},
    {kTableCurrentPmAtucChannel2, 1, kCidCurrAtucChan, kFidQuery, One, 64, Known, kKey, EncodeCurrentPmQuery},
    {kTableCurrentPmAturChannel2, 1, kCidCurrAturChan, kFidQuery, One, 64, Known, kKey, EncodeCurrentPmQuery},
    {kTableHistoryPmAtucChannel2, 1, kCidHisAtucChan, kFidQuery, One, 64, Known, kKey, EncodeHistoryPmQuery},
    {kTableHistoryPmAturChannel2, 1, kCidHisAturChan, kFidQuery, One, 64, Known, kKey, EncodeHistoryPmQuery},
    {kTableHistoryPmAtucPhys, 1, kCidHisAtucPhys, kFidQuery, One, 64, Known, kKey, EncodeHistoryPmQuery},
    {kTableHistoryPmAturPhys, 1, kCidHisAturPhys, kFidQuery, One, 64, Known, kKey, EncodeHistoryPmQuery},
    {kTableHistoryPmAtucChannel1, 1, kCidHisAtucChan, kFidQuery, One, 64, Known, kKey, EncodeHistoryPmQuery},
    {kTableHistoryPmAturChannel1, 1, kCidHisAturChan, kFidQuery, One, 64, Known, kKey, EncodeHistoryPmQuery},
    {kTableTrunkPm, 1, kCidTrunkPm, kFidQuery, One, 128, Known, kKey, EncodeTrunkQuery},
};

constexpr uint32_t kInterval = sizeof(AdslIntervalPmRecord);
constexpr uint32_t kChannelIv = sizeof(AdslChannelIntervalPmRecord);

// Each channel class has a single row, naming the second selector's table until the hook decides.
// The history rows are 20 characters shorter than their long-term counterparts, the width of the
// time that the hooks supply. A delete's answer is 16 long, just the item's key.
constexpr EmsReplyCase kReplies[] = {
    {kCidPmCond, kFidQueryReply, kTableLongTermPmItems, sizeof(LongTermPmItemRecord), 56, Known, false, DecodeByLayout<kPmItem>, nullptr},
    {kCidPmCond, kFidCreate, kTableLongTermPmItemCreate, sizeof(LongTermPmItemRecord), 56, Known, false, DecodeByLayout<kPmItem>, nullptr},
    {kCidPmCond, kFidDelete, kTableLongTermPmItemDelete, sizeof(LongTermPmItemRecord), 16, Known, false, DecodeByLayout<kPmItem>, nullptr},
    {kCidDbAtucPhys, kFidQueryReply, kTableLongTermPmAtucPhys, kInterval, 104, Known, false, DecodeByLayout<kLongTermAtuc>, nullptr},
    {kCidDbAturPhys, kFidQueryReply, kTableLongTermPmAturPhys, kInterval, 56, Known, false, DecodeByLayout<kLongTermAtur>, nullptr},
    {kCidDbAtucChan, kFidQueryReply, kTableLongTermPmAtucChannel2, kChannelIv, 76, Known, false, DecodeByLayout<kLongTermChannel>, ChannelReplyTable},
    {kCidDbAturChan, kFidQueryReply, kTableLongTermPmAturChannel2, kChannelIv, 76, Known, false, DecodeByLayout<kLongTermChannel>, ChannelReplyTable},
    {kCidCurrAtucPhys, kFidQueryReply, kTableCurrentPmAtucPhys, sizeof(AdslCurrentPmRecord), 316, Known, false, DecodeByLayout<kCurrentAtuc>, nullptr},
    {kCidCurrAturPhys, kFidQueryReply, kTableCurrentPmAturPhys, sizeof(AdslCurrentPmRecord), 172, Known, false, DecodeByLayout<kCurrentAtur>, nullptr},
    {kCidCurrAtucChan, kFidQueryReply, kTableCurrentPmAtucChannel2, sizeof(AdslChannelPmRecord), 176, Known, false, DecodeByLayout<kCurrentChannel>, ChannelReplyTable},
    {kCidCurrAturChan, kFidQueryReply, kTableCurrentPmAturChannel2, sizeof(AdslChannelPmRecord), 176, Known, false, DecodeByLayout<kCurrentChannel>, ChannelReplyTable},
    {kCidHisAtucPhys, kFidQueryReply, kTableHistoryPmAtucPhys, kInterval, 84, Known, false, DecodeByLayout<kHistoryAtuc>, LineHistoryTimes},
    {kCidHisAturPhys, kFidQueryReply, kTableHistoryPmAturPhys, kInterval, 36, Known, false, DecodeByLayout<kHistoryAtur>, LineHistoryTimes},
    {kCidHisAtucChan, kFidQueryReply, kTableHistoryPmAtucChannel2, kChannelIv, 56, Known, false, DecodeByLayout<kHistoryChannel>, ChannelHistoryTable},
    {kCidHisAturChan, kFidQueryReply, kTableHistoryPmAturChannel2, kChannelIv, 56, Known, false, DecodeByLayout<kHistoryChannel>, ChannelHistoryTable},
    {kCidTrunkPm, kFidQueryReply, kTableTrunkPm, sizeof(TrunkPmRecord), 128, Known, false, DecodeByLayout<kTrunk>, nullptr},
};

} // namespace

// Apart from HistoryIntervalEnd, this is what the rest of the program can reach here; the tables,
// encoders and hooks are local and are used through it.
const EmsRecordFamily kPmFamily = MakeEmsFamily("performance monitoring", kRequests, kReplies);

} // namespace ovram::comm
