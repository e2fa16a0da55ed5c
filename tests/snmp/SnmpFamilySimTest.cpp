// The xDSL, profile, performance, bridging, multicast and trunk tables of the
// direct-control driver against the simulated NE (real snmpd): every table
// code queried, every writable one set, created and deleted, and the
// deletions that walk first to prove a profile unused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "snmp/SnmpMgr.h"
#include "snmp/SnmpProfileDelete.h"
#include "snmp/SnmpSendStep.h"
#include "tests/snmp/SnmpFamilyHost.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/snmp/SnmpSimNeSuite.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp::drv {
namespace {

using test::OwnedMsg;
using test::Rq;

// One expected field of a reply record.
struct Field {
    // Index of the reply record, counted from 0. Check makes sure it is below the reply's
    // recordCount before it works out an address from it.
    uint32_t record;
    // Byte offset inside that record, not inside the whole reply; At adds the distance to the
    // record's start.
    uint16_t off;
    // The kind decides both how many bytes are read at off and which of the members below holds
    // the expected value. The switch in Check has no default branch, so a new kind also needs a
    // case there, or its fields would pass without being compared.
    enum Kind { U8, U16, U32, Str, Raw } kind;
    // Expected value for U8, U16 and U32. It stays 32 bits wide whatever the kind, so an
    // expectation too large for the field shows up as a mismatch instead of being cut down to fit.
    uint32_t number = 0;
    // Expected value for Str. The empty initialiser lets the number helpers leave it out of their
    // braces.
    std::string text{};
    // Expected value for Raw, in the order the bytes lie in the record. Its length is also the
    // number of bytes compared.
    std::vector<uint8_t> raw{};
};
// These short builders keep the case tables readable: the letter and digits choose the width, and
// the arguments are record index, offset and expected value. N32(1, 116, 2), for instance, expects
// the 32-bit value 2 at byte 116 of the second record.
Field N8(uint32_t r, uint16_t off, uint32_t v) { return {r, off, Field::U8, v}; }
Field N16(uint32_t r, uint16_t off, uint32_t v) { return {r, off, Field::U16, v}; }
Field N32(uint32_t r, uint16_t off, uint32_t v) { return {r, off, Field::U32, v}; }
// Expects text that ends with a NUL in the record. A record holding "gold2" fails against "gold",
// so this compares the whole text and not a prefix.
Field T(uint32_t r, uint16_t off, std::string t) { return {r, off, Field::Str, 0, std::move(t)}; }
// Expects a run of bytes of the length given. A trailing 0 in a list is therefore a check of its
// own: {0x70, 0} also proves that the byte after 0x70 is clear, while {0x01} says nothing about
// the byte that follows.
Field B(uint32_t r, uint16_t off, std::vector<uint8_t> b) { return {r, off, Field::Raw, 0, {}, std::move(b)}; }

// One exchange with the NE: the request to send and what the reply must hold. In the tables below
// type 1 goes with queries and type 2 with sets, adds and deletes, and both are expected to be
// answered by a reply of type 4.
struct Case {
    const char* what;
    uint8_t type;
    uint16_t table;
    // The request record, whose constructor argument is the record size in bytes. For a query it
    // serves as the selection, for a write it carries the values.
    Rq record;
    uint32_t records;  // records expected in the reply
    // Just the listed fields are compared, so a byte of the reply that no entry covers can change
    // without failing the case.
    std::vector<Field> fields;
};

// Entities of the sample NE.
constexpr uint32_t kSlot1 = 10100, kPort101 = 10101, kPort102 = 10102;
// Port codes are the slot's code plus the port number: 10200 + 1 gives 10201, which the deletion
// messages show as port 2-1.
constexpr uint32_t kSlot2 = 10200, kShdsl201 = 10201;
// The two uplinks follow the same numbering, and the replies list 10501 before 10502.
constexpr uint32_t kUplink1 = 10501, kUplink2 = 10502;
// Used both in requests and in expectations, so a reply must hand back the six bytes in the same
// order.
const std::vector<uint8_t> kMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Fixture for the table tests. Run sends one request and leaves the answer in reply and area; At,
// ErrorText and Check then read from those two. Both are overwritten by the next Run, so whatever
// a test needs from an answer has to be looked at before it sends again.
class SnmpFamilySim : public test::SimNeSuite<test::FamilyHost> {
protected:
    // GoogleTest calls this once per suite and not once per test, so tests of one suite share an
    // NE and see each other's writes. The expected values in this document's cases depend on the
    // contents of this data file: a row added or changed there needs the matching record counts
    // and fields changed here.
    static void SetUpTestSuite() { StartNe("tools/ne_sim/ne_families.dat"); }
    void SetUp() override
    {
        // The base fixture goes first because env is not set up in this class and is changed on
        // the next line.
        SimNeSuite::SetUp();
        // Done before each test, so the deletion suite, which inherits this SetUp, gets the
        // deletion that walks the tables first.
        UseMultiStepDeletion(env);
    }
    // Sends one request and waits for its outcome. The return value and the reply are two separate
    // results: a refused deletion still returns 0 and reports its refusal through a reply of type
    // 6, so callers check the return code first and reply.type after it.
    int Run(uint8_t type, uint16_t table, const std::vector<uint8_t>& record)
    {
        // The request belongs to this local object and is gone when Run returns; the answer is
        // read from reply and area instead.
        OwnedMsg req = OwnedMsg::Request(type, table, record);
        return RunStep(&req.msg, ovram::test::kFunctionWait);
    }
    // Address of a byte in the reply area, where the records lie one after another without gaps.
    // With 152-byte records, At(1, 12) is byte 152 + 12 = 164. The caller must have checked that
    // the record index is below recordCount, and off must lie within one record.
    const uint8_t* At(uint32_t record, size_t off) const
    {
        // The stride comes from the reply and not from the request, so the position follows the
        // size the driver says it wrote.
        return area.data() + static_cast<size_t>(record) * reply.recordSize + off;
    }
    // In a reply of type 6 the area holds NUL-terminated text instead of records. Any other type
    // gives an empty string, so record bytes are never read as a message. Streamed into the type
    // assertions, it puts the driver's own reason into the test output.
    std::string ErrorText() const { return reply.type == 6 ? reinterpret_cast<const char*>(area.data()) : ""; }

