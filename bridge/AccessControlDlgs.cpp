/*
 * Shows and edits the source MACs that PVCs permit or deny, through three dialogs that open one
 * another. The wide list reads the entries under its entity into rows_, and its Modify hands the
 * chosen row's port, VPI and VCI to the PVC dialog. That one reads the port again, deletes entries
 * itself and leaves adding to a third dialog, which writes after the admission check and the
 * user's answers. Results come back through getters once DoModal returns, so the wide list patches
 * its rows without a new read. Callers set entity and PVC before DoModal, because the first-show
 * hooks use them.
 */
#include "bridge/AccessControlDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "bridge/FdbAdmission.h"
#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/CommandRecords.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "kit/ServedInMode.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/BridgeAccess.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

using AclRow = CXdslAccessControlListDlg::Row;

int Compare(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

const char* StateWord(std::uint32_t state) { return state == kAclDeny ? "deny" : "permit"; }
std::string MacOf(const SourceMacAclRecord& r) { return FormatMacAddress(r.mac); }

std::string PortName(int neId, std::uint32_t port)
{
    CDataStore& store = BaseHost().Store();
    // The lock must last until the name is copied into the returned string, since the record
    // belongs to the store. Without the lock, the NE or a name, the result is an empty string.
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(neId)) : nullptr;
    const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, port, 0, 0) : nullptr;
    return name != nullptr ? name : "";
}

// "<port> <VPI>/<VCI>", the PVC as both dialogs of one PVC name it.
std::string PvcLabel(int neId, std::uint32_t port, std::uint8_t vpi, std::uint16_t vci)
{
    char numbers[24];
    std::snprintf(numbers, sizeof numbers, " %u/%u", static_cast<unsigned>(vpi), static_cast<unsigned>(vci));
    return PortName(neId, port) + numbers;
}

std::tuple<std::uint32_t, std::uint8_t, std::uint16_t> PvcOf(const AclRow& r)
{
    // Port first, then VPI, then VCI: sorting by this key keeps the entries of one PVC next to
    // each other.
    return {r.acl.portIndex, r.acl.vpi, r.acl.vci};
}

// Pairs each column's text with its sort order, in the order of the Column enum. Numbers are
// compared as numbers, since as text 100 would sort before 35.
std::vector<ListColumn<AclRow>> AclColumns()
{
    const auto number = [](const AclRow& a, const AclRow& b) { return Compare(a.number, b.number); };
    const auto text = [](auto of) {
        return [of](const AclRow& a, const AclRow& b) { return detail::CompareText(of(a), of(b)); };
    };
    return {
        {[](const AclRow& r) { return std::to_string(r.number); }, number},
        {[](const AclRow& r) { return r.portName; },
         [](const AclRow& a, const AclRow& b) { return Compare(PvcOf(a), PvcOf(b)); }},
        {[](const AclRow& r) { return std::to_string(r.acl.vpi); },
         [](const AclRow& a, const AclRow& b) {
             // Equal VPIs are ordered by VCI and then port, so 0/33 on a higher port comes before
             // 0/35 on a lower one.
             return Compare(std::tuple(a.acl.vpi, a.acl.vci, a.acl.portIndex),
                            std::tuple(b.acl.vpi, b.acl.vci, b.acl.portIndex));
         }},
        {[](const AclRow& r) { return std::to_string(r.acl.vci); },
         [](const AclRow& a, const AclRow& b) {
             return Compare(std::tuple(a.acl.vci, a.acl.vpi, a.acl.portIndex),
                            std::tuple(b.acl.vci, b.acl.vpi, b.acl.portIndex));
         }},
        {[](const AclRow& r) { return std::string(StateWord(r.acl.action)); },
         [text](const AclRow& a, const AclRow& b) {
             const int c = text([](const AclRow& r) { return std::string(StateWord(r.acl.action)); })(a, b);
             return c != 0 ? c : Compare(PvcOf(a), PvcOf(b));
         }},
        {[](const AclRow& r) { return MacOf(r.acl); },
         [](const AclRow& a, const AclRow& b) {
             const int c = detail::CompareText(MacOf(a.acl), MacOf(b.acl));
             return c != 0 ? c : Compare(std::tuple(a.acl.vpi, a.acl.portIndex), std::tuple(b.acl.vpi, b.acl.portIndex));
         }},
        {[](const AclRow& r) { return std::to_string(r.acl.vlanId); },
         [](const AclRow& a, const AclRow& b) {
             const int c = Compare(a.acl.vlanId, b.acl.vlanId);
             return c != 0 ? c : Compare(PvcOf(a), PvcOf(b));
         }},
        {[](const AclRow& r) { return std::to_string(r.acl.portIndex); }, number},
    };
}

} // namespace

