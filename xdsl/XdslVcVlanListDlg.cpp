/*
 * Lists PVCs in a dialog and runs the commands on the selected or ticked ones. Refresh reads the
 * boards, then the PVCs, and joins them into rows_. Each list item carries its record's index in
 * rows_ as item data, so sorting the display never disturbs the records, and a record is not
 * erased when its PVC is deleted. Modify and Add take the record back from the setting dialog and
 * rewrite or append one row without a new read. Delete asks the NE for obstacles first, then
 * confirms, writes and drops the row.
 */
#include "xdsl/XdslVcVlanListDlg.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/TextFields.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "kit/ServedInMode.h"
#include "core/StoreLock.h"
#include "ne/AtmLoopbackOamCellTestingDlg.h"
#include "platform/MessageBox.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeCascade.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "res/ids/XdslVcVlanList.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/RecordNames.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"
#include "xdsl/XdslVcVlanSettingDlg.h"

namespace ovram {

namespace {

constexpr std::uint32_t kModeRouted = 1;
constexpr std::uint32_t kModeBridged = 2;
// Any other link status shows as down and keeps the OAM test from the row.
constexpr std::uint32_t kLinkUp = 1;
constexpr std::uint32_t kChannelEnabled = 1;
constexpr std::uint32_t kServiceControlOn = 1;
// Filtering-database entries the NE was given rather than learned: an
// access-control entry (deny, permit) or a static MAC.
constexpr std::uint32_t kFdbAclDeny = 4;
// Together with the deny and static values, these are the statuses that block a delete; an entry
// with any other status does not.
constexpr std::uint32_t kFdbAclPermit = 5;
constexpr std::uint32_t kFdbStatic = 7;
// Indexes into the dialog's image list, used for both the cells of a row and the legend, so the
// two match.
constexpr int kImageLinkUp = 5;
constexpr int kImageLinkDown = 8;
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr ui::Color kDisabledText = 0x808080;
// The boards' table answers every board to a one-byte key of 0.
constexpr std::uint8_t kAllBoards = 0;

// Orders by less-than alone, giving -1, 0 or 1. Subtracting would go wrong on unsigned fields: 1 -
// 2 wraps to a huge positive number, while Compare(1, 2) gives -1.
int Compare(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Any admin state other than kPvcEnabled counts as disabled, in the text, the image, the gray
// colour and the delete checks alike.
bool IsPvcEnabled(const PvcRecord& p) { return p.adminState == kPvcEnabled; }
bool IsRouted(const PvcRecord& p) { return p.rfc2684Mode == kModeRouted; }
bool SamePvc(const PvcRecord& a, const PvcRecord& b)
{
    return a.portIndex == b.portIndex && a.vpi == b.vpi && a.vci == b.vci;
}

// The ties of most columns: port, VPI, VCI.
int ByPortPvc(const VcVlanRow& a, const VcVlanRow& b)
{
    // Tuples compare from the left, so VPI counts only on the same port, and VCI only when port
    // and VPI are both equal.
    return Compare(std::tuple(a.pvc.portIndex, a.pvc.vpi, a.pvc.vci), std::tuple(b.pvc.portIndex, b.pvc.vpi, b.pvc.vci));
}
int ByArrival(const VcVlanRow& a, const VcVlanRow& b) { return Compare(a.number, b.number); }

// A column sorted by its own key, then by port, VPI and VCI.
ListColumn<VcVlanRow> KeyedColumn(std::function<std::string(const VcVlanRow&)> text,
                                  std::function<int(const VcVlanRow&, const VcVlanRow&)> key)
{
    // Both functions are moved into the returned column, which outlives this call; capturing key
    // by reference would leave the sort with a dangling one.
    return {std::move(text), [key = std::move(key)](const VcVlanRow& a, const VcVlanRow& b) {
                const int c = key(a, b);
                // Only a zero from the key hands over to port, VPI and VCI. Two enabled PVCs tie
                // on admin state, for example, and are then ordered by port.
                return c != 0 ? c : ByPortPvc(a, b);
            }};
}

const char* ConfiguredServiceText(std::uint32_t type)
{
    return type == kServicePppoe ? "PPPoE" : type == kServiceStaticIp ? "Static IP" : "DHCP";
}

// The service the port really runs, which can differ from the configured one: a PPPoE PVC in
// bridged mode reads "PPPoE" while its card's service control is on, but "Pure-bridge" when the
// control is off or unknown.
std::string RunTimeServiceText(const VcVlanRow& r)
{
    if (r.control == CardServiceControl::Enabled)
        return r.pvc.serviceType == kServicePppoe  ? "PPPoE"
               : r.pvc.serviceType == kServiceDhcp ? "DHCP"
                                                   : "Static IP";
    // Not known to be on: the card forwards as its mode says.
    return r.pvc.rfc2684Mode == kModeBridged ? "Pure-bridge" : "Routed";
}

std::string ServiceControlText(CardServiceControl c)
{
    switch (c) {
    case CardServiceControl::Enabled: return "Enable";
    case CardServiceControl::Disabled: return "Disable";
    // Leaves the switch for the loaded string below, which also serves a value outside the enum.
    case CardServiceControl::Unknown: break;
    }
    return ui::LoadString(IDS_PORT_STC_UNKNOWN);
}

// Static IP PVCs by their addresses and counts, DHCP ones by their counts.
int ConfiguredTypeOrder(const VcVlanRow& a, const VcVlanRow& b)
{
    // The service type decides first, so the tests below need to look only at a: from there on, b
    // has the same type.
    int c = Compare(a.pvc.serviceType, b.pvc.serviceType);
    if (c != 0)
        return c;
    if (a.pvc.serviceType == kServiceStaticIp) {
        // Compares the whole address array from its first byte. The result may be any nonzero
        // number, which is enough because KeyedColumn asks only whether it differs from 0.
        c = std::memcmp(a.pvc.baseAddress, b.pvc.baseAddress, sizeof a.pvc.baseAddress);
        if (c != 0)
            return c;
        return Compare(a.pvc.ipCount, b.pvc.ipCount);
    }
    if (a.pvc.serviceType == kServiceDhcp)
        return Compare(a.pvc.ipCount, b.pvc.ipCount);
    // PPPoE PVCs have nothing further to compare here, so KeyedColumn puts them in port, VPI and
    // VCI order.
    return 0;
}

// The column holds a next hop for routed PVCs and a VLAN number for the others, which cannot be
// compared with each other. Ordering by mode first keeps the two kinds apart: mode 1 rows come
// before mode 2 rows, and a's mode then stands for both.
int VlanOrNextHopOrder(const VcVlanRow& a, const VcVlanRow& b)
{
    const int c = Compare(a.pvc.rfc2684Mode, b.pvc.rfc2684Mode);
    if (c != 0)
        return c;
    return IsRouted(a.pvc) ? detail::CompareText(FieldText(a.pvc.nextHop), FieldText(b.pvc.nextHop))
                           : Compare(a.pvc.vlanId, b.pvc.vlanId);
}

} // namespace

// Goes from the port up to its parent entity, the card, and takes the first board record with that
// index. A missing board gives Unknown rather than Disabled, so an incomplete reply is not shown
// as a setting.
CardServiceControl CardControlOf(std::span<const BoardRecord> boards, EntityIndex port)
{
    const EntityIndex card = ParentEntityIndex(port);
    const auto found =
        std::find_if(boards.begin(), boards.end(), [card](const BoardRecord& b) { return b.entityIndex == card; });
    if (found == boards.end())
        return CardServiceControl::Unknown;
    // Every value other than 1 reads as Disabled.
    return found->serviceTypeControl == kServiceControlOn ? CardServiceControl::Enabled
                                                          : CardServiceControl::Disabled;
}

std::vector<ListColumn<VcVlanRow>> VcVlanColumns()
{
    using R = VcVlanRow;
    // The position in this list is the column number. It must stay in step with the Column enum,
    // because WriteRowImages places its images by kColAdmin and kColLink, and with the titles of
    // IDS_COL_VC_VLAN_LIST.
    return {
        {[](const R& r) { return std::to_string(r.number); }, ByArrival},
        {[](const R& r) { return r.portName; }, ByPortPvc},
        {[](const R& r) { return std::to_string(r.pvc.vpi); },
         [](const R& a, const R& b) {
             // Sorts on the numbers, not on the cell's text: VPI 9 comes before 10, where a text
             // sort would put "10" first.
             return Compare(std::tuple(a.pvc.vpi, a.pvc.vci, a.pvc.portIndex),
                            std::tuple(b.pvc.vpi, b.pvc.vci, b.pvc.portIndex));
         }},
        {[](const R& r) { return std::to_string(r.pvc.vci); },
         [](const R& a, const R& b) {
             return Compare(std::tuple(a.pvc.vpi, a.pvc.vci, a.pvc.portIndex),
                            std::tuple(b.pvc.vpi, b.pvc.vci, b.pvc.portIndex));
         }},
        KeyedColumn([](const R& r) { return std::string(IsPvcEnabled(r.pvc) ? "enable" : "disable"); },
                    [](const R& a, const R& b) { return Compare(a.pvc.adminState, b.pvc.adminState); }),
        KeyedColumn([](const R& r) { return std::string(r.pvc.linkStatus == kLinkUp ? "up" : "down"); },
                    [](const R& a, const R& b) { return Compare(a.pvc.linkStatus, b.pvc.linkStatus); }),
        KeyedColumn([](const R& r) { return std::string(IsRouted(r.pvc) ? "routed" : "bridged"); },
                    [](const R& a, const R& b) { return Compare(a.pvc.rfc2684Mode, b.pvc.rfc2684Mode); }),
        KeyedColumn(
            [](const R& r) { return IsRouted(r.pvc) ? FieldText(r.pvc.nextHop) : std::to_string(r.pvc.vlanId); },
            VlanOrNextHopOrder),
        KeyedColumn([](const R& r) { return FieldText(r.pvc.ipTrafficProfile); },
                    [](const R& a, const R& b) {
                        return detail::CompareText(FieldText(a.pvc.ipTrafficProfile),
                                                   FieldText(b.pvc.ipTrafficProfile));
                    }),
        KeyedColumn([](const R& r) { return ServiceControlText(r.control); },
                    [](const R& a, const R& b) { return Compare(a.pvc.serviceType, b.pvc.serviceType); }),
        KeyedColumn([](const R& r) { return std::string(ConfiguredServiceText(r.pvc.serviceType)); },
                    ConfiguredTypeOrder),
        {RunTimeServiceText, ByArrival},
        {[](const R& r) { return FormatIpAddressPadded(r.pvc.baseAddress) + " / " + std::to_string(r.pvc.ipCount); },
         ByArrival},
    };
}

// Scans for the first entry that blocks the delete. The entries may cover the whole port, since
// DeleteRow asks by port only, so those of other VPI/VCI pairs are passed over. An empty span
// gives 0.
int FdbRefusalOfPvcDelete(const PvcRecord& pvc, std::span<const FdbEntryRecord> entries)
{
    for (const FdbEntryRecord& e : entries) {
        if (e.portIndex != pvc.portIndex || e.vpi != pvc.vpi || e.vci != pvc.vci)
            continue;
        if (e.status == kFdbAclDeny || e.status == kFdbAclPermit || e.status == kFdbStatic)
            return IDS_ERR_PVC_FDB_ENTRIES;
    }
    return 0;
}

// Combines three conditions, cheapest first. With an enabled channel on the port and two enabled
// PVCs the count is 2 and the delete may go on; with one it is 1 and the delete is refused.
bool IsLastActivePvcUnderChannel(const PvcRecord& pvc, std::span<const McastChannelRecord> channels,
                                 std::span<const PvcRecord> portPvcs)
{
    // Deleting a disabled PVC does not lower the number of enabled ones, so it can never remove
    // the last.
    if (!IsPvcEnabled(pvc))
        return false;
    const bool channelOn = std::any_of(channels.begin(), channels.end(), [&](const McastChannelRecord& c) {
        return c.portIndex == pvc.portIndex && c.adminState == kChannelEnabled;
    });
    if (!channelOn)
        return false;
    // The port is compared again so that PVCs of other ports in the reply do not raise the count
    // and hide that this one is the last.
    const auto active = std::count_if(portPvcs.begin(), portPvcs.end(), [&](const PvcRecord& p) {
        return p.portIndex == pvc.portIndex && IsPvcEnabled(p);
    });
    return active == 1;
}

CXdslVcVlanListDlg::CXdslVcVlanListDlg(ui::Window* parent) : CKListDialog(IDD_XDSL_VC_VLAN_LIST, parent)
{
    SetAccessMode(kAccessShow);
    // A PVC written must pass the NE's PVC check, and one deleted its
    // configured filtering entries' check: where the mode serves neither,
    // the PVCs are shown only.
    DeclareList({.menu = list_menu::kVcVlanList,
                 .exportStem = "xDslVcVlan",
                 .commands = {
                     {.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OpenSetting(kAccessShow); }, .needsRow = true},
                     {.button = IDC_MODIFY,
                      .command = ID_MODIFY,
                      .run = [this] { OpenSetting(kAccessModify); },
                      .needsRow = true,
                      .sends = kTablePvcCheck,
                      .sendsType = kEmsModify},
                     {.button = IDC_ADD,
                      .command = ID_ADD,
                      .run = [this] { Add(); },
                      .sends = kTablePvcCheck,
                      .sendsType = kEmsModify},
                     {.button = IDC_DELETE,
                      .command = ID_DELETE,
                      .run = [this] { Delete(); },
                      .needsRow = true,
                      .sends = kTableConfiguredFdb},
                     {.button = IDC_VCL_MULTI_DELETE,
                      .command = ID_MULTI_DELETE,
                      .run = [this] { MultiDelete(); },
                      .needsTick = true,
                      .sends = kTableConfiguredFdb},
                     {.button = IDC_VCL_CHECK_ALL, .command = ID_CHECK_ALL, .run = [this] { CheckAll(true); }, .needsRows = true},
                     {.button = IDC_VCL_UNCHECK_ALL,
                      .command = ID_UNCHECK_ALL,
                      .run = [this] { CheckAll(false); },
                      .needsRows = true},
                     // Only a VC whose link is up carries the test's cells.
                     {.button = IDC_VCL_OAM_TEST,
                      .command = ID_VC_OAM_TEST,
                      .run = [this] { OamTest(); },
                      .rowAllows = [this](int row) { return RowLinkUp(row); }},
                     {.button = IDC_VCL_PROFILE, .command = ID_PVC_PROFILE_LIST, .run = [this] { OpenProfiles(); }},
                     {.button = IDC_VCL_NEXT_HOPS, .command = ID_NEXT_HOP_LIST, .run = [this] { OpenNextHops(); }},
                     {.button = IDC_VCL_ACL,
                      .command = ID_PVC_ACCESS_CONTROL,
                      .run = [this] { OpenAccessControl(); },
                      .needsRow = true},
                 }});
    // The PVC delete is the one request this dialog writes itself; Modify and Add leave theirs to
    // the setting dialog.
    SetContract({.open = ByMode(PrivilegeFunction::VcToVlan),
                 .needs = Needs::Ne,
                 .writes = kTablePvcDelete,
                 .writesFrom = WritesFrom::Typed});
    // A check box ticked or cleared decides Multi-Delete.
    OnNotifyId(IDC_LIST, ui::LVN_ITEMCHANGED, [this](ui::NotifyInfo& n) {
        // The tick is kept in the state image bits of the item state. XOR leaves the bits that
        // changed, so a mere change of selection or focus, which does not touch the masked bits,
        // is ignored.
        if (((n.oldState ^ n.newState) & ui::LVIS_STATEIMAGEMASK) != 0)
            UpdateListCommands();
    });
}

bool CXdslVcVlanListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    // The list is bound to rows_ itself while it is still empty; Refresh fills it later, on first
    // show.
    BindRecords(IDS_COL_VC_VLAN_LIST, rows_, VcVlanColumns());
    return true;
}

void CXdslVcVlanListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)Refresh(false);
}

// Boards come first because each row takes its service control from them. The return value is 0,
// or the code of the read that failed. Rows that arrived with a failed PVC read are still shown.
int CXdslVcVlanListDlg::Refresh(bool /*silent*/)
{
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    boards_.clear();
    const int boardsRead = QueryTable(kTableBoards, kAllBoards, boards_, neId);
    // Records and items go together, before the board result is looked at, so a failed read leaves
    // an empty list instead of rows from the previous one.
    rows_.clear();
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    // Also needed before the early return below: the buttons must not stay enabled for rows that
    // are gone.
    UpdateListCommands();
    if (boardsRead != 0)
        return boardsRead;
    const CEntityRef context = GetEntity();
    const PortQueryKey key{context.Index(), 0};
    std::vector<PvcRecord> pvcs;
    const int rc = QueryTable(kTablePvcs, key, pvcs, neId);
    for (const PvcRecord& p : pvcs) {
        // The reply may run on past the entity's last port.
        if (p.portIndex != context.Index() && context.IsAncestorOf(p.portIndex) == 0)
            continue;
        // The size before the push plus 1 gives the running number, so the first row is 1. Skipped
        // PVCs use up no number.
        rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), p, PortName(p.portIndex),
                         CardControlOf(boards_, p.portIndex)});
    }
    FillBoundList(ListId());
    ui::ListView* list = List();
    // Filling the list writes texts only as far as this dialog relies on it; the two status images
    // are set here row by row.
    for (int row = 0; row < list->GetItemCount(); ++row)
        WriteRowImages(row);
    UpdateListCommands();
    return rc;
}

