#pragma once
// How the dialog and view bases present their report lists: columns from the
// list-column language, per-column flags, widths that follow the content,
// header sorting with arrows, and rows drawn by the bases in colours chosen
// by a row-colour mode, with shading, check boxes, images and a selection
// mark. CKDialog and CKFormView each carry one (as a base); lists are named
// by control id, and IDC_LIST is the main list of almost every dialog.
//
// Sorting asks the owner of the list that was clicked (the columns of a list
// bound with BindListColumns or SortCellsBy, else CompareItems), never
// whichever window happens to be active. Rows a column finds equal are
// ordered by their item data.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/ListColumns.h"
#include "kit/RowColors.h"
#include "platform/Dialog.h"
#include "res/ids/Dialogs.h"

namespace ovram {

class CSkinShape;

// Sort keys carry the descending order in this bit.
inline constexpr unsigned kSortDescending = 0x8000;
// A column order entry that sorts by the item data itself.
inline constexpr std::uint8_t kSortByItemData = 255;

// Numbers of the list pictures the bases draw.
inline constexpr int kImageSortUp = 31;
inline constexpr int kImageSortDown = 32;
inline constexpr int kImageChecked = 37;
inline constexpr int kImageUnchecked = 38;
inline constexpr int kImageSortMark = 39;

// A list whose rows are records of the dialog: the cell texts and the order
// of each column come from the record, so filling and sorting need no code
// in the dialog (see BindList).
struct BoundListColumns {
    std::function<std::size_t()> rowCount;
    std::function<std::string(std::size_t row, int column)> text;
    // < 0, 0, > 0 as row a sorts before, with or after row b by that column.
    std::function<int(std::size_t a, std::size_t b, int column)> compare;
    // Rows compare finds equal: by their item data, or left in the places
    // the list shows them in (a list whose last sort by another column is
    // the next key).
    enum class Ties : std::uint8_t { ItemData, ListOrder };
    Ties ties = Ties::ItemData;
    // A list whose records live elsewhere reads them once per sort: the
    // item data of every row before the sort compares any two, and the end
    // of the sort, after which compare reads afresh.
    std::function<void(const std::vector<std::intptr_t>& keys)> beginSort;
    std::function<void()> endSort;
};

// How the cells of a column written as text compare.
enum class CellOrder : std::uint8_t {
    None,     // by the rows' item data alone
    Text,     // without regard to case, then by case
    Number,   // by the number the text starts with ("" as 0)
    Address,  // dotted addresses by their four bytes
    DateTime, // "%Y-%m-%d %H:%M:%S"; an unreadable time as the earliest
    // Numbers by value after the texts that are no number ("--", "NA"),
    // those byte by byte; an empty cell first.
    NumericText,
    // By the text's place in the column's ranks; a text not among them
    // before every ranked one.
    Rank,
};

// One column of a list sorted by its cells: its order, and the column whose
// cells decide between rows it finds equal (-1: none; then the item data).
struct CellColumn {
    CellOrder order = CellOrder::Text;
    int thenColumn = -1;
    // CellOrder::Rank: the column's texts from the first to the last.
    std::vector<std::string> ranks = {};
    // The column sorts the other way round, the rows it finds equal
    // included: its first click shows the last of its order first.
    bool reversed = false;
};

// The notifications and command codes that are the user's activity in a
// window: they clear its hint line and outlines.
bool IsActivityNotification(int code);
bool IsActivityCommand(int code);

class CListPresentation {
public:
    enum class Owner { Dialog, View };

    CListPresentation(ui::Dialog& window, Owner owner);
    virtual ~CListPresentation();
    CListPresentation(const CListPresentation&) = delete;
    CListPresentation& operator=(const CListPresentation&) = delete;

    // ---- hooks the dialogs override --------------------------------------
    // The colours of one cell, after the mode and the shading chose them.
    virtual void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                                  int listId);
    // The selection of a list changed: the first selected row, or -1.
    virtual void OnListSelChanged(int item, int listId);
    // After FillBoundList refilled listId: the rows, and with them the
    // selection, are new.
    virtual void OnBoundListFilled(int /*listId*/) {}
    // Where the selection mark of a selected row is drawn for this cell; the
    // default keeps it for the last column only, so it is drawn once around the row.
    virtual void AdjustSelectionFrame(int item, int column, bool isLastColumn, ui::Rect& rect, int listId);
    // The order of two rows by their item data for a sort key (column number,
    // kSortDescending for descending order). The default compares the item
    // data as signed numbers.
    virtual int CompareItems(std::intptr_t data1, std::intptr_t data2, unsigned key);

