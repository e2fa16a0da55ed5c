/*
 * Lists the MAC addresses an NE reports as spoofed and lets the user permit one or deny all. Load
 * reads the NE's reply into store_ and fills the box of distinct MACs; ShowChosen then copies the
 * entries of the chosen MAC from store_ to rows_, which the main list shows. Permit and DenyAll
 * take the selected row from rows_, and Act writes the action and loads everything again. Choosing
 * another MAC filters store_ anew without asking the NE.
 */
#include "bridge/MacSpoofingStatusListDlg.h"

#include <algorithm>
#include <cstring>

#include "bridge/FdbAdmission.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/BridgeMacSpoofing.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The position of the list's menu among the list context menus.
constexpr ListMenu kSpoofingMenu = 38;
// The NE itself among its entities.
constexpr EntityIndex kNeEntity = 1;
// This text is always row 0 of the box; ShowChosen knows it by that position, not by its wording.
constexpr char kAllMacs[] = "<all>";
// The NE reports every spoofed entry whatever the key holds.
constexpr std::uint32_t kSpoofedKey = 0;

// Verdicts of the NE's check of a permit that stop it.
constexpr std::uint32_t kCheckNeverRan = 0;
constexpr std::uint32_t kAlreadyInDatabase = 4;

// The codes Act sends in the action field of the record.
enum SpoofAction : std::uint32_t { kPermit = 1, kDenyAll = 2 };

// Active and inactive entries both count; an entry with another status is dropped from the reply.
bool IsSpoofed(std::uint32_t status)
{
    return status == static_cast<std::uint32_t>(FdbEntryStatus::LearnedSpoofedActive) ||
           status == static_cast<std::uint32_t>(FdbEntryStatus::LearnedSpoofedInactive);
}

// Puts a spoofed entry into the form of a forwarding database entry, which the shared columns,
// rows and check work with. Members without a counterpart stay zero.
FdbEntryRecord AsEntry(const MacSpoofingRecord& s)
{
    FdbEntryRecord e{};
    e.portIndex = s.portIndex;
    e.vpi = s.vpi;
    e.vci = s.vci;
    std::memcpy(e.mac, s.mac, sizeof e.mac);
    e.status = s.status;
    e.vlanId = s.vlanId;
    return e;
}

} // namespace

std::vector<MacSpoofingRecord> KeptSpoofedEntries(std::span<const MacSpoofingRecord> reply, std::size_t limit)
{
    std::vector<MacSpoofingRecord> kept;
    for (const MacSpoofingRecord& r : reply) {
        // The limit counts entries kept, not entries seen: with limit 2, a reply of a zero MAC, A,
        // B and C gives A and B.
        if (kept.size() == limit)
            break;
        if (IsMacAddressZero(r.mac) == 0 && IsSpoofed(r.status))
            kept.push_back(r);
    }
    return kept;
}

CXdslMacSpoofingStatusListDlg::CXdslMacSpoofingStatusListDlg(ui::Window* parent)
    : CKListDialog(IDD_MAC_SPOOFING_STATUS_LIST, parent)
{
    DeclareList({.menu = kSpoofingMenu,
                 .exportStem = "MacSpoof",
                 .commands = {
                     {.button = IDC_SPOOF_PERMIT, .command = ID_SPOOF_PERMIT, .run = [this] { Permit(); }, .needsRow = true},
                     {.button = IDC_SPOOF_DENY_ALL,
                      .command = ID_SPOOF_DENY_ALL,
                      .run = [this] { DenyAll(); },
                      .needsRow = true},
                 }});
    SetContract({.open = ByMode(PrivilegeFunction::MacSpoofing),
                 .needs = Needs::Ne,
                 .reads = kTableMacSpoofingStatus,
                 .writes = kTableSpoofedMacs,
                 .writesFrom = WritesFrom::Typed});
}

bool CXdslMacSpoofingStatusListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    BindRecords(IDS_COL_MAC_SPOOFING, rows_, FdbEntryColumns());
    // The box is a list of one column without a header, as wide as the box.
    auto* macs = Item<ui::ListView>(IDC_SPOOF_MACS);
    macs->InsertColumn(0, "", ui::ListView::kLeft, macs->GetClientWidth());
    macs->SetColumnAlign(0, ui::ListView::kLeft);
    // Its column keeps flags of its own: left-aligned MACs across the box.
    SetColumnFlags(0, 0xFFFF, colflag::kDefault | colflag::kStretch, IDC_SPOOF_MACS);
    macs->SetFullRowSelect(true);
    return true;
}

void CXdslMacSpoofingStatusListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    auto* macs = Item<ui::ListView>(IDC_SPOOF_MACS);
    macs->SetColumnWidth(0, macs->GetClientWidth());
    Load();
}

// Always returns 0, even when the read in Load failed and the list is empty.
int CXdslMacSpoofingStatusListDlg::Refresh(bool /*silent*/)
{
    Load();
    return 0;
}

