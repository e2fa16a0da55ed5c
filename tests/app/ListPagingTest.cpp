// The page moves of the paged lists, worked out by hand: where each button
// and the spin leave the range of record numbers, which controls make sense
// afterwards, and which typed texts the range edits take.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/ListPaging.h"

namespace ovram {
namespace {

// Two tables drive these tests. The first applies one move to a copy of a starting page, then
// compares the range it leaves and the controls the moved page reports; the second feeds texts to
// the number parser together with an upper bound. The rows share no state, and a failing row
// prints its own label or text without stopping the rest. This limit is handed to Normalize alone;
// the other moves work from the page itself.
constexpr std::int64_t kMaxPage = 5000;

// Expected controls as five marks: "<<", "|<", ">|", ">>" and the spin, a
// letter when enabled and '-' when not ("HPNTS": all of them).
std::string Marks(const PageControls& c)
{
    // Starts with everything disabled, and each control owns one fixed place, so "HP--S" reads as
    // head, previous and spin enabled, next and tail not.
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

struct PageCase {
    const char* what;
    // Total, first and last, in that order: {250, 101, 200} is records 101 to 200 of 250.
    ListPage before;
    std::function<void(ListPage&)> move;
    ListPage after;
    const char* marks; // the controls afterwards
};

TEST(ListPaging, MovesLandOnTheWorkedOutRanges)
{
    const auto normalize = [](ListPage& p) { p.Normalize(kMaxPage); };
    const auto next = [](ListPage& p) { p.Next(); };
    const auto previous = [](ListPage& p) { p.Previous(); };
    const auto head = [](ListPage& p) { p.Head(); };
    const auto tail = [](ListPage& p) { p.Tail(); };
    // The step is captured by value because the inner lambda is called after the outer one has
    // returned.
    const auto spin = [](int d) { return [d](ListPage& p) { p.Spin(d); }; };
    // Both ends of a range count, so a cut page ends at first + 5000 - 1: the typed ends 9000 and
    // 100 swap to 100..9000 and are cut to 100..5099. Going back from 31..80 (50 records) would
    // start at -19, so the page starts at 1 and ends just before the old first, at 30. Tail from
    // 1..100 of 250 starts at 250 - 100 + 1 = 151.
    const PageCase cases[] = {
        // A reply's total bounds the page; a typed range is put in order and cut to a page.
        {"a total of 12 shortens the first page", {12, 1, 1000}, normalize, {12, 1, 12}, "-----"},
        {"300 in a page of 1000", {300, 1, 1000}, normalize, {300, 1, 300}, "-----"},
        {"2500 from the opening page", {2500, 1, 1000}, normalize, {2500, 1, 1000}, "--NTS"},
        {"a late page of 10000 stays", {10000, 9001, 10000}, normalize, {10000, 9001, 10000}, "HP--S"},
        {"a typed range above a page", {9000, 1, 6000}, normalize, {9000, 1, 5000}, "--NTS"},
        {"a range above 5,000 entries is cut from its start", {12000, 10, 9000}, normalize, {12000, 10, 5009},
         "HPNTS"},
        {"a range typed backwards", {250, 200, 101}, normalize, {250, 101, 200}, "HPNTS"},
        {"typed ends swap and are cut", {10000, 9000, 100}, normalize, {10000, 100, 5099}, "HPNTS"},
        {"nothing on the server", {0, 1, 1000}, normalize, {0, 0, 0}, "-----"},
        {"a first beyond the total", {250, 300, 400}, normalize, {250, 250, 250}, "HP---"},
        {"zeros become 1", {50, 0, 0}, normalize, {50, 1, 1}, "--NT-"},
        // The buttons keep the page's size.
        {"next page of 100", {250, 1, 100}, next, {250, 101, 200}, "HPNTS"},
        {"next page stops at the total", {250, 101, 200}, next, {250, 201, 250}, "HP--S"},
        {"next of 12,000", {12000, 1, 1000}, next, {12000, 1001, 2000}, "HPNTS"},
        {"back from the short last page", {250, 201, 250}, previous, {250, 151, 200}, "HPNTS"},
        {"back stops at 1", {250, 31, 80}, previous, {250, 1, 30}, "--NTS"},
        {"back from a whole page", {12000, 1001, 2000}, previous, {12000, 1, 1000}, "--NTS"},
        {"back from the first page wraps to the last", {12000, 1, 1000}, previous, {12000, 11001, 12000}, "HP--S"},
        {"head keeps the size", {250, 151, 200}, head, {250, 1, 50}, "--NTS"},
        {"tail keeps the size", {250, 1, 100}, tail, {250, 151, 250}, "HP--S"},
        {"tail of 12,000", {12000, 1, 1000}, tail, {12000, 11001, 12000}, "HP--S"},
        // The spin moves a page and wraps past either end.
        {"spin up a page", {250, 1, 100}, spin(1), {250, 101, 200}, "HPNTS"},
        {"spin up past the total clips", {250, 101, 200}, spin(1), {250, 201, 250}, "HP--S"},
        {"spin up from the last page wraps to the start", {250, 201, 250}, spin(1), {250, 1, 50}, "--NTS"},
        {"spin down from the first page wraps to the end", {250, 1, 100}, spin(-1), {250, 151, 250}, "HP--S"},
        {"spin down into the start clips", {250, 51, 150}, spin(-1), {250, 1, 50}, "--NTS"},
        {"spin with one record does nothing", {250, 7, 7}, spin(1), {250, 7, 7}, "HPNT-"},
        {"spin with nothing on the server does nothing", {0, 0, 0}, spin(-1), {0, 0, 0}, "-----"},
    };
    for (const PageCase& c : cases) {
        // Moves change their argument in place, so each runs on a copy and the const table stays
        // as written.
        ListPage page = c.before;
        c.move(page);
        EXPECT_EQ(page, c.after) << c.what << ": got " << page.first << ".." << page.last << " of " << page.total;
        EXPECT_EQ(Marks(page.Controls()), c.marks) << c.what;
    }
}

TEST(ListPaging, RangeEditsTakeWholeNumbersUpToTheListsLargest)
{
    const struct {
        const char* text;
        // The bound itself is accepted: with 0xFFFFFFFF, 4294967295 is taken and 4294967296
        // refused.
        std::int64_t largest;
        bool taken;
        // For a refused text this is 0, the value the variable starts with.
        std::int64_t value;
    } cases[] = {
        {"1000", 0xFFFFFFFF, true, 1000},
        {"0", 0xFFFFFFFF, true, 0},
        {"4294967295", 0xFFFFFFFF, true, 4294967295},
        {"4294967296", 0xFFFFFFFF, false, 0},
        {"2147483648", 0x7FFFFFFF, false, 0},
        {"9999999999", 9999999999, true, 9999999999},
        {"10000000000", 9999999999, false, 0},
        {"", 0xFFFFFFFF, false, 0},
        {"1k", 0xFFFFFFFF, false, 0},
        {"-1", 0xFFFFFFFF, false, 0},
        {" 1", 0xFFFFFFFF, false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t value = 0;
        EXPECT_EQ(paging::ParseNumber(c.text, c.largest, value), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace ovram
