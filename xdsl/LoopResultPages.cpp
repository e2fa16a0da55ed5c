#include "xdsl/LoopResultPages.h"

#include <cstdio>
#include <unordered_map>

#include "fault_pm/GraphDlg.h"
#include "kit/ListCommands.h"
#include "platform/Resources.h"
#include "res/ids/Charts.h"
#include "res/ids/LoopResult.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

std::string Bounded(const std::string& text, std::size_t most) { return text.substr(0, most); }

// The column language of a page with the unit after every value column's
// title: "^>Tone|#^>Upstream (dB)|#^>Downstream (dB)".
std::string ColumnsWithUnit(const std::string& columns, const std::string& unit)
{
    if (unit.empty())
        return columns;
    std::string out;
    std::size_t from = 0;
    for (int column = 0;; ++column) {
        const std::size_t bar = columns.find('|', from);
        const std::string item = columns.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        out += column == 0 ? item : item + " (" + unit + ")";
        if (bar == std::string::npos)
            return out;
        out += '|';
        from = bar + 1;
    }
}

// A page onto a rectangle of its parent, its one list filling it.
void MovePage(ui::Dialog& page, ui::ListView* list, const ui::Rect& rectInParent)
{
    if (!page.Exists())
        return;
    page.Move(rectInParent);
    if (list != nullptr)
        list->Move({0, 0, rectInParent.Width(), rectInParent.Height()});
}

// The commands of a page's menu that act on its host, as the host's own
// buttons do.
void SendToHost(ui::Dialog* host, int command)
{
    if (host != nullptr)
        host->SendCommand(command);
}

// Row of each item data (the tone or row number) as the list stands now.
std::unordered_map<std::intptr_t, int> RowsByData(const ui::ListView& list)
{
    std::unordered_map<std::intptr_t, int> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.emplace(list.GetItemData(row), row);
    return rows;
}

} // namespace

std::string LoopToneText(std::int32_t value, std::uint8_t digits)
{
    if (value == kLoopNoValue)
        return "--";
    if (value == kLoopNotAvailable)
        return "NA";
    char text[48];
    if (digits == 0) {
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
        return text;
    }
    // Ten to the ninth already exceeds every stored value; more digits
    // would only print zeros.
    const int precision = digits > 9 ? 9 : digits;
    long long scale = 1;
    for (int i = 0; i < precision; ++i)
        scale *= 10;
    std::snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(value) / static_cast<double>(scale));
    return text;
}

std::string LoopRateText(std::int32_t value)
{
    if (value == kLoopNoValue)
        return "--";
    return std::to_string(static_cast<long>(value));
}

// ---------------------------------------------------------------- tone page

CLoopTonePage::CLoopTonePage(ui::Window* parent) : CKDialog(IDD_LOOP_TONE_PAGE, parent)
{
    // A page shows what its host measured; the host asks the rights.
    SetContract(kChecksNothingAtOpen);
    SetRegisterAsActive(0);
    upstream_.fill(kLoopNoValue);
    downstream_.fill(kLoopNoValue);
    OnNotifyId(IDC_LIST, ui::NM_RCLICK, [this](ui::NotifyInfo&) { PopMenu(); });
    OnCommandId(IDC_GRAPH, [this] { OnGraph(); });
    OnCommandId(ID_GRAPH, [this] { OnGraph(); });
    // Export and Close act on the host, as its own buttons do.
    for (int command : {ID_EXPORT, ID_CLOSE, ID_REFRESH})
        OnCommandId(command, [this, command] { ToHost(command); });
}

void CLoopTonePage::SetUnitText(const char* unit)
{
    unit_ = unit != nullptr ? Bounded(unit, kMaxUnitText) : std::string();
}

void CLoopTonePage::SetChartTexts(const std::string& templateFile, const std::string& title,
                                  const std::string& xTitle, const std::string& yTitle)
{
    chartFile_ = Bounded(templateFile, kMaxChartFile);
    chartTitle_ = Bounded(title, kMaxChartTitle);
    xTitle_ = Bounded(xTitle, kMaxAxisTitle);
    yTitle_ = Bounded(yTitle, kMaxAxisTitle);
}

bool CLoopTonePage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The columns and the 512 rows exist as soon as the window does: the
    // host writes its first result right after making the page, before
    // the page's first show could come round.
    SetImageList(IDC_LIST);
    SetListColumnsString(ColumnsWithUnit(ui::LoadString(IDS_COL_LOOP_TONES), unit_), IDC_LIST);
    // The values among their marks ("--", "NA"); tones of equal values in
    // tone order.
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::NumericText}, {CellOrder::NumericText}});
    if (!unit_.empty())
        AutoSizeColumns(IDC_LIST);
    FillList();
    return true;
}

void CLoopTonePage::MoveToRect(const ui::Rect& rectInParent) { MovePage(*this, List(), rectInParent); }

