#include "fault_pm/PmIntervalListDlg.h"

#include "fault_pm/GraphDlg.h"
#include "fault_pm/PmLiveDlg.h"
#include "res/ids/Charts.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// List columns every 15-minute list starts with.
constexpr int kColCreateTime = 0;
constexpr int kColSide = 1;

} // namespace

CPmIntervalListDlg::CPmIntervalListDlg(int templateId, const char* exportStem, int columnsStringId,
                                       PmIntervalChart chart, ui::Window* parent)
    : CKListDialog(templateId, parent), columnsStringId_(columnsStringId), chart_(std::move(chart))
{
    DeclareList({.menu = list_menu::kGraph, .exportStem = exportStem});
    OnCommandId(IDC_GRAPH, [this] { OnGraph(); });
    OnCommandId(ID_GRAPH, [this] { OnGraph(); });
    OnCommandId(IDC_PM_DESCRIPTION, [this] { ShowPmGlossary(this); });
    OnCommandId(ID_DETAIL, [this] { ShowPmGlossary(this); });
}

bool CPmIntervalListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    return true;
}

void CPmIntervalListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetImageList(ListId());
    SetListColumnsById(columnsStringId_, ListId());
    // Create time, then side; side, then create time; a counter, then
    // create time and side; rows found equal keep their arrival order.
    std::vector<CellColumn> order = {{CellOrder::Text, kColSide}, {CellOrder::Text, kColCreateTime}};
    const int columns = List()->GetColumnCount();
    for (int c = kColSide + 1; c < columns; ++c)
        order.push_back({CellOrder::Number, kColCreateTime});
    SortCellsBy(ListId(), std::move(order));
    (void)Refresh(false);
}

void CPmIntervalListDlg::ClearRows()
{
    List()->DeleteAllItems();
    hadSelection_ = false;
    EnableControl(IDC_GRAPH, 0);
    arrivals_ = 0;
}

void CPmIntervalListDlg::AppendRow(const std::vector<std::string>& cells)
{
    ui::ListView* list = List();
    const int row = list->InsertItem(list->GetItemCount(), cells.empty() ? std::string() : cells.front());
    if (row < 0)
        return;
    for (std::size_t c = 1; c < cells.size(); ++c)
        (void)list->SetItemText(row, static_cast<int>(c), cells[c]);
    (void)list->SetItemData(row, ++arrivals_);
}

void CPmIntervalListDlg::EndLoad() { EnableControl(IDC_GRAPH, List()->GetItemCount() > 1 ? 1 : 0); }

void CPmIntervalListDlg::OnListSelChanged(int item, int listId)
{
    CKListDialog::OnListSelChanged(item, listId);
    // A row selected enables the chart, and losing the selection disables
    // it again; the list's own reordering selects nothing and leaves it.
    if (!graphFollowsSelection_ || listId != ListId())
        return;
    if (item >= 0 || hadSelection_)
        EnableControl(IDC_GRAPH, item >= 0 ? 1 : 0);
    hadSelection_ = item >= 0;
}

std::vector<int> CPmIntervalListDlg::GreyedCommands()
{
    if (Item<ui::Button>(IDC_GRAPH)->IsEnabled())
        return {};
    return {ID_GRAPH};
}

void CPmIntervalListDlg::OnGraph()
{
    ui::ListView* list = List();
    CGraphDlg chart(this);
    const std::string file = ChartTemplateFile(chart_.templateFile);
    if (!file.empty())
        chart.SetTemplateFile(file.c_str());
    chart.SetAxisTitles(GetText().c_str(), "Create Time", chart_.leftTitle, chart_.rightTitle);
    const std::string suffixes = ui::LoadString(IDS_SIDE_CO) + "|" + ui::LoadString(IDS_SIDE_RT);
    chart.SetSeriesNames(suffixes.c_str());
    // Two blocks, the CO rows and then the RT rows: the list is sorted by
    // side while the chart reads it, and back as it was afterwards.
    chart.SetLayout(2, 1, list);
    chart.SetSeries(1, kColCreateTime, std::span<const int>(chart_.columns));
    const std::uint8_t column = GetSortColumn();
    const std::uint8_t direction = GetSortDirection();
    SortList(kColSide, 1, ListId());
    chart.DoModal();
    SortList(column, direction, ListId());
    SetSortColumn(column);
    SetSortDirection(direction);
}

} // namespace ovram
