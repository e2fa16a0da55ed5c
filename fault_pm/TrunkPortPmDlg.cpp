/*
 * Shows the live counters of one trunk port as a list and, on demand, as a chart of one row. At
 * first show the combos are filled, the selected port becomes the dialog's entity and the rows are
 * labelled. QueryCurrentPm then reads whichever port the combos select, writes both columns and
 * hands the numbers to FeedChart while a chart exists. OnGraph fixes the charted row and marks the
 * next sample as the first, so that growth is counted from there. The row order is shared by the
 * counter table, the label string and the chart.
 */
#include "fault_pm/TrunkPortPmDlg.h"

#include <vector>

#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/PmRecords.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/PmRecordRows.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/BaseHost.h"
#include "kit/PduTraceSuspend.h"
#include "core/StoreLock.h"
#include "res/ids/Charts.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

enum Column { kColItem = 0, kColIn, kColOut };
constexpr int kRowOctets = 0;
constexpr const char* kNoValue = "--";

// The received and transmitted counter of each row.
using Counter = std::uint32_t TrunkPmRecord::*;
// Indexed by list row, so the order must match the labels in IDS_TRUNK_PM_ITEMS, and the octets
// must stay at kRowOctets, the row OnGraph gives octet axis titles.
constexpr std::pair<Counter, Counter> kRowCounters[CTrunkPortPmDlg::kRows] = {
    {&TrunkPmRecord::rxOctets, &TrunkPmRecord::txOctets},
    {&TrunkPmRecord::rxUnicast, &TrunkPmRecord::txUnicast},
    {&TrunkPmRecord::rxNonUnicast, &TrunkPmRecord::txNonUnicast},
    {&TrunkPmRecord::rxDiscarded, &TrunkPmRecord::txDiscarded},
    {&TrunkPmRecord::rxErrors, &TrunkPmRecord::txErrors},
    {&TrunkPmRecord::rxPause, &TrunkPmRecord::txPause},
};

// Answers 0 when nothing is selected, so an empty combo puts a 0 level into the address.
std::uint8_t SelectedNumber(const ui::ComboBox* combo)
{
    const int at = combo->GetCurSel();
    return at >= 0 ? static_cast<std::uint8_t>(combo->GetItemData(at)) : 0;
}

} // namespace

CTrunkPortPmDlg::CTrunkPortPmDlg(ui::Window* parent)
    : CPmLiveDlg(IDD_TRUNK_PORT_PM, kAutoRefreshTimer, "GigaPmC", parent)
{
    OnCommandId(IDC_GRAPH, [this] { OnGraph(); });
    SetContract({.open = ByMode(PrivilegeFunction::TrunkPm), .needs = Needs::Ne});
}

void CTrunkPortPmDlg::SetNeEntity(int neId, const CEntityRef* entity)
{
    // The base takes the entity first, so that GetEntity below answers the new one. The second
    // base call replaces it with the normalized address, or with the same address when the store
    // lock was not obtained.
    CPmLiveDlg::SetNeEntity(neId, entity);
    // Slot numbers become the positions the slots stand for.
    EntityAddress address = GetEntity().Address();
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        if (hold)
            address = store.NormalizeEntityAddress(static_cast<std::uint32_t>(neId), address);
    }
    const CEntityRef normalized(&address);
    CPmLiveDlg::SetNeEntity(neId, &normalized);
}

bool CTrunkPortPmDlg::OnInitDialog()
{
    if (!CPmLiveDlg::OnInitDialog())
        return false;
    return true;
}

void CTrunkPortPmDlg::OnFirstShowHook()
{
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        // Each level lists the trunk ports' positions under the selection
        // above it, the context entity's own selected.
        FillPortCombos(*this, ne, GetEntity().Address(), kPortKindTrunk);
    }
    // The selection goes to its index and back, and the count that comes out tells whether it
    // names a port. Any other level ends the dialog before the list is set up.
    const EntityAddress port = EntityIndexToAddress(EntityAddressToIndexByValue(SelectedPort()));
    if (port.count != kLevelPort) {
        ShowErrorMessage(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return;
    }
    const CEntityRef entity(&port);
    SetNeEntity(GetNeId(), &entity);
    SetTitle(title::kNe | title::kLocation);
    SetListColumnsById(IDS_COL_TRUNK_PM, IDC_LIST);
    auto* list = Item<ui::ListView>(IDC_LIST);
    const std::string items = ui::LoadString(IDS_TRUNK_PM_ITEMS);
    std::size_t pos = 0;
    for (int row = 0; row < kRows; ++row) {
        // Cuts the labels at the bars. With "A|B", row 0 takes "A" and moves pos to 2, row 1 finds
        // no bar, takes "B" and moves pos to 4. Row 2 is then past the size of 3 and gets an empty
        // label; without that test substr would throw.
        std::size_t bar = items.find('|', pos);
        if (bar == std::string::npos)
            bar = items.size();
        (void)list->InsertItem(row, pos <= items.size() ? items.substr(pos, bar - pos) : std::string());
        pos = bar + 1;
    }
    ReadRefreshPeriod();
    OnAutoRefresh();
    (void)QueryCurrentPm();
}

