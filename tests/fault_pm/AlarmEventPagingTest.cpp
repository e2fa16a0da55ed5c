// The page moves of the alarm and event dialog, worked out by hand: where
// each button and the spin leave the range of record numbers, and which
// buttons make sense afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fault_pm/AlarmEventPaging.h"

namespace ovram {
namespace {

// Runs an AlarmEventPage through two tables of hand-computed cases. The first applies one move to
// a copy of a starting page and compares the whole result; the second only reads the predicates
// that decide which controls are usable. No dialog or server is involved, so a failure here points
// at the range arithmetic itself.
struct PageCase {
    const char* what;
    AlarmEventPage before;
    // Takes the page by reference because a move changes it in place.
    std::function<void(AlarmEventPage&)> move;
    AlarmEventPage after;
};

TEST(AlarmEventPaging, MovesLandOnTheWorkedOutRanges)
{
    const auto normalize = [](AlarmEventPage& p) { p.Normalize(); };
    const auto next = [](AlarmEventPage& p) { p.Next(); };
    const auto previous = [](AlarmEventPage& p) { p.Previous(); };
    // The step is captured by value: the inner lambda runs after this call has returned.
    const auto spin = [](int d) { return [d](AlarmEventPage& p) { p.Spin(d); }; };
    // Pages read total, first, last, with both ends inclusive. A move works from the current size,
    // so a clipped page stays short: 201..250 holds 50 records, and going back gives 151..200, not
    // 101..200.
    const PageCase cases[] = {
        {"a total of 12 shortens the first page", {12, 1, 1000}, normalize, {12, 1, 12}},
        {"a typed range above the store's size", {9000, 1, 6000}, normalize, {9000, 1, 5000}},
        {"a range typed backwards", {250, 200, 101}, normalize, {250, 101, 200}},
        {"nothing on the server", {0, 1, 1000}, normalize, {0, 0, 0}},
        {"a first beyond the total", {250, 300, 400}, normalize, {250, 250, 250}},
        {"next page of 100", {250, 1, 100}, next, {250, 101, 200}},
        {"next page stops at the total", {250, 101, 200}, next, {250, 201, 250}},
        {"back from the short last page", {250, 201, 250}, previous, {250, 151, 200}},
        {"back stops at 1", {250, 31, 80}, previous, {250, 1, 30}},
        {"head keeps the size", {250, 151, 200}, [](AlarmEventPage& p) { p.Head(); }, {250, 1, 50}},
        {"tail keeps the size", {250, 1, 100}, [](AlarmEventPage& p) { p.Tail(); }, {250, 151, 250}},
        {"spin up a page", {250, 1, 100}, spin(1), {250, 101, 200}},
        {"spin up past the total clips", {250, 101, 200}, spin(1), {250, 201, 250}},
        {"spin up from the last page wraps to the start", {250, 201, 250}, spin(1), {250, 1, 50}},
        {"spin down from the first page wraps to the end", {250, 1, 100}, spin(-1), {250, 151, 250}},
        {"spin down into the start clips", {250, 51, 150}, spin(-1), {250, 1, 50}},
        {"spin with one record does nothing", {250, 7, 7}, spin(1), {250, 7, 7}},
        {"spin with nothing on the server does nothing", {0, 0, 0}, spin(-1), {0, 0, 0}},
    };
    for (const PageCase& c : cases) {
        // The table is const, so the move works on a copy.
        AlarmEventPage page = c.before;
        c.move(page);
        EXPECT_EQ(page, c.after) << c.what << ": got " << page.first << ".." << page.last << " of " << page.total;
    }
}

TEST(AlarmEventPaging, ButtonsFollowThePage)
{
    struct Buttons {
        AlarmEventPage page;
        bool back, on, spin;
    };
    // The spin wraps, so it stays usable at either end where back or on stops: 1..100 of 250
    // cannot go back but can spin. It is off when the page covers the total, as 1..12 of 12 does.
    const Buttons cases[] = {
        {{12, 1, 12}, false, false, false},   // the whole answer on one page
        {{250, 1, 100}, false, true, true},
        {{250, 101, 200}, true, true, true},
        {{250, 201, 250}, true, false, true},
        {{250, 9, 9}, true, true, false},     // one record cannot step
    };
    for (const Buttons& c : cases) {
        // Names the range in failures, since the three checks below print only booleans.
        SCOPED_TRACE(std::to_string(c.page.first) + ".." + std::to_string(c.page.last));
        EXPECT_EQ(c.page.CanGoBack(), c.back);
        EXPECT_EQ(c.page.CanGoOn(), c.on);
        EXPECT_EQ(c.page.CanSpin(), c.spin);
    }
}

} // namespace
} // namespace ovram
