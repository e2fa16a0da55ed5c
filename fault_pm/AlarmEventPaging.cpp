/*
 * Moves a page of 1-based record numbers over the numbers a list has, and works out which page
 * controls apply. The paging functions take a range and return the new one without keeping state;
 * AlarmEventPage feeds them its own range and total and stores the result. The moves expect an
 * ordered range inside the total, so Normalize comes first after either changes.
 */
#include "fault_pm/AlarmEventPaging.h"

#include <algorithm>
#include <utility>

#include "kit/KDialog.h"
#include "res/ids/AlarmHistory.h"

namespace ovram {

void EnablePageControls(CKDialog& dialog, const PageControls& controls)
{
    dialog.EnableControl(IDC_PAGE_FIRST, controls.head ? 1 : 0);
    dialog.EnableControl(IDC_PAGE_PREV, controls.previous ? 1 : 0);
    dialog.EnableControl(IDC_PAGE_TAIL, controls.tail ? 1 : 0);
    dialog.EnableControl(IDC_PAGE_NEXT, controls.next ? 1 : 0);
    dialog.EnableControl(IDC_RANGE_SPIN, controls.spin ? 1 : 0);
}

namespace paging {

// The swap comes first, and the size cut last, on ends already inside the limits. With upper 8000
// and maxSize 5000, 9000..10 becomes 10..8000 and then 10..5009.
RecordRange Normalized(RecordRange r, std::int64_t upper, std::int64_t maxSize)
{
    if (r.first > r.last)
        std::swap(r.first, r.last);
    const auto within = [upper](std::int64_t& v) {
        if (v < 1)
            v = upper == 0 ? 0 : 1;
        if (v > upper)
            v = upper;
    };
    within(r.first);
    within(r.last);
    if (r.last >= r.first + maxSize)
        r.last = r.first + maxSize - 1;
    return r;
}

// A cut last page is the size the next move works with: 1..30 of 40 goes to 31..40, and Previous
// then gives 21..30.
RecordRange Next(RecordRange r, std::int64_t upper)
{
    const std::int64_t n = r.Size();
    r.first += n;
    r.last = std::min(r.last + n, upper);
    return r;
}

RecordRange Previous(RecordRange r)
{
    const std::int64_t n = r.Size();
    r.first = std::max<std::int64_t>(r.first - n, 1);
    r.last -= n;
    return r;
}

// Of 100 records, 91..100 moved by 10 starts at 101 and wraps to 1..10; 1..30 moved by -30 ends at
// 0 and wraps to 71..100.
RecordRange Spun(RecordRange r, std::int64_t step, std::int64_t upper)
{
    r.first += step;
    r.last += step;
    if (step > 0) {
        if (r.first > upper)
            return {1, step};
        r.last = std::min(r.last, upper);
        return r;
    }
    if (r.last <= 0)
        return {upper + step + 1, upper};
    r.first = std::max<std::int64_t>(r.first, 1);
    return r;
}

PageControls Controls(const RecordRange& r, std::int64_t upper)
{
    PageControls c;
    c.head = c.previous = r.first > 1;
    c.next = c.tail = r.last < upper;
    c.spin = r.first != r.last && !(r.first == 1 && r.last == upper);
    return c;
}

} // namespace paging

void AlarmEventPage::Normalize() { SetRange(paging::Normalized(Range(), total, kMaxRecords)); }

void AlarmEventPage::Next() { SetRange(paging::Next(Range(), total)); }

void AlarmEventPage::Previous() { SetRange(paging::Previous(Range())); }

void AlarmEventPage::Head() { SetRange({1, Size()}); }

void AlarmEventPage::Tail() { SetRange({first + total - last, total}); }

void AlarmEventPage::Spin(int delta)
{
    if (total == 0 || first == last)
        return;
    SetRange(paging::Spun(Range(), Size() * delta, total));
}

} // namespace ovram
