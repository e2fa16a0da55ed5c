/*
 * Runs the dialog for one ADSL line profile around a single form_ that its five pages edit by
 * reference. A profile goes from record_ through LoadProfileForm into form_, then to the pages by
 * ShowForm. OnOK takes the way back: it reads pages and radios into form_, checks the values,
 * builds a record and writes it. The radios are not bound to fields, so the rules call ReadRadios
 * before they use form_. shownForm_ and shown_ keep what was first shown, so that values nobody
 * touched can go back as read.
 */
#include "xdsl/AdslLineProfileDlg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/wire/TableCodes.h"
#include "kit/MessageOps.h"
#include "kit/OrderedChecks.h"
#include "platform/MessageBox.h"
#include "res/ids/Profiles.h"
#include "res/ids/Strings.h"
#include "xdsl/AdslLineProfileListPage.h"
#include "xdsl/AdslLineProfilePages.h"
#include "xdsl/XdslProfileDlg.h"

namespace ovram {

namespace {

// The input controls of each page, disabled in show mode.
// The shift thresholds and times with their spins: used only when the rate
// adapts at run time.
constexpr std::pair<int, int> kShiftControls[] = {
    {IDC_UP_UPSHIFT, IDC_SPIN_UP_UPSHIFT},           {IDC_DN_UPSHIFT, IDC_SPIN_DN_UPSHIFT},
    {IDC_UP_DOWNSHIFT, IDC_SPIN_UP_DOWNSHIFT},       {IDC_DN_DOWNSHIFT, IDC_SPIN_DN_DOWNSHIFT},
    {IDC_UP_UPSHIFT_TIME, IDC_SPIN_UP_UPSHIFT_TIME}, {IDC_UP_DOWNSHIFT_TIME, IDC_SPIN_UP_DOWNSHIFT_TIME},
    {IDC_DN_UPSHIFT_TIME, IDC_SPIN_DN_UPSHIFT_TIME}, {IDC_DN_DOWNSHIFT_TIME, IDC_SPIN_DN_DOWNSHIFT_TIME},
};

// Checks the radio of a group that stands for the value, clears the others.
void CheckOne(CKDialog& page, std::initializer_list<int> group, int checked)
{
    // An id outside the group leaves every radio of the group clear, so callers map unknown values
    // to a member of the group first.
    for (int id : group)
        page.CheckDlgButton(id, id == checked ? 1 : 0);
}

// An edit with its spin made writable or read-only.
void SetWritable(CKDialog& page, int editId, int spinId, bool writable)
{
    // The edit stays readable as read-only, so its number still takes part in the page's exchange;
    // the spin has no such state and is disabled.
    page.SetControlReadOnly(editId, writable ? 0 : 1);
    page.EnableControl(spinId, writable ? 1 : 0);
}

} // namespace

// The class declares form_ after the pages, so it is not yet constructed when they receive it
// here. Page constructors may bind to it but must not read its values.
CAdslLineProfileDlg::CAdslLineProfileDlg(ui::Window* parent)
    : CKTabDialog(IDD_ADSL_LINE_PROFILE, parent),
      rate_(std::make_unique<CAdslTransmissionRatePage>(*this, form_)),
      snr_(std::make_unique<CAdslSnrMarginPage>(*this, form_)),
      psd_(std::make_unique<CAdslPsdPage>(*this, form_)),
      power_(std::make_unique<CAdslPowerManagementPage>(*this, form_)),
      inp_(std::make_unique<CAdslInpPage>(*this, form_))
{
}

// Defined here, where the page classes are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete a page.
CAdslLineProfileDlg::~CAdslLineProfileDlg() = default;

// Call it before DoModal, because OnInitDialog decides from recordGiven_ whether to read the
// profile. When not given, only the name in the record matters.
void CAdslLineProfileDlg::SetRecord(const AdslLineProfileRecord& record, bool given)
{
    record_ = record;
    recordGiven_ = given;
}

bool CAdslLineProfileDlg::OnInitDialog()
{
    // Nothing is written before the profile is known: OK waits for the read
    // when the opener gave only the name. Templates are the server's.
    SetContract(ProfileDialogContract(PrivilegeFunction::LineProfiles, AdslLineKind::kTables, GetAccessMode(),
                                      templateMode_, recordGiven_));
    if (!CKTabDialog::OnInitDialog())
        return false;
    const std::uint8_t mode = GetAccessMode();
    const bool adding = mode == kAccessAdd;
    // strnlen stops at the end of the array, so a name that fills it without a terminator is still
    // taken correctly.
    const std::string name(record_.name, strnlen(record_.name, sizeof record_.name));
    ShowProfileCaption(*this, IDC_PROFILE_NAME, adding, name, templateMode_);

    AddPage(IDD_ADSL_RATE_PAGE, rate_.get(), "Transmission Rate");
    AddPage(IDD_ADSL_SNR_PAGE, snr_.get(), "SNR Margin");
    AddPage(IDD_ADSL_PSD_PAGE, psd_.get(), "PSD");
    AddPage(IDD_ADSL_POWER_PAGE, power_.get(), "Power Management");
    AddPage(IDD_ADSL_INP_PAGE, inp_.get(), "INP");

    // When adding, record_ is not loaded and form_ keeps its initial values.
    if (!adding) {
        SetDlgItemText(IDC_PROFILE_NAME, name);
        // A failed read still returns true: the dialog stays open with the name shown, but the
        // form is not loaded and no rule is run.
        if (!recordGiven_ && !LoadByName())
            return true;
        LoadProfileForm(record_, form_);
    }
    ShowForm();
    // In show mode the pages grey their fields themselves; no rule applies.
    if (mode == kAccessShow)
        return true;
    // A new profile has no values as read, so no snapshot is taken; OnOK and StepRate use the
    // snapshots in modify mode only.
    if (adding) {
        ApplySnrRule();
        return true;
    }
    // With settle false the stored rates stay as they are, even outside the mode's limits; only
    // the writable state of the controls is set.
    ApplyRateModeRule(false);
    ApplyChannelRule();
    ApplyManagementRule();
    // The snapshot is taken after the rules, since they read the radios and the rate page back
    // into form_. It then holds what the controls return for an untouched profile, which is what
    // OnOK will compare against.
    shownForm_ = form_;
    shown_ = BuildProfileRecord(name.c_str(), form_);
    return true;
}

// The name to look up travels in record_, which also receives the result. Templates are read with
// NE id 0, as they belong to no NE.
bool CAdslLineProfileDlg::LoadByName()
{
    const bool templates = templateMode_ != 0;
    return ReadProfileByName(*this, templates ? kTableAdslLineProfileTemplates : kTableAdslLineProfiles,
                             templates ? 0 : static_cast<std::uint32_t>(GetNeId()), record_);
}

// Values outside the known ones fall back: an unknown rate mode shows as fixed, and a channel
// other than fast shows as interleaved. ReadRadios then puts those fallbacks into form_.
void CAdslLineProfileDlg::ShowForm()
{
    CheckOne(*rate_, {IDC_INTERLEAVE, IDC_FAST}, form_.channel == kChannelFast ? IDC_FAST : IDC_INTERLEAVE);
    CheckOne(*rate_, {IDC_RATE_FIXED, IDC_RATE_ADAPTIVE_STARTUP, IDC_RATE_ADAPTIVE_RUNTIME},
             form_.rateMode == kRateAdaptiveRuntime   ? IDC_RATE_ADAPTIVE_RUNTIME
             : form_.rateMode == kRateAdaptiveStartup ? IDC_RATE_ADAPTIVE_STARTUP
                                                      : IDC_RATE_FIXED);
    CheckOne(*power_, {IDC_PM_AUTOMATIC, IDC_PM_MANUAL}, form_.powerAutomatic != 0 ? IDC_PM_AUTOMATIC : IDC_PM_MANUAL);
    CheckOne(*power_, {IDC_L3_ACCEPT, IDC_L3_REJECT}, form_.l3Accept != 0 ? IDC_L3_ACCEPT : IDC_L3_REJECT);
    for (CKDialog* page : std::initializer_list<CKDialog*>{rate_.get(), snr_.get(), psd_.get(), power_.get(), inp_.get()})
        page->UpdateData(false);
}

// With no radio of a group checked, this yields interleaved, fixed, manual and L3 accepted. The L3
// choice tests the reject button, so accept is its default.
void CAdslLineProfileDlg::ReadRadios()
{
    form_.channel = rate_->IsDlgButtonChecked(IDC_FAST) != 0 ? kChannelFast : kChannelInterleave;
    form_.rateMode = rate_->IsDlgButtonChecked(IDC_RATE_ADAPTIVE_RUNTIME) != 0   ? kRateAdaptiveRuntime
                     : rate_->IsDlgButtonChecked(IDC_RATE_ADAPTIVE_STARTUP) != 0 ? kRateAdaptiveStartup
                                                                                  : kRateFixed;
    form_.powerAutomatic = power_->IsDlgButtonChecked(IDC_PM_AUTOMATIC) != 0 ? 1 : 0;
    form_.l3Accept = power_->IsDlgButtonChecked(IDC_L3_REJECT) != 0 ? 0 : 1;
}

// Looks at form_ and not at the radios, so ReadRadios must have run since the last click.
bool CAdslLineProfileDlg::IsFixedRate() const { return form_.rateMode == kRateFixed; }

// The radios are taken over even when the edits cannot be read; false tells the caller that the
// numbers in form_ may not match the page.
bool CAdslLineProfileDlg::ReadRatePage()
{
    ReadRadios();
    return rate_->UpdateData(true);
}

// If an edit cannot be read, the rule stops before changing anything on the page, so the typed
// text stays for correction.
void CAdslLineProfileDlg::ApplyRateModeRule(bool settle)
{
    if (!ReadRatePage())
        return;
    const bool fixed = IsFixedRate();
    // The minimum is clamped before it is copied, so that in fixed mode both rates end up within
    // the limits. Where the limits allow 1024, a range of 1024 to 8192 becomes 1024 for both when
    // the user switches to fixed.
    if (settle) {
        form_.downMinRate = std::clamp(form_.downMinRate, RateFieldLimits(RateField::DownMin, fixed).lower,
                                       RateFieldLimits(RateField::DownMin, fixed).upper);
        form_.upMinRate = std::clamp(form_.upMinRate, RateFieldLimits(RateField::UpMin, fixed).lower,
                                     RateFieldLimits(RateField::UpMin, fixed).upper);
        if (fixed) {
            form_.downMaxRate = form_.downMinRate;
            form_.upMaxRate = form_.upMinRate;
        }
    }
    const bool writable = !fixed && GetAccessMode() != kAccessShow;
    SetWritable(*rate_, IDC_DN_MAX_RATE, IDC_SPIN_DN_MAX_RATE, writable);
    SetWritable(*rate_, IDC_UP_MAX_RATE, IDC_SPIN_UP_MAX_RATE, writable);
    // Only the rate page is rewritten from form_; text typed on the other pages and not yet read
    // would be lost by refreshing them too.
    rate_->UpdateData(false);
    // The shift fields on the SNR page depend on the same radios, so they must follow each change
    // of rate mode.
    ApplySnrRule();
}

// The maximum delays are open to editing for the interleaved channel only. Their numbers are not
// touched, so switching to fast and back keeps them.
void CAdslLineProfileDlg::ApplyChannelRule()
{
    ReadRadios();
    const bool writable = form_.channel != kChannelFast && GetAccessMode() != kAccessShow;
    SetWritable(*rate_, IDC_DN_MAX_DELAY, IDC_SPIN_DN_MAX_DELAY, writable);
    SetWritable(*rate_, IDC_UP_MAX_DELAY, IDC_SPIN_UP_MAX_DELAY, writable);
}

// The two times can be edited under automatic power management only; manual locks them without
// changing their values.
void CAdslLineProfileDlg::ApplyManagementRule()
{
    ReadRadios();
    const bool writable = form_.powerAutomatic != 0 && GetAccessMode() != kAccessShow;
    SetWritable(*power_, IDC_L0_MIN_TIME, IDC_SPIN_L0_MIN_TIME, writable);
    SetWritable(*power_, IDC_L2_LOW_RATE_TIME, IDC_SPIN_L2_LOW_RATE_TIME, writable);
}

// Adaptation at startup locks the shift fields just as fixed does. This has to agree with
// CheckValues, which compares the shift thresholds in run-time mode only.
void CAdslLineProfileDlg::ApplySnrRule()
{
    ReadRadios();
    const bool writable = form_.rateMode == kRateAdaptiveRuntime && GetAccessMode() != kAccessShow;
    for (auto [edit, spin] : kShiftControls)
        SetWritable(*snr_, edit, spin, writable);
}

// The radios that decide the SNR page's state sit on another page, so the state is set again at
// each tab change.
void CAdslLineProfileDlg::OnPageChanged(int, int) { ApplySnrRule(); }

// Both edits of the power page share one set of limits, so the page alone decides there. Any
// unlisted id on another page counts as the upstream maximum; pass rate edits only.
RateField CAdslLineProfileDlg::RateFieldOf(const CKDialog& page, int editId) const
{
    if (&page == power_.get())
        return RateField::L2;
    switch (editId) {
    case IDC_DN_MIN_RATE:
        return RateField::DownMin;
    case IDC_DN_MAX_RATE:
        return RateField::DownMax;
    case IDC_UP_MIN_RATE:
        return RateField::UpMin;
    default:
        return RateField::UpMax;
    }
}

namespace {

// The edit whose rate follows an edit's in fixed rate mode (0: none).
int FollowerOf(RateField field)
{
    // The pairing works both ways: in fixed mode a change to the maximum moves the minimum as
    // well, which keeps the two equal.
    switch (field) {
    case RateField::DownMin:
        return IDC_DN_MAX_RATE;
    case RateField::DownMax:
        return IDC_DN_MIN_RATE;
    case RateField::UpMin:
        return IDC_UP_MAX_RATE;
    case RateField::UpMax:
        return IDC_UP_MIN_RATE;
    case RateField::L2:
        break;
    }
    return 0;
}

} // namespace

// Spins and leaving an edit read and write that edit alone (and the one
// that follows it), so that the outlines and hint of a refused OK stay.
void CAdslLineProfileDlg::StepRate(CKDialog& page, int editId, int steps)
{
    // Zero steps means the edit was left and its rate is to be settled; other values move it by
    // that many spin steps. Text that is not a number, or a negative one, is left for OK to deal
    // with.
    ReadRadios();
    bool isNumber = false;
    const std::int64_t typed = page.GetDlgItemInt(editId, &isNumber);
    if (!isNumber || typed < 0)
        return;
    const RateField field = RateFieldOf(page, editId);
    // A rate passed over as it was read stays as read, off the steps or
    // outside the limits.
    if (steps == 0 && GetAccessMode() == kAccessModify && typed == ShownRate(field, editId))
        return;
    const RateLimits limits = RateFieldLimits(field, IsFixedRate());
    // The cap comes before the narrowing: 4294967296 would otherwise wrap to 0 and settle at the
    // low end instead of the high one.
    const auto kbps = static_cast<std::uint32_t>(std::min<std::int64_t>(typed, 0xFFFFFFFF));
    const std::uint32_t next = steps == 0 ? SettleRate(kbps, limits) : SpinRate(kbps, steps, limits);
    page.SetDlgItemInt(editId, next);
    // The follower's text is set directly; form_ learns both rates at the next read of the page.
    if (const int follower = FollowerOf(field); follower != 0 && IsFixedRate())
        page.SetDlgItemInt(follower, next);
}

// A zero delta must not reach StepRate, which would take it as leaving the edit and settle the
// rate.
void CAdslLineProfileDlg::OnRateSpin(CKDialog& page, int editId, int steps)
{
    if (steps != 0)
        StepRate(page, editId, steps);
}

void CAdslLineProfileDlg::OnRateLeft(CKDialog& page, int editId)
{
    if (GetAccessMode() != kAccessShow)
        StepRate(page, editId, 0);
}

// The L2 field stands for two edits, so the edit id tells minimum from maximum there; for the
// other fields it is not used.
std::uint32_t CAdslLineProfileDlg::ShownRate(RateField field, int editId) const
{
    switch (field) {
    case RateField::DownMin:
        return shownForm_.downMinRate;
    case RateField::DownMax:
        return shownForm_.downMaxRate;
    case RateField::UpMin:
        return shownForm_.upMinRate;
    case RateField::UpMax:
        return shownForm_.upMaxRate;
    case RateField::L2:
        break;
    }
    return editId == IDC_L2_MIN_RATE ? shownForm_.l2MinRate : shownForm_.l2MaxRate;
}

bool CAdslLineProfileDlg::CheckName(std::string& name)
{
    return CheckProfileName(*this, IDC_PROFILE_NAME, GetAccessMode() == kAccessAdd, name);
}

// Collects conditions that are true when a value must be refused; their order decides which
// refusal is shown first. It works on form_, so all pages and radios must have been read before.
bool CAdslLineProfileDlg::CheckValues()
{
    const AdslLineProfileForm& f = form_;
    // Margins are compared as signed 16-bit numbers: 65535 counts as -1 here. Such values can
    // occur because one read outside the limits is kept while untouched.
    const auto s16 = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
    std::vector<OrderedCheck> checks;
    // Fixed mode accepts equal rates, which is how the rules leave them. An adaptive mode needs
    // room between them: 1024 and 1024 pass as fixed but are refused as adaptive, and the mode's
    // radio is then named along with the edits.
    if (IsFixedRate()) {
        checks.push_back({f.downMaxRate < f.downMinRate, IDS_ERR_MAX_LESS_THAN_MIN, IDD_ADSL_RATE_PAGE,
                          {IDC_DN_MAX_RATE, IDC_DN_MIN_RATE}});
        checks.push_back({f.upMaxRate < f.upMinRate, IDS_ERR_MAX_LESS_THAN_MIN, IDD_ADSL_RATE_PAGE,
                          {IDC_UP_MAX_RATE, IDC_UP_MIN_RATE}});
    } else {
        const int radio = f.rateMode == kRateAdaptiveRuntime ? IDC_RATE_ADAPTIVE_RUNTIME : IDC_RATE_ADAPTIVE_STARTUP;
        checks.push_back({f.downMaxRate <= f.downMinRate, IDS_ERR_MAX_NOT_ABOVE_MIN, IDD_ADSL_RATE_PAGE,
                          {IDC_DN_MAX_RATE, IDC_DN_MIN_RATE, radio}});
        checks.push_back({f.upMaxRate <= f.upMinRate, IDS_ERR_MAX_NOT_ABOVE_MIN, IDD_ADSL_RATE_PAGE,
                          {IDC_UP_MAX_RATE, IDC_UP_MIN_RATE, radio}});
    }
    struct Direction {
        std::int32_t max, upshift, target, downshift, min;
        int maxId, upshiftId, targetId, downshiftId, minId;
    };
    const Direction directions[] = {
        {f.upMaxMargin, f.upUpshift, f.upTarget, f.upDownshift, f.upMinMargin, IDC_UP_MAX_MARGIN, IDC_UP_UPSHIFT,
         IDC_UP_TARGET, IDC_UP_DOWNSHIFT, IDC_UP_MIN_MARGIN},
        {f.downMaxMargin, f.downUpshift, f.downTarget, f.downDownshift, f.downMinMargin, IDC_DN_MAX_MARGIN,
         IDC_DN_UPSHIFT, IDC_DN_TARGET, IDC_DN_DOWNSHIFT, IDC_DN_MIN_MARGIN},
    };
    for (const Direction& d : directions) {
        // At run time the order must be strict: maximum, upshift, target, downshift, minimum. So
        // 300, 90, 60, 30, 0 passes, while an upshift of 60 with a target of 60 is refused. In the
        // other modes the shift thresholds are locked, so only maximum, target and minimum are
        // compared.
        if (f.rateMode == kRateAdaptiveRuntime) {
            checks.push_back({s16(d.upshift) >= s16(d.max), IDS_ERR_MAX_NOT_ABOVE_UPSHIFT, IDD_ADSL_SNR_PAGE,
                              {d.upshiftId, d.maxId}});
            checks.push_back({s16(d.target) >= s16(d.upshift), IDS_ERR_UPSHIFT_NOT_ABOVE_TARGET, IDD_ADSL_SNR_PAGE,
                              {d.targetId, d.upshiftId}});
            checks.push_back({s16(d.downshift) >= s16(d.target), IDS_ERR_TARGET_NOT_ABOVE_DOWNSHIFT,
                              IDD_ADSL_SNR_PAGE, {d.downshiftId, d.targetId}});
            checks.push_back({s16(d.min) >= s16(d.downshift), IDS_ERR_DOWNSHIFT_NOT_ABOVE_MIN, IDD_ADSL_SNR_PAGE,
                              {d.minId, d.downshiftId}});
        } else {
            checks.push_back({s16(d.target) >= s16(d.max), IDS_ERR_MAX_NOT_ABOVE_TARGET, IDD_ADSL_SNR_PAGE,
                              {d.targetId, d.maxId}});
            checks.push_back({s16(d.min) >= s16(d.target), IDS_ERR_TARGET_NOT_ABOVE_MIN, IDD_ADSL_SNR_PAGE,
                              {d.minId, d.targetId}});
        }
    }
    // The L2 rates are held against the downstream maximum, and equality is allowed. With a
    // downstream maximum of 2048, L2 rates of 1024 to 4096 fail only the last check, so only the
    // L2 maximum is named.
    checks.push_back({f.l2MinRate > f.downMaxRate, IDS_ERR_ABOVE_DOWNSTREAM_MAX, IDD_ADSL_POWER_PAGE, {IDC_L2_MIN_RATE}});
    checks.push_back({f.l2MinRate > f.l2MaxRate, IDS_ERR_MAX_LESS_THAN_MIN, IDD_ADSL_POWER_PAGE,
                      {IDC_L2_MIN_RATE, IDC_L2_MAX_RATE}});
    checks.push_back({f.l2MaxRate > f.downMaxRate, IDS_ERR_ABOVE_DOWNSTREAM_MAX, IDD_ADSL_POWER_PAGE, {IDC_L2_MAX_RATE}});
    return !ShowFirstRefusal(*this, checks);
}

void CAdslLineProfileDlg::OnOK()
{
    const std::uint8_t mode = GetAccessMode();
    if (mode != kAccessModify && mode != kAccessAdd)
        return;
    // Clears the marks of an earlier refusal, so that only the current one is outlined.
    for (CKDialog* page : std::initializer_list<CKDialog*>{rate_.get(), snr_.get(), psd_.get(), power_.get(), inp_.get()})
        page->SetFrameCtrlIds(0, 0, 0, 0);
    if (!ReadRatePage())
        return;
    // The shift fields get their state for the current mode before all pages are read, as their
    // limits are declared to depend on being writable.
    ApplySnrRule();
    if (UpdateAllPageData(1) == 0)
        return;
    ReadRadios();
    std::string name;
    // The name comes first and a refusal ends the test, so the user sees one problem at a time.
    if (!CheckName(name) || !CheckValues())
        return;
    if (mode == kAccessModify &&
        AskMessage(templateMode_ != 0 ? IDS_ASK_MODIFY : IDS_ASK_MODIFY_PROFILE_RETRAIN, kQuestion) != ui::IDYES)
        return;
    AdslLineProfileRecord record = BuildProfileRecord(name.c_str(), form_);
    // Fields that still equal shown_ take their value from record_, so a value the form cannot
    // express exactly is not altered by an unrelated edit.
    if (mode == kAccessModify)
        KeepProfileAsRead(record, shown_, record_);
    // On failure the dialog stays open with the input intact, and record_ still holds the profile
    // as read for another try.
    if (WriteProfileRecord(*this, AdslLineKind::kTables, mode == kAccessModify, templateMode_, record) != 0)
        return;
    record_ = record;
    EndDialog(ui::IDOK);
}

} // namespace ovram
