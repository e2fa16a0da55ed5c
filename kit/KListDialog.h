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
//       DeclareList({.menu = list_menu::kGenericAll, .greyedWithoutRow = {ID_SHOW},
//                    .exportStem = "MyList",
//                    .commands = {{.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); },
//                                  .needsRow = true, .changes = true}}});
//   }
//   bool OnInitDialog() override
//   {
//       CKListDialog::OnInitDialog();
//       BindRecords(IDS_MY_COLUMNS, rows_, {Column(&MyRecord::name), AddressColumn(&MyRecord::ip)});
//       ...
//   }
//   int Refresh(bool silent) override { ...query rows_...; FillBoundList(ListId()); return 0; }
//
// The declared commands' buttons and menu items are greyed together by the
// base (ListCommandDecl), unless a command's menu item has a rule of its
// own (MenuGrey); a second list (DeclareSecondList) has its own
// menu, commands and export.
//
// A list with check boxes (EnableCheckBoxes) declares the commands that need
// a ticked row or any row (greyedWithoutTick, greyedWhenEmpty) and walks the
// ticked rows with ForEachCheckedRow.
//
// A list the peer serves a page at a time declares its paging
// (DeclarePaging: the table whose reply counts the total, the page sizes,
// the controls); the base moves the page on the buttons, the spin and the
// range edits, and its Refresh reads the page with QueryPage:
//
//   DeclarePaging({.table = kTableOperationLog});
//   int Refresh(bool) override
//   {
//       rows_.clear();
//       const int rc = QueryPage(query_, &OperationLogQuery::firstRecord, &OperationLogQuery::recordCount, rows_);
//       FillBoundList(ListId());
//       return rc;
//   }

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/wire/EmsMsg.h"
#include "kit/KDialog.h"
#include "kit/ListCommands.h"
#include "kit/ListPaging.h"
#include "kit/ListRecords.h"
#include "kit/TickRunner.h"

namespace ovram {

// A standard command of a list (Add, Modify, Delete, Show, ...): its button
// and its menu command run the handler, which asks its own question after
// the write's check (ConfirmWrite: a write refused anyway asks nothing).
// The base greys the button and the menu item together while the command
// needs a row and none is selected, needs a ticked row and none is ticked,
// needs rows and the list is empty, or changes something and the dialog
// may not change (MayChange), while the selected row is one it may not act
// on (rowAllows), and while the dialog does not offer it at all
// (available). Where the list's menu greys the command by another rule
// than its button (menu), the item follows that rule and the handler
// checks the rest itself.
enum class MenuGrey : std::uint8_t {
    AsButton,   // greyed exactly when the button is
    WithoutRow, // greyed while no row is selected, whatever else greys the button
    Never,      // never greyed: the handler refuses what it cannot do
};

struct ListCommandDecl {
    // The button beside the list; 0: the command is in the menu alone.
    int button = 0;
    int command = 0;
    std::function<void()> run{};
    bool needsRow = false;
    bool changes = false;
    bool needsTick = false;
    // Whether the command acts on this selected row (a built-in user, a
    // protected file: false greys it); empty: on any row. A command that
    // names it needs a row.
    std::function<bool(int row)> rowAllows{};
    // Whether the command is offered now, whatever the row (a list at the
    // most rows its NE keeps, an NE that does not take the change, a
    // dialog the command would open that is not there); empty: always.
    std::function<bool()> available{};
    // Greyed while the list holds no row (Check All, Uncheck All).
    bool needsRows = false;
    // How the menu item is greyed.
    MenuGrey menu = MenuGrey::AsButton;
    // A table the command cannot do without (its first request, or a check
    // it must pass) and the message type: where the mode does not serve it,
    // the command is greyed, its button saying why as its tip.
    std::optional<TableCode> sends{};
    std::uint8_t sendsType = kEmsQuery;
};

// What a list dialog offers around its list, declared once (DeclareList):
// its menu, the commands greyed by selection, ticks and rights, its export.
struct ListDeclaration {
    int listId = IDC_LIST;
    // The submenu a right click pops.
    ListMenu menu = list_menu::kGeneric;
    // The commands of that menu that act on a row: greyed while none is selected.
    std::vector<int> greyedWithoutRow{};
    // The export's file stem; empty: the list offers no export.
    std::string exportStem{};
    // The export's title; empty: the dialog's caption.
    std::string exportTitle{};
    // The list shows secrets (communities, passwords): its export is
    // readable by its owner alone.
    bool exportHoldsSecrets = false;
    // A list with check boxes: the menu's commands that act on the ticked
    // rows, greyed while none is ticked, and those that tick or clear every
    // row, greyed while the list is empty.
    std::vector<int> greyedWithoutTick{};
    std::vector<int> greyedWhenEmpty{};
    // The list's commands, greyed by selection and rights by the base.
    std::vector<ListCommandDecl> commands{};
    // A second list's export button and menu command (the first list's are
    // Export's own, IDC_EXPORT and ID_EXPORT).
    int exportButton = 0;
    int exportCommand = 0;
};

// What a list read a page at a time declares.
struct PagingDeclaration {
    // The table whose reply carries the peer's total in its header.
    TableCode table{};
    // The page asked for before the peer has said how many records there are.
    std::int64_t firstPageSize = 1000;
    // A page never holds more records than this, whatever range is typed.
    std::int64_t maxPageSize = 5000;
    // The largest number a range edit takes; a larger one is no number.
    std::int64_t largestTyped = 0xFFFFFFFF;
    PageControlIds controls = kPageControlIds;
};

// The moves of a page: Refresh reads the same page again.
enum class PageStep : std::uint8_t { Refresh, Head, Previous, Next, Tail };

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
    // In the constructor, after DeclareList: a second list of the dialog,
    // with its own menu, commands and export (button and command of its own).
    void DeclareSecondList(ListDeclaration declaration);
    bool HasSecondList() const { return second_.has_value(); }
    // Greys the declared commands' buttons of both lists by selection,
    // ticks, rights and what the mode serves (the menu items are greyed as
    // the menu pops). The base calls it on a change of selection, after the
    // dialog's set-up and after a bound list is filled; a dialog whose
    // rights change, or that takes a row out of a list by hand, calls it too.
    void UpdateListCommands();
    // Whether a declared command is offered now (false: greyed).
    bool IsListCommandOn(int command) const;

