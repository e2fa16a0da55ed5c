/*
 * Keeps a fixed table of five live counts: active alarms of severities 1 to 3, then NEs out of
 * service and in service. The first-show hook creates the rows once; afterwards a refresh gathers
 * all the numbers under the store lock and writes them into the count cells. The row index ties
 * the parts together: it selects the row's text and colour, its count and the dialog that Detail
 * opens. Widths are fitted at first show and again on each resize.
 */
#include "fault_pm/TrapSumView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/MainFrame.h"
#include "core/Settings.h"
#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/AlarmEventDlg.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "kit/ExportDlg.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The pane shows seven lines of the list's font.
constexpr int kPaneLines = 7;
// Room left of the last column's right edge.
constexpr int kColumnSlack = 4;
constexpr int kCountColumn = 1;

struct RowSpec {
    int textId;
    int icon;
    ui::Color back;
};
// The order is a contract with Counts and OnDetail: severity s belongs in row s - 1, so minor (3)
// is row 2, and the two NE rows follow at the indices Counts increments.
constexpr RowSpec kRows[CTrapSumView::kRowCount] = {
    {IDS_SEVERITY_CRITICAL, alarm_icon::kCritical, 0x2020FF},
    {IDS_SEVERITY_MAJOR, alarm_icon::kCritical + 1, 0x2080FF},
    {IDS_SEVERITY_MINOR, alarm_icon::kCritical + 2, 0x20FFFF},
    {IDS_NE_OFFLINE, alarm_icon::kNeOffline, 0xFF20FF},
    {IDS_NE_ONLINE, alarm_icon::kNeOnline, 0x80FF80},
};

} // namespace

CTrapSumView::CTrapSumView() : CKFormView(IDD_TRAP_SUM_VIEW)
{
    SetViewCode(kViewAlarmSummary);
    OnCommandId(ID_DETAIL, [this] { OnDetail(); });
    OnCommandId(ID_EXPORT, [this] { OnExport(); });
    OnNotifyId(IDC_LIST, ui::NM_RCLICK, [this](ui::NotifyInfo&) { OnContextMenu(); });
    OnNotifyId(IDC_LIST, ui::NM_DBLCLK, [this](ui::NotifyInfo&) { OnDetail(); });
}

void CTrapSumView::OnFirstShowHook()
{
    stopWhileModal_ = ReadSetting(Setting::TrapSumStopWhileModal, BaseHost().ProfilePath()) == 1;
    const FontSpec font = ReadSettingFont(Setting::TrapSumViewFont, BaseHost().ProfilePath());
    // The list's own font; the labels keep the form's.
    if (ui::ListView* list = Item<ui::ListView>(IDC_LIST))
        list->SetFont(DialogFontFor(&font));
    // Widths are set by FitColumns further down, so the base's own sizing at first show is
    // switched off.
    SetAutoSizeOnFirstShow(0);
    (void)SetDrawSelectionMark(0);
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_TRAP_SUMMARY, IDC_LIST);
    RowColorEntry colors[kRowCount];
    for (int row = 0; row < kRowCount; ++row)
        colors[row] = RowColorEntry{1, 0, kRows[row].back};
    // There are as many colours as rows, so the cycle never wraps and each row keeps its own
    // colour.
    SetRowColorMode(kRowColorsCycle);
    SetRowColors(kRowCount, colors);

    auto* list = Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < kRowCount; ++row) {
        (void)list->InsertItem(row, ui::LoadString(kRows[row].textId), kRows[row].icon);
        (void)list->SetItemData(row, row);
        (void)list->SetItemText(row, kCountColumn, "0");
    }
    FitColumns();
    if (CMainFrame* frame = CMainFrame::Current()) {
        int height = 0, minimum = 0;
        frame->GetRowInfo(kInnerSplitter, 1, height, minimum);
        frame->SetRowInfo(kInnerSplitter, 1, kPaneLines * list->TextExtent("Wly").cy, minimum);
    }
    list->Move(GetClientRect());
}

void CTrapSumView::FitColumns()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int last = list->GetColumnCount() - 1;
    if (last < 0)
        return;
    // Releases the widths that the previous call fixed, so that the columns can be measured anew.
    for (int column = 0; column <= last; ++column)
        SetColumnFixedWidth(column, 0);
    // The counts are what the pane is for: in a narrow pane the columns
    // before them give way, so that the last one keeps the room it needs.
    // What the counts do not need goes to the row names ("NE Offline" in the
    // rows' bold face is wider than its measure in the list's font), not to
    // the numbers.
    AutoSizeColumns(IDC_LIST, {last});
    // In a client 200 wide with a count column of 50, room is 200 - 50 - 4 = 146. A name column
    // measuring 90 leaves 56, which column 0 receives at the end. In a client 100 wide, room is 46
    // and the name is cut to 46.
    int room = GetClientRect().Width() - list->GetColumnWidth(last) - kColumnSlack;
    for (int column = 0; column < last; ++column) {
        AutoSizeColumns(IDC_LIST, {column});
        // Room is negative when the pane is narrower than the count column; the outer max then
        // gives width 0.
        const int width = std::max(0, std::min(list->GetColumnWidth(column), room));
        list->SetColumnWidth(column, width);
        SetColumnFixedWidth(column, 1);
        room -= width;
    }
    // With a single column, column 0 is the count column itself, so nothing is added to it.
    if (room > 0 && last > 0)
        list->SetColumnWidth(0, list->GetColumnWidth(0) + room);
    SetColumnFixedWidth(last, 1);
}

