/*
 * Shows a planned set of port and PVC changes as checked rows and writes the checked ones to the
 * NE, one row per timer tick. The settings are expanded into the plan while the dialog opens, and
 * the list is filled from it in the same order, so a list row number is also an index into the
 * plan. Go starts the timer; each tick finds the next checked row, tests it against the NE's
 * present PVCs or its consistency check, then writes it. Rows that succeed lose their check, so
 * the checks left standing are the work a later Go takes up.
 */
#include "xdsl/FastProvisionListDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "kit/RowColors.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FastProvision.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/RecordNames.h"
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

namespace ovram {

namespace {

constexpr ui::Color kBlack = 0x000000;
constexpr ui::Color kWhite = 0xFFFFFF;
constexpr ui::Color kLightGreen = 0x80FF80;
constexpr std::uint32_t kPortEnabled = 1;
constexpr std::uint32_t kPortDisabled = 2;
constexpr std::uint16_t kRoutedVlan = 1;

// The controls a run disables (all but the list and Stop).
constexpr int kIdleControls[] = {IDC_ADD, IDC_EXPORT, ui::IDCANCEL, IDC_FPL_PORT_SETTING, IDC_FPL_VC_VLAN};

// The Go right: the run adds PVCs and changes ports under the fast
// provision's own function.
constexpr Right kRunRight{PrivilegeFunction::FastProvision, access::kCreate};

// Any type other than PPPoE and static IP reads as DHCP, which matches the value FillSummary
// stores for such a type.
const char* ServiceTypeText(std::uint32_t type)
{
    return type == kFpServicePppoe ? "PPPoE" : type == kFpServiceStaticIp ? "Static IP" : "DHCP";
}

} // namespace

// The settings are the opener's own object and must outlive the dialog. Plan puts its refusal
// message into them and FillSummary may change their service type.
CFastProvisionListDlg::CFastProvisionListDlg(FastProvisionSettings& settings, ui::Window* parent)
    : CKListDialog(IDD_FAST_PROVISION_LIST, parent), settings_(settings), runner_(*this, kTimerId, kRowTickMs)
{
    DeclareList({.menu = list_menu::kFastProvision, .exportStem = "xDslFP"});
    // A run writes the ports and PVCs the person's plan names.
    SetContract({.open = Always(PrivilegeFunction::FastProvision, access::kQuery),
                 .needs = Needs::Ne,
                 .writes = kTablePvcCreate,
                 .writeFunction = PrivilegeFunction::FastProvision,
                 .writesFrom = WritesFrom::Typed});
    for (int id : {IDC_ADD, ID_ADD})
        OnCommandId(id, [this] { Go(); });
    OnCommandId(IDC_STOP, [this] { EndRun(); });
    OnCommandId(IDC_FPL_PORT_SETTING,
                [this] { CheckRows(true, IsDlgButtonChecked(IDC_FPL_PORT_SETTING) != 0); });
    OnCommandId(IDC_FPL_VC_VLAN, [this] { CheckRows(false, IsDlgButtonChecked(IDC_FPL_VC_VLAN) != 0); });
}

// Plan comes before any list setup because it can end the dialog, and the colours and rows depend
// on its outcome. Check boxes are enabled before FillRows, which checks each row it inserts.
bool CFastProvisionListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    if (!Plan())
        return false;
    SetImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    // Rows are positional: a port row is followed by its PVC rows.
    SetSortDisabled(1);
    SetListColumnsById(IDS_COL_FAST_PROVISION_LIST, IDC_LIST);
    const RowColorEntry port{1, kBlack, kWhite};
    // The colour cycle is as long as one port's block of rows. With two PVCs per port the rows run
    // white, green, green, then white again for the next port. With no PVCs the green entry is
    // left out and the port colour alone repeats.
    const RowColorEntry pvcs{settings_.pvcsPerPort, kBlack, kLightGreen};
    SetRowColorMode(kRowColorsCycle);
    if (settings_.pvcsPerPort > 0)
        SetRowColors({port, pvcs});
    else
        SetRowColors({port});
    FillSummary();
    // Both boxes start checked to agree with the rows, which FillRows inserts checked.
    CheckDlgButton(IDC_FPL_PORT_SETTING, 1);
    CheckDlgButton(IDC_FPL_VC_VLAN, 1);
    FillRows();
    return true;
}

