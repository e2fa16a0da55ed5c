#include "xdsl/MulticastChannelSettingDlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/TextFields.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "kit/ServedInMode.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/Strings.h"
#include "xdsl/LinePortChoice.h"
#include "xdsl/RecordNames.h"

namespace ovram {

namespace {

constexpr ChannelPortControls kPortControls{IDC_MCS_SHELF, IDC_MCS_SLOT,    IDC_MCS_PORT,   IDC_MCS_VPI,
                                           IDC_MCS_VPI_SPIN, IDC_MCS_VCI, IDC_MCS_VCI_SPIN};
// The state's buttons, in order: Enable, Disable.
constexpr std::int64_t kStateButtons[] = {kMcastEnabled, kMcastDisabled};

// The multicast service profile table answers every profile to an empty name.
struct ServiceProfileKey {
    char name[33];
};
static_assert(sizeof(ServiceProfileKey) == 33);

} // namespace

CXdslMulticastChannelSettingDlg::CXdslMulticastChannelSettingDlg(ui::Window* parent)
    : CKTabDialog(IDD_XDSL_MCAST_CHANNEL_SETTING, parent)
{
    // A channel the NE holds outside what may be typed (a VCI below 32, VLAN
    // 4095) shows as it is and goes back unchanged while the person leaves it.
    static const Field<McastChannelRecord> kFields[] = {
        {IDC_MCS_VPI, &McastChannelRecord::vpi,
         field::Range{.min = 0, .max = 255, .whileWritable = true, .spin = IDC_MCS_VPI_SPIN, .wrap = true}},
        {IDC_MCS_VCI, &McastChannelRecord::vci,
         field::Range{.min = kMcastVciMin,
                      .max = kMcastVciMax,
                      .whileWritable = true,
                      .spin = IDC_MCS_VCI_SPIN,
                      .wrap = true,
                      .keepsShown = true}},
        {IDC_MCS_VLAN, &McastChannelRecord::vlanId,
         field::Range{.min = kMcastVlanMin,
                      .max = kMcastVlanMax,
                      .whileWritable = true,
                      .spin = IDC_MCS_VLAN_SPIN,
                      .wrap = true,
                      .keepsShown = true}},
        {IDC_MCS_ENABLE, &McastChannelRecord::adminState, field::Radio{kStateButtons}},
    };
    channel_.vci = kMcastVciMin;
    channel_.vlanId = kMcastVlanMin;
    channel_.adminState = kMcastEnabled;
    BindFields(channel_, kFields);
    SetContract({.open = ByMode(PrivilegeFunction::Multicast),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTableMcastChannels,
                 .okWaitsForRead = true,
                 .writes = kTableMcastChannels,
                 .writesFrom = WritesFrom::Read});
    BindLinePortCombos(*this, kPortControls);
    for (const int id : {IDC_MCS_ENABLE, IDC_MCS_DISABLE})
        OnCommandId(id, [this] { HoldOkWhileEnabling(); });
}

void CXdslMulticastChannelSettingDlg::HoldOkWhileEnabling()
{
    // An enabled channel is weighed against the VLAN's MAC limits through
    // the NE's check first: where the mode does not serve it, only a
    // disabled channel is written, and OK says why while Enable is chosen.
    const bool enabling = GetAccessMode() != kAccessShow && IsDlgButtonChecked(IDC_MCS_ENABLE) != 0;
    HoldOkFor(*this, enabling ? McastEnableUnservedWhy() : 0);
}

bool CXdslMulticastChannelSettingDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    // Outside add mode the dialog is about one port's channel.
    if (!StartOnLinePort(*this, kPortControls))
        return false;
    SetTitle(title::kNe | title::kLocation);
    AddPage(IDD_MCAST_SERVICE_PROFILE_SELECT, &profilePage, "Multicast Service Profile");
    AddPage(IDD_MCAST_CHANNEL_LIMIT, &limitPage, "Channel Limit");
    (void)UpdateData(false);
    (void)limitPage.UpdateData(false);
    HoldOkWhileEnabling();
    return true;
}

void CXdslMulticastChannelSettingDlg::OnFirstShowHook()
{
    // Refused at open: nothing more to read or say.
    if (IsEnded())
        return;
    // The pages show what the channel has; in show mode nothing there changes.
    if (GetAccessMode() == kAccessShow) {
        profilePage.EnableControl(IDC_MCP_PROFILE, 0);
        limitPage.EnableControl(IDC_MCP_CHANNEL_LIMIT_SPIN, 0);
    }
    const CPduTraceSuspend trace;
    if (!ReadProfileNames()) {
        (void)MarkRead(kNetDrvNoData);
        return;
    }
    if (GetAccessMode() != kAccessAdd)
        LoadChannel();
}

