/*
 * Reads the NE's IGMP settings into three dialogs and writes the edited ones back. The functions
 * in igmp translate between wire records and what the controls show, and they build the record to
 * send from a copy of the one read, so whatever the person left alone goes back as it came. Each
 * dialog reads on first show and keeps that record, which its write depends on. The combined
 * dialog runs its whole exchange itself, while CIgmpSwitchDlg holds the flow shared by the other
 * two and calls their ReadSetting, WriteSetting and EnableParameters at fixed points.
 */
#include "bridge/IgmpSettingDlgs.h"

#include <algorithm>
#include <initializer_list>

#include "bridge/SpinSteps.h"
#include "core/wire/TableCodes.h"
#include "kit/DialogFields.h"
#include "kit/MessageOps.h"
#include "res/ids/BridgeIgmp.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Off is written as 0. The switches of the single-function dialogs count as on for exactly this
// value, so any other code shows as Disable.
constexpr std::uint32_t kOn = 1;

// The NE's values of each table.
constexpr int kAgingMin = 1, kAgingMax = 600;
constexpr int kIntervalMin = 1, kIntervalMax = 6000;
constexpr int kRetriesMin = 1, kRetriesMax = 5;
// Dialog 930 counts its interval in whole seconds on the spin, though the
// NE's record holds a byte: the exchange refuses what the byte cannot hold.
constexpr int kProxySecondsMax = 6000;

// IGMP mode and versions as the NE writes them.
constexpr std::uint32_t kWireSnooping = 1, kWireProxy = 2, kWireDisabled = 3;
constexpr std::uint32_t kWireV2 = 2, kWireV3 = 3, kWireAuto = 100;

// The bounds are positive, so the casts to unsigned lose nothing; with 1 to 600, a 0 becomes 1 and
// a 700 becomes 600.
std::uint32_t Clamp(std::uint32_t v, int lower, int upper)
{
    return std::clamp(v, static_cast<std::uint32_t>(lower), static_cast<std::uint32_t>(upper));
}

int VersionShown(std::uint32_t wire)
{
    return wire == kWireV2     ? igmp::kVersion2
           : wire == kWireV3   ? igmp::kVersion3
           : wire == kWireAuto ? igmp::kVersionAuto
                               : igmp::kNoButton;
}

// Anything but V3 and Auto, kNoButton included, turns into V2. Callers must therefore convert only
// a version the person changed, or a code the NE reported that has no button would be overwritten
// with V2.
std::uint32_t VersionSent(int shown)
{
    return shown == igmp::kVersion3 ? kWireV3 : shown == igmp::kVersionAuto ? kWireAuto : kWireV2;
}

int ModeShown(std::uint32_t wire)
{
    return wire == kWireSnooping   ? igmp::kModeSnooping
           : wire == kWireProxy    ? igmp::kModeProxy
           : wire == kWireDisabled ? igmp::kModeDisabled
                                   : igmp::kNoButton;
}

// The fallback here is Disabled, so kNoButton must not get this far unless the mode really
// changed; Built sees to that by comparing first.
std::uint32_t ModeSent(int shown)
{
    return shown == igmp::kModeSnooping ? kWireSnooping : shown == igmp::kModeProxy ? kWireProxy : kWireDisabled;
}

// A value the person changed from what was shown, brought into its range.
void ClampChanged(std::uint32_t& v, std::uint32_t shown, int lower, int upper)
{
    // With 1 to 600 and an aging time of 900 from the NE, 900 left alone stays 900, while a typed
    // 800 becomes 600.
    if (v != shown)
        v = Clamp(v, lower, upper);
}

// The spins of all three wrap around at both ends.
struct WrappedSpin {
    int spin;
    int lower;
    int upper;
};

void WrapSpins(ui::Dialog& d, std::initializer_list<WrappedSpin> spins)
{
    // The bounds are copied into each handler because the list lives only as long as the call,
    // whereas the handlers run later, at every click on a spin.
    for (const WrappedSpin& s : spins)
        d.OnNotifyId(s.spin, ui::UDN_DELTAPOS,
                     [lower = s.lower, upper = s.upper](ui::NotifyInfo& n) { StepWrapped(n, lower, upper); });
}

} // namespace

