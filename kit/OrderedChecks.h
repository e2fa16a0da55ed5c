#pragma once
// The checks a tabbed dialog's OK runs after its fields were read, written
// as a table in the order they are made: each names the string it shows,
// the page it concerns and the controls it outlines (the first is focused).
// The first check that refuses is shown on its page; the rest are not looked
// at, so a later rule may assume the earlier ones held.
//
//   const OrderedCheck checks[] = {
//       {max < min, IDS_ERR_MAX_LESS_THAN_MIN, IDD_RATE_PAGE, {IDC_MAX, IDC_MIN}},
//       ...
//   };
//   if (ShowFirstRefusal(*this, checks)) return;

#include <array>
#include <span>

namespace ovram {

class CKTabDialog;

struct OrderedCheck {
    bool refused = false;
    int stringId = 0;
    int pageTemplateId = 0;            // 0: the dialog's own controls
    std::array<int, 4> controls{};
};

// The first refused check, or null when every check passed.
const OrderedCheck* FirstRefusal(std::span<const OrderedCheck> checks);
// Shows the first refusal in the dialog's hint line with its page selected
// and its controls outlined; false when every check passed.
bool ShowFirstRefusal(CKTabDialog& dialog, std::span<const OrderedCheck> checks);

} // namespace ovram
