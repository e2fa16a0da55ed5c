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

std::uint32_t Clamp(std::uint32_t v, int lower, int upper)
{
    return std::clamp(v, static_cast<std::uint32_t>(lower), static_cast<std::uint32_t>(upper));
}

int VersionShown(std::uint32_t wire)
{
    return wire == kWireV3 ? igmp::kVersion3 : wire == kWireAuto ? igmp::kVersionAuto : igmp::kVersion2;
}

std::uint32_t VersionSent(int shown)
{
    return shown == igmp::kVersion3 ? kWireV3 : shown == igmp::kVersionAuto ? kWireAuto : kWireV2;
}

// The spins of all three wrap around at both ends.
struct WrappedSpin {
    int spin;
    int lower;
    int upper;
};

void WrapSpins(ui::Dialog& d, std::initializer_list<WrappedSpin> spins)
{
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
    v.mode = r.value0 == kWireSnooping ? kModeSnooping : r.value0 == kWireProxy ? kModeProxy : kModeDisabled;
    v.queryVersion = VersionShown(r.queryVersion);
    v.reportVersion = VersionShown(r.reportVersion);
    v.agingTime = r.value8;
    v.snoopingRetries = r.snoopingQueryRetries;
    v.snoopingInterval = r.snoopingQueryInterval;
    v.snoopingLeave = r.snoopingImmediateLeave == kOn ? 1 : 0;
    v.proxyRetries = r.value12;
    v.proxyInterval = r.value16;
    v.proxyLeave = r.flag20 == kOn ? 1 : 0;
    return Clamped(v);
}

SnoopingProxyValues Clamped(SnoopingProxyValues v)
{
    v.agingTime = Clamp(v.agingTime, kAgingMin, kAgingMax);
    v.snoopingInterval = Clamp(v.snoopingInterval, kIntervalMin, kIntervalMax);
    v.proxyInterval = Clamp(v.proxyInterval, kIntervalMin, kIntervalMax);
    v.snoopingRetries = Clamp(v.snoopingRetries, kRetriesMin, kRetriesMax);
    v.proxyRetries = Clamp(v.proxyRetries, kRetriesMin, kRetriesMax);
    return v;
}

IgmpSettingRecord Built(const SnoopingProxyValues& v)
{
    IgmpSettingRecord r{};
    r.value0 = v.mode == kModeSnooping ? kWireSnooping : v.mode == kModeProxy ? kWireProxy : kWireDisabled;
    r.value8 = v.agingTime;
    r.value12 = static_cast<std::uint8_t>(v.proxyRetries);
    r.value16 = v.proxyInterval;
    r.flag20 = v.proxyLeave != 0 ? kOn : 0;
    r.snoopingImmediateLeave = v.snoopingLeave != 0 ? kOn : 0;
    r.snoopingQueryRetries = static_cast<std::uint8_t>(v.snoopingRetries);
    r.snoopingQueryInterval = v.snoopingInterval;
    r.queryVersion = VersionSent(v.queryVersion);
    r.reportVersion = VersionSent(v.reportVersion);
    return r;
}

std::uint32_t LoadedAgingTime(std::uint32_t aging) { return Clamp(aging, kAgingMin, kAgingMax); }

IgmpSnoopingRecord BuiltSnooping(bool enable, std::uint32_t editedAging, std::uint32_t neAging)
{
    IgmpSnoopingRecord r{};
    r.enabled = enable ? kOn : 0;
    r.agingTime = enable ? editedAging : neAging;
    return r;
}

ProxyValues LoadedProxy(const IgmpProxyRecord& r)
{
    ProxyValues v;
    v.enabled = r.enabled == kOn ? 1 : 0;
    v.robustness = Clamp(r.robustness, kRetriesMin, kRetriesMax);
    v.interval = r.queryInterval == 0 ? 1 : r.queryInterval;
    v.leave = r.immediateLeave == kOn ? 1 : 0;
    return v;
}

