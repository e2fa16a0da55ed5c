/*
 * Gives the lists of one window their columns, colours, sorting, widths and cell drawing. Column
 * flags, bound columns and group cursors are kept per list id; margins, row colours, shade, column
 * order, sort column and sort direction are shared by all lists of the window. SetListColumns
 * turns a column text into flags, which sizing and drawing read back. Notifications enter through
 * HandleListNotify: a header click runs through SortList and SortWithKey to CompareForList for
 * each pair of rows, and a custom draw ends in DrawListCell. Most methods look the list up by id
 * and do nothing when the window lacks it.
 */
#include "kit/ListPresentation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "core/DataStore.h"
#include "core/SkinFile.h"
#include "core/SkinRender.h"
#include "core/SkinShape.h"
#include "kit/BaseHost.h"
#include "kit/ListRecords.h"
#include "platform/ImageList.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"

namespace ovram {

namespace {

constexpr int kImageSpace = 20;       // what an image or check box takes of a cell
constexpr int kViewImageSpace = 17;   // the same when views measure their widths
constexpr int kHeaderImageSpace = 28; // what a header picture adds to its width
constexpr int kIndentStep = 16;
constexpr std::size_t kMaxCellText = 2047;

// Compares instead of subtracting, so values far apart cannot overflow. Descending turns the sign,
// and equal values give 0 in both directions.
int SignedOrder(std::intptr_t a, std::intptr_t b, unsigned key)
{
    const int order = a > b ? 1 : a < b ? -1 : 0;
    return (key & kSortDescending) != 0 ? -order : order;
}

// Works byte by byte. The bytes pass through unsigned char because std::tolower is undefined for
// negative values other than EOF. An empty text matches any cell; FindItem adds a test for equal
// length to make a whole match of it.
bool StartsWith(const std::string& cell, const std::string& text, bool caseSensitive)
{
    if (cell.size() < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(cell[i]);
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (caseSensitive ? a != b : std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

// The selection mark of the skin file, or the statement it starts from.
CSkinShape SelectionMarkShape()
{
    {
        CDataStore& store = BaseHost().Store();
        const CSkinShape& mark = store.Models().skinResources.selectedMark;
        // A mark of another type is passed over for the default statement. The shape is returned
        // by value because DrawListCell overwrites its points, size and flag2, and the mark in the
        // store must not change with them.
        if (mark.type == kShapeRL)
            return mark;
    }
    CSkinShape shape;
    (void)ParseSkinShape(CSkinResources::kDefaultSelectedMark, &shape);
    return shape;
}

} // namespace

CListPresentation::CListPresentation(ui::Dialog& window, Owner owner) : window_(window), owner_(owner)
{
    // Until SetColumnOrder says otherwise, a column sorts by its own number.
    for (int i = 0; i < kMaxListColumns; ++i)
        columnOrder_[i] = static_cast<std::uint8_t>(i);
    if (owner_ == Owner::View) {
        // Views start with black rows on white and light green, shaded
        // toward the right in squared steps.
        rowColors_.entries[0] = {1, 0x000000, 0xFFFFFF};
        rowColors_.entries[1] = {1, 0x000000, ui::Rgb(128, 255, 128)};
        shade_.mode = 0x91;
    }
}

CListPresentation::~CListPresentation() = default;

void CListPresentation::OnCustomDrawCell(int, int, ui::Color&, ui::Color&, ui::Color&, int) {}
void CListPresentation::OnListSelChanged(int, int) {}

// An emptied rectangle has no width, and DrawListCell then draws no mark for that cell. By default
// the mark of a selected row is thus drawn along with its last visible column alone, across the
// whole row rectangle. An override that keeps the rectangle for other columns gets a mark with
// each of them.
void CListPresentation::AdjustSelectionFrame(int, int, bool isLastColumn, ui::Rect& rect, int)
{
    if (!isLastColumn)
        rect = ui::Rect{};
}

// Reached from CompareForList when the list has no compare function of its own. The low byte of
// the key is by then the column's order number, which need not be the column that was clicked;
// this default looks at the direction bit alone.
int CListPresentation::CompareItems(std::intptr_t data1, std::intptr_t data2, unsigned key)
{
    return SignedOrder(data1, data2, key);
}

// A window without that list is no error: every list operation then does nothing.
ui::ListView* CListPresentation::GetListCtrlById(int listId) const
{
    return dynamic_cast<ui::ListView*>(window_.GetDlgItem(listId));
}

int CListPresentation::FirstSelectedRow(int listId) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    return list != nullptr ? list->GetFirstSelected() : -1;
}

std::vector<ui::ListView*> CListPresentation::Lists() const
{
    std::vector<ui::ListView*> lists;
    for (ui::Window* w : window_.GetControls())
        if (auto* list = dynamic_cast<ui::ListView*>(w))
            lists.push_back(list);
    return lists;
}

// ---------------------------------------------------------------- columns

void CListPresentation::SetListColumns(const char* spec, int listId)
{
    ui::ListView* list = GetListCtrlById(listId);
    if (list == nullptr)
        return;
    // Goes from the last column to the first, so the numbers of the columns still to be deleted
    // stay valid. The hidden flag is cleared after the column is gone: AutoSizeColumns, which that
    // change may call, passes over a number beyond the column count.
    for (int c = list->GetColumnCount() - 1; c >= 0; --c) {
        list->DeleteColumn(c);
        SetColumnHidden(c, 0, listId);
    }
    if (spec == nullptr)
        return;
    const std::vector<ColumnSpec> columns = ParseListColumns(spec);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int c = static_cast<int>(i);
        const ColumnSpec& col = columns[i];
        int width = 0;
        if ((col.flags & colflag::kHidden) == 0) {
            width = list->TextExtent(col.title).cx + leftMargin_ + rightMargin_ + 4;
            // The extra room depends on the image list being there already, so a list that shows
            // images needs SetImageList before its columns are set.
            if (c == 0 && list->GetImageList() != nullptr)
                width += 25;
        }
        list->InsertColumn(c, col.title, ui::ListView::kLeft, width);
        SetColumnFlags(c, 0xFFFF, col.flags, listId);
        WidenToTitle(*list, c);
    }
}

void CListPresentation::WidenToTitle(ui::ListView& list, int column)
{
    // The header draws its title with margins of its own, and a sort arrow
    // beside it takes room too: a column sized by the text alone cut its
    // title mid-word. A column whose width is fixed keeps it, and its header
    // shows the whole title as a tip.
    const int listId = list.Id();
    if (IsColumnHidden(column, listId) || IsColumnFixedWidth(column, listId))
        return;
    const int width = list.GetColumnWidth(column);
    const int need = list.GetColumnTitleWidth(column);
    // A width of 0 is left alone, so a closed column is not opened by its title.
    if (width > 0 && width < need)
        list.SetColumnWidth(column, need);
}

void CListPresentation::SetListColumnsString(const std::string& spec, int listId)
{
    SetListColumns(spec.c_str(), listId);
}

void CListPresentation::SetListColumnsById(int stringId, int listId)
{
    std::string spec;
    if (ui::LoadString(stringId, spec))
        SetListColumns(spec.c_str(), listId);
    else
        SetListColumns(nullptr, IDC_LIST);
}

void CListPresentation::SetCellMargins(std::uint8_t left, std::uint8_t right)
{
    leftMargin_ = left;
    rightMargin_ = right;
}

std::uint16_t CListPresentation::GetColumnFlags(int column, std::uint16_t mask) const
{
    return GetColumnFlags(column, mask, IDC_LIST);
}

// A list whose flags were never set answers with kDefault, and asking makes no entry for it. A
// column outside 0 to 31 has no flags at all, not even an alignment.
std::uint16_t CListPresentation::GetColumnFlags(int column, std::uint16_t mask, int listId) const
{
    if (column < 0 || column >= kMaxListColumns)
        return 0;
    const auto flags = columnFlags_.find(listId);
    const std::uint16_t value = flags != columnFlags_.end() ? flags->second[static_cast<std::size_t>(column)]
                                                            : colflag::kDefault;
    return static_cast<std::uint16_t>(value & mask);
}

// Replaces the bits in mask by those of value and then brings the list itself in line for the bits
// that changed. With old flags 0x0011, mask 0x0030 and value 0x0020 the result is 0x0021: the
// cells turn right and the header stays left. The flags are stored even when the window has no
// such list.
void CListPresentation::SetColumnFlags(int column, std::uint16_t mask, std::uint16_t value, int listId)
{
    if (column < 0 || column >= kMaxListColumns)
        return;
    auto flags = columnFlags_.find(listId);
    // The first write for a list fills all its columns with the default, so the columns not
    // written answer as they did before the entry existed.
    if (flags == columnFlags_.end()) {
        ColumnFlags initial;
        initial.fill(colflag::kDefault);
        flags = columnFlags_.emplace(listId, initial).first;
    }
    const std::uint16_t old = flags->second[static_cast<std::size_t>(column)];
    std::uint16_t now = static_cast<std::uint16_t>((old & ~mask) | (value & mask));
    // Column 0 cannot have its image at the right, whatever the caller passes; DrawListCell lays
    // its check box and image out from the left.
    if (column == 0)
        now = static_cast<std::uint16_t>(now & ~colflag::kImageRight);
    flags->second[static_cast<std::size_t>(column)] = now;
    const std::uint16_t changed = static_cast<std::uint16_t>(old ^ now);
    ui::ListView* list = GetListCtrlById(listId);
    if (changed & colflag::kHidden) {
        if (now & colflag::kHidden) {
            if (list != nullptr)
                list->SetColumnWidth(column, 0);
        } else {
            AutoSizeColumns(listId, {column});
        }
    }
    if (list == nullptr)
        return;
    if (changed & colflag::kImageRight)
        list->SetColumnImage(column, list->GetColumnImage(column), (now & colflag::kImageRight) != 0);
    if (changed & colflag::kHeaderAlignMask) {
        const int align = now & colflag::kHeaderAlignMask;
        list->SetColumnAlign(column, align == 2   ? ui::ListView::kRight
                                     : align == 3 ? ui::ListView::kCenter
                                                  : ui::ListView::kLeft);
    }
}

int CListPresentation::IsColumnFixedWidth(int column) const { return IsColumnFixedWidth(column, IDC_LIST); }

int CListPresentation::IsColumnFixedWidth(int column, int listId) const
{
    return GetColumnFlags(column, colflag::kFixedWidth, listId) ? 1 : 0;
}

void CListPresentation::SetColumnFixedWidth(int column, int on) { SetColumnFixedWidth(column, on, IDC_LIST); }

// The setters that switch one column flag take 1 alone as on. Any other number clears the flag, so
// a count or a bit test must be turned into 1 or 0 first.
void CListPresentation::SetColumnFixedWidth(int column, int on, int listId)
{
    SetColumnFlags(column, colflag::kFixedWidth, on == 1 ? colflag::kFixedWidth : 0, listId);
}

int CListPresentation::IsColumnHidden(int column) const { return IsColumnHidden(column, IDC_LIST); }

int CListPresentation::IsColumnHidden(int column, int listId) const
{
    return GetColumnFlags(column, colflag::kHidden, listId) ? 1 : 0;
}

void CListPresentation::SetColumnHidden(int column, int on, int listId)
{
    SetColumnFlags(column, colflag::kHidden, on == 1 ? colflag::kHidden : 0, listId);
}

int CListPresentation::IsColumnTextHidden(int column) const { return IsColumnTextHidden(column, IDC_LIST); }

int CListPresentation::IsColumnTextHidden(int column, int listId) const
{
    return GetColumnFlags(column, colflag::kTextHidden, listId) ? 1 : 0;
}

void CListPresentation::SetColumnTextHidden(int column, int on, int listId)
{
    SetColumnFlags(column, colflag::kTextHidden, on == 1 ? colflag::kTextHidden : 0, listId);
    // SetColumnFlags makes no call on the list for this bit. The cells read it when they are
    // drawn, so the list has to be drawn again to show the change.
    if (ui::ListView* list = GetListCtrlById(listId))
        list->Invalidate();
}

int CListPresentation::GetColumnHeaderAlign(int column) const { return GetColumnFlags(column, colflag::kHeaderAlignMask); }

void CListPresentation::SetColumnHeaderAlign(int column, int align, int listId)
{
    SetColumnFlags(column, colflag::kHeaderAlignMask, static_cast<std::uint16_t>(align), listId);
}

int CListPresentation::GetColumnCellAlign(int column) const { return GetColumnCellAlign(column, IDC_LIST); }

// The answer is the masked bits as they lie in the flags, 0x10, 0x20 or 0x30, and
// SetColumnCellAlign takes the same values. The header alignment uses 1 to 3, so the two cannot be
// exchanged without a shift by four.
int CListPresentation::GetColumnCellAlign(int column, int listId) const
{
    return GetColumnFlags(column, colflag::kCellAlignMask, listId);
}

void CListPresentation::SetColumnCellAlign(int column, int align, int listId)
{
    SetColumnFlags(column, colflag::kCellAlignMask, static_cast<std::uint16_t>(align), listId);
}

int CListPresentation::IsColumnStretch(int column) const { return IsColumnStretch(column, IDC_LIST); }

int CListPresentation::IsColumnStretch(int column, int listId) const
{
    return GetColumnFlags(column, colflag::kStretch, listId) ? 1 : 0;
}

void CListPresentation::SetColumnStretch(int column, int on) { SetColumnStretch(column, on, IDC_LIST); }

void CListPresentation::SetColumnStretch(int column, int on, int listId)
{
    SetColumnFlags(column, colflag::kStretch, on == 1 ? colflag::kStretch : 0, listId);
}

// ---------------------------------------------------------------- colours

void CListPresentation::SetRowColors(std::initializer_list<RowColorEntry> entries)
{
    SetRowColors(static_cast<int>(entries.size()), entries.begin());
}

void CListPresentation::SetRowColors(int count, const RowColorEntry* entries)
{
    // Entries from an earlier, longer set are blanked first, so none of them stays behind the new
    // count.
    rowColors_.entries.fill(RowColorEntry{});
    rowColors_.count = static_cast<std::uint8_t>(std::min(static_cast<int>(static_cast<std::uint8_t>(count)), kMaxRowColors));
    for (int i = 0; i < rowColors_.count && entries != nullptr; ++i)
        rowColors_.entries[static_cast<std::size_t>(i)] = entries[i];
    groups_.clear();
}

void CListPresentation::SetShade(std::uint8_t mode, std::uint8_t offset, std::uint8_t columns)
{
    shade_ = ShadeSettings{mode, offset, columns};
}

int CListPresentation::SetDrawSelectionMark(int on)
{
    drawSelectionMark_ = on != 0 ? 1 : 0;
    return drawSelectionMark_;
}

// ---------------------------------------------------------------- images

int CListPresentation::HasImageList(int listId) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    return list != nullptr && list->GetImageList() != nullptr ? 1 : 0;
}

void CListPresentation::SetImageList(int listId)
{
    // DrawListCell takes its pictures straight from BaseHost().ListImages(). The image list set on
    // the control decides whether room is kept for them and whether they are drawn, both there and
    // in AutoSizeColumns.
    if (ui::ListView* list = GetListCtrlById(listId))
        list->SetImageList(BaseHost().ListImages());
}

int CListPresentation::HasSubItemImages(int listId) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    return list != nullptr && list->GetImageList() != nullptr && list->HasSubItemImages() ? 1 : 0;
}