bool CXdslMulticastChannelSettingDlg::ReadProfileNames()
{
    const ServiceProfileKey any{};
    std::vector<McastServiceProfileRecord> profiles;
    if (QueryTable(kTableMcastServiceProfiles, any, profiles, static_cast<std::uint32_t>(GetNeId())) != 0)
        return false;
    std::vector<std::string> names;
    for (const McastServiceProfileRecord& r : profiles)
        names.push_back(FieldText(r.name));
    profilePage.SetNames(names);
    return true;
}

void CXdslMulticastChannelSettingDlg::LoadChannel()
{
    const std::uint32_t port = GetEntity().Index();
    const PortQueryKey key{port, 0};
    std::vector<McastChannelRecord> channels;
    if (Read(key, channels) != 0)
        return;
    const auto found = std::find_if(channels.begin(), channels.end(),
                                    [port](const McastChannelRecord& c) { return c.portIndex == port; });
    if (found == channels.end()) {
        CloseForNoData(*this);
        return;
    }
    // The channel as read: what the person leaves goes back as the NE has
    // it (a state neither button stands for checks none).
    channel_ = *found;
    limitPage.values.channelLimit = found->channelLimit;
    // A profile the NE no longer lists leaves the list without a selection,
    // so OK asks for one rather than moving the channel to another profile.
    (void)profilePage.SelectName(FieldText(found->serviceProfile));
    (void)UpdateData(false);
    (void)limitPage.UpdateData(false);
    HoldOkWhileEnabling();
}

McastChannelRecord CXdslMulticastChannelSettingDlg::Candidate() const
{
    // Outside add mode the channel read, with what its controls hold now.
    McastChannelRecord c = GetAccessMode() == kAccessAdd ? McastChannelRecord{} : channel_;
    c.portIndex = ChosenLinePort(*this, kPortControls);
    c.vpi = channel_.vpi;
    c.vci = channel_.vci;
    c.vlanId = channel_.vlanId;
    c.channelLimit = limitPage.values.channelLimit;
    CopyCut(c.serviceProfile, profilePage.SelectedName().c_str());
    c.adminState = channel_.adminState;
    return c;
}

bool CXdslMulticastChannelSettingDlg::PassesRules(const McastChannelRecord& channel, bool adding)
{
    const bool enabling = channel.adminState == kMcastEnabled;
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    const PortQueryKey key{channel.portIndex, 0};
    if (enabling) {
        std::vector<PvcRecord> pvcs;
        if (QueryTable(kTablePvcs, key, pvcs, neId) != 0)
            return false;
        switch (BudgetRefusal(CountEnabledPvcs(pvcs, channel.portIndex), channel.channelLimit)) {
        case 0: break;
        case IDS_ERR_NO_ACTIVE_PVC: ShowErrorById(IDS_ERR_NO_ACTIVE_PVC, IDC_MCS_PORT); return false;
        default: ShowPageError(&limitPage, IDS_ERR_PVC_MCAU_LIMIT, IDC_MCP_CHANNEL_LIMIT); return false;
        }
    }
    ExistingChannel existing;
    if (adding) {
        std::vector<McastChannelRecord> channels;
        if (QueryTable(kTableMcastChannels, key, channels, neId) != 0)
            return false;
        if (!AgreedToOverwrite(channels, channel.portIndex, existing))
            return false;
    }
    if (!enabling)
        return true;
    const auto within = WithinVlanMacLimit(*this, channel.vlanId, channel.channelLimit, existing);
    if (!within)
        return false;
    if (!*within) {
        ShowErrorById(IDS_ERR_VLAN_MAC_LIMIT_CHANNEL, IDC_MCS_VLAN);
        return false;
    }
    return true;
}

void CXdslMulticastChannelSettingDlg::OnOK()
{
    const bool adding = GetAccessMode() == kAccessAdd;
    if (GetAccessMode() == kAccessShow || !UpdateAllPageData(1))
        return;
    for (const int id : {IDC_MCS_SHELF, IDC_MCS_SLOT, IDC_MCS_PORT}) {
        if (Item<ui::ComboBox>(id)->GetCurSel() < 0) {
            ShowErrorById(IDS_ERR_SELECT_ONE, id);
            return;
        }
    }
    if (profilePage.SelectedName().empty()) {
        ShowPageError(&profilePage, IDS_ERR_SELECT_ONE, IDC_MCP_PROFILE);
        return;
    }
    const McastChannelRecord channel = Candidate();
    const CPduTraceSuspend trace;
    if (!PassesRules(channel, adding))
        return;
    // An add that overwrites the port's channel is an add too.
    std::vector<std::uint8_t> echo;
    if (Write(adding ? comm::RecordAction::Create : comm::RecordAction::Modify,
              adding ? kTableMcastChannelCreate : kTableMcastChannels, channel, echo, IDS_FAIL_UPDATE) != 0)
        return;
    record_ = channel;
    const CEntityRef port(channel.portIndex);
    SetNeEntity(GetNeId(), &port);
    EndDialog(ui::IDOK);
}

} // namespace ovram