// ---- every entry under an entity ---------------------------------------------

CXdslAccessControlListDlg::CXdslAccessControlListDlg(ui::Window* parent) : CKListDialog(IDD_XDSL_ACL_LIST, parent)
{
    DeclareList({.menu = list_menu::kEdit, .greyedWithoutRow = {ID_MODIFY}, .exportStem = "xDslAcl"});
    SetContract(
        {.open = ByMode(PrivilegeFunction::SourceMacAccessControl), .needs = Needs::Ne, .reads = kTableSourceMacAcl});
    BindListCommands(*this, {{IDC_MODIFY, ID_MODIFY, [this] { Modify(); }}});
}

bool CXdslAccessControlListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    BindRecords(IDS_COL_ACCESS_CONTROL, rows_, AclColumns());
    return true;
}

void CXdslAccessControlListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)Refresh(false);
}

int CXdslAccessControlListDlg::Refresh(bool /*silent*/)
{
    // Records and list rows go together: a row's item data is an index into rows_, so a row left
    // over from before would point at a wrong record or past the end.
    rows_.clear();
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    const EntityIndex listed = GetEntity().Index();
    std::vector<SourceMacAclRecord> entries;
    const int rc = Read(EntityIndexRecord{listed}, entries);
    for (const SourceMacAclRecord& e : entries) {
        // Keeps entries whose port is the listed entity or lies below it. The equality test serves
        // a list opened on a port, whose own entries match directly.
        if (e.portIndex != listed && CEntityRef(e.portIndex).IsDescendantOf(listed) == 0)
            continue;
        // Numbers count the kept entries, so they run from 1 without gaps: if the second entry
        // read is dropped, the third gets number 2.
        rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), e, PortName(GetNeId(), e.portIndex)});
    }
    FillBoundList(ListId());
    return rc;
}

void CXdslAccessControlListDlg::OnRowOpen(int /*row*/) { Modify(); }

void CXdslAccessControlListDlg::Modify()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // The item data leads from the list row to its record, as the two orders can differ. The
    // record is copied because rows_ is erased from and appended to below while chosen is still in
    // use.
    const Row chosen = rows_[static_cast<std::size_t>(List()->GetItemData(row))];
    CXdslVcVlanAccessControlListDlg dlg(this);
    const CEntityRef port(chosen.acl.portIndex);
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetAccessMode(kAccessModify);
    dlg.SetPvc(chosen.acl.vpi, chosen.acl.vci);
    dlg.DoModal();
    if (!dlg.Changed())
        return;
    // The PVC's rows are those the PVC dialog closed with; the VLAN, which it
    // does not report, stays the one the PVC's rows showed.
    const auto ofPvc = [&chosen](const Row& r) {
        return r.acl.portIndex == chosen.acl.portIndex && r.acl.vpi == chosen.acl.vpi && r.acl.vci == chosen.acl.vci;
    };
    std::erase_if(rows_, ofPvc);
    std::uint32_t number = 0;
    for (const Row& r : rows_)
        number = std::max(number, r.number);
    // New rows are numbered after the highest number left, and after the chosen row's own. With
    // rows 1 to 5 where the PVC held 2 and 5, choosing 2 leaves 4 as the highest and the first new
    // row gets 5; choosing 5 gives it 6.
    number = std::max(number, chosen.number);
    for (const MacAddr& mac : dlg.Macs()) {
        Row added = chosen;
        added.number = ++number;
        std::memcpy(added.acl.mac, mac.data(), sizeof added.acl.mac);
        added.acl.action = dlg.ControlState();
        rows_.push_back(added);
    }
    FillBoundList(ListId());
    if (!dlg.Macs().empty()) {
        const int last = FindItem(-1, std::to_string(rows_.size() - 1));
        if (last >= 0)
            List()->EnsureVisible(last);
    }
}