    // ---- paging ------------------------------------------------------------
    // In the constructor, for a list read a page at a time. The page starts
    // as 1..firstPageSize; the buttons move it (keeping its size) and read
    // it, the spin moves it without reading, the range edits retype it, and
    // Refresh (button and command) reads what the edits hold.
    void DeclarePaging(PagingDeclaration declaration);
    bool IsPaged() const { return paged_; }
    const PagingDeclaration& GetPagingDeclaration() const { return paging_; }
    // The page the next read asks for, and the peer's total of the last read.
    const ListPage& Page() const { return page_; }
    // A record the dialog added itself counts in the total shown.
    void SetPageTotal(std::int64_t total);
    // The read of a page for the dialog's Refresh: the key's first-record
    // and count members from Page(), the paging table's query under the wait
    // dialog ("Fail to query" on failure). A reply of the table itself gives
    // the total and at most maxPageSize rows; another reply gives no rows
    // (taken: whether the reply was the table's own). After a reply the
    // page is kept within the total and shown. 0, or the driver's code.
    template <class Reply, class Key>
    [[nodiscard]] int QueryPage(Key key, std::uint32_t Key::*firstMember, std::uint32_t Key::*countMember,
                                std::vector<Reply>& rows, bool* taken = nullptr)
    {
        key.*firstMember = static_cast<std::uint32_t>(std::max<std::int64_t>(page_.first, 0));
        key.*countMember = static_cast<std::uint32_t>(std::max<std::int64_t>(page_.Size(), 0));
        comm::ReplyHeader header;
        const int rc = Query(paging_.table, key, rows, header, kFailPageTitle);
        const bool own = rc == 0 && header.type == kEmsReply && header.tableCode == paging_.table;
        if (taken != nullptr)
            *taken = own;
        if (rc != 0)
            return rc;
        if (!own)
            rows.clear();
        else if (rows.size() > static_cast<std::size_t>(paging_.maxPageSize))
            rows.resize(static_cast<std::size_t>(paging_.maxPageSize));
        AfterPageRead(own, header.totalCount);
        return 0;
    }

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

    // The list's menu at the cursor, as a right click pops it (the second
    // list's with its id).
    void PopListMenu();
    void PopListMenu(int listId);
    // Whether that menu is open now (a timer of the dialog fires meanwhile).
    bool IsListMenuOpen() const { return listMenuOpen_; }
    // The Export command (of the second list with its id).
    void ExportList();
    void ExportList(int listId);

protected:
    // Commands greyed besides those that need a row (show mode's changes, say).
    virtual std::vector<int> GreyedCommands() { return {}; }
    // Whether the commands that change something are offered: not in show mode.
    virtual bool MayChange() const { return GetAccessMode() != kAccessShow; }
    // A double click or Enter on a row (the selected one).
    virtual void OnRowOpen(int /*row*/) {}
    // The same on the second list's row.
    virtual void OnSecondRowOpen(int /*row*/) {}
    // A dialog that overrides it calls this base, which greys the commands.
    void OnListSelChanged(int item, int listId) override;
    void OnBoundListFilled(int listId) override;
    // An auto-refresh tick: true keeps the refresh going. The base refreshes
    // silently and goes on whatever came back.
    virtual bool OnAutoRefreshTick();

    // A paged list's dialog that overrides it calls this base first.
    bool OnInitDialog() override;
    // A dialog with timers of its own calls these bases first.
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    void BindListNotifications();
    void BindCommands(const ListDeclaration& declaration);
    const ListDeclaration* Declaration(int listId) const;
    bool CommandOn(const ListDeclaration& declaration, const ListCommandDecl& command) const;
    // Whether the list's menu greys the command now (its MenuGrey rule).
    bool MenuGreys(const ListDeclaration& declaration, const ListCommandDecl& command) const;
    void OnRefreshCommand();
    // Paging: the edits read into the page (false when one holds no
    // number), a move of the page, the spin, a typed range.
    bool ReadPageEdits();
    void StepPage(PageStep step);
    void SpinPage(int delta);
    void OnPageEdited();
    void ShowPage();
    void UpdatePageButtons();
    void AfterPageRead(bool taken, std::uint32_t total);

    ListDeclaration list_;
    std::optional<ListDeclaration> second_;
    CTickRunner autoRefresh_;
    bool listMenuOpen_ = false;
    // "Fail to query" (kept out of this header with the string ids).
    static const unsigned kFailPageTitle;
    PagingDeclaration paging_;
    bool paged_ = false;
    ListPage page_;
    // Set while the base writes the range edits, whose change notes it then ignores.
    bool writingPage_ = false;
};

} // namespace ovram
