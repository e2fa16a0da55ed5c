/*
 * Runs the small dialogs that each change one setting of an NE, or format one of its devices. Most
 * bind their controls to a view or record, fill it on first show, and let OK collect the controls
 * and write. The two timed switches share CTimedSwitchDlg, which handles the form and the
 * comparison with the first values, while CTimedSwitchOf moves state and seconds in and out of the
 * record. The secured-host dialog takes its state from its opener instead of reading it, and the
 * format dialog has nothing to read.
 */
#include "ne/NeSwitchSettingDlgs.h"

#include <algorithm>
#include <vector>

#include "core/EntityAddress.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "res/ids/NeSettings.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The Enable and Disable buttons, in the forms' order, of each switch.
constexpr std::int64_t kSwitchStates[] = {kSwitchOn, kSwitchOff};
// The position in the array is the button's position in its group, so the order here must follow
// the form; swapping two entries would send the opposite state.
constexpr std::int64_t kSecuredHostStates[] = {kSwitchOn, kSecuredHostsOff};
// Forward and Drop.
constexpr std::int64_t kFilterActions[] = {kFilterForward, kFilterDrop};

} // namespace

const char* DeviceName(std::uint32_t device)
{
    switch (device) {
    case kDeviceOpCodeA:
        return "opCodeA";
    case kDeviceOpCodeB:
        return "opCodeB";
    case kDeviceCfg:
        return "cfg";
    default:
        return "";
    }
}

// Goes through controller slots 1 and 2 and gives up at the first that fails a test, so true means
// both passed. A null NE gives false, which lets a caller hand over the result of a lookup
// directly. The caller must hold the store lock while this walks the NE's nodes.
bool ControllersReadyForSync(CNeRecord* ne)
{
    if (ne == nullptr)
        return false;
    const std::uint32_t model = ne->root.GetDetectedType();
    for (int controller : {1, 2}) {
        // The slot's place depends on the detected model. An address with count 0 is not looked up
        // and leaves node null, so it ends in false like a slot with no node.
        const EntityAddress slot = ControllerSlotAddress(controller, model);
        const CEntityNode* node = slot.count != 0 ? FindEntityByAddress(ne, slot) : nullptr;
        if (node == nullptr)
            return false;
        const std::uint32_t planned = node->GetProvisionedTypeRaw();
        // A slot with nothing planned, or with an unknown type planned, fails even if its
        // provision state is 0.
        if (planned == kTypeEmpty || planned == kTypeUnknown || node->GetProvisionState() != 0)
            return false;
    }
    return true;
}

// ---- a switch with a time ------------------------------------------------

CTimedSwitchDlg::CTimedSwitchDlg(int templateId, PrivilegeFunction function, TableCode table, Limits limits,
                                 ui::Window* parent)
    : CKDialog(templateId, parent)
{
    // The time is checked only while it can be edited: with the switch off
    // the time first read goes back as it was. A time or a state the NE
    // holds outside what the controls offer shows as it is and goes back
    // unchanged while the person leaves it.
    const Field<View> fields[] = {
        {IDC_SETTING_ENABLE, &View::state, field::Radio{kSwitchStates}},
        {IDC_SETTING_SECONDS, &View::seconds,
         field::Range{.min = limits.min,
                      .max = limits.max,
                      .whileWritable = true,
                      .spin = IDC_SETTING_SECONDS_SPIN,
                      .keepsShown = true}},
    };
    // The limits come from the derived dialog, 10 to 1000 seconds for MAC aging and 30 to 3600 for
    // redundancy, so this field table cannot be a shared static like those of the other dialogs.
    BindFields(view_, std::span<const Field<View>>(fields));
    SetAccessMode(kAccessShow);
    SetContract({.open = ByMode(function),
                 .needs = Needs::Ne,
                 .reads = table,
                 .okWaitsForRead = true,
                 .writes = table,
                 .writesFrom = WritesFrom::Read});
    // Both buttons run the same handler, which looks at the Enable button itself and so needs no
    // argument.
    OnCommandId(IDC_SETTING_ENABLE, [this] { OnStateChanged(); });
    OnCommandId(IDC_SETTING_DISABLE, [this] { OnStateChanged(); });
}