// ---- the MACs of one PVC -------------------------------------------------------

CXdslVcVlanAccessControlListDlg::CXdslVcVlanAccessControlListDlg(ui::Window* parent)
    : CKDialog(IDD_XDSL_PVC_ACL_LIST, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::SourceMacAccessControl),
                 .needs = Needs::NePortUnlessAdding,
                 .reads = kTableSourceMacAcl,
                 .writes = kTableSourceMacAclDelete,
                 .writesFrom = WritesFrom::Typed});
    OnCommandId(IDC_ADD, [this] { Add(); });
    OnCommandId(IDC_DELETE, [this] { Delete(); });
    OnCommandId(IDC_REFRESH, [this] {
        EnableControl(IDC_DELETE, 0);
        Refresh();
    });
}

bool CXdslVcVlanAccessControlListDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetListColumnsById(IDS_COL_SOURCE_MACS, IDC_LIST);
    // A MAC added passes the NE's admission check first: where the mode
    // does not serve it, Add says why.
    if (UnservedWhy(kTablePvcMacControl, kEmsModify) != 0)
        HoldControl(IDC_ADD, IDS_WHY_SERVER_LACKS_CHECK);
    return true;
}

void CXdslVcVlanAccessControlListDlg::OnFirstShowHook()
{
    SetDlgItemText(IDC_ACL_PVC, PvcLabel(GetNeId(), GetEntity().Index(), vpi_, vci_));
    Refresh();
}

// Rebuilds the list from a fresh read of the whole port, keeping the entries of this PVC. The list
// and the state text are cleared first, so a PVC without entries shows no MACs and no state.
void CXdslVcVlanAccessControlListDlg::Refresh()
{
    ui::ListView* list = GetListCtrlById(IDC_LIST);
    list->DeleteAllItems();
    SetDlgItemText(IDC_ACL_STATE, "");
    EnableControl(IDC_ADD, 1);
    const std::uint32_t port = GetEntity().Index();
    std::vector<SourceMacAclRecord> entries;
    (void)Read(EntityIndexRecord{port}, entries);
    for (const SourceMacAclRecord& e : entries) {
        if (e.portIndex != port || e.vpi != vpi_ || e.vci != vci_)
            continue;
        (void)list->InsertItem(list->GetItemCount(), FormatMacAddress(e.mac));
        // One state for the PVC's MACs; the last entry read decides.
        state_ = e.action == kAclPermit ? kAclPermit : kAclDeny;
        SetDlgItemText(IDC_ACL_STATE,
                       ui::LoadString(state_ == kAclPermit ? IDS_PERMIT_LISTED_MACS : IDS_DENY_LISTED_MACS));
    }
    UpdateAdd();
}

void CXdslVcVlanAccessControlListDlg::UpdateAdd()
{
    // With 7 rows Add is enabled, with 8 it is greyed. Refresh and Delete both end up here, so the
    // limit follows the list as it grows and shrinks.
    EnableControl(IDC_ADD, static_cast<std::size_t>(GetListCtrlById(IDC_LIST)->GetItemCount()) < kAclMaxMacs ? 1 : 0);
}

