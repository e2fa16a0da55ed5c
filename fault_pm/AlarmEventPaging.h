#pragma once
// The pages of the alarm lists that are read a range of record numbers
// (1-based) at a time: the range the two range edits hold, kept within the
// numbers there are, and the moves the page buttons and the spin make.
// The alarm and event history pages through the server's total
// (AlarmEventPage); the NE's own log through its sequence numbers, whose
// previous page wraps to the end (ne_log, fault_pm/NeAlarmLogDlg.h).

#include <cstdint>

namespace ovram {

class CKDialog;

struct RecordRange {
    std::int64_t first = 0;
    std::int64_t last = 0;

    std::int64_t Size() const { return last - first + 1; }
};

// Which page controls make sense for a range: "<<" the head, "|<" the
// previous page, ">|" the next, ">>" the tail, and the spin.
struct PageControls {
    bool head = false;
    bool previous = false;
    bool next = false;
    bool tail = false;
    bool spin = false;
};
// Enables the page buttons and the spin of a paged list's dialog by them
// (a control the dialog lacks is passed over).
void EnablePageControls(CKDialog& dialog, const PageControls& controls);

// The moves over the numbers 1..upper.
namespace paging {
// First and last in order, each within 1..upper (0..0 for an upper of 0),
// at most maxSize records.
RecordRange Normalized(RecordRange r, std::int64_t upper, std::int64_t maxSize);
// The next page of the same size, its end no further than upper.
RecordRange Next(RecordRange r, std::int64_t upper);
// The previous page of the same size, its start no lower than 1.
RecordRange Previous(RecordRange r);
// Moved by step records (either way), wrapping: a start past upper begins
// again at 1, a range wholly below 1 becomes the last |step| records; a
// range that crosses an end is cut there.
RecordRange Spun(RecordRange r, std::int64_t step, std::int64_t upper);
// Back (head and previous) once the range leaves record 1 behind, on (next
// and tail) while it ends before upper, and the spin unless the range is
// one record or all of them.
PageControls Controls(const RecordRange& r, std::int64_t upper);
} // namespace paging

// The page of a list the server serves page by page: the server's total and
// the range of record numbers of the page. A page never holds more than the
// store keeps.
struct AlarmEventPage {
    static constexpr std::int64_t kMaxRecords = 5000;

    std::int64_t total = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;

    std::int64_t Size() const { return last - first + 1; }
    RecordRange Range() const { return {first, last}; }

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
    bool CanGoBack() const { return Controls().previous; }
    bool CanGoOn() const { return Controls().next; }
    bool CanSpin() const { return Controls().spin; }
    PageControls Controls() const { return paging::Controls(Range(), total); }

    friend bool operator==(const AlarmEventPage&, const AlarmEventPage&) = default;

private:
    void SetRange(const RecordRange& r)
    {
        first = r.first;
        last = r.last;
    }
};

} // namespace ovram