bool CTimedSwitchDlg::On() const { return IsDlgButtonChecked(IDC_SETTING_ENABLE) != 0; }

void CTimedSwitchDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    std::uint32_t state = kSwitchOff, seconds = view_.seconds;
    // The values are taken over only when the read succeeds. After a failure the view keeps its
    // defaults, off and 300 seconds, and these are what the form shows.
    if (MarkRead(ReadSwitch(state, seconds)) == 0) {
        firstState_ = state;
        view_.state = firstState_;
        firstSeconds_ = seconds;
        view_.seconds = seconds;
    }
    (void)UpdateData(false);
    // Brings the time controls into line with the state just shown. A state of 3, say, checks
    // neither button, so On() is false and the time is read-only.
    OnStateChanged();
}

void CTimedSwitchDlg::OnStateChanged()
{
    const bool on = On();
    // The read-only flag also decides whether the time is range-checked, since the field is bound
    // with whileWritable. Dropping this call would have the time checked while the switch is off.
    Item<ui::Edit>(IDC_SETTING_SECONDS)->SetReadOnly(!on);
    EnableControl(IDC_SETTING_SECONDS_SPIN, on);
}

void CTimedSwitchDlg::OnOK()
{
    // Nothing is asked of a setting that could not be read: it is not
    // written, and OK does not end as though it were.
    if (!ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;
    ClearHintAndOutlines();
    if (!UpdateData(true))
        return;
    const std::uint32_t state = view_.state;
    // With on and 300 first read, OK on the same values closes without a write, while a change to
    // 600 or to off is sent. Either difference alone is enough, and both values always go
    // together.
    const bool changed = state != firstState_ || view_.seconds != firstSeconds_;
    if (!changed) {
        EndDialog(ui::IDOK);
        return;
    }
    // On failure the dialog stays open with the entered values, so OK can be tried again.
    if (WriteSwitch(state, view_.seconds) == 0)
        EndDialog(ui::IDOK);
}

// ---- MAC aging -----------------------------------------------------------

CMacAgingDlg::CMacAgingDlg(ui::Window* parent)
    : CTimedSwitchOf(IDD_MAC_AGING, PrivilegeFunction::MacAging, kTableMacAging, kLimits, parent)
{
}

// ---- redundancy ----------------------------------------------------------

CRedundancyControlDlg::CRedundancyControlDlg(ui::Window* parent)
    : CTimedSwitchOf(IDD_REDUNDANCY_CONTROL, PrivilegeFunction::Redundancy, kTableRedundancy, kLimits, parent)
{
    OnCommandId(IDC_SYNC_NOW, [this] { OnSyncNow(); });
}

void CRedundancyControlDlg::OnFirstShowHook()
{
    // This rests on the store alone, not on the switch the base class reads next, so the button is
    // settled even when that read fails.
    EnableControl(IDC_SYNC_NOW, BothControllersInPlace());
    CTimedSwitchDlg::OnFirstShowHook();
}

bool CRedundancyControlDlg::BothControllersInPlace() const
{
    CDataStore& store = BaseHost().Store();
    // The lock covers both the lookup and the walk through the NE's nodes. If it is not held, the
    // && stops before the store is touched and the button stays disabled.
    const CStoreLock lock(store);
    return lock.Held() &&
           ControllersReadyForSync(store.FindNe(static_cast<std::uint32_t>(GetNeId())));
}

// Sends an empty record to the switch-over table, apart from the form: the switch and time are
// neither collected nor written, and the dialog stays open to show the result.
void CRedundancyControlDlg::OnSyncNow()
{
    ClearHintAndOutlines();
    const CommandEchoRecord now{};
    std::vector<CommandEchoRecord> replies;
    if (Write(comm::RecordAction::Modify, kTableRedundancySwitchOver, now, replies, IDS_FAIL_CONFIG_SYNC) == 0)
        ShowHintById(IDS_DONE_CONFIG_SYNC);
}

// ---- packet filter -------------------------------------------------------

CPacketFilterDlg::CPacketFilterDlg(ui::Window* parent) : CKDialog(IDD_PACKET_FILTER, parent)
{
    static const Field<NeSettingRecord> kFields[] = {
        {IDC_FILTER_FORWARD, &NeSettingRecord::value, field::Radio{kFilterActions}},
    };
    BindFields(record_, kFields);
    SetAccessMode(kAccessShow);
    SetContract({.open = ByMode(PrivilegeFunction::PacketFilter),
                 .needs = Needs::Ne,
                 .reads = kTablePacketFilter,
                 .okWaitsForRead = true,
                 .writes = kTablePacketFilter,
                 .writesFrom = WritesFrom::Read});
}

void CPacketFilterDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // A separate record takes the answer, so a failed read leaves record_ at Forward.
    NeSettingRecord r{kFilterForward};
    // An action neither button stands for checks none and goes back as read.
    if (ReadRecord(r) == 0)
        record_.value = r.value;
    (void)UpdateData(false);
}

