#pragma once
// The range a paged list shows in its first, last and total edits, as a value
// the tests of paged lists compare and print.

#include <ostream>
#include <string>

#include "platform/Dialog.h"
#include "res/ids/AlarmHistory.h"

namespace ovram::test {

struct Range {
    std::string first, last, total;
    friend bool operator==(const Range&, const Range&) = default;
};

inline std::ostream& operator<<(std::ostream& o, const Range& r)
{
    return o << r.first << ".." << r.last << " of " << r.total;
}

inline Range RangeOf(const ui::Dialog& d)
{
    return {d.GetDlgItemText(IDC_RANGE_FIRST), d.GetDlgItemText(IDC_RANGE_LAST), d.GetDlgItemText(IDC_PAGE_TOTAL)};
}

} // namespace ovram::test