    // Runs one case and compares the answer with it. The checks go from coarse to fine, since each
    // later one relies on the earlier: return code, reply type, record count, then single fields.
    // A failed ASSERT leaves this function but not the calling test, so the loops below carry on
    // with their next case.
    void Check(const Case& c)
    {
        // Names the case in any failure reported from here on; without it the output would show
        // the same source line for every table.
        SCOPED_TRACE(std::string(c.what) + " (table " + std::to_string(c.table) + ")");
        ASSERT_EQ(Run(c.type, c.table, c.record.Get()), 0);
        // Must hold before any field is read, because in an error reply the same area contains
        // text.
        ASSERT_EQ(reply.type, 4) << ErrorText();
        // An EXPECT, so the fields are still compared when the code is wrong. It matters for
        // tables 415 to 417, which answer in the shape of 414 but must come back under their own
        // codes.
        EXPECT_EQ(reply.tableCode, c.table);
        // An exact count, not a minimum: it catches a walk that runs past the selected slot or
        // unit as well as one that stops early.
        ASSERT_EQ(reply.recordCount, c.records);
        for (const Field& f : c.fields) {
            // Adds the position to the outer trace, for example "record 1 +116", as the
            // comparisons themselves print just the two values.
            SCOPED_TRACE("record " + std::to_string(f.record) + " +" + std::to_string(f.off));
            // Guards against a slip in the case tables: an entry for record 2 of a two-record
            // reply would otherwise read bytes beyond the records.
            ASSERT_LT(f.record, reply.recordCount);
            const uint8_t* p = At(f.record, f.off);
            switch (f.kind) {
            case Field::U8:
                EXPECT_EQ(p[0], f.number);
                break;
            case Field::U16: {
                // Copied out with memcpy because nothing guarantees that p is aligned for a 16-bit
                // read. The value is taken in the host's byte order, so number fields are host
                // integers, whereas Raw fields are compared byte by byte.
                uint16_t v;
                std::memcpy(&v, p, 2);
                EXPECT_EQ(v, f.number);
                break;
            }
            case Field::U32: {
                // Read the same way as the 16-bit case, for the same reason.
                uint32_t v;
                std::memcpy(&v, p, 4);
                EXPECT_EQ(v, f.number);
                break;
            }
            case Field::Str:
                // Building the string stops at the first NUL, so the field must be terminated
                // inside the record; bytes after the NUL are not looked at.
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(p)), f.text);
                break;
            case Field::Raw:
                // Takes as many bytes as the case lists. The loop above has checked the record
                // index but not this length, so a list must not reach past the end of its record.
                EXPECT_EQ(std::vector<uint8_t>(p, p + f.raw.size()), f.raw);
                break;
            }
        }
    }

};