bool CFastProvisionListDlg::Plan()
{
    // Reports the message, ends the dialog and yields false, so a caller can return its result
    // directly. The opener shows the message if there is one, otherwise a message box does.
    const auto close = [this](int message) {
        if (CKDialog* opener = GetPreviousActive())
            opener->ShowErrorById(message);
        else
            (void)ShowMessageDialog(ui::LoadString(message).c_str(), ui::MB_OK);
        EndDialog(ui::IDCANCEL);
        return false;
    };
    // Normalizing works on copies, so the opener's range stays as it was given. Both ends must
    // address a slot; a shelf or a port is turned down as an internal error.
    EntityAddress from = settings_.from, to = settings_.to;
    from.Normalize();
    to.Normalize();
    if (from.count != kLevelSlot || to.count != kLevelSlot)
        return close(IDS_ERR_INTERNAL);
    std::string cardName;
    std::vector<FastProvisionPort> ports;
    {
        // The card model is reached through a pointer into the store, so its name is copied and
        // the ports are collected while the lock is held. After this block nothing refers to the
        // store, and the plan is expanded without the lock.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        const CEntityModel* card = hold.Held() ? store.FindEntityModel(settings_.cardType) : nullptr;
        if (card == nullptr)
            return close(IDS_ERR_UNKNOWN_ENTITY_TYPE);
        cardName = card->name;
        ports = FastProvisionPorts(store, store.FindNe(static_cast<std::uint32_t>(GetNeId())), settings_);
    }
    plan_ = ExpandFastProvisionPlan(settings_, ports);
    if (plan_.refusal != 0) {
        // The opener shows why nothing was planned.
        settings_.resultMessage = plan_.refusal;
        EndDialog(ui::IDCANCEL);
        return false;
    }
    SetTitleString(title::kBefore | title::kText, cardName + " -", nullptr, 1);
    SetTitle(title::kNe | title::kLocation);
    return true;
}

void CFastProvisionListDlg::FillSummary()
{
    // This is another name for settings_, so the service type stored further down is also what
    // RunPvc later reads and sends. FillSummary therefore has to run before a run starts.
    const FastProvisionSettings& s = settings_;
    char buf[16];
    SetDlgItemText(IDC_FPL_PORT_STATE, s.portEnabled ? "enable" : "disable");
    SetDlgItemText(IDC_FPL_LINE_PROFILE, s.lineProfile);
    SetDlgItemText(IDC_FPL_PM_PROFILE, s.pmThresholdProfile);
    SetDlgItemText(IDC_FPL_POLICING_PROFILE, s.shdsl ? std::string() : s.policingProfile);
    SetDlgItemText(IDC_FPL_PVC_STATE, s.pvcEnabled ? "enable" : "disable");
    SetDlgItemText(IDC_FPL_MODE, s.Routed() ? "routed" : "bridged");
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(s.userPriority));
    SetDlgItemText(IDC_FPL_PRIORITY, buf);
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(s.macCount));
    SetDlgItemText(IDC_FPL_MAC_COUNT, buf);
    SetDlgItemText(IDC_FPL_IP_TRAFFIC, s.ipTrafficProfile);
    // A service type the NE does not know goes out as DHCP.
    if (s.serviceType != kFpServicePppoe && s.serviceType != kFpServiceStaticIp)
        settings_.serviceType = kFpServiceDhcp;
    SetDlgItemText(IDC_FPL_SERVICE_TYPE, ServiceTypeText(settings_.serviceType));
}

void CFastProvisionListDlg::FillRows()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    for (std::size_t r = 0; r < plan_.rows.size(); ++r) {
        const FastProvisionRow& row = plan_.rows[r];
        const auto texts = FastProvisionRowTexts(settings_, row);
        const int item = list->InsertItem(static_cast<int>(r), texts[0]);
        for (int c = 1; c < static_cast<int>(texts.size()); ++c)
            list->SetItemText(item, c, texts[static_cast<std::size_t>(c)]);
        // PVC rows carry the index of the port they belong to, just as the port row does.
        list->SetItemData(item, static_cast<std::intptr_t>(row.portIndex));
        list->SetCheck(item, true);
    }
    AutoSizeColumns(IDC_LIST);
}

// Sets or clears the check of one kind of row and leaves the other kind alone. Port and PVC rows
// are interleaved, so the plan is asked for the kind of each row.
void CFastProvisionListDlg::CheckRows(bool ports, bool checked)
{
    ui::ListView* list = List();
    for (int r = 0; list != nullptr && r < list->GetItemCount() && r < static_cast<int>(plan_.rows.size()); ++r)
        if (plan_.rows[static_cast<std::size_t>(r)].isPort == ports)
            list->SetCheck(r, checked);
}