namespace igmp {

SnoopingProxyValues Loaded(const IgmpSettingRecord& r)
{
    SnoopingProxyValues v;
    // The record's generic members: value0 the mode, value8 the snooping
    // aging time, value12/value16/flag20 the proxy's retries, interval and
    // immediate leave.
    v.mode = ModeShown(r.value0);
    v.queryVersion = VersionShown(r.queryVersion);
    v.reportVersion = VersionShown(r.reportVersion);
    v.agingTime = r.value8;
    v.snoopingRetries = r.snoopingQueryRetries;
    v.snoopingInterval = r.snoopingQueryInterval;
    v.snoopingLeave = static_cast<int>(r.snoopingImmediateLeave);
    v.proxyRetries = r.value12;
    v.proxyInterval = r.value16;
    v.proxyLeave = static_cast<int>(r.flag20);
    return v;
}

// Works on its own copy and touches only the five numbers; mode, versions and leave flags pass
// through. Clamping can undo a change: with 600 shown for the aging time, a typed 900 comes back
// as 600, equals what was shown and no longer counts as edited.
SnoopingProxyValues Clamped(SnoopingProxyValues v, const SnoopingProxyValues& shown)
{
    ClampChanged(v.agingTime, shown.agingTime, kAgingMin, kAgingMax);
    ClampChanged(v.snoopingInterval, shown.snoopingInterval, kIntervalMin, kIntervalMax);
    ClampChanged(v.proxyInterval, shown.proxyInterval, kIntervalMin, kIntervalMax);
    ClampChanged(v.snoopingRetries, shown.snoopingRetries, kRetriesMin, kRetriesMax);
    ClampChanged(v.proxyRetries, shown.proxyRetries, kRetriesMin, kRetriesMax);
    return v;
}

// Compares values in their shown form, not their wire codes. If the NE reports mode 7, both sides
// hold kNoButton, the comparison finds no change and 7 goes back untouched; picking Proxy makes
// them differ and writes 2.
IgmpSettingRecord Built(const SnoopingProxyValues& v, const SnoopingProxyValues& shown, const IgmpSettingRecord& read)
{
    IgmpSettingRecord r = read;
    if (v.mode != shown.mode)
        r.value0 = ModeSent(v.mode);
    if (v.agingTime != shown.agingTime)
        r.value8 = v.agingTime;
    // The cast to a byte relies on Clamped having run before: a changed retry count is then
    // between 1 and 5.
    if (v.proxyRetries != shown.proxyRetries)
        r.value12 = static_cast<std::uint8_t>(v.proxyRetries);
    if (v.proxyInterval != shown.proxyInterval)
        r.value16 = v.proxyInterval;
    if (v.proxyLeave != shown.proxyLeave)
        r.flag20 = v.proxyLeave != 0 ? kOn : 0;
    if (v.snoopingLeave != shown.snoopingLeave)
        r.snoopingImmediateLeave = v.snoopingLeave != 0 ? kOn : 0;
    if (v.snoopingRetries != shown.snoopingRetries)
        r.snoopingQueryRetries = static_cast<std::uint8_t>(v.snoopingRetries);
    if (v.snoopingInterval != shown.snoopingInterval)
        r.snoopingQueryInterval = v.snoopingInterval;
    if (v.queryVersion != shown.queryVersion)
        r.queryVersion = VersionSent(v.queryVersion);
    if (v.reportVersion != shown.reportVersion)
        r.reportVersion = VersionSent(v.reportVersion);
    return r;
}

// The switch is written only when it was changed, so an odd code that showed as Disable survives.
// The edited time counts only with snooping on: if 30 was read and 50 typed before choosing
// Disable, 30 is sent.
IgmpSnoopingRecord BuiltSnooping(const IgmpSnoopingRecord& read, bool enable, bool switchChanged,
                                 std::uint32_t editedAging)
{
    IgmpSnoopingRecord r = read;
    if (switchChanged)
        r.enabled = enable ? kOn : 0;
    if (enable)
        r.agingTime = editedAging;
    return r;
}

// Reduces the state to 0 or 1, which lets BuiltProxy compare it with the radio's state; a code
// such as 2 shows as off and is kept as 2 unless the person switches the proxy on.
ProxyValues LoadedProxy(const IgmpProxyRecord& r)
{
    ProxyValues v;
    v.enabled = r.enabled == kOn ? 1 : 0;
    v.robustness = r.robustness;
    v.interval = r.queryInterval;
    v.leave = static_cast<int>(r.immediateLeave);
    return v;
}

IgmpProxyRecord BuiltProxy(const ProxyValues& edited, const ProxyValues& shown, const IgmpProxyRecord& read)
{
    IgmpProxyRecord r = read;
    if (edited.enabled != shown.enabled)
        r.enabled = edited.enabled != 0 ? kOn : 0;
    // Must follow the switch above, so that turning the proxy off is still recorded while the
    // edited parameters are dropped.
    if (edited.enabled == 0)
        return r;
    if (edited.robustness != shown.robustness)
        r.robustness = static_cast<std::uint8_t>(edited.robustness);
    if (edited.interval != shown.interval)
        r.queryInterval = static_cast<std::uint8_t>(edited.interval);
    if (edited.leave != shown.leave)
        r.immediateLeave = edited.leave != 0 ? kOn : 0;
    return r;
}

} // namespace igmp