void CPacketFilterDlg::OnOK()
{
    // There is no comparison with the value read, unlike in the timed switches: once confirmed,
    // the action is sent even if it is unchanged.
    if (!ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;
    if (UpdateData(true) && Write(comm::RecordAction::Modify, record_) == 0)
        EndDialog(ui::IDOK);
}

// ---- secured-host checking -----------------------------------------------

CSecuredHostSettingDlg::CSecuredHostSettingDlg(ui::Window* parent) : CKDialog(IDD_SECURED_HOST_SETTING, parent)
{
    static const Field<NeSettingRecord> kFields[] = {
        {IDC_SETTING_ENABLE, &NeSettingRecord::value, field::Radio{kSecuredHostStates}},
    };
    BindFields(record_, kFields);
    SetAccessMode(kAccessModify);
    // No table is named for reading here, because the opener supplies the state through SetState
    // before DoModal.
    SetContract({.open = ByMode(PrivilegeFunction::SecuredHosts),
                 .needs = Needs::Ne,
                 .okWaitsForRead = true,
                 .writes = kTableSecuredHostSwitch,
                 .writesFrom = WritesFrom::OpenerRow});
}

void CSecuredHostSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // The state as the list read it: one neither button stands for checks
    // none and goes back as read.
    record_.value = state_;
    (void)UpdateData(false);
}

void CSecuredHostSettingDlg::OnOK()
{
    if (!UpdateData(true) || Write(comm::RecordAction::Modify, record_) != 0)
        return;
    // Updated only after the write succeeds, so after a cancel or a failure GetState still returns
    // what the opener passed in.
    state_ = record_.value;
    EndDialog(ui::IDOK);
}

// ---- file-system format --------------------------------------------------

CNeFileSystemFormatDlg::CNeFileSystemFormatDlg(ui::Window* parent) : CKDialog(IDD_NE_FILE_SYSTEM_FORMAT, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::FileSystemFormat),
                 .needs = Needs::Ne,
                 .writes = kTableFileSystemFormat,
                 .writesFrom = WritesFrom::Typed});
    // The device buttons in order; the first is chosen to start with.
    static constexpr std::int64_t kDevices[] = {kDeviceOpCodeA, kDeviceOpCodeB, kDeviceCfg};
    // The buttons map to devices 1, 2 and 3 in the order of kDevices. record_ starts as
    // kDeviceOpCodeA, which matches the first button.
    static const Field<NeSettingRecord> kFields[] = {
        {IDC_DEVICE_OPCODE_A, &NeSettingRecord::value, field::Radio{kDevices}},
    };
    BindFields(record_, kFields);
}

void CNeFileSystemFormatDlg::OnFirstShowHook() { SetTitle(title::kNe | title::kLocation); }

void CNeFileSystemFormatDlg::OnOK()
{
    // The choice is collected before the question is asked, so a form that does not pass its
    // checks never gets as far as the format warning.
    if (!UpdateData(true))
        return;
    if (!ConfirmWrite(IDS_ASK_FORMAT, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;
    if (Write(comm::RecordAction::Modify, record_) == 0)
        EndDialog(ui::IDOK);
}

// ---- openers -------------------------------------------------------------

} // namespace ovram
