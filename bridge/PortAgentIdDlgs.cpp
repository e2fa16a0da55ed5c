/*
 * Lists the agent IDs of the ports under one entity and lets the remote ID of a port be changed.
 * The list queries with the entity's index as key, keeps the matching records in rows_ and opens
 * the port dialog for the selected one. The dialog reads the port's record for itself, writes the
 * remote ID on OK and hands it back through RemoteId(), from which the list updates its row
 * without another query.
 */
#include "bridge/PortAgentIdDlgs.h"

#include <algorithm>
#include <cstring>

#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "res/ids/BridgeSessions.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kMaxIdChars = 80;

using AgentRow = CXdslPortAgentIdListDlg::Row;

// Numbers are given out in reply order by Refresh, so comparing them restores that order.
int ReplyOrder(const AgentRow& a, const AgentRow& b) { return detail::CompareNumbers(a.number, b.number); }

// A key naming the entity whose ports are asked for.
AgentIdRecord KeyFor(EntityIndex entity)
{
    // The rest of the key stays zero; the index alone says what is asked for.
    AgentIdRecord key{};
    key.portIndex = entity;
    return key;
}

} // namespace

// The NE must be found, have state 0 and have its root in service. A null record gives false, so
// callers can pass the result of FindNe directly.
bool MayModifyAgentIds(CNeRecord* ne) { return ne != nullptr && ne->state == 0 && ne->root.IsInService() != 0; }

// ---- the list -----------------------------------------------------------------

CXdslPortAgentIdListDlg::CXdslPortAgentIdListDlg(ui::Window* parent) : CKListDialog(IDD_PORT_AGENT_ID_LIST, parent)
{
    DeclareList({.menu = list_menu::kEdit,
                 .exportStem = "AgentId",
                 .commands = {{.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { Modify(); },
                               .needsRow = true,
                               .available = [this] { return NeTakesAgentIds(); }}}});
    SetContract({.open = ByMode(PrivilegeFunction::PortAgentIds), .needs = Needs::Ne, .reads = kTableDhcpAgentInfo});
}

bool CXdslPortAgentIdListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // Takes the ID field as a pointer to member, so one comparison serves both ID columns. Equal
    // IDs fall back on reply order, which keeps ports without an ID in a steady sequence.
    const auto byText = [](auto member) {
        return [member](const AgentRow& a, const AgentRow& b) {
            const int c = detail::CompareText(FieldText(a.agent.*member), FieldText(b.agent.*member));
            return c != 0 ? c : ReplyOrder(a, b);
        };
    };
    BindRecords(IDS_COL_PORT_AGENT_IDS, rows_,
                {ListColumn<AgentRow>{[](const AgentRow& r) { return std::to_string(r.number); }, ReplyOrder},
                 ListColumn<AgentRow>{[](const AgentRow& r) { return r.portName; }, ReplyOrder},
                 ListColumn<AgentRow>{[](const AgentRow& r) { return FieldText(r.agent.circuitId); },
                                      byText(&AgentIdRecord::circuitId)},
                 ListColumn<AgentRow>{[](const AgentRow& r) { return FieldText(r.agent.remoteId); },
                                      byText(&AgentIdRecord::remoteId)}});
    return true;
}

void CXdslPortAgentIdListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)Refresh(false);
}

int CXdslPortAgentIdListDlg::Refresh(bool /*silent*/)
{
    // The old rows go and the commands are updated before the query, so Modify has no row to act
    // on while the new ones are read.
    rows_.clear();
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    UpdateListCommands();
    const EntityIndex listed = GetEntity().Index();
    std::vector<AgentIdRecord> agents;
    const int rc = Query(kTableDhcpAgentInfo, KeyFor(listed), agents, IDS_FAIL_QUERY);
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const CEntityRef entity(listed);
        for (const AgentIdRecord& agent : agents) {
            if (rows_.size() == kMaxPorts)
                break;
            // Keeps the entity itself, as when the dialog is opened on a port, and whatever lies
            // below it; other records of the reply are dropped without using up a number.
            if (agent.portIndex != listed && entity.IsAncestorOf(agent.portIndex) == 0)
                continue;
            const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, agent.portIndex, 0, 0) : nullptr;
            rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), name != nullptr ? name : "", agent});
        }
    }
    FillBoundList(ListId());
    return rc;
}

