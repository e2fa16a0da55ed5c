/*
 * Moves a page of record numbers over a list that is served in parts. The paging functions work on
 * plain ranges and keep no state; ListPage hands them its range and total and stores the range
 * they return. Controls tells which moves make sense for the range then held.
 */
#include "kit/ListPaging.h"

#include <algorithm>
#include <utility>

#include "kit/KDialog.h"

namespace ovram {

void EnablePageControls(CKDialog& dialog, const PageControls& controls, const PageControlIds& ids)
{
    dialog.EnableControl(ids.head, controls.head ? 1 : 0);
    dialog.EnableControl(ids.previous, controls.previous ? 1 : 0);
    dialog.EnableControl(ids.tail, controls.tail ? 1 : 0);
    dialog.EnableControl(ids.next, controls.next ? 1 : 0);
    dialog.EnableControl(ids.spin, controls.spin ? 1 : 0);
}

namespace paging {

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
    // Cuts from the end, so the start stays: 50..10 with at most 20 records is swapped to 10..50
    // and becomes 10..29.
    if (r.last >= r.first + maxSize)
        r.last = r.first + maxSize - 1;
    return r;
}

// Expects a range that ends before upper, as Controls demands for next. From 1..20 with an upper
// of 30 it gives 21..30.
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
    // With 100 records, 1..20 moved by -20 is -19..0 and becomes 81..100.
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

bool ParseNumber(std::string_view text, std::int64_t most, std::int64_t& value)
{
    // Ten digits hold every 32-bit number; more cannot be one.
    if (text.empty() || text.size() > 10)
        return false;
    std::int64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // Ten digits fit 64 bits without overflow, so one test after the loop is enough.
    if (v > most)
        return false;
    value = v;
    return true;
}

} // namespace paging

void ListPage::Normalize(std::int64_t maxSize) { SetRange(paging::Normalized(Range(), total, maxSize)); }

void ListPage::Next() { SetRange(paging::Next(Range(), total)); }

void ListPage::Previous()
{
    const std::int64_t n = Size();
    // On 1..20 of 100 this gives 81..100.
    if (last - n <= 0)
        SetRange({total - n + 1, total});
    else
        SetRange(paging::Previous(Range()));
}

void ListPage::Head() { SetRange({1, Size()}); }

// Shifts both ends by total - last, which keeps the size: 21..40 of 100 becomes 81..100.
void ListPage::Tail() { SetRange({first + total - last, total}); }

void ListPage::Spin(int delta)
{
    if (total == 0 || first == last)
        return;
    SetRange(paging::Spun(Range(), Size() * delta, total));
}

} // namespace ovram