void CXdslVcVlanAccessControlListDlg::OnListSelChanged(int item, int listId)
{
    CKDialog::OnListSelChanged(item, listId);
    EnableControl(IDC_DELETE, FirstSelectedRow(IDC_LIST) >= 0 ? 1 : 0);
}

void CXdslVcVlanAccessControlListDlg::Add()
{
    CXdslAccessControlDlg dlg(this);
    const CEntityRef port = GetEntity();
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetAccessMode(kAccessAdd);
    // state_ tells the add dialog which way the list goes now: it preselects that way and lets the
    // dialog notice when the user turns it.
    dlg.SetPvc(port.Index(), vpi_, vci_, state_);
    if (dlg.DoModal() != ui::IDOK)
        return;
    // Read again rather than appending the MAC, because an add that turns the list the other way
    // clears the entries that were there.
    Refresh();
    changed_ = true;
}

void CXdslVcVlanAccessControlListDlg::Delete()
{
    const int row = FirstSelectedRow(IDC_LIST);
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_DELETE, Right{PrivilegeFunction::SourceMacAccessControl, access::kDelete}, kQuestion))
        return;
    ui::ListView* list = GetListCtrlById(IDC_LIST);
    SourceMacAclRecord entry{};
    entry.portIndex = GetEntity().Index();
    entry.vpi = vpi_;
    entry.vci = vci_;
    // The row keeps no record behind it, so the MAC is parsed back from the text that Refresh put
    // there.
    const MacAddr mac = ParseMacAddress(list->GetItemText(row, 0).c_str());
    std::memcpy(entry.mac, mac.data(), sizeof entry.mac);
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Delete, kTableSourceMacAclDelete, entry, echo, IDS_FAIL_DELETE) != 0)
        return;
    list->DeleteItem(row);
    EnableControl(IDC_DELETE, FirstSelectedRow(IDC_LIST) >= 0 ? 1 : 0);
    UpdateAdd();
    changed_ = true;
}

// Saves the MACs while the list control can still be read, before the base hook runs; Modify asks
// for them after DoModal, when the dialog has closed. A missing list yields no MACs, and reading
// stops at kAclMaxMacs.
void CXdslVcVlanAccessControlListDlg::OnDestroyHook()
{
    macs_.clear();
    const ui::ListView* list = GetListCtrlById(IDC_LIST);
    const int count = list != nullptr ? list->GetItemCount() : 0;
    for (int row = 0; row < count && macs_.size() < kAclMaxMacs; ++row)
        macs_.push_back(ParseMacAddress(list->GetItemText(row, 0).c_str()));
    CKDialog::OnDestroyHook();
}

// ---- the add of one source MAC -------------------------------------------------

CXdslAccessControlDlg::CXdslAccessControlDlg(ui::Window* parent) : CKDialog(IDD_XDSL_ACL_ADD, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::SourceMacAccessControl),
                 .needs = Needs::NePortUnlessAdding,
                 .writes = kTableSourceMacAclAdd,
                 .writesFrom = WritesFrom::Typed});
    static const Field<Fields> kFields[] = {{IDC_ACL_MAC, &Fields::mac, field::Text{31}}};
    // Two objects are bound: the typed MAC goes to fields_ and the radio choice to entry_.action.
    // record_ is bound to nothing and keeps the PVC's present state, so that OnOK can compare the
    // choice with it.
    BindFields(fields_, kFields);
    // The buttons, in order: Permit, Deny.
    static constexpr std::int64_t kActions[] = {kAclPermit, kAclDeny};
    static const Field<SourceMacAclRecord> kEntryFields[] = {
        {IDC_ACL_PERMIT, &SourceMacAclRecord::action, field::Radio{kActions}},
    };
    BindFields(entry_, kEntryFields);
}

