/*
 * Lists the sessions of a line card or port through one shared base. Refresh turns the box
 * selection into an entity index, the derived class queries its table with it, and the sessions
 * that belong to the selection become numbered text rows. A constant kind per list supplies the
 * template, table, column titles and sort rules. The columns are bound in OnInitDialog, and the
 * first Refresh follows in OnFirstShowHook once the boxes are filled.
 */
#include "bridge/PortSessionListDlgs.h"

#include <array>

#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "res/ids/BridgeSessions.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"

namespace ovram {

namespace {

constexpr std::array<const char*, 4> kDhcpStates = {"Init", "Select", "Bound", "Renew"};
constexpr std::array<const char*, 4> kPppoeStates = {"Idle", "Init", "Session", "Poll"};

// States count from 1, so state 1 picks texts[0]; 0 and values above N give the other text. With
// the four DHCP texts, 3 reads "Bound" and 5 reads "Unknown".
template <std::size_t N>
const char* StateText(const std::array<const char*, N>& texts, std::uint32_t state, const char* other)
{
    return state >= 1 && state <= N ? texts[state - 1] : other;
}

// The dialog base keeps a reference to this object, so it must outlive the dialog. Its orders
// match the cells of DhcpSessionCells one for one; a new cell needs an order at the same place.
const PortSessionListKind kDhcpSessions{
    IDD_DHCP_SESSION_LIST,
    PrivilegeFunction::DhcpSessions,
    kTableDhcpSessions,
    IDS_COL_DHCP_SESSIONS,
    "xDslDhcpSession",
    // VPI, VCI, VLAN ID, Transaction ID, Client MAC, Assigned IP, State
    {CellOrder::Number, CellOrder::Number, CellOrder::Text, CellOrder::Text, CellOrder::Text, CellOrder::Text,
     CellOrder::Text}};

const PortSessionListKind kPppoeSessions{
    IDD_PPPOE_SESSION_LIST,
    PrivilegeFunction::PppoeSessions,
    kTablePppoeSessions,
    IDS_COL_PPPOE_SESSIONS,
    "xDslPppoeSession",
    // VPI, VCI, Session ID, SA MAC, State
    {CellOrder::Number, CellOrder::Number, CellOrder::Text, CellOrder::Text, CellOrder::None}};

using SessionRow = CPortSessionListDlg::Row;

// Compares the numbers Refresh gave out, which restores the order of the reply and settles ties
// between equal cells.
int ReplyOrder(const SessionRow& a, const SessionRow& b) { return detail::CompareNumbers(a.number, b.number); }

} // namespace

const char* DhcpSessionStateText(std::uint32_t state) { return StateText(kDhcpStates, state, "Unknown"); }
const char* PppoeSessionStateText(std::uint32_t state) { return StateText(kPppoeStates, state, ""); }

std::vector<std::string> DhcpSessionCells(const DhcpSessionRecord& s)
{
    return {std::to_string(s.vpi),           std::to_string(s.vci),      std::to_string(s.vlanId),
            std::to_string(s.transactionId), FormatMacAddress(s.clientMac), FormatIpAddress(s.address),
            DhcpSessionStateText(s.state)};
}

std::vector<std::string> PppoeSessionCells(const PppoeSessionRecord& s)
{
    return {std::to_string(s.vpi), std::to_string(s.vci), std::to_string(s.sessionId), FormatMacAddress(s.sourceMac),
            PppoeSessionStateText(s.state)};
}

CPortSessionListDlg::CPortSessionListDlg(const PortSessionListKind& kind, ui::Window* parent)
    : CKListDialog(kind.templateId, parent), kind_(kind)
{
    DeclareList({.menu = list_menu::kRefresh, .exportStem = kind.exportStem});
    SetContract({.open = ByMode(kind.function), .needs = Needs::Ne, .reads = kind.table});
    // The handler refills the boxes from the port box on and does not call Refresh itself.
    OnCommandCode(IDC_SEL_SLOT, ui::CBN_SELCHANGE, [this] { boxes_.RefillFrom(IDC_SEL_PORT); });
}

bool CPortSessionListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // No. and Slot-Port keep the reply order; the others sort by their cells.
    std::vector<ListColumn<Row>> columns = {
        ListColumn<Row>{[](const Row& r) { return std::to_string(r.number); }, ReplyOrder},
        ListColumn<Row>{[](const Row& r) { return r.portName; }, ReplyOrder}};
    // Cell i belongs to the list column i + 2, after No. and Slot-Port. The lambdas copy i and
    // order because they are called after the loop has ended.
    for (std::size_t i = 0; i < kind_.orders.size(); ++i) {
        const CellOrder order = kind_.orders[i];
        columns.push_back(ListColumn<Row>{
            [i](const Row& r) { return i < r.cells.size() ? r.cells[i] : std::string(); },
            [i, order](const Row& a, const Row& b) {
                // If either row lacks this cell, the two count as equal and the row numbers
                // decide, so nothing is read past the end of a vector.
                const int c = i < a.cells.size() && i < b.cells.size()
                                  ? detail::CompareCells(order, a.cells[i], b.cells[i])
                                  : 0;
                return c != 0 ? c : ReplyOrder(a, b);
            }});
    }
    BindRecords(kind_.columnsStringId, rows_, std::move(columns));
    return true;
}

