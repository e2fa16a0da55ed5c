// The layout walker's slot kinds that take their text from something other
// than a plain member (codes, guards, the request, the session) and the
// soundness check that refuses a table the walker could not serve. The
// families' own tables are pinned byte for byte by the golden digests; these
// cases show each kind's rule on its own.
#include "comm/EmsLayout.h"
#include "core/EntityAddress.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

#pragma pack(push, 1)
// Packing keeps the members at the offsets noted beside them, 24 bytes in all. The soundness cases
// below rely on that size, and the positional initialisers of the request cases rely on the member
// order.
struct Probe {
    uint32_t mode;     // +0
    uint8_t code;      // +4
    uint8_t pad[3];
    uint32_t first;    // +8
    uint32_t neId;     // +12
    uint32_t port;     // +16
    uint32_t fixed;    // +20
};
#pragma pack(pop)

// The first three values serve writing: a member equal to 1 becomes "Y", any other value "N". The
// next three serve reading: a text led by 'Y' gives 1, any other 0. Case matters, so "y" reads as
// 0.
constexpr EmsChoice kYesNo{1, "Y", "N", 'Y', 1, 0};
// With no second text, a member other than 1 leaves the slot empty instead of writing a code for
// it.
constexpr EmsChoice kYesOrUnsaid{1, "Y", nullptr, 'Y', 1, 0};
// The trailing true asks for the whole text to match and not just its lead character: "12" starts
// with '1' but still reads as 2.
constexpr EmsChoice kOneElseTwo{1, "1", "2", '1', 1, 2, true};
// Two pairs of slots overlap on purpose. The member first is written at both 59 and 4 but read
// back only from 4. Offset 10 carries port as a guarded number in a request and as a one-or-two
// code in a reply, so the direction of each slot decides which rule applies.
constexpr EmsSlot kProbeSlots[] = {
    OVRAM_CHOICE_SLOT(Probe, mode, 0, 2, Both, kYesNo),
    OVRAM_CHOICE_SLOT(Probe, first, 59, 2, Request, kYesOrUnsaid),
    OVRAM_SLOT(Probe, code, 2, 2, Char),
    OVRAM_SLOT(Probe, first, 4, 6, FromOne),
    OVRAM_SLOT_IF_SET(Probe, port, 10, 6, Uint, mode),
    OVRAM_CHOICE_SLOT(Probe, port, 10, 6, Reply, kOneElseTwo),
    OVRAM_LITERAL_SLOT(16, 4, "ab"),
    OVRAM_ARG_SLOT(20, 6, RequestNeIfAny),
    OVRAM_SLOT(Probe, neId, 26, 16, NeAddress),
    OVRAM_ARG_SLOT(42, 6, NePort),
    OVRAM_ARG_SLOT(48, 11, SessionUser),
    OVRAM_CONSTANT_SLOT(Probe, fixed, 42),
};
// The text record is 61 bytes because the furthest slot starts at 59 and is 2 wide. The constant
// takes up no text.
constexpr EmsLayout kProbe = Layout(kProbeSlots, sizeof(Probe), 61);