void CXdslMacSpoofingStatusListDlg::Load()
{
    // Everything shown is emptied first, so an NE out of service or a failed read leaves no
    // entries of an earlier load.
    store_.clear();
    rows_.clear();
    List()->DeleteAllItems();
    auto* macs = Item<ui::ListView>(IDC_SPOOF_MACS);
    macs->DeleteAllItems();
    (void)macs->InsertItem(0, kAllMacs);
    bool inService = false;
    {
        // The lock covers only this look at the NE's state. The block ends before the read below,
        // so the store is not held while the NE answers, and ne is not used outside it.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        inService = ne != nullptr && IsEntityInService(ne, kNeEntity) != 0;
    }
    // An NE out of service is not asked: the list stays empty.
    std::vector<MacSpoofingRecord> reply;
    if (inService && Read(kSpoofedKey, reply) == 0) {
        store_ = KeptSpoofedEntries(reply, kMaxEntries);
        for (const MacSpoofingRecord& s : store_) {
            const std::string mac = FormatMacAddress(s.mac);
            // A MAC spoofed on several ports gets one row: entries A, B, A give "<all>", A, B. The
            // entries themselves all stay in store_.
            if (FindItem(0, mac, IDC_SPOOF_MACS) < 0)
                (void)macs->InsertItem(macs->GetItemCount(), mac);
        }
    }
    macs->SelectItem(0);
    ShowChosen();
}

void CXdslMacSpoofingStatusListDlg::ShowChosen()
{
    const auto* macs = Item<ui::ListView>(IDC_SPOOF_MACS);
    const int at = macs->GetFirstSelected();
    // Row 0 and no selection (a negative index) both leave chosen empty, which shows every entry;
    // from row 1 on the text is a MAC. The parsed mac counts only when chosen is not empty.
    const std::string chosen = at > 0 ? macs->GetItemText(at, 0) : std::string();
    const MacAddr mac = ParseMacAddress(chosen.c_str());
    rows_.clear();
    std::vector<FdbEntryRecord> shown;
    for (const MacSpoofingRecord& s : store_)
        if (chosen.empty() || CompareMacAddress(s.mac, mac.data()) == 0)
            shown.push_back(AsEntry(s));
    // The filter accepts everything, because the loop above has already picked the entries.
    AppendFdbRows(*this, shown, [](const FdbEntryRecord&) { return true; }, rows_);
    FillBoundList(ListId());
    UpdateListCommands();
}

void CXdslMacSpoofingStatusListDlg::OnListSelChanged(int item, int listId)
{
    // Both lists report here. Only a choice in the MAC box changes the rows; one in the main list
    // is left to the base class.
    CKListDialog::OnListSelChanged(item, listId);
    if (listId == IDC_SPOOF_MACS)
        ShowChosen();
}

std::optional<FdbEntryRecord> CXdslMacSpoofingStatusListDlg::ChosenEntry()
{
    const auto chosen = SelectedStoredRow(rows_.size());
    if (!chosen)
        return std::nullopt;
    // Returns a copy on purpose: Act ends in Load, which clears rows_, and a reference into it
    // would dangle.
    return rows_[chosen->index].entry;
}

void CXdslMacSpoofingStatusListDlg::Permit()
{
    const auto entry = ChosenEntry();
    if (!entry)
        return;
    // The NE judges the MAC as an access-control permit on the entry's PVC.
    const auto verdict =
        RunFdbCheck(*this, kTableMacSpoofingControl, ActionRight(comm::RecordAction::Modify),
                    FdbCandidate(FdbCandidateKind::Permit, entry->portIndex, entry->vpi, entry->vci, entry->mac));
    // Without a verdict the permit ends here. With one, only 0 and 4 stop it, and any other value
    // goes on to the question.
    if (!verdict)
        return;
    if (verdict->verdict == kCheckNeverRan) {
        ShowErrorById(IDS_ERR_CHECK_NEVER_RUN, IDC_SPOOF_PERMIT);
        return;
    }
    if (verdict->verdict == kAlreadyInDatabase) {
        ShowErrorById(IDS_SAP_LUN_ENTRY_EXISTS, IDC_SPOOF_PERMIT);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_PERMIT))
        return;
    Act(*entry, kPermit);
}

void CXdslMacSpoofingStatusListDlg::DenyAll()
{
    const auto entry = ChosenEntry();
    // No check by the NE comes first, unlike Permit; the question is asked only when a row is
    // selected.
    if (!entry || !ConfirmWrite(IDS_ASK_DENY_ALL))
        return;
    Act(*entry, kDenyAll);
}

void CXdslMacSpoofingStatusListDlg::Act(const FdbEntryRecord& entry, std::uint32_t action)
{
    // MAC, port and action are all that is filled in; the entry's vpi and vci are not sent.
    MacSpoofingActionRecord act{};
    std::memcpy(act.mac, entry.mac, sizeof act.mac);
    act.portIndex = entry.portIndex;
    act.action = action;
    if (Write(comm::RecordAction::Modify, act) != 0)
        return;
    // Only a successful write reloads, so the list shows what the NE reports afterwards; a failed
    // one leaves list and selection alone.
    Load();
}

} // namespace ovram