// ---------------------------------------------------------------- snooping and proxy (495)

CIgmpSnoopingProxySettingDlg::CIgmpSnoopingProxySettingDlg(ui::Window* parent)
    : CKDialog(IDD_IGMP_SNOOPING_PROXY_SETTING, parent)
{
    using igmp::SnoopingProxyValues;
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::IgmpSettings),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTableIgmpSettings,
                 .okWaitsForRead = true,
                 .writes = kTableIgmpSettings,
                 .writesFrom = WritesFrom::Read});
    // The editable numbers take any value while typed; leaving the edit
    // (and OK) brings one the person changed into range. The retries the NE
    // holds outside theirs show as they are and go back unchanged while the
    // person leaves them.
    constexpr std::int64_t kAny = 0xFFFFFFFF;
    // Aging time and intervals accept any 32-bit number in the exchange and are corrected by
    // Clamped, while the retries are held to 1 to 5 by their own field rule. Each radio row names
    // the button at position 0 of its group, matching kModeDisabled and kVersion2.
    static const Field<SnoopingProxyValues> kFields[] = {
        {IDC_IGMP_SNOOP_AGING, &SnoopingProxyValues::agingTime,
         field::Range{0, kAny, false, IDC_IGMP_SNOOP_AGING_SPIN, kAgingMin, kAgingMax}},
        {IDC_IGMP_SNOOP_INTERVAL, &SnoopingProxyValues::snoopingInterval,
         field::Range{0, kAny, false, IDC_IGMP_SNOOP_INTERVAL_SPIN, kIntervalMin, kIntervalMax}},
        {IDC_IGMP_SNOOP_RETRIES, &SnoopingProxyValues::snoopingRetries,
         field::Range{.min = kRetriesMin, .max = kRetriesMax, .spin = IDC_IGMP_SNOOP_RETRIES_SPIN, .keepsShown = true}},
        {IDC_IGMP_SNOOP_LEAVE, &SnoopingProxyValues::snoopingLeave, field::Check{}},
        {IDC_IGMP_PROXY_INTERVAL, &SnoopingProxyValues::proxyInterval,
         field::Range{0, kAny, false, IDC_IGMP_PROXY_INTERVAL_SPIN, kIntervalMin, kIntervalMax}},
        {IDC_IGMP_PROXY_RETRIES, &SnoopingProxyValues::proxyRetries,
         field::Range{.min = kRetriesMin, .max = kRetriesMax, .spin = IDC_IGMP_PROXY_RETRIES_SPIN, .keepsShown = true}},
        {IDC_IGMP_PROXY_LEAVE, &SnoopingProxyValues::proxyLeave, field::Check{}},
        {IDC_IGMP_MODE_DISABLE, &SnoopingProxyValues::mode, field::Radio{}},
        {IDC_IGMP_QUERY_V2, &SnoopingProxyValues::queryVersion, field::Radio{}},
        {IDC_IGMP_REPORT_V2, &SnoopingProxyValues::reportVersion, field::Radio{}},
    };
    BindFields(values_, kFields);
    WrapSpins(*this, {{IDC_IGMP_SNOOP_AGING_SPIN, kAgingMin, kAgingMax},
               {IDC_IGMP_SNOOP_INTERVAL_SPIN, kIntervalMin, kIntervalMax},
               {IDC_IGMP_PROXY_INTERVAL_SPIN, kIntervalMin, kIntervalMax},
               {IDC_IGMP_SNOOP_RETRIES_SPIN, kRetriesMin, kRetriesMax},
               {IDC_IGMP_PROXY_RETRIES_SPIN, kRetriesMin, kRetriesMax}});
    // The retries need no such handler, as their fields carry the range themselves.
    for (int edit : {IDC_IGMP_SNOOP_AGING, IDC_IGMP_SNOOP_INTERVAL, IDC_IGMP_PROXY_INTERVAL})
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this] { ClampEdit(); });
}