void CXdslVcVlanListDlg::WriteRowImages(int row)
{
    // The row on screen is not the index in rows_ once the list is sorted or a row deleted; the
    // item data gives the record.
    const VcVlanRow& r = rows_[static_cast<std::size_t>(List()->GetItemData(row))];
    SetSubItemImage(row, kColAdmin, IsPvcEnabled(r.pvc) ? kImageEnabled : kImageDisabled, IDC_LIST);
    SetSubItemImage(row, kColLink, r.pvc.linkStatus == kLinkUp ? kImageLinkUp : kImageLinkDown, IDC_LIST);
}

int CXdslVcVlanListDlg::AppendRow(std::size_t index)
{
    const int row = AppendBoundRow(index);
    // A negative row means that no item was added, so there is nothing to put images on.
    if (row >= 0)
        WriteRowImages(row);
    return row;
}

void CXdslVcVlanListDlg::WriteRow(int row)
{
    WriteBoundRow(row);
    WriteRowImages(row);
}

// The lock is held until the name has been copied into the returned string, because the pointer
// comes from the store. Without the lock, the NE or a name, the result is an empty string.
std::string CXdslVcVlanListDlg::PortName(EntityIndex port) const
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, port, 0, 0) : nullptr;
    return name != nullptr ? name : "";
}

void CXdslVcVlanListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    CKListDialog::OnDrawHook(dc);
    PaintListIcon(dc, IDC_LEGEND_ENABLE, kImageEnabled, *this);
    PaintListIcon(dc, IDC_LEGEND_DISABLE, kImageDisabled, *this);
    PaintListIcon(dc, IDC_LEGEND_LINK_UP, kImageLinkUp, *this);
    PaintListIcon(dc, IDC_LEGEND_LINK_DOWN, kImageLinkDown, *this);
}

void CXdslVcVlanListDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                                          int listId)
{
    // The base class goes first, so that the gray text of a disabled PVC is set over its colours
    // and not overwritten by them.
    CKListDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId != IDC_LIST)
        return;
    const auto index = static_cast<std::size_t>(List()->GetItemData(item));
    if (index < rows_.size() && !IsPvcEnabled(rows_[index].pvc))
        text = kDisabledText;
}

bool CXdslVcVlanListDlg::RowLinkUp(int row) const
{
    const auto index = static_cast<std::size_t>(List()->GetItemData(row));
    return index < rows_.size() && rows_[index].pvc.linkStatus == kLinkUp;
}

void CXdslVcVlanListDlg::OnRowOpen(int /*row*/) { OpenSetting(kAccessShow); }

// Gives both positions of the selection: row in the list control and index in rows_. The callers
// use the index without a check of their own.
std::optional<CKDialog::StoredRow> CXdslVcVlanListDlg::SelectedPvc() { return SelectedStoredRow(rows_.size()); }