    ui::ListView* GetListCtrlById(int listId) const;
    // The first selected row of the list; -1 when none is (or there is no list).
    int FirstSelectedRow(int listId = IDC_LIST) const;

    // ---- columns ---------------------------------------------------------
    // Replaces every column of the list (none: the list has no columns).
    void SetListColumns(const char* spec, int listId = IDC_LIST);
    void SetListColumnsString(const std::string& spec, int listId = IDC_LIST);
    // The string-table text as the column text; a missing string removes
    // the columns of list 1150.
    void SetListColumnsById(int stringId, int listId = IDC_LIST);
    // Non-zero: the left margin; zero: the right one.
    std::uint8_t GetCellMargin(int which) const { return which != 0 ? leftMargin_ : rightMargin_; }
    void SetCellMargins(std::uint8_t left, std::uint8_t right);
    // Each list keeps its own column flags; the forms without a list are
    // those of IDC_LIST.
    std::uint16_t GetColumnFlags(int column, std::uint16_t mask = 0xFFFF) const;
    std::uint16_t GetColumnFlags(int column, std::uint16_t mask, int listId) const;
    void SetColumnFlags(int column, std::uint16_t mask, std::uint16_t value, int listId = IDC_LIST);
    int IsColumnFixedWidth(int column) const;
    int IsColumnFixedWidth(int column, int listId) const;
    // Only the value 1 sets a flag; any other value clears it.
    void SetColumnFixedWidth(int column, int on);
    void SetColumnFixedWidth(int column, int on, int listId);
    int IsColumnHidden(int column) const;
    int IsColumnHidden(int column, int listId) const;
    void SetColumnHidden(int column, int on, int listId = IDC_LIST);
    int IsColumnTextHidden(int column) const;
    int IsColumnTextHidden(int column, int listId) const;
    void SetColumnTextHidden(int column, int on, int listId = IDC_LIST);
    int GetColumnHeaderAlign(int column) const;
    void SetColumnHeaderAlign(int column, int align, int listId = IDC_LIST);
    int GetColumnCellAlign(int column) const;
    int GetColumnCellAlign(int column, int listId) const;
    void SetColumnCellAlign(int column, int align, int listId = IDC_LIST);
    int IsColumnStretch(int column) const;
    int IsColumnStretch(int column, int listId) const;
    void SetColumnStretch(int column, int on);
    void SetColumnStretch(int column, int on, int listId);

    // ---- row colours, shading, selection mark ----------------------------
    std::uint8_t GetRowColorMode() const { return rowColors_.mode; }
    void SetRowColorMode(std::uint8_t mode) { rowColors_.mode = mode; }
    // All 32 entries back to key 0 black on white, then these (at most 32).
    void SetRowColors(std::initializer_list<RowColorEntry> entries);
    void SetRowColors(int count, const RowColorEntry* entries);
    const RowColorTable& GetRowColors() const { return rowColors_; }
    std::uint8_t GetShadeMode() const { return shade_.mode; }
    std::uint8_t GetShadeOffset() const { return shade_.offset; }
    std::uint8_t GetShadeColumns() const { return shade_.columns; }
    void SetShade(std::uint8_t mode, std::uint8_t offset, std::uint8_t columns);
    int GetDrawSelectionMark() const { return drawSelectionMark_; }
    int SetDrawSelectionMark(int on);

