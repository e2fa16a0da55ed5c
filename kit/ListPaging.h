#pragma once
// The pages of a list the peer serves a range of record numbers (1-based)
// at a time: the range two edits hold, kept within the numbers there are,
// and the moves the page buttons and the spin make. A paged list dialog
// declares its controls and sizes (PagingDeclaration, CKListDialog::
// DeclarePaging); the list base does the moves. Lists that page through
// numbers of their own (an NE's log sequence, the VLANs) use the moves alone.

#include <cstdint>
#include <string_view>

#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"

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

// The ids of a paged list's controls.
struct PageControlIds {
    int firstEdit;
    int lastEdit;
    int totalText;
    int spin;
    int head;
    int previous;
    int next;
    int tail;
    int refresh;
};
// The controls the paged lists' templates share.
inline constexpr PageControlIds kPageControlIds{IDC_RANGE_FIRST, IDC_RANGE_LAST, IDC_PAGE_TOTAL, IDC_RANGE_SPIN,
                                                IDC_PAGE_FIRST,  IDC_PAGE_PREV,  IDC_PAGE_NEXT,  IDC_PAGE_TAIL,
                                                IDC_REFRESH};
// Enables the page buttons and the spin by them (a control the dialog lacks
// is passed over).
void EnablePageControls(CKDialog& dialog, const PageControls& controls, const PageControlIds& ids = kPageControlIds);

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
// A range edit's text as a number: digits only, at most `most`; false for
// anything else (an empty text included).
bool ParseNumber(std::string_view text, std::int64_t most, std::int64_t& value);
} // namespace paging

// The page of a list the peer serves page by page: the peer's total and the
// range of record numbers of the page.
struct ListPage {
    std::int64_t total = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;

    std::int64_t Size() const { return last - first + 1; }
    RecordRange Range() const { return {first, last}; }

    // First and last in order, within 1..total (0..0 for a total of 0), and
    // at most maxSize records.
    void Normalize(std::int64_t maxSize);
    // The moves keep the page's size: the next page (">|" stops at the
    // total), the previous ("|<" stops at 1; a page that would lie wholly
    // below 1 becomes the last page), the first page and the last.
    void Next();
    void Previous();
    void Head();
    void Tail();
    // The spin moves the page by its size times delta, wrapping past either end.
    void Spin(int delta);

    PageControls Controls() const { return paging::Controls(Range(), total); }

    friend bool operator==(const ListPage&, const ListPage&) = default;

private:
    void SetRange(const RecordRange& r)
    {
        first = r.first;
        last = r.last;
    }
};

} // namespace ovram
