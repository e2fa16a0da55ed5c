/*
 * Edits one ADSL port's state and its three profile names, and writes them as a single port
 * record. On first show the profile lists are filled and the service type control of the port's
 * card is looked up; that result is kept in stc_ until OK. OK collects the chosen names, checks a
 * policing profile against the port's PPPoE channels, and hands the old and chosen values to the
 * shared write step. A refusal, a failed check or a declined question returns early with the
 * dialog still open.
 */
#include "xdsl/AdslPortDlg.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/EntityAddress.h"
#include "core/TextFields.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/AdslLineProfileRules.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/PortProfileChoice.h"
#include "xdsl/RecordNames.h"
#include "xdsl/XdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

namespace ovram {

namespace {

constexpr std::uint32_t kStcEnabled = 1;

} // namespace

// The order of lists_ is fixed: line, PM threshold, policing. FillProfileLists and OnOK index it
// by number. Each entry points into values_, which is declared before lists_ and so already exists
// here.
CAdslPortDlg::CAdslPortDlg(ui::Window* parent)
    : CLinePortDlg(IDD_ADSL_PORT, IDC_ADSLPORT_NAME, parent),
      lists_{{IDC_ADSLPORT_LINE, IDC_ADSLPORT_LINE_SHOW, &values_.lineProfile},
             {IDC_ADSLPORT_PM, IDC_ADSLPORT_PM_SHOW, &values_.pmThresholdProfile},
             {IDC_ADSLPORT_POLICING, IDC_ADSLPORT_POLICING_SHOW, &values_.policingProfile}}
{
    SetContract({.open = ByMode(PrivilegeFunction::AdslPorts),
                 .needs = Needs::Ne,
                 .showModeWritesNothing = true,
                 .writes = kTableAdslPorts,
                 .writesFrom = WritesFrom::OpenerRow});
    BindPort(values_, IDC_ADSLPORT_ENABLE, lists_);
}

// If a list fails to fill, the card is not asked and stc_ stays NotRead.
void CAdslPortDlg::OnFirstShowHook()
{
    const CPduTraceSuspend trace;
    if (FillProfileLists())
        ReadServiceTypeControl();
}

bool CAdslPortDlg::FillProfileLists()
{
    // Each list starts with " <none>"; a failed query leaves it so, with
    // nothing selected, and the lists after it empty.
    const AdslLineProfileRecord lineKey{};
    const ProfileNameKey anyName{};
    // A port takes a fast or an interleaved channel's line profile only.
    return FillNames<AdslLineProfileRecord>(lists_[0], kTableAdslLineProfiles, lineKey,
                                            [](const AdslLineProfileRecord& r) {
                                                // Rows of another line type are left out of the
                                                // list.
                                                return r.lineType == kChannelFast || r.lineType == kChannelInterleave;
                                            }) &&
           FillNames<XdslPmThresholdProfileRecord>(lists_[1], kTablePmThresholdProfiles, anyName) &&
           FillNames<TrafficPolicingProfileRecord>(lists_[2], kTablePolicingProfiles, anyName);
}

void CAdslPortDlg::ReadServiceTypeControl()
{
    // Unknown and its text are set first, so each early return below leaves the member and the
    // label in agreement.
    stc_ = ServiceTypeControl::Unknown;
    SetDlgItemText(IDC_ADSLPORT_STC, ui::LoadString(IDS_PORT_STC_UNKNOWN));
    const std::uint8_t allBoards = 0;
    std::vector<BoardRecord> boards;
    if (QueryTable(kTableBoards, allBoards, boards, static_cast<std::uint32_t>(GetNeId())) != 0)
        return;
    // Boards are matched by the card's entity index, which is the parent of the port's index.
    const EntityIndex card = ParentEntityIndex(GetEntity().Index());
    const auto found = std::find_if(boards.begin(), boards.end(),
                                    [card](const BoardRecord& b) { return b.entityIndex == card; });
    if (found == boards.end())
        return;
    // Any value other than 1 counts as disabled once the card has been found.
    stc_ = found->serviceTypeControl == kStcEnabled ? ServiceTypeControl::Enabled : ServiceTypeControl::Disabled;
    SetDlgItemText(IDC_ADSLPORT_STC,
                   ui::LoadString(stc_ == ServiceTypeControl::Enabled ? IDS_PORT_STC_ENABLED : IDS_PORT_STC_DISABLED));
}

// The list is told apart by its combo id. The last branch takes everything that is neither line
// nor PM, so a fourth list would need its own test.
void CAdslPortDlg::ShowProfile(const ProfileList& list, const std::string& name)
{
    if (list.combo == IDC_ADSLPORT_LINE)
        ShowProfileByName<CAdslLineProfileDlg, AdslLineProfileRecord>(this, GetNeId(), name);
    else if (list.combo == IDC_ADSLPORT_PM)
        ShowProfileByName<CXdslPmThresholdProfileDlg, XdslPmThresholdProfileRecord>(this, GetNeId(), name);
    else
        ShowProfileByName<CXdslTrafficPolicingProfileDlg, TrafficPolicingProfileRecord>(this, GetNeId(), name);
}

// The result and pppoe answer different questions: true with pppoe set means the profile is
// allowed but the port carries PPPoE, which OnOK still needs to know. If the channel query fails,
// pppoe keeps the caller's value.
bool CAdslPortDlg::PolicingAllowed(const std::string& policing, bool& pppoe)
{
    const EntityIndex port = GetEntity().Index();
    const PortQueryKey key{port, 0};
    std::vector<PvcRecord> pvcs;
    if (Query(kTablePvcs, key, pvcs, IDS_FAIL_QUERY) != 0)
        return false;
    // The port index is compared for each row, so channels of other ports in the reply do not
    // count; disabled PPPoE channels do not count either.
    pppoe = std::any_of(pvcs.begin(), pvcs.end(), [port](const PvcRecord& p) {
        return p.portIndex == port && p.adminState == kPvcEnabled && p.serviceType == kServicePppoe;
    });
    // Without enabled PPPoE the rule cannot be broken, so the profile itself is not looked up.
    if (!pppoe)
        return true;
    // No value means the profile's re-marking could not be determined, which blocks the write just
    // as a conflict does.
    const std::optional<bool> remarks = PolicingRemarksDscp(*this, policing);
    if (!remarks)
        return false;
    if (*remarks) {
        ShowErrorById(IDS_ERR_DSCP_PPPOE, IDC_ADSLPORT_POLICING);
        return false;
    }
    return true;
}

void CAdslPortDlg::OnOK()
{
    // Show mode leaves before anything is collected or written. UpdateData must succeed first,
    // since it brings the state into values_.
    if (GetAccessMode() == kAccessShow || !UpdateData(true))
        return;
    AdslPortValues chosen;
    // The names go into a separate struct, so values_ still holds the old profile names for the
    // write step to compare or replace.
    chosen.lineProfile = NameToWrite(lists_[0]);
    chosen.pmThresholdProfile = NameToWrite(lists_[1]);
    chosen.policingProfile = NameToWrite(lists_[2]);
    // The radio group wrote the state into values_ (UpdateData).
    chosen.adminState = values_.adminState;

    const CPduTraceSuspend trace;
    // A policing profile goes on a port only after the DSCP rule; on a card
    // whose service type control is off it would do nothing, so ask. Where
    // the mode does not serve the policing profiles the port keeps its own,
    // which the rule cannot be asked of.
    if (!chosen.policingProfile.empty() && HeldWhy(IDC_ADSLPORT_POLICING) == 0) {
        bool pppoe = false;
        if (!PolicingAllowed(chosen.policingProfile, pppoe))
            return;
        // The question is asked when the control is known to be disabled. Unknown and NotRead let
        // the write go ahead without it, and any answer but yes returns to the dialog.
        if (pppoe && stc_ == ServiceTypeControl::Disabled &&
            AskMessage(IDS_ASK_STC_DISABLED_POLICING, kQuestion) != ui::IDYES)
            return;
    }
    // Just the policing name is filled in here; the rest of the record is zero when it goes to
    // WritePortAndClose together with the old and chosen values.
    AdslPortRecord r{};
    CopyCut(r.policingProfile, chosen.policingProfile.c_str());
    WritePortAndClose(r, values_, chosen);
}

} // namespace ovram