void CListPresentation::SetSubItemImageList(int listId)
{
    SetImageList(listId);
    if (ui::ListView* list = GetListCtrlById(listId))
        list->SetSubItemImages(true);
}

int CListPresentation::GetItemImage(int item, int listId) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    return list != nullptr ? list->GetItemImage(item, 0) : -1;
}

void CListPresentation::SetItemImage(int item, int image, int listId)
{
    if (ui::ListView* list = GetListCtrlById(listId))
        list->SetItemImage(item, 0, image);
}

int CListPresentation::GetSubItemImage(int item, int column, int listId) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    return list != nullptr ? list->GetItemImage(item, column) : -1;
}

void CListPresentation::SetSubItemImage(int item, int column, int image, int listId)
{
    if (ui::ListView* list = GetListCtrlById(listId))
        list->SetItemImage(item, column, image);
}

int CListPresentation::HasCheckBoxes(int listId) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    return list != nullptr && list->HasCheckBoxes() ? 1 : 0;
}

void CListPresentation::EnableCheckBoxes(int listId)
{
    if (ui::ListView* list = GetListCtrlById(listId))
        list->SetCheckBoxes(true);
}

bool CListPresentation::AnyRowChecked(int listId) const { return NextCheckedRow(0, listId) >= 0; }

bool CListPresentation::AnyRowChecked(int listId, const RowSkip& skip) const
{
    return NextCheckedRow(0, listId, skip) >= 0;
}

