#pragma once
// The page of a list the server serves page by page: the server's total and
// the range of record numbers (1-based) of the page, with the moves the page
// buttons and the spin make. A page never holds more than the store keeps.

#include <cstdint>

namespace ovram {

struct AlarmEventPage {
    static constexpr std::int64_t kMaxRecords = 5000;

    std::int64_t total = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;

    std::int64_t Size() const { return last - first + 1; }

    // First and last in order, within 1..total (0..0 for a total of 0), and
    // at most kMaxRecords records.
    void Normalize();
    // The next and the previous page of the same size ("|<" stops at 1,
    // ">|" at the total), the first page of that size and the last.
    void Next();
    void Previous();
    void Head();
    void Tail();
    // The spin moves the page by its size times delta, wrapping past either end.
    void Spin(int delta);

    // Which page buttons make sense now.
    bool CanGoBack() const { return first > 1; }
    bool CanGoOn() const { return last < total; }
    bool CanSpin() const { return first != last && !(first == 1 && last == total); }

    friend bool operator==(const AlarmEventPage&, const AlarmEventPage&) = default;
};

} // namespace ovram
