// The codes the server catalogue serves, by message type, against the cases
// the record families register; the codes only the direct-control driver
// serves must stay unserved here.
#include <gtest/gtest.h>

#include "comm/EmsCatalogue.h"
#include "core/wire/TableRecords.h"

using namespace ovram::comm;

namespace {

struct Served {
    uint16_t first, last;   // a range of consecutive codes
    bool query, modify;     // message types 1 and 2
};

// From the catalogue: every code of these families with the message types it takes.
constexpr Served kServed[] = {
    {2, 2, false, true},     {20, 20, true, true},    {21, 22, false, true},   {25, 25, true, false},
    {26, 27, false, true},   {28, 28, true, false},   {29, 29, false, true},   {30, 30, true, true},
    {31, 32, false, true},   {33, 34, true, false},   {100, 100, true, false}, {101, 102, false, true},
    {110, 115, true, false}, {120, 120, true, true},  {121, 123, false, true}, {124, 124, true, true},
    {125, 127, false, true}, {128, 128, true, true},  {129, 131, false, true}, {132, 132, true, true},
    {133, 135, false, true}, {136, 136, true, true},  {137, 139, false, true}, {145, 145, true, true},
    {300, 300, true, true},  {301, 301, true, true},  {302, 302, true, true},  {303, 303, true, true},
    {304, 304, true, false}, {305, 306, false, true}, {307, 307, true, true},  {308, 309, false, true},
    {310, 310, true, true},  {316, 316, true, true},  {317, 318, false, true}, {323, 323, true, true},
    {325, 325, true, false}, {327, 327, true, true},  {328, 328, true, false}, {331, 331, true, false},
    {332, 332, false, true}, {333, 333, true, true},  {336, 336, true, true},  {337, 337, true, false},
    {340, 346, false, true}, {400, 400, true, true},  {401, 402, false, true}, {410, 410, true, true},
    {411, 412, false, true}, {420, 420, true, true},  {421, 422, false, true}, {430, 430, true, true},
    {431, 432, false, true}, {434, 434, false, true}, {440, 440, true, true},  {441, 443, false, true},
    {450, 450, true, true},  {451, 453, false, true}, {470, 470, true, true},  {471, 472, false, true},
    {480, 481, true, false}, {490, 492, true, false}, {493, 493, true, true},  {495, 495, true, true},
    {500, 501, true, true},  {502, 502, true, false}, {503, 504, false, true}, {520, 520, true, true},
    {521, 522, false, true}, {600, 605, true, false}, {610, 611, true, false}, {616, 619, true, false},
    {630, 630, true, true},  {640, 640, true, true},  {641, 643, false, true}, {650, 650, true, true},
    {651, 653, false, true}, {661, 662, true, false}, {663, 663, true, true},  {664, 664, true, false},
    {665, 665, true, true},  {666, 666, true, false}, {700, 700, true, false}, {710, 711, true, true},
    {712, 712, true, false}, {714, 715, true, true},  {716, 716, true, true},
};

TEST(RecordsCatalogue, EveryServedCodeHasItsRequestCasesAndNoOthers)
{
    for (const Served& s : kServed) {
        for (uint16_t code = s.first; code <= s.last; ++code) {
            SCOPED_TRACE(code);
            EXPECT_EQ(s.query, FindEmsRequestCase(code, 1) != nullptr);
            EXPECT_EQ(s.modify, FindEmsRequestCase(code, 2) != nullptr);
        }
    }
}

TEST(RecordsCatalogue, DirectControlOnlyCodesAreNotServed)
{
    for (const uint16_t code : {161, 164, 311, 315, 319, 322, 324, 329, 338, 339, 347, 360, 361, 413, 417, 433, 460,
                                462, 478, 479, 482, 487, 494, 505, 506, 510, 511, 530, 540, 543, 631, 667, 670, 713,
                                717, 720, 725, 726, 800, 811, 140, 150}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(nullptr, FindEmsRequestCase(code, 1));
        EXPECT_EQ(nullptr, FindEmsRequestCase(code, 2));
    }
}

TEST(RecordsCatalogue, EveryReplyTableOfTheseFamiliesIsDecoded)
{
    // (class, function) -> table, one per reply row of the catalogue.
    const struct {
        uint16_t cid, fid, table;
    } replies[] = {
        {22, 3, 20},   {22, 8, 21},   {22, 6, 22},   {86, 3, 25},   {86, 8, 26},   {86, 6, 27},   {93, 3, 28},
        {93, 6, 29},   {21, 4, 30},   {21, 8, 31},   {21, 6, 32},   {21, 53, 33},  {28, 15, 34},  {30, 3, 100},
        {30, 8, 101},  {30, 6, 102},  {33, 3, 110},  {34, 3, 111},  {11, 10, 123}, {12, 8, 125},  {14, 6, 130},
        {16, 4, 136},  {13, 3, 145},  {55, 4, 300},  {62, 3, 301},  {81, 3, 302},  {125, 4, 303}, {80, 8, 305},
        {111, 6, 309}, {128, 3, 310}, {126, 8, 317}, {49, 4, 323},  {25, 200, 325}, {3, 3, 327},  {40, 3, 328},
        {25, 4, 330},  {58, 3, 331},  {25, 51, 332}, {25, 49, 333}, {25, 57, 335}, {87, 4, 336},  {114, 3, 337},
        {56, 6, 402},  {24, 8, 411},  {90, 6, 422},  {4, 10, 434},  {5, 8, 441},   {6, 3, 450},   {29, 6, 472},
        {83, 3, 480},  {85, 3, 481},  {117, 3, 490}, {118, 3, 491}, {84, 3, 492},  {82, 4, 493},  {116, 3, 495},
        {95, 4, 500},  {97, 3, 501},  {96, 8, 503},  {94, 4, 521},  {70, 3, 600},  {71, 3, 601},  {76, 3, 616},
        {77, 3, 617},  {23, 4, 630},  {1, 8, 641},   {2, 6, 652},   {61, 3, 661},  {88, 3, 662},  {91, 4, 663},
        {92, 3, 664},  {112, 3, 665}, {113, 3, 666}, {89, 3, 700},  {122, 4, 710}, {120, 3, 711}, {121, 3, 712},
        {123, 4, 714}, {124, 3, 715}, {127, 4, 716},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(std::to_string(r.cid) + "/" + std::to_string(r.fid));
        const EmsReplyCase* c = FindEmsReplyCase(r.cid, r.fid);
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(r.table, c->tableCode);
    }
    // Echo functions the catalogue does not decode.
    for (const auto& [cid, fid] : std::vector<std::pair<uint16_t, uint16_t>>{{80, 5}, {80, 7}, {24, 7}, {1, 9}, {97, 4}}) {
        SCOPED_TRACE(std::to_string(cid) + "/" + std::to_string(fid));
        EXPECT_EQ(nullptr, FindEmsReplyCase(cid, fid));
    }
}

} // namespace

