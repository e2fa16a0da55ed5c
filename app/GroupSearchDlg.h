#pragma once
// CGroupSearchDlg: the location tree's search settings: the kind of item
// (location, NE, member or all), the name, and whether to match the whole
// name, the case, and to start from the top of the tree.

#include "app/GroupView.h"
#include "kit/KDialog.h"

namespace ovram {

class CGroupSearchDlg : public CKDialog {
public:
    CGroupSearchDlg();

    // In before DoModal, out after OK.
    GroupSearch search;

protected:
    bool OnInitDialog() override;
};

} // namespace ovram