void CXdslVcVlanListDlg::OpenSetting(std::uint8_t mode)
{
    const auto selected = SelectedPvc();
    if (!selected)
        return;
    VcVlanRow& r = rows_[selected->index];
    const CEntityRef port(r.pvc.portIndex);
    CXdslVcVlanSettingDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetAccessMode(mode);
    dlg.SetRecord(r.pvc);
    // Show ends here even when closed with OK; only a confirmed Modify has a record to take back.
    if (dlg.DoModal() != ui::IDOK || mode != kAccessModify)
        return;
    // The setting does not change the link: the row keeps the state read.
    PvcRecord written = dlg.GetRecord();
    written.linkStatus = r.pvc.linkStatus;
    r.pvc = written;
    // Worked out again from the boards read at the last Refresh; the NE is not asked.
    r.control = CardControlOf(boards_, written.portIndex);
    WriteRow(selected->row);
    UpdateListCommands();
}

void CXdslVcVlanListDlg::Add()
{
    const int selected = SelectedRow();
    // The setting dialog starts from the port of the selected row, or from this dialog's own
    // entity, which may be a card or the NE, when no row is selected.
    CEntityRef port = GetEntity();
    if (selected >= 0) {
        const auto index = static_cast<std::size_t>(List()->GetItemData(selected));
        if (index < rows_.size())
            port = CEntityRef(rows_[index].pvc.portIndex);
    }
    CXdslVcVlanSettingDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetAccessMode(kAccessAdd);
    if (dlg.DoModal() != ui::IDOK)
        return;
    {
        // Adds no row if the store cannot be locked or no longer holds the NE. The block ends the
        // lock before the list is changed and before PortName takes it again.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        if (!hold.Held() || store.FindNe(static_cast<std::uint32_t>(GetNeId())) == nullptr)
            return;
    }
    const PvcRecord& added = dlg.GetRecord();
    ui::ListView* list = List();
    int row = -1;
    for (int at = 0; at < list->GetItemCount(); ++at) {
        const auto index = static_cast<std::size_t>(list->GetItemData(at));
        // Looks for the added PVC among the rows shown, so that a PVC already listed has its row
        // rewritten and keeps its number instead of appearing twice. Deleted PVCs have no item and
        // are not found.
        if (index < rows_.size() && SamePvc(rows_[index].pvc, added)) {
            row = at;
            break;
        }
    }
    const CardServiceControl control = CardControlOf(boards_, added.portIndex);
    if (row >= 0) {
        VcVlanRow& r = rows_[static_cast<std::size_t>(list->GetItemData(row))];
        r.pvc = added;
        r.control = control;
        WriteRow(row);
    } else {
        // Numbered on from every record held, deleted ones too: a new row
        // never takes the number of a row still shown.
        rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), added, PortName(added.portIndex), control});
        row = AppendRow(rows_.size() - 1);
    }
    if (row >= 0) {
        list->SelectItem(row);
        list->EnsureVisible(row);
    }
    UpdateListCommands();
}