// The record each table code declares is the record the server codec builds
// for that table: a dialog that names only the table gets rows of the right
// size, and a wrong declaration fails here rather than as a short reply.
TEST(RecordsCatalogue, EveryDecodedTableBuildsTheRecordItsCodeDeclares)
{
    int checked = 0;
    for (const EmsRecordFamily* const* f = kEmsFamilies; *f != nullptr; ++f) {
        for (std::size_t i = 0; i < (*f)->replyCount; ++i) {
            const EmsReplyCase& c = (*f)->replies[i];
            if (c.clientSize == 0 || ovram::TableRecordSize(c.tableCode) == 0)
                continue;
            SCOPED_TRACE(std::string((*f)->name) + ": table " + std::to_string(c.tableCode));
            EXPECT_EQ(ovram::TableRecordSize(c.tableCode), c.clientSize);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

namespace ovram::comm {
namespace {

// What a request carries of its client record, as the slots of its case
// say: a trunk port's modify writes the port and its state and has no room
// for its auto-negotiation; a case without slots of its own counts as
// carrying its record, a table not served carries nothing.
TEST(RecordsCatalogue, ARequestCarriesTheMembersItsSlotsWrite)
{
    const struct {
        const char* what;
        std::uint16_t table;
        std::uint8_t type;
        FieldAt member;
        bool carried;
    } cases[] = {
        {"a trunk port's key", kTableTrunkPorts, 2, OVRAM_AT(TrunkPortRecord, portIndex), true},
        {"its state", kTableTrunkPorts, 2, OVRAM_AT(TrunkPortRecord, state1), true},
        {"its link, read only", kTableTrunkPorts, 2, OVRAM_AT(TrunkPortRecord, state2), false},
        {"its auto-negotiation", kTableTrunkPorts, 2, OVRAM_AT(TrunkPortRecord, autoNegotiation), false},
        {"a case naming no slots", kTableLinkAggregation, 2, OVRAM_AT(LacpRecord, mode), true},
        {"a table not served", kTableTrunkPortMode, 2, OVRAM_AT(TrunkPortModeRecord, mode), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmsRequestCarries(c.table, c.type, c.member.off, c.member.size), c.carried) << c.what;
}

} // namespace
} // namespace ovram::comm