IgmpProxyRecord BuiltProxy(const ProxyValues& edited, const ProxyValues& ne)
{
    const ProxyValues& v = edited.enabled != 0 ? edited : ne;
    IgmpProxyRecord r{};
    r.enabled = edited.enabled != 0 ? kOn : 0;
    r.robustness = static_cast<std::uint8_t>(v.robustness);
    r.queryInterval = static_cast<std::uint8_t>(v.interval);
    r.immediateLeave = v.leave != 0 ? kOn : 0;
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
    // (and OK) brings them into range.
    constexpr std::int64_t kAny = 0xFFFFFFFF;
    static const Field<SnoopingProxyValues> kFields[] = {
        {IDC_IGMP_SNOOP_AGING, &SnoopingProxyValues::agingTime,
         field::Range{0, kAny, false, IDC_IGMP_SNOOP_AGING_SPIN, kAgingMin, kAgingMax}},
        {IDC_IGMP_SNOOP_INTERVAL, &SnoopingProxyValues::snoopingInterval,
         field::Range{0, kAny, false, IDC_IGMP_SNOOP_INTERVAL_SPIN, kIntervalMin, kIntervalMax}},
        {IDC_IGMP_SNOOP_RETRIES, &SnoopingProxyValues::snoopingRetries,
         field::Range{kRetriesMin, kRetriesMax, false, IDC_IGMP_SNOOP_RETRIES_SPIN}},
        {IDC_IGMP_SNOOP_LEAVE, &SnoopingProxyValues::snoopingLeave, field::Check{}},
        {IDC_IGMP_PROXY_INTERVAL, &SnoopingProxyValues::proxyInterval,
         field::Range{0, kAny, false, IDC_IGMP_PROXY_INTERVAL_SPIN, kIntervalMin, kIntervalMax}},
        {IDC_IGMP_PROXY_RETRIES, &SnoopingProxyValues::proxyRetries,
         field::Range{kRetriesMin, kRetriesMax, false, IDC_IGMP_PROXY_RETRIES_SPIN}},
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
    for (int edit : {IDC_IGMP_SNOOP_AGING, IDC_IGMP_SNOOP_INTERVAL, IDC_IGMP_PROXY_INTERVAL})
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this] { ClampEdit(); });
}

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
    IgmpSettingRecord read{};
    if (ReadRecord(IgmpSettingRecord{}, read) != 0)
        return;
    values_ = ne_ = igmp::Loaded(read);
    (void)UpdateData(false);
}

void CIgmpSnoopingProxySettingDlg::ClampEdit()
{
    if (!UpdateData(true))
        return;
    values_ = igmp::Clamped(values_);
    (void)UpdateData(false);
}

void CIgmpSnoopingProxySettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // A value typed and confirmed at once never left its edit.
    values_ = igmp::Clamped(values_);
    (void)UpdateData(false);
    if (!MayWrite(ActionRight(comm::RecordAction::Modify)))
        return;
    if (values_ == ne_) {
        EndDialog(ui::IDOK);
        return;
    }
    const int question = values_.mode == igmp::kModeSnooping ? IDS_ASK_IGMP_SNOOPING_UPLINK : IDS_ASK_MODIFY;
    if (AskMessage(question, kQuestion) != ui::IDYES)
        return;
    if (Write(comm::RecordAction::Modify, igmp::Built(values_)) != 0)
        return;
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
    if (ReadSetting() != 0)
        return;
    (void)UpdateData(false);
    ApplyStateRule();
}

void CIgmpSwitchDlg::ApplyStateRule()
{
    if (!UpdateData(true))
        return;
    EnableParameters(Enabled() && GetAccessMode() != kAccessShow);
}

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
        {IDC_IGMP_VALUE1, &Fields::aging, field::Range{kAgingMin, kAgingMax, true, IDC_IGMP_VALUE1_SPIN}},
    };
    BindFields(fields_, kFields);
    WrapSpins(*this, {{IDC_IGMP_VALUE1_SPIN, kAgingMin, kAgingMax}});
}

int CIgmpSnoopingSettingDlg::ReadSetting()
{
    IgmpSnoopingRecord read{};
    const int rc = ReadRecord(IgmpSnoopingRecord{}, read);
    if (rc != 0)
        return rc;
    SetEnabled(read.enabled == kOn);
    fields_.aging = neAging_ = igmp::LoadedAgingTime(read.agingTime);
    return 0;
}

int CIgmpSnoopingSettingDlg::WriteSetting()
{
    return Write(comm::RecordAction::Modify, igmp::BuiltSnooping(Enabled(), fields_.aging, neAging_));
}

void CIgmpSnoopingSettingDlg::EnableParameters(bool on)
{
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
    IgmpProxyRecord read{};
    const int rc = ReadRecord(IgmpProxyRecord{}, read);
    if (rc != 0)
        return rc;
    ne_ = igmp::LoadedProxy(read);
    SetEnabled(ne_.enabled != 0);
    fields_.robustness = static_cast<std::uint8_t>(ne_.robustness);
    fields_.interval = static_cast<std::uint8_t>(ne_.interval);
    fields_.leave = ne_.leave;
    return 0;
}

int CIgmpProxySettingDlg::WriteSetting()
{
    igmp::ProxyValues edited;
    edited.enabled = Enabled() ? 1 : 0;
    edited.robustness = fields_.robustness;
    edited.interval = fields_.interval;
    edited.leave = fields_.leave;
    return Write(comm::RecordAction::Modify, igmp::BuiltProxy(edited, ne_));
}

void CIgmpProxySettingDlg::EnableParameters(bool on)
{
    for (int id : {IDC_IGMP_VALUE1_SPIN, IDC_IGMP_VALUE2_SPIN, IDC_IGMP_LEAVE})
        EnableControl(id, on ? 1 : 0);
}

} // namespace ovram
