// The subscriber dialogs' decisions without a window: the filter texts a
// query sends, the cells and orders of the list, the page choices, and
// which rows may change.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/TextFields.h"
#include "res/ids/Strings.h"
#include "xdsl/RecordNames.h"
#include "xdsl/SubscriberRules.h"

namespace ovram {
namespace {

// ---- filters ------------------------------------------------------------------------

TEST(SubscriberFilters, TextsAreSentAsTypedWithOnlyTheClientsStar)
{
    // Twenty characters fill the ID field, so a star in front would push the last one out. With
    // nineteen the star still fits, which makes these two lengths the edge to test.
    const std::string twenty = "ABCDEFGHIJ0123456789";
    const std::string nineteen = twenty.substr(0, 19);
    struct Case {
        const char* what;
        SubscriberFilters in;
        FilterField refused;
        std::string sentId;
        std::string sentName;
    };
    // Each filter is a text and its sub-string flag, first for the ID, then for the name. The flag
    // puts a star in front, so "abc" is sent as "*abc" and an empty text as "*".
    const Case cases[] = {
        {"sub-string ID", {"abc", true, "", false}, FilterField::None, "*abc", ""},
        {"whole ID", {"abc", false, "", false}, FilterField::None, "abc", ""},
        {"a full ID leaves no room for the star", {twenty, true, "", false}, FilterField::None, twenty, ""},
        {"nineteen characters take it", {nineteen, true, "", false}, FilterField::None, "*" + nineteen, ""},
        {"sub-string name", {"", false, "Roe", true}, FilterField::None, "", "*Roe"},
        {"an empty sub-string matches all", {"", true, "", false}, FilterField::None, "*", ""},
        {"other stars are the server's to take literally", {"a*b", true, "x?y", false}, FilterField::None, "*a*b",
         "x?y"},
        {"a leading star of the ID", {"*abc", true, "", false}, FilterField::Id, "", ""},
        {"a leading star of the name", {"abc", false, "*Roe", false}, FilterField::Name, "", ""},
        {"the ID is refused first", {"*a", false, "*b", false}, FilterField::Id, "", ""},
    };
    for (const Case& c : cases) {
        // A typed leading star is refused whether or not the sub-string box is checked, since it
        // could not be told from the star the client adds itself.
        EXPECT_EQ(FirstLeadingStar(c.in), c.refused) << c.what;
        if (c.refused != FilterField::None)
            continue;
        // Only filters that passed the check reach the query; the refused cases carry no sent
        // texts to compare.
        const SubscriberQuery q = MakeSubscriberQuery(c.in, 10301);
        EXPECT_EQ(FieldText(q.subscriberId), c.sentId) << c.what;
        EXPECT_EQ(FieldText(q.name), c.sentName) << c.what;
        EXPECT_EQ(q.entityIndex, 10301u) << c.what;
    }
}

// ---- cells, orders and choices ---------------------------------------------------------

TEST(SubscriberCells, ClassAndServiceShowTheirCodingAndRoundTripThePage)
{
    struct Case {
        std::uint32_t cls, service;
        const char* classText;
        int image;
        const char* serviceText;
        std::uint32_t savedClass, savedService;
    };
    // Class 2 alone reads as enterprise, and services 1 and 3 as PPPoE and DHCP; other values fall
    // to home and FixedIP. Opening and saving such a record therefore normalises it: class 7 with
    // service 9 is saved as class 1 with service 2.
    const Case cases[] = {
        {2, 1, "enterprise", kImageEnterpriseUser, "PPPoE", 2, 1},
        {1, 3, "home", kImageHomeUser, "DHCP", 1, 3},
        {0, 2, "home", kImageHomeUser, "FixedIP", 1, 2},
        {3, 0, "home", kImageHomeUser, "FixedIP", 1, 2},
        {7, 9, "home", kImageHomeUser, "FixedIP", 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SubscriberClassText(c.cls), c.classText) << c.cls;
        EXPECT_EQ(SubscriberClassImage(c.cls), c.image) << c.cls;
        EXPECT_STREQ(SubscriberServiceText(c.service), c.serviceText) << c.service;
        // What the page shows is what it saves unchanged.
        EXPECT_EQ(ClassOfChoice(ClassChoiceOf(c.cls)), c.savedClass) << c.cls;
        EXPECT_EQ(ServiceOfChoice(ServiceChoiceOf(c.service)), c.savedService) << c.service;
    }
}

// Builds a listed row with just the fields the sort keys and the scope check read. A null NE name
// stands for an NE that is gone: the row is marked unknown and its name left empty.
SubscriberRow Row(std::uint32_t number, const char* id, const char* ne, std::uint32_t port, std::uint32_t service)
{
    SubscriberRow r;
    r.record.number = number;
    CopyCut(r.record.subscriberId, id);
    r.record.portIndex = port;
    r.record.service = service;
    r.neKnown = ne != nullptr;
    r.neName = ne != nullptr ? ne : "";
    return r;
}

// Sorts its own copy of the rows, so the caller can reuse one list for several columns. The sort
// is stable: rows with equal keys keep the order in which they were given.
std::vector<std::uint32_t> SortedNumbers(std::vector<SubscriberRow> rows, int column)
{
    const auto columns = SubscriberColumns();
    std::stable_sort(rows.begin(), rows.end(), [&](const SubscriberRow& a, const SubscriberRow& b) {
        return columns[static_cast<std::size_t>(column)].compare(a, b) < 0;
    });
    std::vector<std::uint32_t> numbers;
    for (const SubscriberRow& r : rows)
        numbers.push_back(r.record.number);
    return numbers;
}

TEST(SubscriberCells, ColumnsSortByTheirKeys)
{
    // The rows are chosen so that a wrong key shows. Compared as text, 10 and 100 would come
    // before 2. Numbers 9 and 100 share an NE name but for case, so port 10301 must put 100 first.
    // Numbers 9 and 2 tie on service 1 and stay as given, while sorting by the service texts would
    // put DHCP, number 10, at the front.
    const std::vector<SubscriberRow> rows = {
        Row(10, "b-2", "ne-b", 10301, 3), Row(9, "B-1", "NE-a", 10302, 1), Row(100, "a", "ne-a", 10301, 2),
        Row(2, "c", nullptr, 10101, 1),
    };
    // Numbers by value, not as text.
    EXPECT_EQ(SortedNumbers(rows, kSubColNo), (std::vector<std::uint32_t>{2, 9, 10, 100}));
    // IDs without regard to case.
    EXPECT_EQ(SortedNumbers(rows, kSubColId), (std::vector<std::uint32_t>{100, 9, 10, 2}));
    // NE and port: a gone NE first, then the NE's name without case, then the port key.
    EXPECT_EQ(SortedNumbers(rows, kSubColNe), (std::vector<std::uint32_t>{2, 100, 9, 10}));
    EXPECT_EQ(SortedNumbers(rows, kSubColPort), SortedNumbers(rows, kSubColNe));
    // Service by its number, whatever its text says.
    EXPECT_EQ(SortedNumbers(rows, kSubColService), (std::vector<std::uint32_t>{9, 2, 100, 10}));
}

// ---- rows that may change --------------------------------------------------------

TEST(SubscriberRows, OutOfScopeRowsAreRefusedWhenTheChangeIsAsked)
{
    SubscriberRow listed = Row(1, "S-1", "ne", 10301, 1);
    SubscriberRow marked = listed;
    // The mark is a bit added to the port index, so a marked row carries its scope in the record
    // itself.
    marked.record.portIndex |= kOutOfScopeMark;
    struct Case {
        const char* what;
        const SubscriberRow* row;
        NeNow ne;
        RowRefusal want;
        int string;
    };
    // The pair tells whether the NE is still known and whether it is in scope now. The order of
    // the checks matters: a missing row comes first, then the mark, then a gone NE, then the
    // present scope. That is why a marked row on a gone NE is refused for privilege, and an
    // unmarked one for the unknown NE.
    const Case cases[] = {
        {"no row", nullptr, {true, true}, RowRefusal::NoRow, IDS_ERR_SELECT_ONE},
        {"in scope", &listed, {true, true}, RowRefusal::None, 0},
        {"marked when listed", &marked, {true, true}, RowRefusal::OutOfScope, IDS_ERR_NO_PRIVILEGE},
        {"out of scope by now", &listed, {true, false}, RowRefusal::OutOfScope, IDS_ERR_NO_PRIVILEGE},
        {"its NE gone", &listed, {false, false}, RowRefusal::UnknownNe, IDS_ERR_UNKNOWN_NE},
        {"marked and gone", &marked, {false, false}, RowRefusal::OutOfScope, IDS_ERR_NO_PRIVILEGE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckSubscriberRow(c.row, c.ne), c.want) << c.what;
        EXPECT_EQ(RefusalString(c.want), c.string) << c.what;
    }
}

} // namespace
} // namespace ovram
