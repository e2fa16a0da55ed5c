/*
 * Runs the timed query of a counter window and passes its results to a chart opened over it. A
 * timer message goes through OnTimerHook to OnTick, which calls the derived window's
 * QueryCurrentPm and, by its result, either sets the delay to the next tick or switches the
 * schedule off. These steps share autoRefresh_, periodMs_, deadline_ and chart_: deadline_ has to
 * be set before the timer starts, and RunChart sets chart_ just for the time the chart is shown.
 * Free helpers build the interval rows and read the chart template setting.
 */
#include "fault_pm/PmLiveDlg.h"

#include "app/IndexDlg.h"
#include "core/Settings.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/PmRecordRows.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "kit/ListCommands.h"
#include "kit/RowColors.h"
#include "res/ids/Charts.h"
#include "res/ids/Menus.h"

namespace ovram {

// refresh_ can take its period from periodMs_ here because periodMs_ is declared before it and
// already holds its default of 2000 ms.
CPmLiveDlg::CPmLiveDlg(int templateId, int timerId, const char* exportStem, ui::Window* parent)
    : CKDialog(templateId, parent), exportStem_(exportStem), refresh_(*this, timerId, static_cast<int>(periodMs_))
{
    OnCommandId(IDC_EXPORT, [this] { ExportList(*this, Item<ui::ListView>(IDC_LIST), exportStem_); });
    OnCommandId(ID_EXPORT, [this] { ExportList(*this, Item<ui::ListView>(IDC_LIST), exportStem_); });
    OnCommandId(IDC_REFRESH, [this] { (void)QueryCurrentPm(); });
    OnCommandId(ID_REFRESH, [this] { (void)QueryCurrentPm(); });
    OnCommandId(IDC_PM_AUTO_REFRESH, [this] { OnAutoRefresh(); });
    OnCommandId(ID_CLOSE, [this] { OnMenuClose(); });
    OnCommandId(IDC_STOP_REFRESH, [this] { OnStopRefresh(); });
    OnCommandId(IDC_RESTART_REFRESH, [this] { OnRestart(); });
    OnCommandId(IDC_PM_DESCRIPTION, [this] { ShowPmGlossary(this); });
    OnCommandId(ID_DETAIL, [this] { ShowPmGlossary(this); });
    OnNotifyId(IDC_LIST, ui::NM_RCLICK, [this](ui::NotifyInfo&) { OnContextMenu(); });
}

void SetUpIntervalRows(CKDialog& dialog, int listId, int sideColumn)
{
    dialog.SetRowColorMode(kRowColorsCycle);
    dialog.SetRowColors({{2, 0x000000, 0xFFFFFF}, {2, 0x000000, 0x80FF80}, {2, 0x000000, 0xE0FFFF}});
    auto* list = dialog.Item<ui::ListView>(listId);
    const std::string intervals = ui::LoadString(IDS_PM_INTERVALS);
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t bar = intervals.find('|', pos);
        if (bar == std::string::npos)
            bar = intervals.size();
        // With a text of "A|B" the second pass leaves pos at 4, beyond the size of 3, so the third
        // name is empty; without this test substr would throw.
        const std::string interval = pos <= intervals.size() ? intervals.substr(pos, bar - pos) : std::string();
        pos = bar + 1;
        // Rows are appended in CO, RT pairs. On an empty list the 15 minutes take rows 0 and 1 and
        // the day rows 2 and 3, the row numbers by which CIntervalPmDlg reads its sample.
        const int co = list->InsertItem(list->GetItemCount(), interval);
        (void)list->SetItemText(co, sideColumn, ui::LoadString(IDS_SIDE_CO));
        const int rt = list->InsertItem(list->GetItemCount(), "");
        (void)list->SetItemText(rt, sideColumn, ui::LoadString(IDS_SIDE_RT));
    }
}

std::string PmProfilePath()
{
    return BaseHost().ProfilePath();
}

std::string ChartTemplateFile(Setting setting)
{
    const std::string s = ReadSettingText(setting, PmProfilePath());
    // For " a.txt " first is 1 and the last kept position 5, so 5 characters are returned. A text
    // of blanks gives an empty string, and SetUpIntervalChart then sets no template.
    const std::size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

void CPmLiveDlg::ReadRefreshPeriod()
{
    // The setting counts seconds: 5 gives 5000 ms.
    periodMs_ = static_cast<std::uint32_t>(ReadSetting(Setting::DialogRefreshTime, PmProfilePath())) * 1000;
}

// The columns are set before the rows, which write into sideColumn, and the period is read before
// OnAutoRefresh, which may start the timer with it.
void CPmLiveDlg::StartIntervalWindow(int columnsStringId, int sideColumn)
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetListColumnsById(columnsStringId, IDC_LIST);
    SetUpIntervalRows(*this, IDC_LIST, sideColumn);
    ReadRefreshPeriod();
    OnAutoRefresh();
}

std::string CPmLiveDlg::Cell(int row, int column) const
{
    return Item<ui::ListView>(IDC_LIST)->GetItemText(row, column);
}

std::uint32_t CPmLiveDlg::CellNumber(int row, int column) const { return LeadingNumber(Cell(row, column)); }

void CPmLiveDlg::SetCell(int row, int column, const std::string& text)
{
    (void)Item<ui::ListView>(IDC_LIST)->SetItemText(row, column, text);
}