bool CXdslPortAgentIdListDlg::NeTakesAgentIds() const
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    return hold.Held() && MayModifyAgentIds(store.FindNe(static_cast<std::uint32_t>(GetNeId())));
}

void CXdslPortAgentIdListDlg::OnRowOpen(int /*row*/) { Modify(); }

void CXdslPortAgentIdListDlg::Modify()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // A double click or Enter reaches here too: the NE must take the change.
    if (!NeTakesAgentIds())
        return;
    // Sorting moves rows on screen, so the item's data, not its position, gives the index into
    // rows_.
    const auto at = static_cast<std::size_t>(List()->GetItemData(row));
    if (at >= rows_.size())
        return;
    CXdslPortAgentIdDlg dlg(this);
    const CEntityRef port(rows_[at].agent.portIndex);
    dlg.SetNeEntity(GetNeId(), &port);
    if (dlg.DoModal() != ui::IDOK)
        return;
    const std::string remote = dlg.RemoteId();
    char* target = rows_[at].agent.remoteId;
    // Clearing the field first removes the tail of a longer old ID, and copying at most one byte
    // less than its size leaves a closing zero.
    std::memset(target, 0, sizeof rows_[at].agent.remoteId);
    std::memcpy(target, remote.data(), std::min(remote.size(), sizeof rows_[at].agent.remoteId - 1));
    FillBoundList(ListId());
}

// ---- the port dialog -------------------------------------------------------------

CXdslPortAgentIdDlg::CXdslPortAgentIdDlg(ui::Window* parent) : CKDialog(IDD_PORT_AGENT_ID, parent)
{
    SetAccessMode(kAccessModify);
    // Only a port has an agent ID.
    SetContract({.open = ByMode(PrivilegeFunction::PortAgentIds),
                 .needs = Needs::NePortUnlessAdding,
                 .reads = kTableDhcpAgentInfo,
                 .okWaitsForRead = true,
                 .writes = kTableDhcpAgentInfo,
                 .writesFrom = WritesFrom::Read});
    static const Field<AgentIdRecord> kFields[] = {
        {IDC_AGENT_CIRCUIT_ID, &AgentIdRecord::circuitId, field::Text{kMaxIdChars}},
        {IDC_AGENT_REMOTE_ID, &AgentIdRecord::remoteId, field::Text{kMaxIdChars}},
    };
    BindFields(agent_, kFields);
}

std::string CXdslPortAgentIdDlg::RemoteId() const { return FieldText(agent_.remoteId); }

void CXdslPortAgentIdDlg::OnFirstShowHook()
{
    const CEntityRef& port = GetEntity();
    SetTitle(title::kNe | title::kLocation);
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, port.Index(), 0, 0) : nullptr;
        SetDlgItemText(IDC_AGENT_PORT, name != nullptr ? name : "");
    }
    std::vector<AgentIdRecord> agents;
    // A port the NE does not report is still read: OK sets its remote ID.
    if (MarkRead(Query(kTableDhcpAgentInfo, KeyFor(port.Index()), agents, IDS_FAIL_QUERY)) != 0)
        return;
    for (const AgentIdRecord& agent : agents)
        if (agent.portIndex == port.Index()) {
            agent_ = agent;
            (void)UpdateData(false);
            return;
        }
    // Reached when the read succeeded but held no record for this port. The dialog stays open, and
    // OnOK needs no record since it takes the port from the entity.
    ShowErrorById(IDS_ERR_NO_DATA);
}

void CXdslPortAgentIdDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The record sent carries only the port index and the remote ID; the other fields are zero.
    AgentIdRecord agent{};
    agent.portIndex = GetEntity().Index();
    std::memcpy(agent.remoteId, agent_.remoteId, sizeof agent.remoteId);
    // Index 80 is the place after the longest ID allowed, so the text always ends there at the
    // latest.
    agent.remoteId[kMaxIdChars] = '\0';
    if (Write(comm::RecordAction::Modify, agent) != 0)
        return;
    // Done only after a successful write, so RemoteId() gives the list what was sent. A failed
    // write leaves the dialog open with the input in place.
    agent_ = agent;
    EndDialog(ui::IDOK);
}

} // namespace ovram
