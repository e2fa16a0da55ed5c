// The subscriber dialogs' decisions without a window: the window of the
// register and its moves, the filter texts a query sends, the cells and
// orders of the list, the page choices, and which rows may change.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ValueHelpers.h"
#include "res/ids/Strings.h"
#include "xdsl/RecordNames.h"
#include "xdsl/SubscriberRules.h"

namespace ovram {
namespace {

// ---- the window -------------------------------------------------------------

// Expected controls as five marks: "<<", "|<", ">|", ">>" and the spin, a
// letter when enabled and '-' when not ("HPNTS": all of them).
std::string Marks(const PageControls& c)
{
    std::string m = "-----";
    if (c.head)
        m[0] = 'H';
    if (c.previous)
        m[1] = 'P';
    if (c.next)
        m[2] = 'N';
    if (c.tail)
        m[3] = 'T';
    if (c.spin)
        m[4] = 'S';
    return m;
}

TEST(SubscriberPaging, RepliesButtonsSpinAndTypedEditsMoveTheWindow)
{
    enum class Act { Reply, Move, Type };
    struct Case {
        const char* what;
        std::int64_t total;
        std::int64_t first, last; // the window before the act
        Act act;
        PageMove move;
        const char* firstText;
        const char* lastText;
        std::int64_t wantFirst, wantLast;
        bool wantQuery;
        const char* wantMarks;
        bool wantRefresh;
    };
    const Case cases[] = {
        // Replies: the server's total bounds the window.
        {"nothing matches", 0, 1, 1000, Act::Reply, {}, "", "", 0, 0, false, "-----", true},
        {"300 in a window of 1000", 300, 1, 1000, Act::Reply, {}, "", "", 1, 300, false, "-----", true},
        {"2500 from the opening window", 2500, 1, 1000, Act::Reply, {}, "", "", 1, 1000, false, "--NTS", true},
        {"10000 keep a late window", 10000, 9001, 10000, Act::Reply, {}, "", "", 9001, 10000, false, "HP--S", true},
        // Buttons query.
        {">| of 2500", 2500, 1, 1000, Act::Move, PageMove::Next, "", "", 1001, 2000, true, "HPNTS", true},
        {">| again stops at the total", 2500, 1001, 2000, Act::Move, PageMove::Next, "", "", 2001, 2500, true,
         "HP--S", true},
        {">> keeps the size", 2500, 1, 1000, Act::Move, PageMove::Tail, "", "", 1501, 2500, true, "HP--S", true},
        {"<< keeps the size", 2500, 1501, 2500, Act::Move, PageMove::Head, "", "", 1, 1000, true, "--NTS", true},
        {"|< of a half window", 2500, 2001, 2500, Act::Move, PageMove::Previous, "", "", 1501, 2000, true, "HPNTS",
         true},
        {"|< stops at 1", 10000, 301, 1300, Act::Move, PageMove::Previous, "", "", 1, 300, true, "--NTS", true},
        {"Refresh asks the same window", 300, 1, 300, Act::Move, PageMove::Refresh, "", "", 1, 300, true, "-----",
         true},
        // The spin moves without a query and wraps.
        {"spin on", 2500, 1, 1000, Act::Move, PageMove::SpinForward, "", "", 1001, 2000, false, "HPNTS", true},
        {"spin past the end starts again", 2500, 2001, 2500, Act::Move, PageMove::SpinForward, "", "", 1, 500, false,
         "--NTS", true},
        {"spin back from the start wraps to the end", 2500, 1, 1000, Act::Move, PageMove::SpinBack, "", "", 1501,
         2500, false, "HP--S", true},
        {"spin over nothing moves nothing", 0, 0, 0, Act::Move, PageMove::SpinForward, "", "", 0, 0, false, "-----",
         true},
        // Typed edits renormalise, or turn paging off.
        {"typed 7000 becomes 5000", 10000, 1, 1000, Act::Type, {}, "1", "7000", 1, 5000, false, "--NTS", true},
        {"typed ends swap", 10000, 1, 1000, Act::Type, {}, "9000", "100", 100, 5099, false, "HPNTS", true},
        {"typed past the total", 2500, 1, 1000, Act::Type, {}, "2000", "4294967295", 2000, 2500, false, "HP--S",
         true},
        {"an empty edit", 2500, 1, 1000, Act::Type, {}, "", "1000", 1, 1000, false, "-----", false},
        {"letters", 2500, 1, 1000, Act::Type, {}, "1", "1k", 1, 1000, false, "-----", false},
        {"beyond 32 bits", 10000, 1, 1000, Act::Type, {}, "1", "4294967296", 1, 1000, false, "-----", false},
        {"a sign", 10000, 1, 1000, Act::Type, {}, "-1", "1000", 1, 1000, false, "-----", false},
    };
    for (const Case& c : cases) {
        SubscriberPaging p;
        p.page = AlarmEventPage{c.total, c.first, c.last};
        bool query = false;
        switch (c.act) {
        case Act::Reply:
            p.page.total = 1000;
            p = AfterSubscriberReply(p, static_cast<std::uint32_t>(c.total));
            break;
        case Act::Move: {
            const PagingStep step = MoveSubscriberWindow(p, c.move);
            p = step.paging;
            query = step.query;
            break;
        }
        case Act::Type:
            p = EditSubscriberWindow(p, c.firstText, c.lastText);
            break;
        }
        EXPECT_EQ(p.page.first, c.wantFirst) << c.what;
        EXPECT_EQ(p.page.last, c.wantLast) << c.what;
        EXPECT_EQ(p.page.total, c.total) << c.what;
        EXPECT_EQ(query, c.wantQuery) << c.what;
        EXPECT_EQ(Marks(p.Controls()), c.wantMarks) << c.what;
        EXPECT_EQ(p.CanRefresh(), c.wantRefresh) << c.what;
    }
}

TEST(SubscriberPaging, NothingMovesWhileAnEditHoldsNoNumber)
{
    SubscriberPaging p;
    p.page = AlarmEventPage{2500, 1, 1000};
    p = EditSubscriberWindow(p, "1", "");
    for (const PageMove move : {PageMove::Next, PageMove::Tail, PageMove::Refresh, PageMove::SpinForward}) {
        const PagingStep step = MoveSubscriberWindow(p, move);
        EXPECT_FALSE(step.query);
        EXPECT_EQ(step.paging, p);
    }
    // A number again brings the window back.
    p = EditSubscriberWindow(p, "1", "1000");
    EXPECT_TRUE(p.CanRefresh());
    EXPECT_EQ(Marks(p.Controls()), "--NTS");
}

// ---- filters ------------------------------------------------------------------------

TEST(SubscriberFilters, TextsAreSentAsTypedWithOnlyTheClientsStar)
{
    const std::string twenty = "ABCDEFGHIJ0123456789";
    const std::string nineteen = twenty.substr(0, 19);
    struct Case {
        const char* what;
        SubscriberFilters in;
        FilterField refused;
        std::string sentId;
        std::string sentName;
    };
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
    const AlarmEventPage window{2500, 1001, 2000};
    for (const Case& c : cases) {
        EXPECT_EQ(FirstLeadingStar(c.in), c.refused) << c.what;
        if (c.refused != FilterField::None)
            continue;
        const SubscriberQuery q = MakeSubscriberQuery(c.in, 10301, window);
        EXPECT_EQ(FieldText(q.subscriberId), c.sentId) << c.what;
        EXPECT_EQ(FieldText(q.name), c.sentName) << c.what;
        EXPECT_EQ(q.entityIndex, 10301u) << c.what;
        EXPECT_EQ(q.firstRecord, 1001u) << c.what;
        EXPECT_EQ(q.maxCount, 1000u) << c.what;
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
    marked.record.portIndex |= kOutOfScopeMark;
    struct Case {
        const char* what;
        const SubscriberRow* row;
        NeNow ne;
        RowRefusal want;
        int string;
    };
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
