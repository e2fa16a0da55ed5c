#pragma once
// CKListDialog: the base of a dialog built around one list. The dialog
// declares, once, its list's menu, the commands that menu greys while no
// row is selected and its export stem, binds its records' columns, and
// says how it reads its rows; the base does the rest:
//  - sorting by a header click, from the records' members (BindRecords) or
//    the kinds of the cells (SortCellsBy);
//  - a right click pops the declared menu (TrackListMenu) with the commands
//    that need a row greyed while none is selected, plus GreyedCommands;
//  - Export (button IDC_EXPORT and menu command) writes the list in the
//    dialog's context; Refresh (IDC_REFRESH and the command) runs Refresh;
//    Close acts as Cancel; a double click or Enter on a row runs OnRowOpen;
//  - auto-refresh calls Refresh(true) once a period through a CTickRunner,
//    so a refresh that waits for its peer never starts the next one inside
//    it; an auto refresh reads with QuerySilently.
//
//   CMyListDlg() : CKListDialog(IDD_MY_LIST)
//   {
//       DeclareList({.menu = list_menu::kGenericAll, .greyedWithoutRow = {ID_SHOW, ID_MODIFY, ID_DELETE},
//                    .exportStem = "MyList"});
//   }
//   bool OnInitDialog() override
//   {
//       CKListDialog::OnInitDialog();
//       BindRecords(IDS_MY_COLUMNS, rows_, {Column(&MyRecord::name), AddressColumn(&MyRecord::ip)});
//       ...
//   }
//   int Refresh(bool silent) override { ...query rows_...; FillBoundList(ListId()); return 0; }
//
// A list with check boxes (EnableCheckBoxes) declares the commands that need
// a ticked row or any row (greyedWithoutTick, greyedWhenEmpty) and walks the
// ticked rows with ForEachCheckedRow.

#include <functional>
#include <string>
#include <vector>

#include "kit/KDialog.h"
#include "kit/ListCommands.h"
#include "kit/ListRecords.h"
#include "kit/TickRunner.h"

namespace ovram {

// What a list dialog offers around its list. A dialog whose contract
// (SetContract) names the export stem or the list menu has those from there.
struct ListDeclaration {
    int listId = IDC_LIST;
    // The submenu a right click pops.
    ListMenu menu = list_menu::kGeneric;
    // The commands of that menu that act on a row: greyed while none is selected.
    std::vector<int> greyedWithoutRow;
    // The export's file stem; empty: the list offers no export.
    std::string exportStem;
    // The export's title; empty: the dialog's caption.
    std::string exportTitle;
    // A list with check boxes: the menu's commands that act on the ticked
    // rows, greyed while none is ticked, and those that tick or clear every
    // row, greyed while the list is empty.
    std::vector<int> greyedWithoutTick;
    std::vector<int> greyedWhenEmpty;
};

class CKListDialog : public CKDialog {
public:
    static constexpr int kAutoRefreshTimer = 27596;

    explicit CKListDialog(int templateId, ui::Window* parent = nullptr);

    // In the constructor: the list's menu, its row commands and its export.
    void DeclareList(ListDeclaration declaration);
    const ListDeclaration& GetListDeclaration() const { return list_; }
    int ListId() const { return list_.listId; }
    ui::ListView* List() const { return GetListCtrlById(list_.listId); }
    // The first selected row of the list, -1 when none.
    int SelectedRow() const { return FirstSelectedRow(list_.listId); }

    // The list shows `rows` (kept by reference) with these columns; titles
    // from the string table, texts and order from the members.
    template <class Record>
    void BindRecords(int columnsStringId, const std::vector<Record>& rows, std::vector<ListColumn<Record>> columns)
    {
        BindListColumns(list_.listId, columnsStringId, RecordColumns(rows, std::move(columns)));
    }

    // Reads the rows again and fills the list: 0, or the driver's code.
    // silent: a tick of the auto-refresh, which shows no wait dialog and no
    // failure box. The base refills a bound list from its records.
    virtual int Refresh(bool silent);
    // Refreshes once a period until stopped (or the dialog ends).
    void StartAutoRefresh(int periodMs);
    void StopAutoRefresh();
    bool IsAutoRefreshOn() const { return autoRefresh_.IsRunning(); }

    // ForEachCheckedRow of the list's own list (see CListPresentation).
    using CListPresentation::ForEachCheckedRow;
    void ForEachCheckedRow(const std::function<bool(int row)>& act) { ForEachCheckedRow(list_.listId, act); }

    // The list's menu at the cursor, as a right click pops it.
    void PopListMenu();
    // Whether that menu is open now (a timer of the dialog fires meanwhile).
    bool IsListMenuOpen() const { return listMenuOpen_; }
    // The Export command.
    void ExportList();

protected:
    // Commands greyed besides those that need a row (show mode's changes, say).
    virtual std::vector<int> GreyedCommands() { return {}; }
    // A double click or Enter on a row (the selected one).
    virtual void OnRowOpen(int /*row*/) {}
    // An auto-refresh tick: true keeps the refresh going. The base refreshes
    // silently and goes on whatever came back.
    virtual bool OnAutoRefreshTick();

    // A dialog with timers of its own calls these bases first.
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    void BindListNotifications();

    ListDeclaration list_;
    CTickRunner autoRefresh_;
    bool listMenuOpen_ = false;
};

} // namespace ovram