std::vector<int> CListPresentation::CheckedRows(int listId) const { return CheckedRows(listId, {}); }

std::vector<int> CListPresentation::CheckedRows(int listId, const RowSkip& skip) const
{
    std::vector<int> rows;
    for (int row = NextCheckedRow(0, listId, skip); row >= 0; row = NextCheckedRow(row + 1, listId, skip))
        rows.push_back(row);
    return rows;
}

void CListPresentation::CheckAllRows(bool checked, int listId) { CheckAllRows(checked, listId, {}); }

// A row that skip names is not left as it was: it is unchecked, also when checked is true. After a
// call with true, the checked rows are exactly those skip lets through.
void CListPresentation::CheckAllRows(bool checked, int listId, const RowSkip& skip)
{
    ui::ListView* list = GetListCtrlById(listId);
    for (int row = 0; list != nullptr && row < list->GetItemCount(); ++row)
        list->SetCheck(row, checked && !(skip && skip(row)));
}

// The one scan behind AnyRowChecked, CheckedRows and ForEachCheckedRow. It gives the first checked
// row at or after from that skip does not name, or -1 when there is none or no list. An empty skip
// names no row, and a negative from starts at row 0.
int CListPresentation::NextCheckedRow(int from, int listId, const RowSkip& skip) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    for (int row = std::max(from, 0); list != nullptr && row < list->GetItemCount(); ++row)
        if (list->GetCheck(row) && !(skip && skip(row)))
            return row;
    return -1;
}

// Searches for the next checked row after each act instead of collecting the rows first, because
// act may delete its row. If rows 0, 1 and 2 are checked and act deletes row 0, the count falls
// from 3 to 2 and the search starts at 0 again, where the former row 1 now lies. This relies on
// act removing no row but its own and adding none. An act that returns false ends the walk.
void CListPresentation::ForEachCheckedRow(int listId, const std::function<bool(int row)>& act)
{
    ui::ListView* list = GetListCtrlById(listId);
    for (int row = NextCheckedRow(0, listId); list != nullptr && row >= 0;) {
        list->EnsureVisible(row);
        list->SelectItem(row);
        const int before = list->GetItemCount();
        if (!act(row))
            return;
        // A row still there is done with; a removed one made room for the next.
        row = NextCheckedRow(list->GetItemCount() == before ? row + 1 : row, listId);
    }
}

std::pair<int, int> CListPresentation::HitTestCursor(int listId) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    if (list == nullptr)
        return {-1, -1};
    int item = -1;
    int column = -1;
    list->HitTestCursor(item, column);
    if (item < 0 || column < 0)
        return {-1, -1};
    // The pair is column first, then row, the other way round from the list's own call. Both are
    // -1 unless the cursor is on a cell.
    return {column, item};
}

// ---------------------------------------------------------------- widths

void CListPresentation::AutoSizeColumns(int listId) { AutoSizeColumns(listId, {}); }