void CFastProvisionListDlg::Go()
{
    ui::ListView* list = List();
    // A run of many writes says at once why none would go out.
    if (runner_.IsRunning() || list == nullptr || !RequireNe() || list->GetItemCount() == 0)
        return;
    // The list opened with the right to look; the run changes the NE.
    if (!RequireRight(kRunRight.function, kRunRight.letter))
        return;
    // A refusal of the last run no longer holds.
    ClearHintAndOutlines();
    // Each run searches from the top. If row 3 failed last time, rows 0 to 2 were unchecked as
    // they succeeded, so the search passes them and begins again at row 3 if it is still checked.
    cursor_ = 0;
    for (int id : kIdleControls)
        EnableControl(id, 0);
    EnableControl(IDC_STOP, 1);
    runner_.StartAfter(kFirstTickMs);
}

// The menu offers what the buttons offer: while a run goes on or is
// halted, neither Go nor Export.
std::vector<int> CFastProvisionListDlg::GreyedCommands()
{
    std::vector<int> greyed;
    if (IsControlEnabled(IDC_ADD) == 0)
        greyed.push_back(ID_ADD);
    if (IsControlEnabled(IDC_EXPORT) == 0)
        greyed.push_back(ID_EXPORT);
    return greyed;
}

void CFastProvisionListDlg::OnTimerHook(int id)
{
    CKListDialog::OnTimerHook(id);
    // Between rows the run goes on at its own pace (the runner's period).
    (void)runner_.OnTimer(id, [this] { return RunNext(); });
}

// Handles one row and returns true when it was written. There are two ways to stop: running out of
// rows or a failed write calls EndRun, which frees the controls at once. A halt by a check returns
// without EndRun, so the controls stay as they were during the run until Stop is pressed.
bool CFastProvisionListDlg::RunNext()
{
    ui::ListView* list = List();
    // The Stop button's state doubles as the sign that a run is active. EndRun disables it, so a
    // tick arriving afterwards writes nothing.
    if (list == nullptr || IsControlEnabled(IDC_STOP) == 0)
        return false;
    const int count = std::min(list->GetItemCount(), static_cast<int>(plan_.rows.size()));
    const int row = NextCheckedRow(cursor_);
    if (row < 0 || row >= count) {
        EndRun();
        return false;
    }
    // The cursor moves on before the row is tried, so one run does not take the same row twice,
    // whatever the outcome.
    cursor_ = row + 1;
    // Removes the mark an earlier run may have left, so a halted row shows neither done nor
    // failed.
    list->SetItemImage(row, 0, -1);
    list->EnsureVisible(row);
    list->SelectItem(row);
    const FastProvisionRow& planned = plan_.rows[static_cast<std::size_t>(row)];
    const CPduTraceSuspend trace;
    int rc = 0;
    if (planned.isPort) {
        if (!PortAllowed(planned))
            return false; // halted: no mark, the row stays checked
        rc = WritePort(planned);
    } else {
        bool halted = false;
        rc = RunPvc(planned, halted);
        if (halted)
            return false;
    }
    if (rc != 0) {
        // The failed row keeps its check, so the next Go tries it again.
        list->SetItemImage(row, 0, kImageFailed);
        EndRun();
        return false;
    }
    list->SetCheck(row, false);
    list->SetItemImage(row, 0, kImageDone);
    return true;
}

// Refuses a port that has a PPPoE channel when the chosen policing profile re-marks DSCP. The PVCs
// are queried first, so a failed query halts the run even if no policing profile is set.
bool CFastProvisionListDlg::PortAllowed(const FastProvisionRow& row)
{
    const PortQueryKey key{row.portIndex, 0};
    std::vector<PvcRecord> pvcs;
    if (Query(kTablePvcs, key, pvcs, IDS_FAIL_QUERY) != 0)
        return false;
    // Any PPPoE channel of the port counts, enabled or not.
    const bool pppoe = std::any_of(pvcs.begin(), pvcs.end(), [&](const PvcRecord& p) {
        // The port index is compared again, so a record of another port in the answer does not
        // count.
        return p.portIndex == row.portIndex && p.serviceType == kServicePppoe;
    });
    // Without a policing profile (none on SHDSL ports) there is no DSCP
    // to re-mark.
    const std::string policing = settings_.shdsl ? std::string() : settings_.policingProfile;
    if (!pppoe || policing.empty())
        return true;
    // The answer has three cases: no value means the profile could not be judged and halts the
    // run, true is refused with a message, and false lets the port through.
    const std::optional<bool> remarks = PolicingRemarksDscp(*this, policing);
    if (!remarks)
        return false;
    if (*remarks) {
        ShowErrorById(IDS_ERR_DSCP_PPPOE, IDC_FPL_POLICING_PROFILE);
        return false;
    }
    return true;
}