// Shows the defaults of values_ for now; the NE is asked only in OnFirstShowHook.
bool CIgmpSnoopingProxySettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    (void)UpdateData(false);
    return true;
}

void CIgmpSnoopingProxySettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    if (ReadRecord(IgmpSettingRecord{}, read_) != 0)
        return;
    // Both copies start equal, so OK can tell an untouched dialog by comparing them. After a
    // failed read neither is set.
    values_ = ne_ = igmp::Loaded(read_);
    (void)UpdateData(false);
}

void CIgmpSnoopingProxySettingDlg::ClampEdit()
{
    // When the exchange refuses an entry, the controls keep what was typed and nothing is clamped.
    if (!UpdateData(true))
        return;
    values_ = igmp::Clamped(values_, ne_);
    (void)UpdateData(false);
}

void CIgmpSnoopingProxySettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // A value typed and confirmed at once never left its edit.
    values_ = igmp::Clamped(values_, ne_);
    (void)UpdateData(false);
    // Comes before the test for changes, so without the right to modify OK does not close the
    // dialog even if nothing was edited.
    if (!MayWrite(ActionRight(comm::RecordAction::Modify)))
        return;
    // Compared after clamping, so an entry that was brought back to the shown value closes the
    // dialog without a question or a write.
    if (values_ == ne_) {
        EndDialog(ui::IDOK);
        return;
    }
    // Depends on the mode chosen, not on whether it changed: editing just the aging time while
    // snooping is on asks the uplink question too.
    const int question = values_.mode == igmp::kModeSnooping ? IDS_ASK_IGMP_SNOOPING_UPLINK : IDS_ASK_MODIFY;
    if (AskMessage(question, kQuestion) != ui::IDYES)
        return;
    const IgmpSettingRecord sent = igmp::Built(values_, ne_, read_);
    // On failure the dialog stays open with read_ and ne_ as they were, so another OK builds its
    // record from the same starting point.
    if (Write(comm::RecordAction::Modify, sent) != 0)
        return;
    read_ = sent;
    ne_ = values_;
    EndDialog(ui::IDOK);
}

// ---------------------------------------------------------------- one function alone

CIgmpSwitchDlg::CIgmpSwitchDlg(int templateId, TableCode table, ui::Window* parent) : CKDialog(templateId, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::IgmpSettings),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = table,
                 .okWaitsForRead = true,
                 .writes = table,
                 .writesFrom = WritesFrom::Read});
    // Enable is position 0 of the group, as kStateEnable expects.
    static const Field<CIgmpSwitchDlg> kState[] = {
        {IDC_IGMP_ENABLE, &CIgmpSwitchDlg::state_, field::Radio{}},
    };
    BindFields(*this, kState);
    OnCommandId(IDC_IGMP_ENABLE, [this] { ApplyStateRule(); });
    OnCommandId(IDC_IGMP_DISABLE, [this] { ApplyStateRule(); });
}

bool CIgmpSwitchDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    (void)UpdateData(false);
    return true;
}

void CIgmpSwitchDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // The derived class fills its own fields and the switch here; on failure the controls keep the
    // defaults.
    if (ReadSetting() != 0)
        return;
    (void)UpdateData(false);
    // Has to follow the update of the controls, because it reads them back; run earlier, it would
    // replace the state just read with the old one on screen.
    ApplyStateRule();
}

void CIgmpSwitchDlg::ApplyStateRule()
{
    // Fetches the clicked button into state_, which Enabled() looks at. The exchange covers the
    // parameters as well, so a refused number leaves them enabled or disabled as before.
    if (!UpdateData(true))
        return;
    EnableParameters(Enabled() && GetAccessMode() != kAccessShow);
}

// Asks first and reads the controls afterwards. There is no test for changes, so a confirmed OK
// sends the record even when nothing was edited; a failed write leaves the dialog open.
void CIgmpSwitchDlg::OnOK()
{
    if (!ConfirmWrite(IDS_ASK_MODIFY))
        return;
    if (!UpdateData(true))
        return;
    if (WriteSetting() == 0)
        EndDialog(ui::IDOK);
}