// Works in three steps: choose the columns, measure titles and cells, then share the spare width
// among the stretch columns. Nothing is set on the list until the last loop, so the sums use one
// consistent set of widths. An empty choice means every column.
void CListPresentation::AutoSizeColumns(int listId, std::initializer_list<int> chosen)
{
    ui::ListView* list = GetListCtrlById(listId);
    if (list == nullptr)
        return;
    const int n = std::min(list->GetColumnCount(), kMaxListColumns);
    const bool all = chosen.size() == 0;
    std::vector<bool> selected(static_cast<std::size_t>(n), all);
    for (int c : chosen)
        if (c >= 0 && c < n)
            selected[static_cast<std::size_t>(c)] = true;

    std::vector<int> widths(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        auto i = static_cast<std::size_t>(c);
        widths[i] = list->GetColumnWidth(c);
        // The order of these tests decides between flags: hidden goes before fixed, and fixed
        // before stretch. A stretch column that is neither is sized even when it was not chosen,
        // because a new width elsewhere changes the spare room it shares.
        if (IsColumnHidden(c, listId)) {
            selected[i] = false;
            widths[i] = 0;
        } else if (IsColumnFixedWidth(c, listId)) {
            selected[i] = false;
        } else if (IsColumnStretch(c, listId)) {
            selected[i] = true;
        } else if (widths[i] <= 0) {
            selected[i] = false;
            widths[i] = 0;
        }
    }

    const int imageSpace = owner_ == Owner::View ? kViewImageSpace : kImageSpace;
    const bool hasImages = list->GetImageList() != nullptr;
    const int rows = list->GetItemCount();
    // Only a window of rows is measured, as a long list would take too much time. A negative
    // autoSizeFirstRow_ starts at the top row in view. With a start of 40, a count of 50 and 70
    // rows in the list, rows 40 to 69 are measured; a longer text outside them does not widen its
    // column.
    const int first = autoSizeFirstRow_ < 0 ? list->GetTopIndex() : autoSizeFirstRow_;
    const int last = std::min(rows, first + static_cast<int>(autoSizeRowCount_));
    // Rows repeat their texts (a severity, a place, an alarm's name), and
    // measuring a text lays it out in the list's font: each distinct text is
    // measured once.
    std::unordered_map<std::string, int> measured;
    const auto textWidth = [&](std::string text) {
        // The text is moved into the map, so it is gone from the parameter and has to be measured
        // from the map's key.
        auto [at, added] = measured.try_emplace(std::move(text), 0);
        if (added)
            at->second = list->TextExtent(at->first).cx;
        return at->second;
    };
    for (int c = 0; c < n; ++c) {
        auto i = static_cast<std::size_t>(c);
        if (!selected[i])
            continue;
        // The title sets the least width, so a column with short cells, or a list without rows,
        // still shows its titles.
        int width = list->TextExtent(list->GetColumnTitle(c)).cx + leftMargin_ + rightMargin_ + 4;
        if (list->GetColumnImage(c) >= 0)
            width += kHeaderImageSpace;
        width = std::max(width, list->GetColumnTitleWidth(c));
        if (!IsColumnTextHidden(c, listId)) {
            for (int r = std::max(0, first); r < last; ++r) {
                int cell = textWidth(ui::CellShownText(list->GetItemText(r, c))) + leftMargin_ + rightMargin_;
                // Column 0 carries more than its text. In a dialog with images and check boxes, a
                // row with an indent of 2 adds 20 + 20 + 32 = 72 to text and margins; in a view it
                // adds 17 + 17 + 32 = 66.
                if (c == 0) {
                    if (hasImages)
                        cell += imageSpace;
                    if (list->HasCheckBoxes())
                        cell += imageSpace;
                    cell += kIndentStep * list->GetItemIndent(r);
                } else if (hasImages && list->HasSubItemImages()) {
                    // The room is added whether or not this cell has a picture, so the width does
                    // not depend on which rows carry one.
                    cell += imageSpace;
                }
                width = std::max(width, cell);
            }
        }
        widths[i] = width;
    }

    const std::uint32_t style = list->GetStyle();
    // A sunken list without a border starts the sum at 2, which leaves that much less to share
    // out.
    int total = (style & ui::style::kBorder) == 0 && (style & ui::style::kSunken) != 0 ? 2 : 0;
    std::vector<int> stretch;
    for (int c = 0; c < n; ++c) {
        total += widths[static_cast<std::size_t>(c)];
        if (IsColumnStretch(c, listId) && widths[static_cast<std::size_t>(c)] != 0)
            stretch.push_back(c);
    }
    const int client = list->GetClientWidth();
    // The last stretch column takes what the division leaves over. With a client width of 500, a
    // total of 400 and three stretch columns, each gets 33 and the last 34, so the sum meets the
    // client width exactly. When the columns already fill the list, nothing is shared and none is
    // narrowed.
    if (!stretch.empty() && total < client) {
        const int spare = client - total;
        const int share = spare / static_cast<int>(stretch.size());
        for (int c : stretch)
            widths[static_cast<std::size_t>(c)] += share;
        widths[static_cast<std::size_t>(stretch.back())] += spare - share * static_cast<int>(stretch.size());
    }
    for (int c = 0; c < n; ++c)
        if (selected[static_cast<std::size_t>(c)])
            list->SetColumnWidth(c, static_cast<std::uint16_t>(widths[static_cast<std::size_t>(c)]));
}

// ---------------------------------------------------------------- sorting

std::uint8_t CListPresentation::GetColumnOrder(int column) const
{
    // A column outside the table answers kSortByItemData, which makes CompareForList compare the
    // item data.
    return column >= 0 && column < kMaxListColumns ? columnOrder_[column] : kSortByItemData;
}

// Tells by which column's number a click on this column sorts. A number outside 0 to 31, such as
// -1, makes it sort by item data instead.
void CListPresentation::SetColumnOrder(int column, int number)
{
    if (column >= 0 && column < kMaxListColumns)
        columnOrder_[column] = number >= 0 && number < kMaxListColumns ? static_cast<std::uint8_t>(number) : kSortByItemData;
}

void CListPresentation::ClearHeaderImage(ui::ListView& list, int column)
{
    list.SetColumnImage(column, -1, false);
}

