/*
 * Lists the configured filtering-database entries under an entity, deletes them and adds static
 * MACs. The list is read at first show and on refresh; a delete or an add is applied to rows_ by
 * hand, and FillBoundList shows the result. Adding runs the setting dialog, which takes the port
 * from its shelf, slot and port boxes, passes the admission check and the user's answers, then
 * writes. After IDOK its Record() is the finished entry for the list.
 */
#include "bridge/ConfiguredFdbDlgs.h"

#include <cstring>

#include "bridge/FdbAdmission.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/BridgeAccess.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr std::uint32_t kStaticStatus = static_cast<std::uint32_t>(FdbEntryStatus::Static);

// The delete reads VPI, VCI and MAC where the entry list has them.
static_assert(int{CXdslConfiguredFdbListDlg::kColVpi} == int{CFdbEntryListDlg::kColVpi} &&
              int{CXdslConfiguredFdbListDlg::kColVci} == int{CFdbEntryListDlg::kColVci} &&
              int{CXdslConfiguredFdbListDlg::kColMac} == int{CFdbEntryListDlg::kColMac});

// The entry list's columns in this list's order: EntIndex before Status.
std::vector<ListColumn<FdbRow>> ConfiguredColumns()
{
    std::vector<ListColumn<FdbRow>> columns = FdbEntryColumns();
    // One swap turns the one order into the other; a column's text and sort order move together,
    // being one element.
    std::swap(columns[CFdbEntryListDlg::kColStatus], columns[CFdbEntryListDlg::kColEntIndex]);
    return columns;
}

bool HidesVlanOf(int neId)
{
    CDataStore& store = BaseHost().Store();
    // Held through the call, since the helper is given the store's own record. Without the lock
    // the helper gets null and decides the case itself.
    const CStoreLock hold(store);
    return HidesFdbVlanColumn(hold.Held() ? store.FindNe(static_cast<std::uint32_t>(neId)) : nullptr);
}

} // namespace

// ---- the list ----------------------------------------------------------------

CXdslConfiguredFdbListDlg::CXdslConfiguredFdbListDlg(ui::Window* parent) : CKListDialog(IDD_CONFIGURED_FDB_LIST, parent)
{
    DeclareList({.menu = list_menu::kAddDeleteRefresh,
                 .exportStem = "xDslFdbConfig",
                 .commands = {{.button = IDC_ADD, .command = ID_ADD, .run = [this] { AddStatic(); }},
                              {.button = IDC_DELETE,
                               .command = ID_DELETE,
                               .run = [this] { Delete(); },
                               .needsRow = true}}});
    SetContract(
        {.open = ByMode(PrivilegeFunction::FilteringDatabase),
         .needs = Needs::Ne,
         .reads = kTableConfiguredFdb,
         .writes = kTableConfiguredFdbDelete,
         .writesFrom = WritesFrom::Typed});
}

bool CXdslConfiguredFdbListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    BindRecords(IDS_COL_CONFIGURED_FDB, rows_, ConfiguredColumns());
    return true;
}

void CXdslConfiguredFdbListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetColumnHidden(kColVlan, HidesVlanOf(GetNeId()) ? 1 : 0);
    (void)Refresh(false);
}

int CXdslConfiguredFdbListDlg::Refresh(bool /*silent*/)
{
    BeginFdbRefresh(*this, rows_);
    FdbQueryKey key{};
    // The key names the entity, which need not be a port; the entries returned are taken as they
    // come, as the filter below lets each one in.
    key.entityIndex = GetEntity().Index();
    std::vector<FdbEntryRecord> entries;
    const int rc = Read(key, entries);
    AppendFdbRows(*this, entries, [](const FdbEntryRecord&) { return true; }, rows_);
    FillBoundList(ListId());
    return rc;
}

void CXdslConfiguredFdbListDlg::Delete()
{
    // A negative row means that there is no deleted entry to drop, so rows_ must stay as it is.
    const int row = DeleteSelectedFdbEntry(*this, kColEntIndex, kTableConfiguredFdbDelete, 0);
    if (row < 0)
        return;
    // The rows are the list's records: the deleted one goes with its row,
    // so that a later add, which refills the list, does not bring it back.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(List()->GetItemData(row)));
    // Erasing moves later records down by one, so the indexes in the item data must be rebuilt:
    // after index 2 of 5 goes, the records at 3 and 4 are at 2 and 3.
    FillBoundList(ListId());
    UpdateListCommands();
}