void CPortSessionListDlg::OnFirstShowHook()
{
    // The boxes come first because Refresh takes its entity from their selection.
    boxes_.Fill();
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

int CPortSessionListDlg::Refresh(bool /*silent*/)
{
    // Rows go before the query, so sessions of an earlier selection do not remain when the query
    // fails.
    rows_.clear();
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    const EntityAddress address = boxes_.Selected();
    // An address that is neither a slot nor a port leaves the list empty and returns 0, not an
    // error.
    if (address.count != kLevelSlot && address.count != kLevelPort)
        return 0;
    const EntityIndex listed = EntityAddressToIndex(&address);
    std::vector<Session> sessions;
    // An error does not end the method: sessions that were handed back are still listed, and rc is
    // returned at the end.
    const int rc = ReadSessions(listed, sessions);
    {
        CDataStore& store = BaseHost().Store();
        // The store is locked for the naming only, after the query has returned. Without the lock
        // or the NE, ne is null and the rows get an empty name.
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        // Rows are numbered as they stay, in reply order.
        for (Session& s : sessions) {
            // Keeps the listed entity itself and whatever lies below it. A session dropped here
            // uses up no row number.
            if (s.port != listed && CEntityRef(s.port).IsDescendantOf(listed) == 0)
                continue;
            const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, s.port, 0, 0) : nullptr;
            rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), name != nullptr ? name : "",
                             std::move(s.cells)});
        }
    }
    // The list keeps the order it was sorted by.
    FillBoundList(ListId());
    return rc;
}

CDhcpSessionInfoListDlg::CDhcpSessionInfoListDlg(ui::Window* parent) : CPortSessionListDlg(kDhcpSessions, parent) {}

int CDhcpSessionInfoListDlg::ReadSessions(EntityIndex listed, std::vector<Session>& sessions)
{
    // The record type must fit the table in kDhcpSessions, because QuerySessions sends this record
    // as the key for kind_.table.
    return QuerySessions<DhcpSessionRecord>(listed, DhcpSessionCells, sessions);
}

CPppoeSessionInfoListDlg::CPppoeSessionInfoListDlg(ui::Window* parent)
    : CPortSessionListDlg(kPppoeSessions, parent)
{
}

int CPppoeSessionInfoListDlg::ReadSessions(EntityIndex listed, std::vector<Session>& sessions)
{
    return QuerySessions<PppoeSessionRecord>(listed, PppoeSessionCells, sessions);
}

} // namespace ovram