void CListPresentation::SetSortArrow(int column, int direction, int listId)
{
    ui::ListView* list = GetListCtrlById(listId);
    if (list == nullptr)
        return;
    // The arrows are numbers into this image list, so the header needs it before any of them is
    // set.
    list->SetHeaderImageList(BaseHost().ListImages());
    const int target = GetColumnOrder(column);
    if (sortDisabled_) {
        ClearHeaderImage(*list, column);
        if (target != column)
            ClearHeaderImage(*list, target);
        return;
    }
    if (direction == 1 || direction == 2) {
        const int arrow = direction == 1 ? kImageSortUp : kImageSortDown;
        // A column that sorts by another one shows a mark, and the other shows the arrow. If
        // column 2 has order number 5, direction 1 puts kImageSortMark on column 2 and
        // kImageSortUp on column 5.
        if (target != column) {
            list->SetColumnImage(column, kImageSortMark, true);
            list->SetColumnImage(target, arrow, true);
            WidenToTitle(*list, target);
        } else {
            list->SetColumnImage(column, arrow, true);
        }
        WidenToTitle(*list, column);
        return;
    }
    // Any direction but 1 and 2 takes the pictures away again, from the column and from the one it
    // sorts by. SortList passes 0 for this.
    ClearHeaderImage(*list, column);
    if (target != column)
        ClearHeaderImage(*list, target);
}

// The low byte of key is the column and kSortDescending the direction. The order of steps matters:
// sortingList_ is set before the comparisons, beginSort runs before the first of them and endSort
// after the last, and the copied cells are dropped at the end so that the next sort reads the list
// anew.
void CListPresentation::SortWithKey(ui::ListView& list, unsigned key)
{
    const int listId = list.Id();
    // The cells are copied out only when a comparison asks for one: most
    // lists compare their own records, and copying every cell of thousands
    // of rows cost more than their sort.
    sortingCells_.clear();
    sortingList_ = &list;
    const auto bound = bound_.find(listId);
    // The snapshot is for a bound list with a beginSort. A column that sorts by item data never
    // reaches the bound compare, so it needs none.
    const bool snapshot = bound != bound_.end() && bound->second.beginSort &&
                          GetColumnOrder(static_cast<int>(key & 0xFF)) != kSortByItemData;
    std::function<void()> endSort;
    if (snapshot) {
        // The keys are the item data in the present row order, the same values that compare gets
        // later as its two record arguments.
        std::vector<std::intptr_t> keys(static_cast<std::size_t>(std::max(0, list.GetItemCount())));
        for (std::size_t row = 0; row < keys.size(); ++row)
            keys[row] = list.GetItemData(static_cast<int>(row));
        // Copied before beginSort runs, so the call after the sort does not depend on the binding
        // still being the same.
        endSort = bound->second.endSort;
        bound->second.beginSort(keys);
    }
    list.SortItems([this, listId, key](std::intptr_t a, std::intptr_t b) { return CompareForList(listId, a, b, key); });
    if (endSort)
        endSort();
    sortingList_ = nullptr;
    sortingCells_.clear();
    // The rows have moved, so the runs of equal item data that the cursor counted are no longer
    // the same.
    groups_.erase(listId);
    list.Invalidate();
}

// Picks one of three ways to order two rows: by item data, by the list's bound compare, or by
// CompareItems. The clicked column is first exchanged for its order number: column 2 with number
// 5, sorted downward, is compared as 5 | kSortDescending.
int CListPresentation::CompareForList(int listId, std::intptr_t data1, std::intptr_t data2, unsigned key)
{
    const int column = static_cast<int>(key & 0xFF);
    const std::uint8_t number = GetColumnOrder(column);
    if (number == kSortByItemData)
        return SignedOrder(data1, data2, key);
    const unsigned keyed = number | (key & kSortDescending);
    auto bound = bound_.find(listId);
    if (bound != bound_.end() && bound->second.compare) {
        // The bound compare is given no direction. It answers as for ascending order and the sign
        // is turned below, so it must not look at the direction itself.
        const int order = bound->second.compare(static_cast<std::size_t>(data1), static_cast<std::size_t>(data2), number);
        if (order == 0 && bound->second.ties == BoundListColumns::Ties::ListOrder)
            return 0; // the sort is stable
        // With the other ties rule, equal records are put in the order of their item data, in the
        // direction of the sort, so the outcome does not depend on how the rows lay before.
        if (order == 0)
            return SignedOrder(data1, data2, keyed);
        return (keyed & kSortDescending) != 0 ? -order : order;
    }
    return CompareItems(data1, data2, keyed);
}

void CListPresentation::SortList(int column, int mode, int listId)
{
    ui::ListView* list = GetListCtrlById(listId);
    if (list == nullptr)
        return;
    // The old arrows go first, whatever the mode. A view clears the column in sortColumn_ alone,
    // which is why that number is changed only further down; a dialog clears all its columns.
    if (owner_ == Owner::View)
        SetSortArrow(sortColumn_, 0, listId);
    else
        for (int c = 0; c < list->GetColumnCount(); ++c)
            SetSortArrow(c, 0, listId);
    switch (mode) {
    case 0:
        return;
    case 1:
        SetSortArrow(column, 1, listId);
        sortColumn_ = static_cast<std::uint8_t>(column);
        SortWithKey(*list, static_cast<unsigned>(column));
        return;
    case 2:
        SetSortArrow(column, 2, listId);
        sortColumn_ = static_cast<std::uint8_t>(column);
        SortWithKey(*list, static_cast<unsigned>(column) | kSortDescending);
        return;
    default:
        // A click on the sorted column turns the direction, and a click on another one keeps it.
        // With column 2 sorted in direction 1, a click on 2 gives direction 2, and a click on 4
        // after that sorts column 4 by direction 2 as well. The comparison needs the old
        // sortColumn_, so that is stored afterwards.
        if (column == sortColumn_)
            sortDirection_ = sortDirection_ == 1 ? 2 : 1;
        SetSortArrow(column, sortDirection_, listId);
        sortColumn_ = static_cast<std::uint8_t>(column);
        SortWithKey(*list, static_cast<unsigned>(column) | (sortDirection_ == 2 ? kSortDescending : 0u));
        return;
    }
}