    // ---- images, check boxes, hit test -----------------------------------
    int HasImageList(int listId = IDC_LIST) const;
    // The list pictures of the host as the list's small images.
    void SetImageList(int listId = IDC_LIST);
    int HasSubItemImages(int listId = IDC_LIST) const;
    void SetSubItemImageList(int listId = IDC_LIST);
    int GetItemImage(int item, int listId = IDC_LIST) const;
    void SetItemImage(int item, int image, int listId = IDC_LIST);
    // -1 when there is no list.
    int GetSubItemImage(int item, int column, int listId = IDC_LIST) const;
    void SetSubItemImage(int item, int column, int image, int listId = IDC_LIST);
    int HasCheckBoxes(int listId = IDC_LIST) const;
    void EnableCheckBoxes(int listId = IDC_LIST);
    // Whether any row's box is ticked; the ticked rows, from the top.
    bool AnyRowChecked(int listId = IDC_LIST) const;
    std::vector<int> CheckedRows(int listId = IDC_LIST) const;
    // Ticks (or clears) every row's box.
    void CheckAllRows(bool checked, int listId = IDC_LIST);
    // Rows a list shows but may not act on (an NE off line, a busy card)
    // named by a RowSkip: the ticked rows pass over them as if they were not
    // ticked, and ticking every row leaves their boxes clear.
    using RowSkip = std::function<bool(int row)>;
    bool AnyRowChecked(int listId, const RowSkip& skip) const;
    std::vector<int> CheckedRows(int listId, const RowSkip& skip) const;
    void CheckAllRows(bool checked, int listId, const RowSkip& skip);
    // The first ticked row from `from` down, -1 when none: a run that acts on
    // one ticked row per tick goes on from where it stopped.
    int NextCheckedRow(int from, int listId = IDC_LIST, const RowSkip& skip = {}) const;
    // Runs act on each ticked row of the list from the top, the row brought
    // into view and selected first, so that a question or a refusal names
    // the row on screen. act returns false to end the walk. A row act
    // removed is not passed over: the next row moves up into its place.
    void ForEachCheckedRow(int listId, const std::function<bool(int row)>& act);
    // The cell under the mouse cursor: (column, row), (-1, -1) when none.
    std::pair<int, int> HitTestCursor(int listId = IDC_LIST) const;

    // ---- widths ------------------------------------------------------------
    int GetAutoSizeOnFirstShow() const { return autoSizeOnFirstShow_; }
    void SetAutoSizeOnFirstShow(int on) { autoSizeOnFirstShow_ = on != 0 ? 1 : 0; }
    int GetAutoSizeFirstRow() const { return autoSizeFirstRow_; }
    void SetAutoSizeFirstRow(int row) { autoSizeFirstRow_ = row; }
    std::uint16_t GetAutoSizeRowCount() const { return autoSizeRowCount_; }
    void SetAutoSizeRowCount(std::uint16_t count) { autoSizeRowCount_ = count; }
    // Widths that fit the header and the measured rows; stretch columns share
    // what is left of the list's width. Without columns: all of them.
    void AutoSizeColumns(int listId, std::initializer_list<int> columns);
    void AutoSizeColumns(int listId = IDC_LIST);

    // ---- sorting and searching ---------------------------------------------
    int IsSortDisabled() const { return sortDisabled_; }
    void SetSortDisabled(int on) { sortDisabled_ = on; }
    std::uint8_t GetSortColumn() const { return sortColumn_; }
    void SetSortColumn(std::uint8_t column) { sortColumn_ = column; }
    // 1 ascending, 2 descending.
    std::uint8_t GetSortDirection() const { return sortDirection_; }
    void SetSortDirection(std::uint8_t direction) { sortDirection_ = direction; }
    // The sort key of a column (255: the item data); 255 for columns 32 and above.
    std::uint8_t GetColumnOrder(int column) const;
    void SetColumnOrder(int column, int number);
    void SetSortArrow(int column, int direction, int listId = IDC_LIST);
    // Mode 0 no sort, 1 ascending, 2 descending, 3 toggle.
    void SortList(int column, int mode, int listId = IDC_LIST);
    // The first row after start whose cell of the column equals (or starts
    // with) the text; a negative column searches the item data given as text.
    // -1 when none. An empty cell ends the search.
    int FindItem(int column, const std::string& text, int listId = IDC_LIST, int start = -1, int prefixOnly = 0,
                 int caseSensitive = 0) const;