// Runs a layout through the walker in either direction without a driver or socket. The context ctx
// and the NEs it finds come from the base fixture.
class EmsLayoutTest : public ovram::test::RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        session.userName = "operator";
        // The context holds only a pointer, so the session is a member of the fixture and lasts
        // through the test body. The SessionUser slot takes its text from here.
        ctx.session = &session;
    }

    // Encodes one text record and returns it whatever the outcome; a caller that cares about
    // failure passes result. The NE information is the small NE's even when requestNe names
    // another, which lets a test tell the request's NE from the addressed one.
    std::vector<uint8_t> EncodeProbe(const EmsLayout& layout, const void* client, uint32_t requestNe,
                                     EmsEncodeResult* result = nullptr, uint32_t index = 0)
    {
        EmsRequestView rq;
        rq.neId = requestNe;
        EmsNeInfo ne;
        EXPECT_TRUE(ctx.FindNe(kSmallNe, &ne));
        // Zero filling makes a slot the walker skips look empty to Filled.
        std::vector<uint8_t> text(layout.unitSize, 0);
        TextWriter w(text.data(), text.size());
        const EmsEncodeResult r =
            EncodeSlots(layout.slots, EmsEncodeArgs{ctx, rq, &ne, static_cast<const uint8_t*>(client), index}, w);
        // A writer that ran into trouble counts as a failure even when the walker itself reported
        // Ok.
        if (result != nullptr)
            *result = r == EmsEncodeResult::Ok && !w.Ok() ? EmsEncodeResult::Fail : r;
        return text;
    }

    // Wraps the fields in a one-record reply PDU and decodes that record into an R. R has to be a
    // plain struct, since the walker writes into it as raw bytes.
    template <typename R>
    R DecodeProbe(const EmsLayout& layout, const TextFields& fields)
    {
        comm::CEmsPdu pdu;
        BuildReply(pdu, 1, kFidQueryReply, kSmallNe, layout.unitSize, {fields});
        EmsNeInfo ne;
        EXPECT_TRUE(ctx.FindNe(kSmallNe, &ne));
        // Value initialisation means a member no slot sets reads as zero, which the expectations
        // for missing text depend on.
        R r{};
        DecodeSlots(layout.slots, EmsDecodeArgs{ctx, pdu, &ne, 0},
                    TextReader(pdu.GetRecord(0), pdu.RecordSize()), reinterpret_cast<uint8_t*>(&r));
        return r;
    }

    EmsSession session;
};