void CXdslConfiguredFdbListDlg::AddStatic()
{
    CXdslStaticMacSettingDlg dlg(this);
    const int row = SelectedRow();
    if (row < 0) {
        const CEntityRef entity = GetEntity();
        dlg.SetNeEntity(GetNeId(), &entity);
        // With no row chosen the entity may lie above a port; adding mode lifts the contract's
        // need for one.
        dlg.SetAccessMode(kAccessAdd);
    } else {
        // A new entry like the chosen one: its port, PVC and MAC to start from.
        const FdbEntryRecord chosen = FdbEntryOfRow(*List(), row, kColEntIndex, kColVpi, kColVci, kColMac);
        const CEntityRef port(chosen.portIndex);
        dlg.SetNeEntity(GetNeId(), &port);
        dlg.SetAccessMode(kAccessModify);
        dlg.SetRecord(chosen);
    }
    if (dlg.DoModal() != ui::IDOK)
        return;
    // The added entry is appended without a new read; the dialog has already filled in its status
    // and VLAN.
    AppendFdbRows(*this, {dlg.Record()}, [](const FdbEntryRecord&) { return true; }, rows_);
    FillBoundList(ListId());
    const int added = FindItem(-1, std::to_string(rows_.size() - 1));
    if (added >= 0)
        List()->EnsureVisible(added);
}

// ---- the static MAC setting --------------------------------------------------

CXdslStaticMacSettingDlg::CXdslStaticMacSettingDlg(ui::Window* parent) : CKDialog(IDD_STATIC_MAC_SETTING, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::FilteringDatabase),
                 .needs = Needs::NePortUnlessAdding,
                 .writes = kTableStaticMacAdd,
                 .writesFrom = WritesFrom::Typed});
    static const Field<Fields> kFields[] = {
        {IDC_FDB_VPI, &Fields::vpi, field::Range{0, 255, true, IDC_FDB_VPI_SPIN}},
        {IDC_FDB_VCI, &Fields::vci, field::Range{32, 65535, true, IDC_FDB_VCI_SPIN}},
        {IDC_FDB_MAC, &Fields::mac, field::Text{31}},
    };
    BindFields(fields_, kFields);
    // The refill starts at the box after the changed one: a new shelf changes the slots on offer,
    // a new slot the ports.
    OnCommandCode(IDC_SEL_SHELF, ui::CBN_SELCHANGE, [this] { boxes_.RefillFrom(IDC_SEL_SLOT); });
    OnCommandCode(IDC_SEL_SLOT, ui::CBN_SELCHANGE, [this] { boxes_.RefillFrom(IDC_SEL_PORT); });
}

void CXdslStaticMacSettingDlg::SetRecord(const FdbEntryRecord& record) { record_ = record; }

void CXdslStaticMacSettingDlg::OnFirstShowHook()
{
    boxes_.Fill();
    if (GetAccessMode() == kAccessAdd) {
        fields_ = {0, 32, "00:00:00:00:00:00"};
    } else {
        fields_ = {record_.vpi, record_.vci, FormatMacAddress(record_.mac)};
    }
    (void)UpdateData(false);
    SetTitle(title::kNe | title::kLocation);
}

void CXdslStaticMacSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Without all boxes chosen there is no port to build; FirstEmpty names the box to mark, or
    // gives 0.
    if (const int box = boxes_.FirstEmpty(); box != 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, box);
        return;
    }
    const MacAddr mac = ParseMacAddress(fields_.mac.c_str());
    if (IsMacAddressZero(mac.data()) != 0) {
        ShowErrorById(IDS_ERR_FORMAT, IDC_FDB_MAC);
        return;
    }
    // The port comes from the boxes, not from the dialog's entity, so the user may pick another
    // port than the one it opened with.
    const EntityAddress address = boxes_.Selected();
    const std::uint32_t port = EntityAddressToIndex(&address);
    const auto reply = RunFdbAdmissionCheck(
        *this, FdbCandidate(FdbCandidateKind::Static, port, fields_.vpi, fields_.vci, mac.data()));
    if (!reply)
        return;
    const FdbVerdictAction act = JudgeFdbVerdict(*reply, FdbCandidateKind::Static);
    if (act.refusal != 0) {
        // A refusal about the PVC marks both VPI and VCI, since the pair names it.
        if (act.outline == FdbOutline::Ok)
            ShowErrorById(act.refusal, ui::IDOK);
        else if (act.outline == FdbOutline::Pvc)
            ShowErrorById(act.refusal, IDC_FDB_VPI, 0, IDC_FDB_VCI);
        else
            ShowErrorById(act.refusal, IDC_FDB_MAC);
        return;
    }
    if (act.question != 0 && AskMessage(act.question, kQuestion) != ui::IDYES)
        return;
    // An empty result ends the add. Otherwise it holds the PVC's VLAN, kept for the finished entry
    // below.
    const auto vlan = AskAboutRoutedPvc(*this, port, fields_.vpi, fields_.vci);
    if (!vlan)
        return;
    FdbEntryRecord entry{};
    entry.portIndex = port;
    entry.vpi = fields_.vpi;
    entry.vci = fields_.vci;
    std::memcpy(entry.mac, mac.data(), sizeof entry.mac);
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Create, kTableStaticMacAdd, entry, echo, IDS_FAIL_ADD) != 0)
        return;
    // Status and VLAN are filled in after the write, so the record sent carries zeros there; they
    // serve the list row that AddStatic appends.
    entry.status = kStaticStatus;
    entry.vlanId = *vlan;
    record_ = entry;
    EndDialog(ui::IDOK);
}

} // namespace ovram