// Snooping (table 493): with snooping off the aging time is the NE's and
// not checked.
CIgmpSnoopingSettingDlg::CIgmpSnoopingSettingDlg(ui::Window* parent)
    : CIgmpSwitchDlg(IDD_IGMP_SNOOPING_SETTING, kTableMcastAging, parent)
{
    static const Field<Fields> kFields[] = {
        // A time the NE holds outside what may be typed shows as it is and
        // goes back unchanged while the person leaves it.
        {IDC_IGMP_VALUE1, &Fields::aging,
         field::Range{.min = kAgingMin,
                      .max = kAgingMax,
                      .whileWritable = true,
                      .spin = IDC_IGMP_VALUE1_SPIN,
                      .keepsShown = true}},
    };
    BindFields(fields_, kFields);
    WrapSpins(*this, {{IDC_IGMP_VALUE1_SPIN, kAgingMin, kAgingMax}});
}

int CIgmpSnoopingSettingDlg::ReadSetting()
{
    const int rc = ReadRecord(IgmpSnoopingRecord{}, read_);
    if (rc != 0)
        return rc;
    // Sets the shown state together with the current one, so StateChanged() is false until the
    // other button is picked.
    SetEnabled(read_.enabled == kOn);
    fields_.aging = read_.agingTime;
    return 0;
}

int CIgmpSnoopingSettingDlg::WriteSetting()
{
    return Write(comm::RecordAction::Modify, igmp::BuiltSnooping(read_, Enabled(), StateChanged(), fields_.aging));
}

void CIgmpSnoopingSettingDlg::EnableParameters(bool on)
{
    // The two calls take opposite flags: for off, 1 makes the edit read-only and 0 disables the
    // spin.
    SetControlReadOnly(IDC_IGMP_VALUE1, on ? 0 : 1);
    EnableControl(IDC_IGMP_VALUE1_SPIN, on ? 1 : 0);
}

// Proxy (table 494).
CIgmpProxySettingDlg::CIgmpProxySettingDlg(ui::Window* parent)
    : CIgmpSwitchDlg(IDD_IGMP_PROXY_SETTING, kTableIgmpProxy, parent)
{
    static const Field<Fields> kFields[] = {
        {IDC_IGMP_VALUE1, &Fields::robustness,
         field::Range{0, 255, false, IDC_IGMP_VALUE1_SPIN, kRetriesMin, kRetriesMax}},
        {IDC_IGMP_VALUE2, &Fields::interval, field::Range{0, 255, false, IDC_IGMP_VALUE2_SPIN, 1, kProxySecondsMax}},
        {IDC_IGMP_LEAVE, &Fields::leave, field::Check{}},
    };
    BindFields(fields_, kFields);
    WrapSpins(*this, {{IDC_IGMP_VALUE1_SPIN, kRetriesMin, kRetriesMax}, {IDC_IGMP_VALUE2_SPIN, 1, kProxySecondsMax}});
}

int CIgmpProxySettingDlg::ReadSetting()
{
    const int rc = ReadRecord(IgmpProxyRecord{}, read_);
    if (rc != 0)
        return rc;
    // ne_ stays as read while fields_ is edited; WriteSetting needs the pair to find what changed.
    ne_ = igmp::LoadedProxy(read_);
    SetEnabled(ne_.enabled != 0);
    fields_.robustness = static_cast<std::uint8_t>(ne_.robustness);
    fields_.interval = static_cast<std::uint8_t>(ne_.interval);
    fields_.leave = ne_.leave;
    return 0;
}

int CIgmpProxySettingDlg::WriteSetting()
{
    // Gathers the switch and the byte fields into the form BuiltProxy compares. Typing robustness
    // 4 over a 2 and then choosing Disable sends state 0 with the 2 still in place.
    igmp::ProxyValues edited;
    edited.enabled = Enabled() ? 1 : 0;
    edited.robustness = fields_.robustness;
    edited.interval = fields_.interval;
    edited.leave = fields_.leave;
    return Write(comm::RecordAction::Modify, igmp::BuiltProxy(edited, ne_, read_));
}

// Called through ApplyStateRule, after the read and on each click on Enable or Disable; on is
// already false in show mode.
void CIgmpProxySettingDlg::EnableParameters(bool on)
{
    for (int id : {IDC_IGMP_VALUE1_SPIN, IDC_IGMP_VALUE2_SPIN, IDC_IGMP_LEAVE})
        EnableControl(id, on ? 1 : 0);
}

} // namespace ovram