    // ---- lists of records --------------------------------------------------
    // Makes listId a list of the dialog's records: columns from the string
    // table (list-column language), texts and orders from `columns`. The
    // rows are read when FillBoundList runs (the records stay the dialog's).
    void BindListColumns(int listId, int columnsStringId, BoundListColumns columns);
    // Refills a bound list from its records (item data: the record's index)
    // and keeps the list's order; OnBoundListFilled follows.
    void FillBoundList(int listId = IDC_LIST);
    // One row of a bound list written again from the record its item data
    // names, after that record changed in place (the rows keep their order
    // and selection); and a row added last for the record at `index`: its
    // row, -1 when none was added.
    void WriteBoundRow(int row, int listId = IDC_LIST);
    int AppendBoundRow(std::size_t index, int listId = IDC_LIST);
    bool IsListBound(int listId) const { return bound_.count(listId) != 0; }
    // A list written cell by cell sorts by the kind each column declares
    // (columns beyond those given sort by item data); its columns and rows
    // stay the dialog's to write.
    void SortCellsBy(int listId, std::vector<CellColumn> columns);
    // A list written cell by cell whose item data names a record of the
    // dialog sorts by the records' columns (RecordColumns over the records
    // its item data indexes, KeyedRecordColumns over those it looks up);
    // its columns and rows stay the dialog's to write.
    void SortRecordsBy(int listId, BoundListColumns order);

protected:
    // Parts of the owner's first show and notifications.
    void FirstShowLists();
    // The list notifications the dialogs and views handle alike: a refused
    // resize of a fixed or hidden column, a header click, a cell to draw.
    // True when n was one of them (result holds the answer).
    bool HandleListNotify(ui::NotifyInfo& n, std::intptr_t& result, bool firstShowDone);
    // LVN_COLUMNCLICK of a list.
    void OnListColumnClick(const ui::NotifyInfo& n);
    // LVN_ITEMCHANGED: reports selection changes to OnListSelChanged.
    void OnListItemChanged(const ui::NotifyInfo& n, std::intptr_t& result);
    // HDN_ITEMCHANGING: true when the user may not resize that column.
    bool RefusesColumnResize(const ui::NotifyInfo& n, bool firstShowDone) const;
    // NM_CUSTOMDRAW of a list cell: draws it; the answer to give.
    std::intptr_t DrawListCell(ui::NotifyInfo& n);
    // Every list of the window.
    std::vector<ui::ListView*> Lists() const;
    // The comparison a list's sort uses: its bound columns or CompareItems.
    int CompareForList(int listId, std::intptr_t data1, std::intptr_t data2, unsigned key);
    // While a list sorts, a comparison reads the cells of a row by its item
    // data here ("" when none); the first call copies the list's cells.
    const std::string& SortingCell(std::intptr_t data, int column) const;

private:
    struct GroupCursor {
        int row = -1;
        int group = 0;
        std::intptr_t data = 0;
    };
    int GroupOf(ui::ListView& list, int row);
    void SortWithKey(ui::ListView& list, unsigned key);
    void ClearHeaderImage(ui::ListView& list, int column);
    // Widens a column that may be sized to what its header needs for its title.
    void WidenToTitle(ui::ListView& list, int column);

    ui::Dialog& window_;
    Owner owner_;
    std::uint8_t leftMargin_ = 4;
    std::uint8_t rightMargin_ = 4;
    // The column flags of each list, by list id (0x11 until set).
    using ColumnFlags = std::array<std::uint16_t, kMaxListColumns>;
    std::map<int, ColumnFlags> columnFlags_;
    RowColorTable rowColors_;
    ShadeSettings shade_;
    int drawSelectionMark_ = 1;
    int autoSizeOnFirstShow_ = 1;
    int autoSizeFirstRow_ = -1;
    std::uint16_t autoSizeRowCount_ = 40;
    int sortDisabled_ = 0;
    std::uint8_t sortColumn_ = 0;
    std::uint8_t sortDirection_ = 1;
    std::uint8_t columnOrder_[kMaxListColumns];
    std::map<int, BoundListColumns> bound_;
    // The list being sorted and its cells by item data (copied on demand).
    const ui::ListView* sortingList_ = nullptr;
    mutable std::unordered_map<std::intptr_t, std::vector<std::string>> sortingCells_;
    std::map<int, GroupCursor> groups_;
};

} // namespace ovram