bool CXdslVcVlanListDlg::DeleteRow(int row)
{
    // Reached all the same (its key), a delete the mode cannot check says so.
    if (RefuseUnserved(kTableConfiguredFdb, kEmsQuery, IDS_FAIL_DELETE))
        return false;
    ui::ListView* list = List();
    const auto index = static_cast<std::size_t>(list->GetItemData(row));
    if (index >= rows_.size())
        return false;
    // A copy, so the key sent and the checks all use the same values whatever happens to the
    // record meanwhile.
    const PvcRecord pvc = rows_[index].pvc;
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    FdbQueryKey fdbKey{};
    fdbKey.entityIndex = pvc.portIndex;
    // Both tables must be read and found free of blocking entries. A failed read ends the delete,
    // since entries that were not seen cannot be ruled out.
    for (const TableCode table : {kTableFdb, kTableConfiguredFdb}) {
        std::vector<FdbEntryRecord> entries;
        if (QueryTable(table, fdbKey, entries, neId) != 0)
            return false;
        if (const int refusal = FdbRefusalOfPvcDelete(pvc, entries)) {
            ShowErrorById(refusal);
            return false;
        }
    }
    const PortQueryKey portKey{pvc.portIndex, 0};
    std::vector<McastChannelRecord> channels;
    if (QueryTable(kTableMcastChannels, portKey, channels, neId) != 0)
        return false;
    const bool channelOn = std::any_of(channels.begin(), channels.end(), [&](const McastChannelRecord& c) {
        return c.portIndex == pvc.portIndex && c.adminState == kChannelEnabled;
    });
    // The port's PVCs are read only when they can matter, which saves a request for a disabled PVC
    // or a port without an enabled channel. They are read anew because the rows date from when the
    // list was filled.
    if (channelOn && IsPvcEnabled(pvc)) {
        std::vector<PvcRecord> portPvcs;
        if (QueryTable(kTablePvcs, portKey, portPvcs, neId) != 0)
            return false;
        if (IsLastActivePvcUnderChannel(pvc, channels, portPvcs)) {
            ShowErrorById(IDS_ERR_PVC_LAST_UNDER_MCAU);
            return false;
        }
    }
    // Asked after the checks, so the user confirms only a delete that they have let through.
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kQuestion))
        return false;
    // The request carries only the port, VPI and VCI that identify the PVC; the other fields stay
    // zero.
    PvcRecord key{};
    key.portIndex = pvc.portIndex;
    key.vpi = pvc.vpi;
    key.vci = pvc.vci;
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Delete, kTablePvcDelete, key, echo, IDS_FAIL_DELETE) != 0)
        return false;
    // Reached only after the NE accepted the delete; on failure both the row and its record stay
    // as they were.
    list->DeleteItem(row);
    // The record stays in rows_ because the other items hold indexes into it. Erasing index 1 of
    // 0, 1, 2 would leave the last item pointing past the end. Its place also keeps the numbering
    // in Add moving on.
    rows_[index].pvc.portIndex = 0;
    // Adds the delete flag to those already set, so earlier changes stay reported.
    SetChangeFlags(static_cast<std::uint16_t>(GetChangeFlags() | kChangeDelete));
    UpdateListCommands();
    return true;
}