void CTrapSumView::OnSize(int, int)
{
    // Sizes can arrive before the first-show hook has set up the columns.
    if (IsFirstShowDone() == 0 || IsMinimized())
        return;
    if (auto* list = Item<ui::ListView>(IDC_LIST)) {
        list->Move(GetClientRect());
        FitColumns();
    }
}

std::array<std::uint32_t, CTrapSumView::kRowCount> CTrapSumView::Counts() const
{
    std::array<std::uint32_t, kRowCount> counts{};
    CDataStore& store = BaseHost().Store();
    // One hold spans both the alarm counts and the walk along the NE chain, so all five numbers
    // describe the same state of the store.
    const CStoreLock hold(store, kStorePassWaitMs);
    if (!hold)
        return counts;
    for (int severity = 1; severity <= 3; ++severity)
        counts[static_cast<std::size_t>(severity - 1)] = static_cast<std::uint32_t>(store.GetActiveAlarmCount(severity));
    // Each NE adds to exactly one of the two rows, so together they give the number of NEs.
    for (const CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next)
        ++counts[ne->root.IsInService() != 0 ? kNeOnline : kNeOffline];
    return counts;
}

void CTrapSumView::Refresh()
{
    // Skipping a refresh loses nothing, because the next one counts everything afresh.
    if (IsFirstShowDone() == 0 || (stopWhileModal_ && IsModalActive() != 0))
        return;
    // Takes over the frame's selection as this view's context, unless the selection came from this
    // view.
    if (CMainFrame* frame = CMainFrame::Current(); frame != nullptr && frame->GetSelectionSource() != GetViewCode()) {
        SetLocationId(static_cast<int>(frame->GetSelectedLocation()));
        const CEntityRef entity = frame->GetSelectedEntity();
        SetNeEntity(static_cast<int>(frame->GetSelectedNe()), &entity);
        const std::string user = frame->GetUserName();
        SetUserName(user.c_str());
    }
    auto* list = Item<ui::ListView>(IDC_LIST);
    const auto counts = Counts();
    // A cell is rewritten only when its number changes, so the steady state
    // costs the list nothing.
    for (int row = 0; row < kRowCount; ++row) {
        const std::string shown = list->GetItemText(row, kCountColumn);
        // An empty cell is tested separately because strtoul reads it as 0, which would match a
        // count of 0 and leave the cell blank.
        if (shown.empty() || std::strtoul(shown.c_str(), nullptr, 10) != counts[static_cast<std::size_t>(row)])
            (void)list->SetItemText(row, kCountColumn, std::to_string(counts[static_cast<std::size_t>(row)]));
    }
}

void CTrapSumView::OnDetail()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = list->GetFirstSelected();
    if (row < 0) {
        (void)ShowErrorMessage(IDS_ERR_SELECT_ONE);
        return;
    }
    CDataStore& store = BaseHost().Store();
    if (row <= kMinor && BaseHost().IsDirectControl() != 0) {
        std::uint32_t first = 0;
        // The lock lasts only for this lookup and is released before the modal dialog runs; the id
        // is copied out, so no store record is used afterwards.
        if (const CStoreLock hold(store, kStorePassWaitMs); hold)
            if (const CNeRecord* ne = store.LookupNe(nullptr))
                first = ne->neId;
        // Still 0 when the lock was not obtained or no NE was found; the command then ends without
        // a dialog.
        if (first == 0)
            return;
        CActiveAlarmEventDlg dlg;
        dlg.SetNeEntity(static_cast<int>(first));
        dlg.ShowOnlySeverity(row + 1);
        dlg.DoModal();
        return;
    }
    if (row <= kMinor) {
        // The server's list of the network's active alarms of the row's
        // severity; its total becomes the row's count.
        CAlarmEventDlg dlg;
        dlg.SetNeEntity(0);
        dlg.Criteria().active = 1;
        dlg.Criteria().subtree = 1;
        dlg.Criteria().severity = row + 1;
        dlg.DoModal();
        return;
    }
    // Only the NE rows get here. The row index tells the opener which of the two was chosen, and
    // with no opener registered nothing happens.
    if (const auto& open = Opener<opens::AlarmSummaryDetail>())
        open(row);
}

// The statistics are exported without the view's location or NE.
void CTrapSumView::OnExport()
{
    ExportList(CWindowContext{}, Item<ui::ListView>(IDC_LIST), "AlarmSum", "Active Alarm Statistics");
}

void CTrapSumView::OnContextMenu()
{
    const bool selected = Item<ui::ListView>(IDC_LIST)->GetFirstSelected() >= 0;
    // Menu commands go to the frame's active view, so this view must become that before the menu
    // is tracked.
    if (CMainFrame* frame = CMainFrame::Current())
        frame->SetActiveView(this);
    TrackListMenu(*this, list_menu::kTrapSummary, selected ? std::vector<int>{} : std::vector<int>{ID_DETAIL});
}

} // namespace ovram