void CXdslAccessControlDlg::SetPvc(std::uint32_t port, std::uint8_t vpi, std::uint16_t vci,
                                   std::uint32_t currentState)
{
    record_.portIndex = port;
    record_.vpi = vpi;
    record_.vci = vci;
    record_.action = currentState;
}

bool CXdslAccessControlDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // OK runs the NE's admission check, which not every mode serves.
    if (UnservedWhy(kTablePvcMacControl, kEmsModify) != 0)
        HoldOkFor(*this, IDS_WHY_SERVER_LACKS_CHECK);
    return true;
}

void CXdslAccessControlDlg::OnFirstShowHook()
{
    SetDlgItemText(IDC_ACL_PVC, PvcLabel(GetNeId(), record_.portIndex, record_.vpi, record_.vci));
    const int current = record_.action == kAclDeny    ? IDS_DENY_LISTED_MACS
                        : record_.action == kAclPermit ? IDS_PERMIT_LISTED_MACS
                                                       : IDS_NONE;
    SetDlgItemText(IDC_ACL_STATE, ui::LoadString(current));
    // The new MAC goes the PVC's way; a PVC without a way offers Deny.
    entry_.action = record_.action == kAclPermit ? kAclPermit : kAclDeny;
    (void)UpdateData(false);
}

// Checks and asks in a fixed order, and writes when nothing has stopped it. Each early return
// leaves the dialog open, so the MAC or the choice can be changed and OK pressed again.
void CXdslAccessControlDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const MacAddr mac = ParseMacAddress(fields_.mac.c_str());
    // The field starts as zeros, so pressing OK without typing a MAC ends here, before the
    // admission check runs.
    if (IsMacAddressZero(mac.data()) != 0) {
        ShowErrorById(IDS_ERR_FORMAT, IDC_ACL_MAC);
        return;
    }
    const bool permit = entry_.action == kAclPermit;
    const FdbCandidateKind kind = permit ? FdbCandidateKind::Permit : FdbCandidateKind::Deny;
    const auto reply =
        RunFdbAdmissionCheck(*this, FdbCandidate(kind, record_.portIndex, record_.vpi, record_.vci, mac.data()));
    if (!reply)
        return;
    const FdbVerdictAction act = JudgeFdbVerdict(*reply, kind);
    if (act.refusal != 0) {
        ShowErrorById(act.refusal, act.outline == FdbOutline::Ok    ? ui::IDOK
                                   : act.outline == FdbOutline::Pvc ? IDC_ACL_PVC
                                                                    : IDC_ACL_MAC);
        return;
    }
    if (act.question != 0 && AskMessage(act.question, kQuestion) != ui::IDYES)
        return;
    if (!AskAboutRoutedPvc(*this, record_.portIndex, record_.vpi, record_.vci))
        return;
    // Turning the PVC's list the other way clears the MACs it controls.
    const bool turns = (permit && record_.action == kAclDeny) || (!permit && record_.action == kAclPermit);
    // With state 0 neither half of turns holds, so the first MAC of a PVC raises no question here.
    // With a deny list (4) and Permit chosen, the first half holds and the user must agree.
    if (turns && AskMessage(IDS_ASK_ADD_ACCESS_CONTROL, kQuestion) != ui::IDYES)
        return;
    // entry_ supplies the action chosen; the PVC comes from record_ and the MAC from the text
    // field.
    SourceMacAclRecord entry = entry_;
    entry.portIndex = record_.portIndex;
    entry.vpi = record_.vpi;
    entry.vci = record_.vci;
    std::memcpy(entry.mac, mac.data(), sizeof entry.mac);
    std::vector<std::uint8_t> echo;
    // On failure record_ is left alone, so the next OK still compares the choice with the state
    // the dialog was opened with.
    if (Write(comm::RecordAction::Create, kTableSourceMacAclAdd, entry, echo, IDS_FAIL_ADD) != 0)
        return;
    record_ = entry;
    EndDialog(ui::IDOK);
}

} // namespace ovram