EntityAddress CTrunkPortPmDlg::SelectedPort() const
{
    return MakeEntityAddress(1, SelectedNumber(Item<ui::ComboBox>(IDC_SEL_SHELF)),
                             SelectedNumber(Item<ui::ComboBox>(IDC_SEL_SLOT)),
                             SelectedNumber(Item<ui::ComboBox>(IDC_SEL_PORT)), 0);
}

// Returns 0 when the NE is not found, the lock is not obtained or the query fails, and 1 once a
// reply has come.
int CTrunkPortPmDlg::QueryCurrentPm()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const EntityAddress port = SelectedPort();
    std::string name;
    {
        // Only the formatted name leaves this block, so this lock is not held while the query
        // below waits for its reply.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (ne == nullptr)
            return 0;
        name = store.FormatEntityName(ne, port, 0, 1);
    }
    // Old numbers go before the query starts, so a failed query shows "--" and not the counters of
    // an earlier read or another port.
    SetDlgItemText(IDC_TRUNK_ENTITY, "");
    for (int row = 0; row < kRows; ++row) {
        (void)list->SetItemText(row, kColIn, kNoValue);
        (void)list->SetItemText(row, kColOut, kNoValue);
    }
    SetDlgItemText(IDC_TRUNK_ENTITY, name);
    const std::uint32_t key = EntityAddressToIndexByValue(port);

    std::vector<TrunkPmRecord> replies;
    {
        const CPduTraceSuspend trace;
        if (QueryPm(kTableTrunkPm, key, replies) != 0)
            return 0;
    }
    // A reply without the port leaves the rows at "--" and still counts.
    const TrunkPmRecord* record = FindTrunkRecord(replies, key);
    if (record == nullptr)
        return 1;
    // All rows are collected, not just the charted one, because FeedChart keeps the whole set as
    // the base of the next growth.
    std::array<InOut, kRows> received{};
    for (int row = 0; row < kRows; ++row) {
        const auto& [in, out] = kRowCounters[row];
        received[static_cast<std::size_t>(row)] = {record->*in, record->*out};
        (void)list->SetItemText(row, kColIn, std::to_string(record->*in));
        (void)list->SetItemText(row, kColOut, std::to_string(record->*out));
    }
    if (chart_ != nullptr)
        FeedChart(received);
    return 1;
}

// Adds one point of totals and growth for the charted row. If the row went from 1000 to 1500
// received, the total is 1500 and the growth 500; a first sample is its own base, so its growth is
// 0.
void CTrunkPortPmDlg::FeedChart(const std::array<InOut, kRows>& received)
{
    const auto row = static_cast<std::size_t>(chartRow_);
    if (chartRow_ < 0 || row >= received.size())
        return;
    // The base must be taken before stored_ is overwritten on the next line, or the growth would
    // always be 0.
    InOut previous = firstSample_ ? received[row] : stored_[row];
    stored_ = received;
    firstSample_ = false;
    const InOut& now = received[row];
    // A counter that went down (a wrap, or the port's counters reset)
    // starts the chart again.
    if (now.in < previous.in || now.out < previous.out) {
        // Either direction going down restarts both. The counters are unsigned, so a fall from
        // 1500 to 200 would otherwise be drawn as a growth of 4294965996; taking the new value as
        // base makes it 0.
        chart_->ClearSeries(false);
        previous = now;
    }
    // The order must match the series names and styles in OnGraph: total before growth, received
    // before transmitted.
    const double values[] = {static_cast<double>(now.in), static_cast<double>(now.in - previous.in),
                             static_cast<double>(now.out), static_cast<double>(now.out - previous.out)};
    chart_->AddPoints(values, nullptr);
}

bool CTrunkPortPmDlg::RowCharted() const { return selectedRow_ >= 0; }

void CTrunkPortPmDlg::OnListSelChanged(int item, int listId)
{
    if (listId != IDC_LIST)
        return;
    selectedRow_ = item;
    UpdateGraphButton();
}

void CTrunkPortPmDlg::OnGraph()
{
    if (selectedRow_ < 0)
        return;
    // The charted row is kept apart from the list selection, so a later selection does not switch
    // the row FeedChart reads. Restarting the sample keeps values stored for an earlier chart out
    // of the first growth.
    chartRow_ = selectedRow_;
    firstSample_ = true;
    CRealTimeGraphDlg chart(this);
    const std::string file = ChartTemplateFile(Setting::ChartTrunkTraffic);
    if (!file.empty())
        chart.SetTemplateFile(file.c_str());
    chart.SetMaxPoints(static_cast<std::uint16_t>(ReadSetting(Setting::ChartTrunkTrafficMaxPoints, PmProfilePath())));
    const std::string title =
        GetText() + " / " + Item<ui::ListView>(IDC_LIST)->GetItemText(chartRow_, kColItem);
    const bool octets = chartRow_ == kRowOctets;
    chart.SetAxisTitles(title.c_str(), "", octets ? "Octets (Each)" : "Packets (Each)",
                        octets ? "Octets (Total)" : "Packets (Total)");
    // Totals on the right axis, the growth between refreshes on the left.
    static constexpr std::int16_t kStyles[] = {-2, 1, -2, 1};
    chart.SetSeries(static_cast<int>(std::size(kStyles)), "In Total|In Each|Out Total|Out Each", kStyles);
    RunChart(chart);
}

} // namespace ovram