void CLoopTonePage::ClearValues()
{
    upstream_.fill(kLoopNoValue);
    downstream_.fill(kLoopNoValue);
}

void CLoopTonePage::FillList()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    if (list->GetItemCount() == 0) {
        for (int tone = 0; tone < kDownstreamTones; ++tone) {
            const int row = list->InsertItem(tone, std::to_string(tone));
            if (row < 0)
                break;
            list->SetItemData(row, tone);
        }
    }
    const auto rows = RowsByData(*list);
    const auto rowOf = [&rows](int tone) {
        const auto it = rows.find(tone);
        return it != rows.end() ? it->second : -1;
    };
    for (int tone = 0; tone < kUpstreamTones; ++tone)
        if (const int row = rowOf(tone); row >= 0)
            list->SetItemText(row, kColUpstream, LoopToneText(upstream_[static_cast<std::size_t>(tone)], digits_));
    for (int tone = 0; tone < kDownstreamTones; ++tone)
        if (const int row = rowOf(tone); row >= 0)
            list->SetItemText(row, kColDownstream,
                              LoopToneText(downstream_[static_cast<std::size_t>(tone)], digits_));
    SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
}

void CLoopTonePage::OnGraph()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    CGraphDlg chart(this);
    chart.SetTemplateFile(chartFile_.c_str());
    chart.SetAxisTitles(chartTitle_.c_str(), xTitle_.c_str(), yTitle_.c_str(), nullptr);
    chart.SetLayout(1, 1, list);
    chart.SetSeries(1, kColTone, {kColUpstream, kColDownstream});
    // The chart draws the rows in list order: by tone while it reads them,
    // and the person's order back afterwards.
    const std::uint8_t column = GetSortColumn();
    const std::uint8_t direction = GetSortDirection();
    SortList(kColTone, 1, IDC_LIST);
    // The page's own sort says so too: whatever sorts the page again while
    // the chart opens (a result filled in, the page's first show) keeps the
    // tone order instead of turning it round with the person's direction.
    SetSortDirection(1);
    chart.DoModal();
    SortList(column, direction, IDC_LIST);
    SetSortColumn(column);
    SetSortDirection(direction);
}

void CLoopTonePage::PopMenu()
{
    std::vector<int> greyed;
    if (!hasResult_)
        greyed = {ID_GRAPH, ID_REFRESH, ID_EXPORT};
    TrackListMenu(*this, list_menu::kGraph, greyed);
}

void CLoopTonePage::ToHost(int command) { SendToHost(ParentWindowDialog(), command); }

// ---------------------------------------------------------------- rate page

CLoopRatePage::CLoopRatePage(ui::Window* parent) : CKDialog(IDD_LOOP_RATE_PAGE, parent)
{
    SetContract(kChecksNothingAtOpen);
    SetRegisterAsActive(0);
    // The rows keep the order of their items.
    SetSortDisabled(1);
    downstream_.fill(kLoopNoValue);
    upstream_.fill(kLoopNoValue);
    OnNotifyId(IDC_LIST, ui::NM_RCLICK, [this](ui::NotifyInfo&) { TrackListMenu(*this, list_menu::kGeneric, {}); });
    for (int command : {ID_EXPORT, ID_CLOSE})
        OnCommandId(command, [this, command] { SendToHost(ParentWindowDialog(), command); });
}

bool CLoopRatePage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetListColumnsById(IDS_COL_LOOP_RATES, IDC_LIST);
    FillList();
    return true;
}

void CLoopRatePage::MoveToRect(const ui::Rect& rectInParent) { MovePage(*this, List(), rectInParent); }

void CLoopRatePage::ClearValues()
{
    downstream_.fill(kLoopNoValue);
    upstream_.fill(kLoopNoValue);
}

void CLoopRatePage::FillList()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    if (list->GetItemCount() == 0) {
        const std::string items = ui::LoadString(IDS_ITEMS_LOOP_RATES);
        std::size_t from = 0;
        for (int row = 0; row < kRows && from <= items.size(); ++row) {
            const std::size_t bar = items.find('|', from);
            const int at = list->InsertItem(row, items.substr(from, bar == std::string::npos ? std::string::npos
                                                                                              : bar - from));
            if (at < 0)
                break;
            list->SetItemData(at, row);
            from = bar == std::string::npos ? items.size() + 1 : bar + 1;
        }
    }
    for (int row = 0; row < list->GetItemCount() && row < kRows; ++row) {
        const auto r = static_cast<std::size_t>(list->GetItemData(row));
        if (r >= kRows)
            continue;
        list->SetItemText(row, kColDownstream, LoopRateText(downstream_[r]));
        list->SetItemText(row, kColUpstream, LoopRateText(upstream_[r]));
    }
}

} // namespace ovram