// Reads the NE as its data file describes it, and so has to stay ahead of the write test in this
// suite: GoogleTest runs the tests of a suite in the order they are defined by default. After the
// writes, the PVC on port 10101 would show 200 at +12 instead of the 100 expected here.
TEST_F(SnmpFamilySim, EveryTableIsQueriedIntoTheSameRecordsAsTheServerDriverGives)
{
    // The request record selects the rows. For table 630 the slot code 10100 brings back ports
    // 10101 and 10102, while table 661 is asked for port 10101 alone. The code goes where the
    // table's record keeps its port, which is +8 for table 486, as a MAC address comes first
    // there. Some values are chosen to show a width or a limit: 300 in table 493 would come back
    // as 44 from a one-byte field, and table 811 must end its walk before the rows of unit 2.
    const Case cases[] = {
        // ---- PVCs, checks, next hops, traffic profiles
        {"PVCs of slot 1", 1, 410, Rq(108).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), N8(0, 4, 0), N16(0, 6, 35), N16(0, 12, 100), N8(0, 14, 2), T(0, 16, "hop1"),
          T(0, 49, "ipt1"), B(0, 88, {10, 0, 0, 1}), N32(0, 96, 1), N32(0, 100, 1), N32(0, 104, 1)}},
        {"PVC check result", 1, 413, Rq(168), 1, {N32(0, 164, 5)}},
        {"profile check result", 1, 414, Rq(168), 1, {N32(0, 164, 5)}},
        // These three answer with the 414 result's shape but keep their own code.
        {"policing check result", 1, 415, Rq(168), 1, {N32(0, 164, 5)}},
        {"MAC-limit check result", 1, 416, Rq(168), 1, {N32(0, 164, 5)}},
        {"board check result", 1, 417, Rq(168), 1, {N32(0, 164, 5)}},
        {"next hops", 1, 420, Rq(52), 2,
         {T(0, 0, "hop1"), B(0, 33, {10, 0, 0, 254}), N16(0, 38, 100), B(0, 40, kMac), N32(0, 48, 1),
          T(1, 0, "hop9")}},
        {"IP traffic profiles", 1, 430, Rq(52), 2,
         {T(0, 0, "ipt1"), N8(0, 33, 2), N32(0, 36, 1000), N8(0, 40, 1), N32(0, 44, 1), N32(0, 48, 7)}},
        {"policing profiles", 1, 460, Rq(48), 2, {T(0, 0, "pol1"), N16(0, 34, 64), N32(0, 40, 3), N32(0, 44, 1)}},
        // ---- line profiles and ports
        {"ADSL line profiles", 1, 640, Rq(144), 2,
         {T(0, 0, "bronze"), T(1, 0, "gold"), N32(1, 36, 3), N32(1, 40, 1), N16(1, 44, 60), N16(1, 48, 40),
          N32(1, 72, 110), N8(1, 88, 150), N16(1, 112, 1), N32(1, 116, 4), N32(1, 136, 1), N32(1, 140, 1)}},
        {"PM-threshold profiles", 1, 650, Rq(76), 2,
         {T(0, 0, "pm1"), N16(0, 34, 15), N16(0, 36, 4), N32(0, 40, 100), N16(0, 52, 25), N32(0, 68, 600),
          N32(0, 72, 1)}},
        {"SHDSL line profiles", 1, 800, Rq(72), 2,
         {T(0, 0, "shd1"), N32(0, 36, 1), N32(0, 40, 192000), N32(0, 44, 2312000), N8(0, 48, 5), N32(0, 52, 0x80),
          N32(0, 56, 0x40), N32(0, 60, 1), N32(0, 64, 2), N32(0, 68, 1)}},
        {"SHDSL PM-threshold profiles", 1, 804, Rq(52), 2,
         {T(0, 0, "spm1"), N16(0, 34, 10), N16(0, 38, 30), N16(0, 42, 80), N16(0, 44, 70), N16(0, 46, 60),
          N32(0, 48, 1)}},
        {"ADSL ports of slot 1", 1, 630, Rq(152).U32(0, kSlot1), 2,
         {N32(0, 0, kPort101), T(0, 12, "gold"), T(0, 45, "pm1"), T(0, 78, "pol1"), N32(0, 112, 1),
          N32(0, 116, 1), N32(1, 0, kPort102), T(1, 12, "silver"), N32(1, 116, 2)}},
        {"line setting", 1, 631, Rq(4), 1, {N32(0, 0, 1)}},
        {"forwarding broadcast VLANs", 1, 670, Rq(516).U32(0, 1), 1, {N32(0, 0, 1), B(0, 4, {0, 1, 0x80, 0})}},
        {"ADSL rate status", 1, 661, Rq(92).U32(0, kPort101), 1,
         {N32(0, 0, kPort101), N16(0, 4, 40), N32(0, 12, 80), N32(0, 16, 4002), N16(0, 24, 4001),
          B(0, 32, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}), N16(0, 44, 55), N16(0, 46, 44),
          N32(0, 76, 51), N32(0, 80, 1), N32(0, 84, 53)}},
        {"SHDSL ports of slot 2", 1, 808, Rq(112).U32(0, kSlot2), 1,
         {N32(0, 0, kShdsl201), T(0, 4, "shd1"), T(0, 37, "spm1"), N32(0, 72, 1), N32(0, 76, 1)}},
        {"SHDSL rate status", 1, 809, Rq(32).U32(0, kShdsl201), 1,
         {N32(0, 0, kShdsl201), N32(0, 4, 2), N32(0, 8, 2312000), N32(0, 12, 2048000), N32(0, 16, 12),
          N32(0, 20, 22), N32(0, 24, 11), N32(0, 28, 21)}},
        // ---- line tests
        {"bits allocation", 1, 662, Rq(580).U32(0, kPort101), 1,
         {N32(0, 0, kPort101), B(0, 4, {1, 2, 3, 4, 0}), B(0, 516, {5, 6, 0})}},
        {"loop diagnosis status", 1, 663, Rq(52), 1,
         {N32(0, 0, kPort101), T(0, 4, "diag1"), N32(0, 44, 4), N32(0, 48, 5)}},
        {"loop diagnosis result", 1, 664, Rq(2372), 1,
         {N32(0, 0, kPort101), N32(0, 40, 4), N16(0, 48, 7), N16(0, 68, 0x0102), N16(0, 70, 0x0304),
          N16(0, 72, 0), B(0, 1220, {9, 8, 0})}},
        {"loop monitoring status", 1, 665, Rq(16), 1, {N32(0, 0, kPort101), N32(0, 8, 3), N32(0, 12, 4)}},
        {"loop monitoring result", 1, 666, Rq(1736), 1,
         {N32(0, 0, kPort101), N32(0, 4, 3), N16(0, 8, 16), B(0, 1160, {7, 0})}},
        {"single-ended test status", 1, 667, Rq(16), 1, {N32(0, 0, kPort101), N32(0, 8, 3), N32(0, 12, 4)}},
        {"single-ended test result", 1, 668, Rq(16), 1,
         {N32(0, 0, kPort101), N32(0, 4, 3), N32(0, 8, 5), N32(0, 12, 6)}},
        // ---- performance
        {"ADSL current ATU-C", 1, 600, Rq(120).U32(0, kPort101), 1,
         {N32(0, 0, kPort101), N32(0, 4, 9), N32(0, 16, 107), N32(0, 24, 202), N32(0, 28, 201), N32(0, 36, 15),
          N32(0, 112, 29), N32(0, 116, 212)}},
        {"ADSL current ATU-R", 1, 601, Rq(120).U32(0, kPort101), 1,
         {N32(0, 4, 7), N32(0, 16, 103), N32(0, 24, 0), N32(0, 32, 201), N32(0, 72, 202), N32(0, 108, 203)}},
        {"ADSL channel ATU-C", 1, 602, Rq(60).U32(0, kPort101), 1,
         {N32(0, 0, kPort101), N32(0, 4, 1007), N32(0, 40, 1016), N32(0, 44, 1018), N32(0, 56, 1021)}},
        {"ADSL channel ATU-R", 1, 603, Rq(60).U32(0, kPort101), 1, {N32(0, 4, 1107), N32(0, 56, 1121)}},
        {"ADSL history ATU-C", 1, 616, Rq(48).U32(0, kSlot1), 2,
         {N32(0, 0, kPort101), N8(0, 4, 1), N32(0, 8, 13), N32(0, 12, 16), N32(0, 16, 103), N32(0, 28, 1001),
          N32(0, 36, 17), N8(1, 4, 2), N32(1, 8, 23)}},
        {"ADSL history ATU-R", 1, 617, Rq(48).U32(0, kSlot1), 2,
         {N8(0, 4, 1), N32(0, 8, 13), N32(0, 12, 15), N32(0, 16, 101), N32(0, 32, 1001), N32(0, 24, 0)}},
        {"SHDSL current of unit 1", 1, 810, Rq(76).U32(0, kShdsl201).U32(4, 1), 1,
         {N32(0, 0, kShdsl201), N32(0, 4, 1), N32(0, 8, 9), N32(0, 20, 14), N32(0, 28, 12), N32(0, 56, 103),
          N32(0, 60, 104), N32(0, 64, 107)}},
        {"SHDSL history of unit 1 stops at unit 2", 1, 811, Rq(36).U32(0, kSlot2).U32(4, 1), 2,
         {N32(0, 0, kShdsl201), N32(0, 4, 1), N8(0, 8, 1), N32(0, 12, 12), N32(0, 20, 16), N8(1, 8, 2)}},
        // ---- multicast
        {"multicast channel profiles", 1, 440, Rq(52), 2,
         {N16(0, 0, 1), T(0, 2, "ch1"), B(0, 35, {239, 1, 1, 1}), N8(0, 39, 3), N32(0, 40, 1000), N32(0, 48, 1),
          N16(1, 0, 5)}},
        {"multicast service profiles", 1, 450, Rq(140), 2,
         {T(0, 0, "svc1"), B(0, 33, {0x80, 0}), N32(0, 136, 1), T(1, 0, "svc9"), B(1, 33, {0x40, 0})}},
        {"multicast channels of slot 1", 1, 470, Rq(48).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), N16(0, 6, 35), N16(0, 8, 100), N8(0, 10, 8), T(0, 11, "svc1"), N32(0, 44, 1)}},
        {"all multicast groups", 1, 490, Rq(112), 1,
         {B(0, 0, {239, 1, 1, 1}), N16(0, 4, 100), N32(0, 8, kPort101), B(0, 12, {10, 0, 0, 9}), N16(0, 16, 7),
          N32(0, 20, 3), B(0, 24, {0xC0, 0, 0})}},
        {"one multicast group", 1, 490, Rq(112).Bytes(0, {239, 1, 1, 1}), 1, {N16(0, 4, 100)}},
        {"channel state of slot 1", 1, 491, Rq(24).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), B(0, 6, {239, 1, 1, 1}), B(0, 10, {10, 0, 0, 9}), B(0, 14, kMac), N32(0, 20, 1)}},
        {"IGMP snooping entries", 1, 492, Rq(94), 1,
         {N16(0, 0, 100), B(0, 2, {1, 0, 94, 1, 1, 1}), B(0, 8, {0xF0, 0x0F, 0})}},
        {"IGMP snooping aging time above 255", 1, 493, Rq(20), 1, {N32(0, 0, 1), N32(0, 8, 300)}},
        {"IGMP proxy", 1, 494, Rq(12), 1, {N32(0, 0, 1), N8(0, 4, 2), N8(0, 5, 3), N32(0, 8, 0)}},
        {"IGMP together", 1, 495, Rq(44), 1,
         {N32(0, 0, 1), N32(0, 8, 300), N8(0, 12, 2), N32(0, 16, 3), N32(0, 24, 1), N8(0, 28, 2), N32(0, 32, 125),
          N32(0, 36, 10), N32(0, 40, 20)}},
        // ---- bridging and access control
        {"configured FDB entries", 1, 478, Rq(28).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), N16(0, 6, 35), B(0, 8, kMac), N32(0, 16, 3), N16(0, 20, 100), N32(0, 24, 1)}},
        {"all FDB entries", 1, 480, Rq(28).U32(0, kSlot1), 1, {N32(0, 0, kPort101), B(0, 8, kMac)}},
        {"PVC source-MAC control", 1, 484, Rq(48), 1,
         {N32(0, 20, 7), N32(0, 24, 8), B(0, 28, kMac), N32(0, 36, kPort101), N8(0, 40, 11), N16(0, 42, 12)}},
        {"MAC spoofing control", 1, 487, Rq(48), 1, {N32(0, 20, 7)}},
        {"MAC spoofing list", 1, 485, Rq(24), 1,
         {B(0, 0, kMac), N32(0, 8, kPort101), N16(0, 14, 35), N16(0, 16, 100), N32(0, 20, 2)}},
        {"spoofed MACs of slot 1", 1, 486, Rq(16).U32(8, kSlot1), 1,
         {B(0, 0, kMac), N32(0, 8, kPort101), N32(0, 12, 1)}},
        {"source-MAC access list of slot 1", 1, 520, Rq(20).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), N16(0, 6, 35), B(0, 8, kMac), N16(0, 14, 100), N32(0, 16, 4)}},
        // ---- DHCP, PPPoE, VLANs
        {"DHCP relay", 1, 500, Rq(8), 1, {N32(0, 0, 1), N32(0, 4, 0)}},
        {"DHCP agent information", 1, 501, Rq(168).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), T(0, 4, "circuit-101"), T(0, 85, "remote-101")}},
        {"DHCP relay servers", 1, 502, Rq(12), 1, {B(0, 0, {10, 0, 0, 50}), N32(0, 4, 0), N32(0, 8, 1)}},
        {"DHCP broadcast control", 1, 505, Rq(12), 1, {N32(0, 0, 1), N32(0, 4, 10), N32(0, 8, 20)}},
        {"DHCP sessions", 1, 506, Rq(32).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), N16(0, 6, 35), N16(0, 8, 100), N32(0, 12, 3600), B(0, 16, kMac),
          B(0, 22, {10, 1, 1, 5}), N32(0, 28, 1)}},
        {"PPPoE", 1, 510, Rq(4), 1, {N32(0, 0, 1)}},
        {"PPPoE sessions", 1, 511, Rq(24).U32(0, kSlot1), 1,
         {N32(0, 0, kPort101), N32(0, 8, 17), B(0, 12, {0, 0x11, 0x22, 0x33, 0x44, 0x66}), N32(0, 20, 1)}},
        {"VLAN membership", 1, 481, Rq(90), 1, {N16(0, 0, 100), B(0, 2, {0xFF, 0}), N16(0, 88, 120)}},
        {"VLAN MAC limit", 1, 530, Rq(12).U32(0, 100), 1, {N32(0, 0, 0), N32(0, 4, 16), N32(0, 8, 1)}},
        {"protocol VLANs", 1, 540, Rq(44), 1, {N16(0, 0, 1), T(0, 2, "pppoe"), N16(0, 36, 34915), N32(0, 40, 1)}},
        {"protocol VLAN setting", 1, 543, Rq(4), 1, {N32(0, 0, 1)}},
        // ---- uplinks
        {"trunk counters", 1, 700, Rq(52).U32(0, kUplink1), 1,
         {N32(0, 0, kUplink1), N32(0, 4, 10000), N32(0, 40, 20000), N32(0, 44, 5), N32(0, 48, 6)}},
        {"trunk port settings", 1, 710, Rq(16), 2,
         {N32(0, 0, kUplink1), N32(0, 4, 1), N32(0, 8, 1), N32(0, 12, 1), N32(1, 0, kUplink2)}},
        {"trunk port mode", 1, 717, Rq(8), 2, {N32(0, 0, kUplink1), N32(0, 4, 1), N32(1, 4, 0)}},
        {"SFP information", 1, 720, Rq(88), 2,
         {N32(0, 0, kUplink1), N16(0, 4, 1), B(0, 8, {1, 2, 3, 4, 5, 6, 7, 8}), N16(0, 28, 10),
          T(0, 30, "sfp-11"), B(0, 47, {0x00, 0x90, 0x65}), T(0, 50, "sfp-13"), N16(0, 84, 15)}},
        {"manual VLANs of trunk ports", 1, 725, Rq(516), 2, {N32(0, 0, kUplink1), B(0, 4, {0x70, 0})}},
        {"trunk VLAN list", 1, 726, Rq(516), 2, {N32(1, 0, kUplink2), B(1, 4, {0x0F, 0})}},
        {"link aggregation", 1, 711, Rq(32), 1,
         {N32(0, 0, 2), N16(0, 4, 32768), N32(0, 8, 1), N32(0, 20, 1), N8(0, 24, 12), N16(0, 26, 13),
          N8(0, 28, 22), N16(0, 30, 23)}},
        {"LACP state of both uplinks", 1, 712, Rq(40), 2,
         {N32(0, 0, kUplink1), N32(0, 4, 33), N16(0, 8, 23), B(0, 10, {0, 0x11, 0x22, 0x33, 0x44, 0x15}),
          N8(0, 22, 0x3D), N32(1, 0, kUplink2), N32(1, 4, 34)}},
        {"aggregation of trunk ports", 1, 713, Rq(4), 1, {N32(0, 0, 1)}},
        {"RSTP bridge", 1, 714, Rq(48), 1,
         {N32(0, 0, 1), N32(0, 4, 16), N16(0, 8, 2), B(0, 10, {0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}), N8(0, 16, 20),
          N8(0, 17, 2), N8(0, 18, 15), N8(0, 19, 17), N32(0, 20, 12345), N32(0, 24, 7), N16(0, 28, 32768),
          B(0, 30, {0, 0x11, 0x22, 0x33, 0x44, 0x55}), N32(0, 36, 6), N32(0, 40, 10107), N8(0, 44, 20)}},
        {"RSTP ports", 1, 715, Rq(72), 2,
         {N32(0, 0, kUplink1), N8(0, 4, 20), N32(0, 8, 1), N32(0, 28, 30), N16(0, 48, 32768), N16(0, 68, 0x8001),
          N32(1, 0, kUplink2)}},
        {"CoS mapping", 1, 716, Rq(44), 1,
         {B(0, 0, {0, 0, 1, 1, 2, 2, 3, 3}), N32(0, 8, 1), N32(0, 12, 0), N32(0, 40, 56)}},
    };
    // The queries change nothing the later cases look for, so a failure in one table does not
    // spoil the results of the next.
    for (const Case& c : cases)
        Check(c);
}

