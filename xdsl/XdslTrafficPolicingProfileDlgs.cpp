/*
 * Edits and lists policing profiles, each a name, an upstream CIR and an action code. The dialog
 * fills its form from the record its base class was given or has read, lets the spin and the combo
 * change it, and on OK writes the form back over that record. The kind supplies the shared page
 * with tables, row texts and sort rules; one table of action texts serves both combo and list. A
 * separate query tells by name whether a profile's action changes the DSCP.
 */
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

#include <algorithm>
#include <cstdlib>

#include "core/TextFields.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslServices.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/RecordNames.h"

namespace ovram {

namespace {

// A text's position is its action code, and the combo is filled in the same order, so entries
// cannot be moved or inserted freely.
constexpr const char* kActions[] = {
    "no action",
    "drop",
    "change DSCP as Best Effort",
    "change DSCP as AF11",
    "change DSCP as AF12",
    "change DSCP as AF13",
    "change DSCP as AF21",
    "change DSCP as AF22",
    "change DSCP as AF23",
    "change DSCP as AF31",
    "change DSCP as AF32",
    "change DSCP as AF33",
    "change DSCP as AF41",
    "change DSCP as AF42",
    "change DSCP as AF43",
    "change DSCP as Expedited Forwarding",
};
static_assert(std::size(kActions) == kActionLast + 1);

} // namespace

// A code past kActionLast borrows the text of kActionDrop, which keeps the index inside the table;
// the list's last column still shows the number as read.
std::string PolicingActionText(std::uint32_t code) { return kActions[code <= kActionLast ? code : kActionDrop]; }

std::uint32_t SpinCir(std::uint32_t cir, int steps)
{
    const int span = static_cast<int>(kCirMax) + 1;
    // The remainder of a negative step is negative, so span is added before the last modulo. From
    // 0, a step of -1 gives span - 1, which is kCirMax; from kCirMax, a step of 1 gives 0.
    const int next = (static_cast<int>(std::min(cir, kCirMax)) + steps % span + span) % span;
    return static_cast<std::uint32_t>(next);
}

PolicingForm LoadPolicingForm(const TrafficPolicingProfileRecord& r)
{
    // A CIR past the spin's range and an action no entry stands for show as
    // read, and go back so while the person leaves them.
    PolicingForm f;
    f.cir = r.upstreamCir;
    f.action = r.action;
    return f;
}

// ---- the dialog ------------------------------------------------------------------

CXdslTrafficPolicingProfileDlg::CXdslTrafficPolicingProfileDlg(ui::Window* parent)
    : CXdslProfileDlg(IDD_XDSL_POLICING_PROFILE, IDC_XDSL_NAME, PolicingKind::kFunction, PolicingKind::kTables, parent)
{
    static const Field<PolicingForm> kFields[] = {
        {IDC_UPSTREAM_CIR, &PolicingForm::cir, field::Range{.min = 0, .max = kCirMax, .keepsShown = true}},
        {IDC_POLICING_ACTION, &PolicingForm::action, field::Choice{}},
    };
    BindFields(form_, kFields);
    // The CIR edit is read-only: the spin steps it round.
    OnNotifyId(IDC_UPSTREAM_CIR_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) {
        // The controls are read into the form first, so the step starts from the CIR now shown.
        if (GetAccessMode() == kAccessShow || n.delta == 0 || !UpdateData(true))
            return;
        form_.cir = SpinCir(form_.cir, n.delta);
        SetDlgItemInt(IDC_UPSTREAM_CIR, form_.cir);
    });
}

bool CXdslTrafficPolicingProfileDlg::OnInitDialog()
{
    (void)InitProfile();
    // InitProfile also returns false in add mode and after a failed read, where the dialog stays
    // open; only a closed dialog ends the setup here.
    if (IsEnded())
        return false;
    // The entries must be in the combo before UpdateData(false) can show the form's action in it.
    if (auto* combo = Item<ui::ComboBox>(IDC_POLICING_ACTION))
        for (const char* text : kActions)
            combo->AddString(text);
    if (!Adding())
        form_ = LoadPolicingForm(record_);
    (void)UpdateData(false);
    return true;
}