TEST_F(EmsLayoutTest, RequestSlotsWriteTheirRule)
{
    // The small NE is 10.0.0.7 on port 161.
    const struct {
        // In the images below, a number such as 42 in front of a text is its offset in the record,
        // here the NE's port, and not the constant's value. The constant never appears in a
        // request.
        const char* what;
        Probe probe;
        uint32_t requestNe;
        TextFields image;
    } cases[] = {
        {"set values", {1, 'x', {}, 0, 0, 5, 0}, 0,
         {{0, "Y"}, {2, "x"}, {4, "1"}, {10, "5"}, {16, "ab"}, {26, "10.0.0.7"}, {42, "161"}, {48, "operator"}}},
        {"other values: the other code, no character, the request's NE", {2, 0, {}, 7, 0, 5, 0}, 9,
         {{0, "N"}, {4, "7"}, {10, "5"}, {16, "ab"}, {20, "9"}, {26, "10.0.0.7"}, {42, "161"}, {48, "operator"}}},
        {"a zero guard leaves its slot empty", {0, 'q', {}, 1, 0, 5, 0}, 0,
         {{0, "N"}, {2, "q"}, {4, "1"}, {16, "ab"}, {26, "10.0.0.7"}, {42, "161"}, {48, "operator"}, {59, "Y"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> text = EncodeProbe(kProbe, &c.probe, c.requestNe);
        // An offset missing from the image must be empty, so stray text fails the comparison too.
        // In the first case first is 0: FromOne raises it to "1" at 4, while 59 stays empty
        // because the member itself is not 1.
        EXPECT_EQ(c.image, Filled(text.data(), text.size()));
    }
}

TEST_F(EmsLayoutTest, ReplySlotsReadTheirRule)
{
    const struct {
        const char* what;
        TextFields text;
        // These expected values are not in Probe's order: code comes last, after port.
        uint32_t mode, first, neId, port;
        uint8_t code;
    } cases[] = {
        {"the lead codes, a known NE's address", {{0, "Y"}, {2, "x"}, {4, "12"}, {10, "1"}, {26, "10.0.0.7"}},
         1, 12, kSmallNe, 1, 'x'},
        {"other codes, an address no NE has", {{0, "y"}, {4, "0"}, {10, "12"}, {26, "10.0.0.8"}}, 0, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Probe r = DecodeProbe<Probe>(kProbe, c.text);
        EXPECT_EQ(c.mode, r.mode);
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.first, r.first);
        EXPECT_EQ(c.neId, r.neId);
        EXPECT_EQ(c.port, r.port) << "a number led by the digit is not the digit";
        EXPECT_EQ(42u, r.fixed) << "a constant is set whatever the text holds";
    }
}

TEST_F(EmsLayoutTest, ControllerPortsTravelAsTheirUplinkNumber)
{
    struct PortKey {
        uint32_t portIndex;
    };
    // The layout keeps a view of its slots, so a constexpr layout needs a table with static
    // storage.
    static constexpr EmsSlot kSlots[] = {OVRAM_SLOT(PortKey, portIndex, 0, 8, ControllerPort)};
    static constexpr EmsLayout kPort = Layout(kSlots, sizeof(PortKey), 8);
    for (const int uplink : {1, 2}) {
        SCOPED_TRACE(uplink);
        const PortKey key{EntityAddressToIndexByValue(ControllerPortAddress(1, uplink, 2))};
        const std::vector<uint8_t> text = EncodeProbe(kPort, &key, 0);
        // Only the uplink number travels, as "1" or "2".
        EXPECT_EQ((TextFields{{0, std::to_string(uplink)}}), Filled(text.data(), text.size()));
        // The round trip must give back the whole index, so decoding has to restore the parts of
        // the address that the text does not carry.
        EXPECT_EQ(key.portIndex, DecodeProbe<PortKey>(kPort, Filled(text.data(), text.size())).portIndex);
    }
}

TEST_F(EmsLayoutTest, AGuardKeepsItsSlotsEmptyWhileItHoldsItsValue)
{
    struct Kinds {
        uint32_t all;
        uint32_t one;
    };
    // Flag writes "1" only for a member equal to 1: with the guard at 2, a value of 3 comes out as
    // "0". The guard suppresses the slot at exactly 1, not at any nonzero value.
    static constexpr EmsSlot kSlots[] = {
        OVRAM_SLOT_UNLESS(Kinds, one, 0, 2, Flag, all, 1),
        OVRAM_SLOT(Kinds, one, 0, 2, Digit, Reply),
    };
    static constexpr EmsLayout kKinds = Layout(kSlots, sizeof(Kinds), 2);
    const struct {
        Kinds kinds;
        TextFields image;
    } cases[] = {
        {{1, 1}, {}},
        {{0, 1}, {{0, "1"}}},
        {{2, 3}, {{0, "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds.all);
        const std::vector<uint8_t> text = EncodeProbe(kKinds, &c.kinds, 0);
        EXPECT_EQ(c.image, Filled(text.data(), text.size()));
    }
    // The reply's digit as its value; anything else is no value at all.
    for (const auto& [text, value] : {std::pair{"7", 7u}, {"x", 0u}, {"", 0u}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(value, DecodeProbe<Kinds>(kKinds, {{0, text}}).one);
    }
}

TEST_F(EmsLayoutTest, ErasedMemoryReadsAsNoText)
{
    struct Inventory {
        char serial[8];
    };
    static constexpr EmsSlot kSlots[] = {OVRAM_SLOT(Inventory, serial, 0, 8, FlashText, Reply)};
    static constexpr EmsLayout kInventory = Layout(kSlots, sizeof(Inventory), 8);
    // Text made up only of 0xFF bytes reads as empty, but such a byte after real characters is
    // kept.
    const struct {
        std::string text, read;
    } cases[] = {
        {"\xff\xff\xff", ""},
        {"A1\xff", "A1\xff"},
        {"SN-42", "SN-42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(c.read, std::string(DecodeProbe<Inventory>(kInventory, {{0, c.text}}).serial));
    }
}

TEST_F(EmsLayoutTest, AnArrayTravelsAsOneTextRecordPerElement)
{
    struct Queues {
        uint8_t queue[3];
    };
    static constexpr EmsSlot kSlots[] = {
        OVRAM_ARG_SLOT(0, 2, RecordIndex),
        OVRAM_EACH_SLOT(Queues, queue, 2, 2, Uint),
    };
    static constexpr EmsLayout kQueues = Layout(kSlots, sizeof(Queues), 4);
    // The zero in the middle shows that an element of 0 is written as "0" and not left empty.
    const Queues queues{{7, 0, 5}};
    const TextFields images[] = {{{0, "0"}, {2, "7"}}, {{0, "1"}, {2, "0"}}, {{0, "2"}, {2, "5"}}};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Starting from the opposite of the expected result proves that the encoder's outcome was
        // really stored; the refusal check below starts from Ok for the same reason.
        EmsEncodeResult result = EmsEncodeResult::Fail;
        const std::vector<uint8_t> text = EncodeProbe(kQueues, &queues, 0, &result, i);
        EXPECT_EQ(EmsEncodeResult::Ok, result);
        EXPECT_EQ(images[i], Filled(text.data(), text.size()));
    }
    EmsEncodeResult past = EmsEncodeResult::Ok;
    EncodeProbe(kQueues, &queues, 0, &past, 3);
    EXPECT_EQ(EmsEncodeResult::Fail, past) << "an index past the array is refused, not read beyond it";
}

TEST_F(EmsLayoutTest, UnsoundTablesAreRefused)
{
    const struct {
        const char* what;
        // Each slot breaks one rule against the 24-byte Probe. Two elements from fixed at 20 would
        // end at 28, whereas two from mode end at 8 and fit, so there only the reply direction is
        // at fault. Likewise the 8-byte guard at 0 lies inside the record and fails by its width
        // alone.
        EmsSlot slot;
    } cases[] = {
        {"a fixed text with no room for its NUL", OVRAM_LITERAL_SLOT(0, 2, "ab")},
        {"two codes not named", OVRAM_SLOT(Probe, mode, 0, 2, Choice)},
        {"a constant written to the wire", EmsSlot{OVRAM_AT(Probe, fixed), 0, 1, EmsSlotKind::Constant}},
        {"a guard outside the record",
         WhenSet(OVRAM_SLOT(Probe, mode, 0, 2, Uint, Request), FieldAt{sizeof(Probe), 4})},
        {"an argument read from a reply", EmsSlot{{}, 0, 6, EmsSlotKind::RequestNe, EmsSlotWay::Reply}},
        {"a character slot of a wide member", OVRAM_SLOT(Probe, mode, 0, 2, Char)},
        {"an array running past the record", EachItem(OVRAM_SLOT(Probe, fixed, 0, 6, Uint, Request), 2)},
        {"an array read from a reply", EachItem(OVRAM_SLOT(Probe, mode, 0, 6, Uint, Reply), 2)},
        {"a guard wider than an integer", WhenSet(OVRAM_SLOT(Probe, mode, 0, 2, Uint, Request), FieldAt{0, 8})},
    };
    // Without this accepted table, a check that refused everything would pass the loop below.
    EXPECT_TRUE(LayoutIsSound(kProbe));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LayoutIsSound(EmsLayout{std::span(&c.slot, 1), sizeof(Probe), 61}));
    }
}

TEST_F(EmsLayoutTest, JoinedAndCutTablesKeepTheirSlots)
{
    // The joined table takes slots 0 and 1 and the closing constant, so index 2 must hold the
    // constant and not the third probe slot.
    static constexpr auto kJoined = JoinSlots(std::span(kProbeSlots).first<2>(), std::span(kProbeSlots).last<1>());
    static_assert(kJoined.size() == 3);
    EXPECT_EQ(kProbeSlots[1].off, kJoined[1].off);
    EXPECT_EQ(EmsSlotKind::Constant, kJoined[2].kind);
    static constexpr EmsLayout kKey = FirstSlots(kProbe, 1);
    // The values for code and first would fill offsets 2 and 4 under the full table; their absence
    // from the text shows that the cut table stops after its first slot.
    const Probe probe{1, 'x', {}, 3, 0, 5, 0};
    const std::vector<uint8_t> text = EncodeProbe(kKey, &probe, 0);
    EXPECT_EQ((TextFields{{0, "Y"}}), Filled(text.data(), text.size()));
}

} // namespace