// Writes to the NE that the query test has read, and the changes stay for the following cases. The
// expected records are mostly the request's values coming back, plus fields the request did not
// set: the modify of next hop "hop1" leaves +48 alone and still expects 1 there.
TEST_F(SnmpFamilySim, WritableTablesAreSetCreatedAndDeleted)
{
    // The order matters, as later rows rely on earlier ones. Reading the line profiles back finds
    // 3 records: the 2 of the data file and "new1", added just before. Deletes follow the adds
    // they undo, as with port 10102 in tables 411 and 412. An add and its delete differ in one
    // field: table 503 returns 1 at +8, table 504 returns 6. Stop requests are translated too: a 0
    // sent at +4 of table 665 comes back as 2.
    const Case cases[] = {
        // ---- PVCs and checks
        {"PVC modify", 2, 410,
         Rq(108).U32(0, kPort101).U16(6, 35).U16(12, 200).U8(14, 3).U32(8, 1).Text(16, "hop1").Text(49, "ipt1")
             .U32(100, 1).U32(104, 1),
         1, {N32(0, 0, kPort101), N16(0, 6, 35), N16(0, 12, 200), N8(0, 14, 3), N32(0, 104, 1)}},
        {"PVC add", 2, 411, Rq(108).U32(0, kPort102).U16(6, 36).U16(12, 300).U32(100, 1), 1,
         {N32(0, 0, kPort102), N16(0, 6, 36), N16(0, 12, 300)}},
        {"PVC read back", 1, 410, Rq(108).U32(0, kPort101), 1, {N16(0, 6, 35), N16(0, 12, 200), N8(0, 14, 3)}},
        {"PVC delete", 2, 412, Rq(108).U32(0, kPort102).U16(6, 36), 1,
         {N32(0, 0, kPort102), N16(0, 6, 36), N32(0, 100, 6)}},
        {"ATM OAM loopback of a PVC", 2, 344, Rq(16).U32(0, kPort101).U16(6, 35).U32(8, 1), 1,
         {N32(0, 0, kPort101), N8(0, 4, 0), N16(0, 6, 35), N32(0, 8, 1), N32(0, 12, 0)}},
        {"PVC submitted for checking", 2, 413, Rq(168).U32(0, kPort101).U16(6, 35).Text(16, "hop1"), 1,
         {N32(0, 0, kPort101), N16(0, 6, 35), T(0, 16, "hop1")}},
        {"IP traffic profile check", 2, 414, Rq(168).Text(126, "ipt1"), 1, {T(0, 126, "ipt1")}},
        {"policing profile check", 2, 415, Rq(168).Text(93, "pol1"), 1, {T(0, 93, "pol1")}},
        {"port MAC-limit check", 2, 416, Rq(168).U16(162, 9), 1, {N16(0, 162, 9)}},
        {"board setting check", 2, 417, Rq(168).U16(160, 2), 1, {N16(0, 160, 2)}},
        // ---- next hops and profiles
        {"next hop modify", 2, 420, Rq(52).Text(0, "hop1").Bytes(33, {10, 0, 0, 1}).U16(38, 55), 1,
         {T(0, 0, "hop1"), B(0, 33, {10, 0, 0, 1}), N16(0, 38, 55), N32(0, 48, 1)}},
        {"next hop add", 2, 421, Rq(52).Text(0, "hop2").Bytes(33, {10, 0, 0, 2}).U16(38, 56), 1,
         {T(0, 0, "hop2"), N16(0, 38, 56), N32(0, 48, 1)}},
        {"IP traffic profile modify", 2, 430, Rq(52).Text(0, "ipt1").U32(36, 5000).U8(40, 2).U32(48, 9), 1,
         {T(0, 0, "ipt1"), N32(0, 36, 5000), N8(0, 40, 2), N32(0, 44, 1)}},
        {"IP traffic profile add", 2, 431, Rq(52).Text(0, "ipt2").U32(36, 6000), 1,
         {T(0, 0, "ipt2"), N32(0, 36, 6000)}},
        {"policing profile modify", 2, 460, Rq(48).Text(0, "pol1").U16(34, 128).U32(40, 2), 1,
         {T(0, 0, "pol1"), N16(0, 34, 128), N32(0, 40, 2), N32(0, 44, 1)}},
        {"policing profile add", 2, 461, Rq(48).Text(0, "pol2").U16(34, 16).U32(40, 1), 1, {T(0, 0, "pol2")}},
        {"ADSL line profile modify", 2, 640, Rq(144).Text(0, "gold").U32(36, 2).U32(40, 3).U16(48, 77), 1,
         {T(0, 0, "gold"), N32(0, 36, 2), N32(0, 40, 3), N16(0, 48, 77), N32(0, 140, 1)}},
        {"ADSL line profile add", 2, 641, Rq(144).Text(0, "new1").U32(40, 2).U32(136, 1), 1,
         {T(0, 0, "new1"), N32(0, 40, 2), N32(0, 136, 1), N32(0, 140, 1)}},
        {"line profiles read back", 1, 640, Rq(144), 3, {T(1, 0, "gold"), N16(1, 48, 77), T(2, 0, "new1")}},
        {"PM-threshold profile modify", 2, 650, Rq(76).Text(0, "pm1").U16(34, 99).U32(40, 7), 1,
         {T(0, 0, "pm1"), N16(0, 34, 99), N32(0, 40, 7), N32(0, 72, 1)}},
        {"PM-threshold profile add", 2, 651, Rq(76).Text(0, "pm2").U16(34, 9), 1, {T(0, 0, "pm2")}},
        {"SHDSL profile modify", 2, 800, Rq(72).Text(0, "shd1").U32(40, 384000).U8(56, 2).U8(48, 3), 1,
         {T(0, 0, "shd1"), N32(0, 36, 1), N32(0, 40, 384000), N32(0, 56, 2), N8(0, 48, 3)}},
        {"SHDSL profile add", 2, 801, Rq(72).Text(0, "shd2").U32(40, 192000), 1, {T(0, 0, "shd2")}},
        {"SHDSL PM profile modify", 2, 804, Rq(52).Text(0, "spm1").U16(42, 81).U16(44, 71), 1,
         {T(0, 0, "spm1"), N16(0, 42, 81), N16(0, 44, 71), N32(0, 48, 1)}},
        {"SHDSL PM profile add", 2, 805, Rq(52).Text(0, "spm2"), 1, {T(0, 0, "spm2")}},
        // ---- ports and line tests
        {"ADSL port modify", 2, 630, Rq(152).U32(0, kPort102).Text(12, "bronze").Text(45, "pm1").U32(112, 2), 1,
         {N32(0, 0, kPort102), T(0, 12, "bronze"), N32(0, 112, 2)}},
        {"line setting", 2, 631, Rq(4).U32(0, 2), 1, {N32(0, 0, 2)}},
        {"power-management state", 2, 669, Rq(8).U32(0, kPort101).U32(4, 2), 1,
         {N32(0, 0, kPort101), N32(0, 4, 2)}},
        {"SHDSL port modify", 2, 808, Rq(112).U32(0, kShdsl201).Text(4, "shd1").Text(37, "spm1").U32(72, 2), 1,
         {N32(0, 0, kShdsl201), T(0, 4, "shd1"), N32(0, 72, 2)}},
        {"start loop diagnosis", 2, 663, Rq(52).U32(0, kPort102).Text(4, "diag2").U32(40, 1), 1,
         {N32(0, 0, kPort102), T(0, 4, "diag2"), N32(0, 40, 1)}},
        {"stop loop diagnosis keeps the request", 2, 663, Rq(52).U32(0, kPort102).Text(4, "diag2").U32(40, 0), 1,
         {N32(0, 0, kPort102), T(0, 4, "diag2"), N32(0, 40, 2)}},
        {"start loop monitoring", 2, 665, Rq(16).U32(0, kPort101).U32(4, 1), 1, {N32(0, 0, kPort101), N32(0, 4, 1)}},
        {"stop loop monitoring", 2, 665, Rq(16).U32(0, kPort101).U32(4, 0), 1, {N32(0, 0, kPort101), N32(0, 4, 2)}},
        {"start single-ended test", 2, 667, Rq(16).U32(0, kPort101).U32(4, 1), 1,
         {N32(0, 0, kPort101), N32(0, 4, 1)}},
        // ---- multicast
        {"channel profile modify", 2, 440, Rq(52).U16(0, 1).Text(2, "news").Bytes(35, {239, 2, 2, 2}).U32(40, 9), 1,
         {N16(0, 0, 1), T(0, 2, "news"), B(0, 35, {239, 2, 2, 2}), N32(0, 40, 9), N32(0, 48, 1)}},
        {"channel profile add", 2, 441, Rq(52).U16(0, 7).Text(2, "sport").Bytes(35, {239, 7, 7, 7}), 1,
         {N16(0, 0, 7), T(0, 2, "sport")}},
        {"service profile modify", 2, 450, Rq(140).Text(0, "svc1").Bytes(33, {0xC0}), 1,
         {T(0, 0, "svc1"), B(0, 33, {0xC0, 0}), N32(0, 136, 1)}},
        {"service profile add", 2, 451, Rq(140).Text(0, "svc2").Bytes(33, {0x01}), 1,
         {T(0, 0, "svc2"), B(0, 33, {0x01}), N32(0, 136, 1)}},
        {"port channel modify", 2, 470, Rq(48).U32(0, kPort101).U16(6, 35).U16(8, 200).Text(11, "svc1").U32(44, 1), 1,
         {N32(0, 0, kPort101), N16(0, 8, 200), N32(0, 44, 1)}},
        {"port channel add", 2, 471, Rq(48).U32(0, kPort102).U16(6, 40).Text(11, "svc2").U32(44, 1), 1,
         {N32(0, 0, kPort102), N16(0, 6, 40), T(0, 11, "svc2")}},
        {"port channel delete", 2, 472, Rq(48).U32(0, kPort102), 1, {N32(0, 0, kPort102), N32(0, 44, 6)}},
        {"IGMP snooping set", 2, 493, Rq(20).U32(0, 2).U32(8, 260), 1, {N32(0, 0, 0), N32(0, 8, 260)}},
        {"IGMP proxy set", 2, 494, Rq(12).U32(0, 1).U8(4, 5).U8(5, 6).U32(8, 1), 1,
         {N32(0, 0, 1), N8(0, 4, 5), N8(0, 5, 6), N32(0, 8, 1)}},
        {"IGMP together set", 2, 495, Rq(44).U32(0, 3).U32(8, 100).U32(24, 1).U32(36, 11), 1,
         {N32(0, 0, 3), N32(0, 8, 100), N32(0, 24, 1), N32(0, 36, 11)}},
        // ---- bridging
        {"static MAC add", 2, 482, Rq(28).U32(0, kPort102).U16(6, 36).Bytes(8, kMac), 1,
         {N32(0, 0, kPort102), N16(0, 6, 36), B(0, 8, kMac), N32(0, 24, 1)}},
        {"configured FDB entry delete", 2, 479, Rq(28).U32(0, kPort102).U16(6, 36).Bytes(8, kMac), 1,
         {N32(0, 0, kPort102), B(0, 8, kMac), N32(0, 24, 6)}},
        {"FDB entry delete", 2, 483, Rq(28).U32(0, kPort101).U16(6, 35).Bytes(8, kMac), 1,
         {N32(0, 0, kPort101), N32(0, 24, 6)}},
        {"PVC source-MAC control set", 2, 484, Rq(48).U32(0, 1).Bytes(4, kMac).U32(12, kPort101).U16(18, 35), 1,
         {N32(0, 0, 1), B(0, 4, kMac), N32(0, 12, kPort101), N16(0, 18, 35)}},
        {"MAC spoofing control set", 2, 487, Rq(48).U32(0, 2).Bytes(4, kMac).U32(12, kPort101), 1,
         {N32(0, 0, 2), N32(0, 12, kPort101)}},
        {"spoofed MAC state set", 2, 486, Rq(16).Bytes(0, kMac).U32(8, kPort101).U32(12, 2), 1,
         {B(0, 0, kMac), N32(0, 8, kPort101), N32(0, 12, 2)}},
        {"access-control entry add", 2, 521, Rq(20).U32(0, kPort102).U16(6, 36).Bytes(8, kMac).U32(16, 5), 1,
         {N32(0, 0, kPort102), N16(0, 6, 36), B(0, 8, kMac), N32(0, 16, 5)}},
        {"access-control entry delete", 2, 522, Rq(20).U32(0, kPort102).U16(6, 36).Bytes(8, kMac), 1,
         {N32(0, 0, kPort102), N32(0, 16, 0)}},
        // ---- DHCP, PPPoE, VLANs
        {"DHCP relay set", 2, 500, Rq(8).U32(0, 0).U32(4, 1), 1, {N32(0, 0, 0), N32(0, 4, 1)}},
        {"DHCP agent information set", 2, 501, Rq(168).U32(0, kPort101).Text(85, "remote-x"), 1,
         {N32(0, 0, kPort101), T(0, 85, "remote-x")}},
        {"DHCP relay server add", 2, 503, Rq(12).Bytes(0, {10, 0, 0, 51}), 1,
         {B(0, 0, {10, 0, 0, 51}), N32(0, 8, 1)}},
        {"DHCP relay servers read back", 1, 502, Rq(12), 2, {B(1, 0, {10, 0, 0, 51})}},
        {"DHCP relay server delete", 2, 504, Rq(12).Bytes(0, {10, 0, 0, 51}), 1,
         {B(0, 0, {10, 0, 0, 51}), N32(0, 8, 6)}},
        {"DHCP broadcast control set", 2, 505, Rq(12).U32(0, 1).U32(4, 30).U32(8, 40), 1,
         {N32(0, 0, 1), N32(0, 4, 30), N32(0, 8, 40)}},
        {"PPPoE set", 2, 510, Rq(4).U32(0, 0), 1, {N32(0, 0, 0)}},
        {"VLAN MAC limit set", 2, 530, Rq(12).U16(0, 100).U32(4, 32).U32(8, 2), 1,
         {N16(0, 0, 100), N32(0, 4, 32), N32(0, 8, 2)}},
        {"protocol VLAN modify", 2, 540, Rq(44).U16(0, 1).Text(2, "ipoe").U16(36, 2048).U32(40, 1), 1,
         {N16(0, 0, 1), T(0, 2, "ipoe"), N16(0, 36, 2048)}},
        {"protocol VLAN add", 2, 541, Rq(44).U16(0, 2).Text(2, "arp").U16(36, 2054).U32(40, 1), 1,
         {N16(0, 0, 2), T(0, 2, "arp"), N16(0, 36, 2054)}},
        {"protocol VLAN delete of the whole record", 2, 542, Rq(44).U16(0, 2).Text(2, "arp").U16(36, 2054), 1,
         {N16(0, 0, 2), N32(0, 40, 6)}},
        {"protocol VLAN deleted", 1, 540, Rq(44), 1, {N16(0, 0, 1)}},
        {"protocol VLAN setting", 2, 543, Rq(4).U32(0, 0), 1, {N32(0, 0, 0)}},
        // ---- uplinks
        {"trunk port settings set", 2, 710, Rq(16).U32(0, kUplink2).U32(4, 2).U32(12, 0), 1,
         {N32(0, 0, kUplink2), N32(0, 4, 2), N32(0, 12, 0)}},
        {"trunk port mode set", 2, 717, Rq(8).U32(0, kUplink2).U32(4, 1), 1, {N32(0, 0, kUplink2), N32(0, 4, 1)}},
        {"trunk VLANs set", 2, 725, Rq(516).U32(0, kUplink2).Bytes(4, {0x01, 0x02}), 1,
         {N32(0, 0, kUplink2), B(0, 4, {0x01, 0x02, 0})}},
        {"link aggregation set", 2, 711, Rq(32).U32(0, 1).U16(4, 100).U32(8, 1).U32(12, 0).U8(24, 5).U16(26, 6), 1,
         {N32(0, 0, 1), N16(0, 4, 100), N32(0, 8, 1), N32(0, 12, 0), N8(0, 24, 5), N16(0, 26, 6)}},
        {"aggregation of trunk ports set", 2, 713, Rq(4).U32(0, 0), 1, {N32(0, 0, 0)}},
        {"RSTP bridge set", 2, 714, Rq(48).U32(0, 1).U32(4, 2).U16(8, 4096).U8(16, 20).U8(17, 2).U8(18, 15).U8(19, 6),
         1, {N32(0, 0, 1), N32(0, 4, 2), N16(0, 8, 4096), N8(0, 16, 20), N8(0, 17, 2), N8(0, 18, 15), N8(0, 19, 6)}},
        {"RSTP port set", 2, 715, Rq(72).U32(0, kUplink2).U8(4, 64).U32(8, 1).U32(12, 19).U32(24, 2), 1,
         {N32(0, 0, kUplink2), N8(0, 4, 64), N32(0, 8, 1), N32(0, 12, 19), N32(0, 24, 2)}},
        {"CoS mapping set", 2, 716, Rq(44).Bytes(0, {7, 6, 5, 4, 3, 2, 1, 0}).U32(8, 0).U32(40, 63), 1,
         {B(0, 0, {7, 6, 5, 4, 3, 2, 1, 0}), N32(0, 8, 0), N32(0, 40, 63)}},
    };
    // A failed add can make its read-back or delete fail as well, so the first failing case is the
    // one to look at.
    for (const Case& c : cases)
        Check(c);
}

