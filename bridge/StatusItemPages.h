#pragma once
// The pages the trunk side's status dialogs show their data on: one list of
// fixed item names with a value beside each, one page per bridge or port.
// Row i is item i of the page's item string ("A|B|C"); the owning dialog
// writes values by row and never adds or removes rows. A right click on
// the list pops the page's menu, whose commands (Refresh, Export, Close) go
// to the owning dialog as its own buttons do.
//
//   CSfpInformationPage port1;
//   port1.SetItemStringId(IDS_ITEMS_SFP_INFORMATION);   // before AddPage
//   AddPage(IDD_SFP_INFORMATION_PAGE, &port1, "Port 1");
//   port1.MoveToRect(areaRect);
//   port1.ClearValues();
//   port1.SetValue(0, "SFP");

#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "kit/KDialog.h"
#include "kit/ListCommands.h"

namespace ovram {

// Splits an item string at "|" into its items, in order; an empty string
// gives none.
std::vector<std::string> SplitStatusItems(const std::string& items);

class CStatusItemPageBase : public CKDialog {
public:
    // The string-table id of the item names (0: no rows), set before the
    // page's window is made; a later change rebuilds the rows.
    void SetItemStringId(int stringId);
    int GetItemStringId() const { return itemStringId_; }

    // Empties the value of every row.
    void ClearValues();
    // The value of the item in that row; a row outside the list is ignored.
    void SetValue(int row, const std::string& value);
    std::string GetValue(int row) const;
    int GetItemCount() const;

    // Puts the page onto a rectangle of the owner's client area and lets the
    // list fill the page.
    void MoveToRect(const ui::Rect& rectInOwner);

    ui::ListView* List() const { return GetListCtrlById(IDC_LIST); }

protected:
    CStatusItemPageBase(int templateId, int columnsStringId, ListMenu menu, int itemStringId = 0);

    bool OnInitDialog() override;

private:
    void FillItems();
    void PopMenu();

    int columnsStringId_;
    ListMenu menu_;
    int itemStringId_;
};

// Configured values and current status of an RSTP bridge or port (the
// owner names the items).
class CStatusItemListPage : public CStatusItemPageBase {
public:
    CStatusItemListPage();
};

// The identification data of one SFP module (the owner names the items).
class CSfpInformationPage : public CStatusItemPageBase {
public:
    CSfpInformationPage();
};

// The LACP state of one aggregated port; its items are always the actor's
// and partner's fields.
class CLinkAggregationGroupStatusPage : public CStatusItemPageBase {
public:
    CLinkAggregationGroupStatusPage();
};

} // namespace ovram