// Sends the port's state and profiles in the record of its line kind. The SHDSL branch sets no
// policing profile. Names longer than their field are cut by CopyCut, and the result is zero on
// success.
int CFastProvisionListDlg::WritePort(const FastProvisionRow& row)
{
    const FastProvisionSettings& s = settings_;
    const std::uint32_t state = s.portEnabled ? kPortEnabled : kPortDisabled;
    std::vector<std::uint8_t> echo;
    if (s.shdsl) {
        ShdslPortRecord r{};
        r.portIndex = row.portIndex;
        r.adminState = state;
        CopyCut(r.lineProfile, s.lineProfile.c_str());
        CopyCut(r.pmThresholdProfile, s.pmThresholdProfile.c_str());
        return Write(kRunRight, comm::RecordAction::Modify, kTableShdslPorts, r, echo, IDS_FAIL_UPDATE);
    }
    AdslPortRecord r{};
    r.portIndex = row.portIndex;
    r.adminState = state;
    CopyCut(r.lineProfile, s.lineProfile.c_str());
    CopyCut(r.pmThresholdProfile, s.pmThresholdProfile.c_str());
    CopyCut(r.policingProfile, s.policingProfile.c_str());
    return Write(kRunRight, comm::RecordAction::Modify, kTableAdslPorts, r, echo, IDS_FAIL_UPDATE);
}

// Checks the PVC against the NE and creates it if the check passes. A halt also returns 0, so the
// caller must look at halted before it takes 0 as success.
int CFastProvisionListDlg::RunPvc(const FastProvisionRow& row, bool& halted)
{
    const FastProvisionSettings& s = settings_;
    PvcRecord pvc{};
    pvc.portIndex = row.portIndex;
    pvc.vpi = row.vpi;
    pvc.vci = row.vci;
    pvc.rfc2684Mode = s.mode;
    // The VLAN differs between the write and the check. A routed row is written with VLAN 1 but
    // checked with 0; a bridged row with VLAN 5 uses 5 in both.
    pvc.vlanId = s.Routed() ? kRoutedVlan : row.vlan;
    pvc.priority = s.userPriority;
    pvc.macLimit = s.macCount;
    CopyCut(pvc.nextHop, s.Routed() ? s.nextHop.c_str() : "");
    CopyCut(pvc.ipTrafficProfile, s.ipTrafficProfile.c_str());
    pvc.serviceType = s.serviceType;
    // The size comes from the record's field, so the row's address must hold at least that many
    // bytes.
    std::memcpy(pvc.baseAddress, row.address.data(), sizeof pvc.baseAddress);
    pvc.ipCount = s.ipCount;
    pvc.adminState = s.pvcEnabled ? kPvcEnabled : kPvcDisabled;
    pvc.flag = s.nonAged;

    // The check sees the next hop chosen in either mode, and a routed
    // row's VLAN as none.
    ConsistencyCheckRecord candidate = PvcCheckCandidate(pvc);
    candidate.vlanId = s.Routed() ? 0 : row.vlan;
    CopyCut(candidate.nextHop, s.nextHop.c_str());
    const auto verdict = RunConsistencyCheck(*this, kTablePvcCheck, candidate);
    if (!verdict) {
        halted = true;
        return 0;
    }
    if (const int message = PvcVerdictMessage(*verdict, true, s.pvcEnabled, s.serviceType)) {
        ShowErrorById(message);
        halted = true;
        return 0;
    }
    std::vector<std::uint8_t> echo;
    return Write(kRunRight, comm::RecordAction::Create, kTablePvcCreate, pvc, echo, IDS_FAIL_UPDATE);
}

// Serves the end of the list, a failed write and the Stop button, and is the way out of a halted
// run. It leaves the checks and the marks of the rows alone.
void CFastProvisionListDlg::EndRun()
{
    runner_.Stop();
    for (int id : kIdleControls)
        EnableControl(id, 1);
    EnableControl(IDC_STOP, 0);
}

void CFastProvisionListDlg::OnDestroyHook()
{
    CKListDialog::OnDestroyHook();
    // Stops the timer with the window, so no further tick reaches RunNext and its controls.
    runner_.Stop();
}

} // namespace ovram