// Deletion needs the NE as its data file has it: the writes above leave
// another profile in use. A suite of its own starts a fresh NE.
class SnmpFamilySimDeletion : public SnmpFamilySim {};

// Needs the suite of its own because of concrete rows: the write test gives port 10102 the line
// profile "bronze", which this test expects to be free and deletes. Each kind of profile is tried
// twice, once with one that is in use and once with one that is not, so neither a driver that
// refuses everything nor one that skips the walk could pass.
TEST_F(SnmpFamilySimDeletion, ProfileDeletionWalksFirstAndRefusesWhileTheProfileIsInUse)
{
    struct Deletion {
        const char* what;
        uint16_t table;
        Rq record;
        std::string inUse;  // empty: deleted; the final record's first bytes are checked
        // Record size the last reply of a successful deletion must have, equal to the size of the
        // request record in these rows. It is not read for rows that expect a refusal.
        uint32_t finalSize;
    };
    // The messages can be worked out from the queried data. "hop1" belongs to the PVC of port
    // 10101 with 0 at +4 and 35 at +6, hence port 1-1 and VPI/VCI 0/35. Profiles attached to a
    // port itself, such as "gold", give the port without a VPI/VCI, and a channel profile gives
    // the service profile that contains it. Channel 1 is the 0x80 bit that "svc1" carries at +33,
    // while the data file's service profiles do not include channel 5.
    const Deletion cases[] = {
        {"next hop named by a PVC", 422, Rq(52).Text(0, "hop1"),
         "Data is still in use on line port 1-1 VPI/VCI 0/35", 52},
        {"unused next hop", 422, Rq(52).Text(0, "hop9"), "", 52},
        {"IP traffic profile of a PVC", 432, Rq(52).Text(0, "ipt1"),
         "profile is still in use on line port 1-1 VPI/VCI 0/35", 52},
        {"unused IP traffic profile", 432, Rq(52).Text(0, "ipt9"), "", 52},
        {"channel profile in a service profile", 442, Rq(52).U16(0, 1),
         "profile is still in use in multicast service profile \"svc1\"", 52},
        {"channel profile in no service profile", 442, Rq(52).U16(0, 5), "", 52},
        {"service profile of a port", 452, Rq(140).Text(0, "svc1"),
         "profile is still in use on line port 1-1 VPI/VCI 0/35", 140},
        {"unused service profile", 452, Rq(140).Text(0, "svc9"), "", 140},
        {"policing profile of a port", 462, Rq(48).Text(0, "pol1"), "profile is still in use on line port 1-1", 48},
        {"unused policing profile", 462, Rq(48).Text(0, "pol9"), "", 48},
        {"ADSL line profile of port 1-1", 642, Rq(144).Text(0, "gold"), "profile is still in use on line port 1-1",
         144},
        {"unused ADSL line profile", 642, Rq(144).Text(0, "bronze"), "", 144},
        {"PM-threshold profile of the ports", 652, Rq(76).Text(0, "pm1"),
         "profile is still in use on line port 1-1", 76},
        {"unused PM-threshold profile", 652, Rq(76).Text(0, "pm9"), "", 76},
        {"SHDSL profile of port 2-1", 802, Rq(72).Text(0, "shd1"), "profile is still in use on line port 2-1", 72},
        {"unused SHDSL profile", 802, Rq(72).Text(0, "shd9"), "", 72},
        {"SHDSL PM profile of port 2-1", 806, Rq(52).Text(0, "spm1"),
         "profile is still in use on line port 2-1", 52},
        {"unused SHDSL PM profile", 806, Rq(52).Text(0, "spm9"), "", 52},
    };
    for (const Deletion& d : cases) {
        SCOPED_TRACE(std::string(d.what) + " (table " + std::to_string(d.table) + ")");
        // Expected to be 0 for refusals too, since finding the profile in use is an answer to the
        // request and not a failure to carry it out.
        ASSERT_EQ(Run(2, d.table, d.record.Get()), 0);
        if (!d.inUse.empty()) {
            ASSERT_EQ(reply.type, 6);
            // Compares the complete message, so the walk must have found the right port or service
            // profile and not merely some use of the name. The next-hop text begins differently
            // from the others.
            EXPECT_EQ(ErrorText(), d.inUse);
            // An error reply has no record, so the checks below do not apply.
            continue;
        }
        ASSERT_EQ(reply.type, 4) << ErrorText();
        EXPECT_EQ(reply.tableCode, d.table);
        // The walk may read many rows, but the caller must see a single record for the profile it
        // asked to delete.
        ASSERT_EQ(reply.recordCount, 1u);
        EXPECT_EQ(reply.recordSize, d.finalSize);
        // 33 bytes span the name field that opens most of these records. In the channel profile
        // record they cover the 16-bit id at +0 and the start of the name after it. The smallest
        // record here is 48 bytes, so the comparison stays inside it.
        EXPECT_EQ(std::memcmp(area.data(), d.record.Get().data(), 33), 0) << "the echoed name or id";
    }

    // The deleted rows are gone, the ones in use are still there.
    ASSERT_EQ(Run(1, 640, Rq(144).Get()), 0);
    // The data file has two line profiles, "bronze" and "gold". One record left means the unused
    // one was really removed from the NE, not just reported as deleted.
    ASSERT_EQ(reply.recordCount, 1u);
    // The first record starts at the beginning of area and its name at +0, so no offset is needed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(area.data())), "gold");
    ASSERT_EQ(Run(1, 440, Rq(52).Get()), 0);
    // Channel profiles 1 and 5 were there at the start, and 5 was deleted.
    ASSERT_EQ(reply.recordCount, 1u);
    // First byte of the 16-bit id at +0, which is 1 for profile 1 on a little-endian host.
    EXPECT_EQ(area[0], 1);
}

// Belongs to the first suite although it stands below the deletion test, and GoogleTest groups
// tests by suite, so it runs on the NE that the write test has used. It does not depend on what
// was written there.
TEST_F(SnmpFamilySim, ASingleEndedTestThatIsNotAStartSendsNothing)
{
    // A 0 at +4 is turned into a stop for loop monitoring (table 665), but table 667 has no such
    // translation and the request is turned down. The refusal arrives as Run's return value,
    // unlike the refused deletions, which return 0 and a reply of type 6; reply is therefore not
    // examined here.
    EXPECT_EQ(Run(2, 667, Rq(16).U32(0, kPort101).U32(4, 0).Get()), 32029);
}

} // namespace
} // namespace ovram::snmp::drv
