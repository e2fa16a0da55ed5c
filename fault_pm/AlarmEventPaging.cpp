#include "fault_pm/AlarmEventPaging.h"

#include <utility>

namespace ovram {

void AlarmEventPage::Normalize()
{
    if (first > last)
        std::swap(first, last);
    const auto within = [this](std::int64_t& v) {
        if (v < 1)
            v = total == 0 ? 0 : 1;
        if (v > total)
            v = total;
    };
    within(first);
    within(last);
    if (last >= first + kMaxRecords)
        last = first + kMaxRecords - 1;
}

void AlarmEventPage::Next()
{
    const std::int64_t n = Size();
    first += n;
    last += n;
    if (last > total)
        last = total;
}

void AlarmEventPage::Previous()
{
    const std::int64_t n = Size();
    first -= n;
    last -= n;
    if (first < 1)
        first = 1;
}

void AlarmEventPage::Head()
{
    const std::int64_t n = Size();
    first = 1;
    last = n;
}

void AlarmEventPage::Tail()
{
    first += total - last;
    last = total;
}

void AlarmEventPage::Spin(int delta)
{
    if (total == 0 || first == last)
        return;
    const std::int64_t step = Size() * delta;
    first += step;
    last += step;
    if (step > 0) {
        if (first > total) {
            first = 1;
            last = step;
        } else if (last > total) {
            last = total;
        }
    } else {
        if (last <= 0) {
            first = total + step + 1;
            last = total;
        } else if (first <= 0) {
            first = 1;
        }
    }
}

} // namespace ovram