void CPmLiveDlg::FeedIntervalChart()
{
    // The old seconds are saved before the members are overwritten, because SampleRestarts
    // compares the two: 890 before and 5 now means a new interval. The members are updated without
    // a chart too, so a chart opened later compares with the latest refresh.
    const std::uint32_t old15 = lastElapsed15_;
    const std::uint32_t oldDay = lastElapsedDay_;
    lastElapsed15_ = LeadingNumber(GetDlgItemText(IDC_ELAPSED_15MIN));
    lastElapsedDay_ = LeadingNumber(GetDlgItemText(IDC_ELAPSED_DAY));
    if (chart_ != nullptr)
        FeedIntervalSample(old15, oldDay);
}

void CPmLiveDlg::UpdateGraphButton()
{
    const bool on = autoRefresh_ != 0 && RowCharted();
    EnableControl(IDC_GRAPH, on ? 1 : 0);
    // A grey Graph says what it waits for.
    SetControlToolTip(IDC_GRAPH, on ? 0 : IDS_GRAPH_WAITS);
}

void CPmLiveDlg::OnAutoRefresh()
{
    // The check box decides and autoRefresh_ is its copy, so code that switches the schedule off
    // clears the box first and then calls this method.
    autoRefresh_ = IsDlgButtonChecked(IDC_PM_AUTO_REFRESH);
    EnableControl(IDC_REFRESH, autoRefresh_ == 0 ? 1 : 0);
    UpdateGraphButton();
    if (autoRefresh_ != 0) {
        deadline_ = GetDayMsNow();
        (void)DayMsAdd(&deadline_, static_cast<std::int32_t>(periodMs_));
        refresh_.Start(static_cast<int>(periodMs_));
    } else {
        refresh_.Stop();
    }
}

void CPmLiveDlg::OnTimerHook(int id)
{
    (void)refresh_.OnTimer(id, [this] { return OnTick(); });
}

bool CPmLiveDlg::OnTick()
{
    if (QueryCurrentPm() != 0) {
        // The delay is worked out after the query from deadline_ and the present time, so that the
        // time a query takes does not shift the grid.
        refresh_.SetPeriod(FixedGridNextDelay(deadline_, GetDayMsNow(), static_cast<int>(periodMs_)));
        return true;
    }
    if (chart_ != nullptr) {
        chart_->Item<ui::Button>(IDC_STOP_REFRESH)->Enable(false);
        chart_->Item<ui::Button>(IDC_RESTART_REFRESH)->Enable(false);
    }
    // OnAutoRefresh reads the box again, enables Refresh, greys Graph and stops the timer.
    CheckDlgButton(IDC_PM_AUTO_REFRESH, 0);
    OnAutoRefresh();
    return false;
}

std::intptr_t CPmLiveDlg::OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // The live chart's Stop and Restart arrive as posted commands.
    if (msg == ui::WM_COMMAND) {
        // The whole of wParam is taken as the command id, and the command runs as if its button
        // had been clicked.
        SendCommand(static_cast<int>(wParam), ui::BN_CLICKED);
        return 0;
    }
    return CKDialog::OnMessage(msg, wParam, lParam);
}

void CPmLiveDlg::RunChart(CRealTimeGraphDlg& chart)
{
    // chart_ points to the caller's object and is cleared as soon as DoModal returns, so no later
    // tick feeds a closed chart.
    chart_ = &chart;
    chart.DoModal();
    chart_ = nullptr;
    if (autoRefresh_ != 0) {
        // Skipped when a failed tick has switched auto-refresh off while the chart was open.
        OnStopRefresh();
        OnRestart();
    }
}

void CPmLiveDlg::SetUpIntervalChart(CRealTimeGraphDlg& chart, bool q15)
{
    const std::string file = ChartTemplateFile(q15 ? Setting::ChartXdslCurrent15Min : Setting::ChartXdslCurrent1Day);
    if (!file.empty())
        chart.SetTemplateFile(file.c_str());
    chart.SetMaxPoints(static_cast<std::uint16_t>(ReadSetting(
        q15 ? Setting::ChartXdslCurrent15MinMaxPoints : Setting::ChartXdslCurrent1DayMaxPoints, PmProfilePath())));
}

void CPmLiveDlg::OnStopRefresh() { refresh_.Stop(); }

void CPmLiveDlg::OnRestart()
{
    deadline_ = GetDayMsNow();
    (void)DayMsAdd(&deadline_, static_cast<std::int32_t>(periodMs_));
    // The time spent stopped must not count as part of a running sample; CIntervalPmDlg sets
    // reset_ here.
    OnSampleRestart();
    refresh_.Start(static_cast<int>(periodMs_));
}

void ShowPmGlossary(ui::Window* owner)
{
    CIndexDlg dlg(owner);
    dlg.SetContent(ui::LoadString(IDS_XDSL_PM_DESCRIPTION), ui::LoadString(IDS_XDSL_PM_GLOSSARY));
    dlg.DoModal();
}

void CPmLiveDlg::OnContextMenu()
{
    TrackListMenu(*this, list_menu::kRefresh, autoRefresh_ != 0 ? std::vector<int>{ID_REFRESH} : std::vector<int>{});
}

void CPmLiveDlg::OnDestroyHook() { refresh_.Stop(); }

} // namespace ovram