void CXdslTrafficPolicingProfileDlg::OnOK()
{
    if (!MayOk() || !UpdateData(true))
        return;
    std::string name;
    if (!CheckName(name))
        return;
    const std::uint32_t action = form_.action;
    if (Modifying()) {
        // Re-marking means nothing to PPPoE channels; the NE knows which use the profile.
        if (action >= kActionFirstDscp && action <= kActionLast) {
            ConsistencyCheckRecord candidate{};
            std::strncpy(candidate.policingProfile, name.c_str(), sizeof candidate.policingProfile - 1);
            // The NE is asked before the person is, so a change it refuses never reaches the
            // question.
            if (!NeAllowsChange(*this, kTablePolicingProfileCheck, candidate, kRuleDscpPppoe, IDS_ERR_DSCP_USELESS_PPPOE,
                                IDC_POLICING_ACTION))
                return;
        }
        if (AskMessage(IDS_ASK_MODIFY, kQuestion) != ui::IDYES)
            return;
    }
    // A modified profile keeps its state and the bytes no control shows as read.
    TrafficPolicingProfileRecord r = Adding() ? TrafficPolicingProfileRecord{} : record_;
    // The copy below leaves the last byte alone, so clearing the whole field first guarantees the
    // terminator and drops the old name.
    std::memset(r.name, 0, sizeof r.name);
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    r.upstreamCir = static_cast<std::uint16_t>(form_.cir);
    r.action = action;
    if (Adding())
        r.state = profile_page::kActive;
    // Lives until the function returns and so covers the write; if that fails, the dialog stays
    // open with its entries.
    CPduTraceSuspend quiet;
    (void)WriteProfile(r);
}

// ---- the page --------------------------------------------------------------------

const int PolicingKind::kPage = IDD_XDSL_POLICING_PAGE;
const int PolicingKind::kColumns = IDS_COL_TRAFFIC_POLICING_PROFILES;
// The template store keeps no policing profiles: 140 to 143 are refused by the driver.
const ProfileTables PolicingKind::kTables{
    kTablePolicingProfiles,         kTablePolicingProfileCreate,         kTablePolicingProfileDelete,
    kTablePolicingProfileTemplates, kTablePolicingProfileTemplateCreate, kTablePolicingProfileTemplateDelete,
    kTablePolicingProfileTemplateDeleteAll};

std::vector<std::string> PolicingKind::RowTexts(const Record& r)
{
    // Column 0 has to be the plain name: the page's Add looks for an existing row by it, and its
    // Delete sends it as the key.
    return {profile_page::NameOf(r), std::to_string(r.upstreamCir), PolicingActionText(r.action),
            std::to_string(r.action)};
}


std::vector<ListColumn<PolicingKind::Record>> PolicingKind::Columns()
{
    const auto text = [](std::size_t column) { return [column](const Record& r) { return RowTexts(r)[column]; }; };
    // Rows that a column finds equal keep the order they were added in.
    const auto arrival = [](const Record&, const Record&) { return 0; };
    // The CIR is compared as a number, since as text 1000 would sort before 200.
    return {{text(0), arrival},
            {text(1), [](const Record& a, const Record& b) { return detail::CompareNumbers(a.upstreamCir, b.upstreamCir); }},
            {text(2), arrival},
            {text(3), arrival}};
}

// Empty when the query failed, so callers can tell that from false, which also covers a name not
// found.
std::optional<bool> PolicingRemarksDscp(CKDialog& dialog, const std::string& name)
{
    struct NameKey {
        char name[33];
    };
    static_assert(sizeof(NameKey) == 33);
    NameKey named{};
    CopyCut(named.name, name.c_str());
    std::vector<TrafficPolicingProfileRecord> profiles;
    if (dialog.Query(kTablePolicingProfiles, named, profiles, IDS_FAIL_QUERY) != 0)
        return std::nullopt;
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [&](const TrafficPolicingProfileRecord& r) { return FieldText(r.name) == name; });
    return found != profiles.end() && found->action != kActionNone && found->action != kActionDrop;
}

} // namespace ovram