int CListPresentation::FindItem(int column, const std::string& text, int listId, int start, int prefixOnly,
                                int caseSensitive) const
{
    const ui::ListView* list = GetListCtrlById(listId);
    if (list == nullptr)
        return -1;
    if (list->GetColumnCount() > 0 && column >= list->GetColumnCount())
        return -1;
    const int rows = list->GetItemCount();
    if (start >= rows)
        return -1;
    // start is the row before the first one looked at, so a caller can pass its last hit to go on
    // from there. Any negative start searches from row 0.
    start = std::max(start, -1);
    // A negative column searches the item data. The text is read as a decimal number, and one that
    // holds no number is taken as 0.
    if (column < 0) {
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        return list->FindItemData(static_cast<std::intptr_t>(value), start);
    }
    for (int r = start + 1; r < rows; ++r) {
        std::string cell = list->GetItemText(r, column);
        // Cells are compared by their first 127 characters, so a longer text matches no cell.
        if (cell.size() > 127)
            cell.resize(127);
        if (cell.empty())
            return -1;
        if (text.empty())
            return r;
        if (prefixOnly == 1) {
            if (StartsWith(cell, text, caseSensitive == 1))
                return r;
        } else if (cell.size() == text.size() && StartsWith(cell, text, caseSensitive == 1)) {
            return r;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- bound lists

void CListPresentation::BindListColumns(int listId, int columnsStringId, BoundListColumns columns)
{
    // Replaces an earlier binding of this list. No rows are written here: FillBoundList has to
    // follow, after the columns exist, because it asks the list for their count.
    bound_[listId] = std::move(columns);
    SetListColumnsById(columnsStringId, listId);
}

// Gives a cell's text to a comparison by the row's item data. The first call of a sort copies all
// cells of the list and the later ones look them up. Rows with equal item data share one entry,
// which holds the texts of the last of them. Outside a sort, and for an unknown row or column, the
// answer is an empty text. The reference is good until SortWithKey clears the copy.
const std::string& CListPresentation::SortingCell(std::intptr_t data, int column) const
{
    static const std::string none;
    if (sortingList_ != nullptr && sortingCells_.empty()) {
        // The list's rows stay readable while its sort compares them.
        const ui::ListView& list = *sortingList_;
        const int columns = list.GetColumnCount();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::vector<std::string>& texts = sortingCells_[list.GetItemData(row)];
            texts.clear();
            for (int c = 0; c < columns; ++c)
                texts.push_back(list.GetItemText(row, c));
        }
    }
    const auto row = sortingCells_.find(data);
    if (row == sortingCells_.end() || column < 0 || static_cast<std::size_t>(column) >= row->second.size())
        return none;
    return row->second[static_cast<std::size_t>(column)];
}

// Binds a compare that reads the cell texts through SortingCell, for lists whose rows have no
// records behind them. The item data serves as the key of a row, so it should differ from row to
// row.
void CListPresentation::SortCellsBy(int listId, std::vector<CellColumn> columns)
{
    BoundListColumns b;
    b.compare = [this, columns = std::move(columns)](std::size_t a, std::size_t b2, int column) {
        const auto dataA = static_cast<std::intptr_t>(a);
        const auto dataB = static_cast<std::intptr_t>(b2);
        int order = 0;
        // Follows thenColumn while the cells are equal: if column 3 names column 1, rows alike in
        // 3 are ordered by 1. A number outside the columns ends the chain, and the step limit ends
        // it when columns name each other in a circle.
        for (int c = column, steps = 0;
             order == 0 && c >= 0 && static_cast<std::size_t>(c) < columns.size() && steps < kMaxListColumns;
             c = columns[static_cast<std::size_t>(c)].thenColumn, ++steps)
            order = detail::CompareCells(columns[static_cast<std::size_t>(c)], SortingCell(dataA, c),
                                         SortingCell(dataB, c));
        // A reversed column turns the result of the whole chain, not just of its own cells, and
        // settles ties by item data, also turned. For other columns a tie goes back as 0, and
        // CompareForList applies the ties rule.
        if (column >= 0 && static_cast<std::size_t>(column) < columns.size() &&
            columns[static_cast<std::size_t>(column)].reversed)
            return -(order != 0 ? order : detail::CompareNumbers(dataA, dataB));
        return order;
    };
    bound_[listId] = std::move(b);
}

void CListPresentation::SortRecordsBy(int listId, BoundListColumns order)
{
    // The rows are the dialog's to write: FillBoundList leaves them alone.
    order.rowCount = nullptr;
    order.text = nullptr;
    bound_[listId] = std::move(order);
}

// Writes all rows anew from the bound records. Rows go in by record order and are sorted
// afterwards, by the column and direction in force, so a refill keeps the order the user chose.
void CListPresentation::FillBoundList(int listId)
{
    ui::ListView* list = GetListCtrlById(listId);
    auto it = bound_.find(listId);
    if (list == nullptr || it == bound_.end() || !it->second.rowCount)
        return;
    const BoundListColumns& b = it->second;
    list->DeleteAllItems();
    const std::size_t rows = b.rowCount ? b.rowCount() : 0;
    const int columns = list->GetColumnCount();
    for (std::size_t r = 0; r < rows; ++r) {
        const int row = list->InsertItem(static_cast<int>(r), b.text(r, 0));
        for (int c = 1; c < columns; ++c)
            list->SetItemText(row, c, b.text(r, c));
        // The item data is the record index. It stays with the row when a sort moves it, so the
        // compare and WriteBoundRow still find the record.
        list->SetItemData(row, static_cast<std::intptr_t>(r));
    }
    groups_.erase(listId);
    if (!sortDisabled_ && list->HasSortHeader())
        SortWithKey(*list, sortColumn_ | (sortDirection_ == 2 ? kSortDescending : 0u));
    // Called after the sort, so an override sees the rows in their final places.
    OnBoundListFilled(listId);
}

// Writes one row again from its record, which is found by the item data and not by the row number:
// after a sort, row 0 may hold record 7. A row whose index is beyond the present records keeps its
// old texts, and the row is not moved even if its sort value changed.
void CListPresentation::WriteBoundRow(int row, int listId)
{
    ui::ListView* list = GetListCtrlById(listId);
    const auto it = bound_.find(listId);
    if (list == nullptr || it == bound_.end() || !it->second.rowCount || row < 0 || row >= list->GetItemCount())
        return;
    const auto index = static_cast<std::size_t>(list->GetItemData(row));
    if (index >= it->second.rowCount())
        return;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        list->SetItemText(row, c, it->second.text(index, c));
}

int CListPresentation::AppendBoundRow(std::size_t index, int listId)
{
    ui::ListView* list = GetListCtrlById(listId);
    const auto it = bound_.find(listId);
    if (list == nullptr || it == bound_.end() || !it->second.rowCount || index >= it->second.rowCount())
        return -1;
    const int row = list->InsertItem(list->GetItemCount(), "");
    if (row < 0)
        return row;
    // The index has to be in the item data before WriteBoundRow runs, which reads it from there to
    // find the record. The new row stays at the end; it is not sorted in.
    list->SetItemData(row, static_cast<std::intptr_t>(index));
    WriteBoundRow(row, listId);
    return row;
}

// ---------------------------------------------------------------- first show

void CListPresentation::FirstShowLists()
{
    // The loop raises the row count list by list so that the first sizing measures more than the
    // usual window; the old value is put back at the end for later calls.
    const std::uint16_t savedRowCount = autoSizeRowCount_;
    for (ui::ListView* list : Lists()) {
        const int n = list->GetColumnCount();
        int sum = 0;
        for (int c = 0; c < n; ++c) {
            const int w = list->GetColumnWidth(c);
            // A column that starts closed is made fixed, so AutoSizeColumns passes over it and
            // RefusesColumnResize keeps the user from pulling it open.
            if (w <= 0) {
                list->SetColumnWidth(c, 0);
                SetColumnFixedWidth(c, 1, list->Id());
            } else {
                sum += w;
            }
        }
        const int client = list->GetClientWidth();
        // The last column takes the room left over: widths of 100, 120 and 80 in a client width of
        // 360 turn the 80 into 140. A fixed last column, including one closed just above, stays as
        // it is.
        if (n > 0 && sum < client && !IsColumnFixedWidth(n - 1, list->Id()))
            list->SetColumnWidth(n - 1, list->GetColumnWidth(n - 1) + client - sum);
        if (list->HasSortHeader() && !sortDisabled_) {
            SortList(sortColumn_, sortDirection_, list->Id());
            SetSortArrow(sortColumn_, sortDirection_, list->Id());
        }
        if (autoSizeOnFirstShow_) {
            // The count is held in 16 bits. Without the limit, 65536 rows would wrap to 0 and no
            // cell would be measured. Sizing comes after the sort because the arrow set there
            // takes room in the header.
            autoSizeRowCount_ = static_cast<std::uint16_t>(std::min(list->GetItemCount(), 0xFFFF));
            AutoSizeColumns(list->Id());
        }
        // Called for each list even if no row is selected, so a dialog that sets its buttons by
        // the selection has them right from the start.
        OnListSelChanged(list->GetFirstSelected(), list->Id());
    }
    autoSizeRowCount_ = savedRowCount;
}

// ---------------------------------------------------------------- notifications

bool IsActivityNotification(int code)
{
    switch (code) {
    case ui::DTN_WMKEYDOWN:
    case ui::DTN_DROPDOWN:
    case ui::UDN_DELTAPOS:
    case ui::TVN_ITEMEXPANDED:
    case ui::TVN_SELCHANGED:
    case ui::HDN_ITEMCLICK:
    case ui::HDN_ITEMCHANGING:
    case ui::LVN_COLUMNCLICK:
    case ui::LVN_ITEMCHANGED:
        return true;
    default:
        return false;
    }
}

bool IsActivityCommand(int code)
{
    return code == ui::CBN_SELCHANGE || code == ui::CBN_DROPDOWN || code == ui::EN_CHANGE;
}

// Returns true when the notification is dealt with and result holds the answer; with false, result
// is untouched and the caller goes on. LVN_ITEMCHANGED is not taken here; OnListItemChanged is
// there for it.
bool CListPresentation::HandleListNotify(ui::NotifyInfo& n, std::intptr_t& result, bool firstShowDone)
{
    switch (n.code) {
    case ui::HDN_ITEMCHANGING:
        if (!RefusesColumnResize(n, firstShowDone))
            return false;
        // For HDN_ITEMCHANGING a result of 1 refuses the change, and the column keeps its width.
        result = 1;
        return true;
    case ui::LVN_COLUMNCLICK:
        OnListColumnClick(n);
        result = 0;
        return true;
    case ui::NM_CUSTOMDRAW:
        if (dynamic_cast<ui::ListView*>(n.from) == nullptr)
            return false;
        // The earlier stages are answered with the wish for a call per cell, and the drawing is
        // done at the cell stage. Without that answer, DrawListCell would not be reached.
        result = n.drawStage == ui::CDDS_SUBITEMPREPAINT ? DrawListCell(n) : ui::CDRF_NOTIFYSUBITEMDRAW;
        return true;
    default:
        return false;
    }
}

void CListPresentation::OnListColumnClick(const ui::NotifyInfo& n)
{
    // Mode 3 falls to the toggling branch of SortList; subItem is the column that was clicked.
    if (!sortDisabled_)
        SortList(n.subItem, 3, n.idFrom);
}

void CListPresentation::OnListItemChanged(const ui::NotifyInfo& n, std::intptr_t& result)
{
    result = 0;
    // A change that leaves the selected bit as it was, such as a moved focus, calls nothing.
    const bool before = (n.oldState & ui::LVIS_SELECTED) != 0;
    const bool after = (n.newState & ui::LVIS_SELECTED) != 0;
    if (n.from == nullptr) {
        // A page's copy: the list lies on the page; the copy names the row.
        if (before != after)
            OnListSelChanged(after ? n.item : -1, n.idFrom);
        return;
    }
    auto* list = dynamic_cast<ui::ListView*>(n.from);
    if (list == nullptr) {
        OnListSelChanged(-1, n.idFrom);
        return;
    }
    if (before && !after)
        OnListSelChanged(-1, n.idFrom);
    else if (!before && after)
        OnListSelChanged(list->GetFirstSelected(), n.idFrom);
}

// Here n.item is the column and n.idFrom the list. Until the first show is done nothing is
// refused, so the widths can still be set up.
bool CListPresentation::RefusesColumnResize(const ui::NotifyInfo& n, bool firstShowDone) const
{
    return firstShowDone && (IsColumnFixedWidth(n.item, n.idFrom) || IsColumnHidden(n.item, n.idFrom));
}

// Numbers the run of equal item data that a row lies in: data 7, 7, 9, 7 gives groups 0, 0, 1, 2,
// so a value that comes back later starts a new group. The cursor keeps the last row asked for, so
// the other cells of that row and the row below it need no recount; any other row costs a walk
// from the top.
int CListPresentation::GroupOf(ui::ListView& list, int row)
{
    GroupCursor& cursor = groups_[list.Id()];
    const std::intptr_t data = list.GetItemData(row);
    if (row == 0) {
        cursor = GroupCursor{0, 0, data};
        return 0;
    }
    if (cursor.row == row && cursor.data == data)
        return cursor.group;
    // Rows are drawn top to bottom; a drawing that starts elsewhere (a
    // scrolled or partly covered list) counts the runs from the first row, so
    // a row's colour never depends on what was drawn before it.
    if (!(cursor.row == row - 1 && list.GetItemData(row - 1) == cursor.data)) {
        cursor = GroupCursor{0, 0, list.GetItemData(0)};
        for (int r = 1; r < row; ++r) {
            const std::intptr_t d = list.GetItemData(r);
            if (d != cursor.data)
                ++cursor.group;
            cursor.data = d;
            cursor.row = r;
        }
    }
    // After a recount the cursor stands on the row above, just as when drawing goes on downward,
    // so this one step serves both cases.
    const int group = cursor.group + (data != cursor.data ? 1 : 0);
    cursor = GroupCursor{row, group, data};
    return group;
}

// Paints one cell completely: background, check box and images, text, then the selection mark.
// Each picture narrows rect from its side, and the text gets what is left, so the order of these
// steps fixes the layout.
std::intptr_t CListPresentation::DrawListCell(ui::NotifyInfo& n)
{
    auto* list = dynamic_cast<ui::ListView*>(n.from);
    if (list == nullptr || n.dc == nullptr || !list->IsVisible())
        return ui::CDRF_DODEFAULT;
    const int r = n.item;
    const int c = n.subItem;
    const int listId = list->Id();
    if (c >= 0 && c < kMaxListColumns && IsColumnHidden(c, listId))
        return ui::CDRF_NOTIFYSUBITEMDRAW;
    ui::DeviceContext& dc = *n.dc;
    const ui::ImageList* images = BaseHost().ListImages();

    RowFacts facts;
    facts.row = r;
    facts.column = c;
    facts.image = list->GetItemImage(r, 0);
    facts.itemData = n.param;
    facts.state = n.itemState & (ui::CDIS_SELECTED | ui::CDIS_CHECKED | ui::CDIS_FOCUS | ui::CDIS_HOT);
    // The check box belongs to column 0, so the other cells choose their colours without the
    // checked state.
    if (c != 0)
        facts.state &= ~ui::CDIS_CHECKED;
    // The group is worked out only in the mode that uses it, since GroupOf may have to walk the
    // rows from the first.
    if (rowColors_.mode == kRowColorsGroups)
        facts.group = GroupOf(*list, r);
    ui::Color text = 0x000000;
    ui::Color back = 0xFFFFFF;
    // Without a matching entry the cell stays black on white.
    if (const int entry = ChooseRowColorEntry(rowColors_, facts); entry >= 0) {
        text = rowColors_.entries[static_cast<std::size_t>(entry)].text;
        back = rowColors_.entries[static_cast<std::size_t>(entry)].back;
    }

    // One more than the last shown column. With five columns and the last one hidden it is 4, and
    // the selection mark comes with column 3. A hidden column between shown ones does not matter
    // here.
    int lastVisible = std::min(list->GetColumnCount(), kMaxListColumns);
    while (lastVisible > 0 && IsColumnHidden(lastVisible - 1, listId))
        --lastVisible;
    CellColors colors = ShadeCell(shade_, c, lastVisible, text, back);
    // An override sees the colours after row entry and shade and can change them for this cell.
    // ReadableText comes after it, so the text colour is settled against the background that is
    // really painted.
    OnCustomDrawCell(r, c, colors.text, colors.left, colors.right, list->Id());
    colors.text = ReadableText(colors);

    ui::Rect rect = n.rect;
    if (colors.left == colors.right)
        dc.FillSolidRect(rect, colors.left);
    else
        dc.GradientFillH(rect, colors.left, colors.right);

    std::string cellText = ui::CellShownText(list->GetItemText(r, c));
    if (cellText.size() > kMaxCellText)
        cellText.resize(kMaxCellText);
    const int image = list->GetItemImage(r, c);
    rect.left += leftMargin_;
    rect.right -= rightMargin_;

    // Pictures are centred on the row: rows here are taller than one line of text.
    const auto drawImage = [&](int number, bool right) {
        const int width = std::min(16, std::max(0, rect.Width()));
        const int x = right ? rect.right - width : rect.left;
        // On a row 24 high the picture starts 4 below the top. A row lower than 16 starts it at
        // the top, and the clip to the cell cuts the rest.
        const int y = rect.top + std::max(0, (rect.Height() - 16) / 2);
        // Number 0 draws nothing, yet rect is narrowed below all the same, so the text lines up
        // with that of rows that show a picture.
        if (number != 0 && images != nullptr && number < images->Count() && width > 0) {
            dc.SaveState();
            dc.IntersectClipRect(n.rect);
            dc.IntersectClipRect(ui::Rect{x, y, x + width, y + 16});
            images->Draw(dc, number, x, y);
            dc.RestoreState();
        }
        if (right)
            rect.right -= kImageSpace;
        else
            rect.left += kImageSpace;
    };
    const bool imageRight = c != 0 && GetColumnFlags(c, colflag::kImageRight, listId) != 0;
    // In column 0 the check box comes first and the image to its right, as each call moves
    // rect.left on. In the other columns a cell without an image calls nothing, and its text
    // starts at the margin.
    if (c == 0) {
        if (list->HasCheckBoxes())
            drawImage((n.itemState & ui::CDIS_CHECKED) != 0 ? kImageChecked : kImageUnchecked, false);
        if (list->GetImageList() != nullptr)
            drawImage(image, false);
    } else if (list->GetImageList() != nullptr && list->HasSubItemImages() && image >= 0 && rect.Width() >= 1) {
        drawImage(image, imageRight);
    }

    if (!IsColumnTextHidden(c, listId) && c < kMaxListColumns) {
        dc.SelectFont(list->GetFont());
        dc.SetTextColor(colors.text);
        dc.SetBkMode(ui::BkMode::Transparent);
        unsigned format = ui::Dt::SingleLine | ui::Dt::VCenter | ui::Dt::NoPrefix;
        const int align = GetColumnFlags(c, colflag::kCellAlignMask, listId);
        if (align == colflag::kCellRight)
            format |= ui::Dt::Right;
        else if (align == colflag::kCellCenter)
            format |= ui::Dt::Center;
        if (GetColumnFlags(c, colflag::kNoEllipsis, listId) == 0)
            format |= ui::Dt::EndEllipsis;
        ui::Rect textRect = rect;
        dc.SaveState();
        dc.IntersectClipRect(n.rect);
        dc.DrawText(cellText, textRect, format);
        dc.RestoreState();
    }

    if (drawSelectionMark_ && (n.itemState & ui::CDIS_SELECTED) != 0) {
        // This is the rectangle of the whole row, not of the cell; AdjustSelectionFrame decides
        // whether this cell draws the mark and how far it reaches.
        ui::Rect mark = list->GetItemRect(r, -1);
        AdjustSelectionFrame(r, c, c == lastVisible - 1, mark, list->Id());
        // Tested before the edges are drawn in, so the frame left after taking 1 from the right
        // and 2 from the bottom still has a width and a height.
        if (mark.Width() > 1 && mark.Height() > 2) {
            mark.right -= 1;
            mark.bottom -= 2;
            CSkinShape shape = SelectionMarkShape();
            shape.points = {mark.left, mark.top, mark.right, mark.bottom};
            shape.size = 3;
            shape.flag2 = 0;
            (void)DrawSkinShape(&shape, &dc);
        }
    }
    // Tells the control that the cell is finished; otherwise it would paint its own text and image
    // over this one.
    return ui::CDRF_SKIPDEFAULT;
}

} // namespace ovram