void CXdslVcVlanListDlg::Delete()
{
    const auto selected = SelectedPvc();
    if (!selected)
        return;
    (void)DeleteRow(selected->row);
}

void CXdslVcVlanListDlg::MultiDelete()
{
    if (!AnyRowChecked()) {
        ShowErrorById(IDS_ERR_CHECK_ONE);
        return;
    }
    // Each ticked PVC passes through the same checks as a single delete, and the returned value
    // tells the loop whether the row was removed, which moves up the rows below it.
    ForEachCheckedRow([this](int row) { return DeleteRow(row); });
}

void CXdslVcVlanListDlg::CheckAll(bool checked)
{
    CheckAllRows(checked);
    UpdateListCommands();
}

void CXdslVcVlanListDlg::OamTest()
{
    const auto selected = SelectedPvc();
    // The test's own right: the list writes nothing here.
    if (!selected || !RequireRight(PrivilegeFunction::VcToVlan, access::kExecute))
        return;
    const PvcRecord& pvc = rows_[selected->index].pvc;
    const CEntityRef port(pvc.portIndex);
    CAtmLoopbackOamCellTestingDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &port);
    // The test needs the VPI and VCI besides the port, since one port can carry several PVCs.
    dlg.SetChannel(pvc.vpi, pvc.vci);
    dlg.DoModal();
}

void CXdslVcVlanListDlg::OpenProfiles()
{
    CProfileListDlg dlg(this);
    dlg.SetFamily(kFamilyVlan);
    dlg.SetTemplateMode(0);
    dlg.SetInitialPage(0);
    // Only the NE is passed, not the selected port: unlike the OAM test, this command needs no
    // row.
    dlg.SetNeEntity(GetNeId());
    dlg.DoModal();
}

void CXdslVcVlanListDlg::OpenNextHops()
{
    CXdslIpoaNextHopListDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    dlg.DoModal();
}

void CXdslVcVlanListDlg::OpenAccessControl()
{
    const auto selected = SelectedPvc();
    if (!selected)
        return;
    const auto& open = Opener<opens::PvcAccessControl>();
    // Without an opener set for this dialog the command does nothing.
    if (!open)
        return;
    const PvcRecord& pvc = rows_[selected->index].pvc;
    open(static_cast<std::uint32_t>(GetNeId()), CEntityRef(pvc.portIndex), pvc.vpi, pvc.vci);
}

} // namespace ovram
