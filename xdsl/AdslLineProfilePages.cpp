/*
 * Builds the five pages by tying each edit and combo to a member of the form shared with the
 * dialog, together with its limits and spin. The numbers then move between controls and form
 * through UpdateData. Clicks on radios that affect other controls, rate spins and leaving a rate
 * edit are passed to the owner dialog, since their rules reach across fields and pages. The pages
 * keep no values of their own.
 */
#include "xdsl/AdslLineProfilePages.h"

#include "kit/DialogFields.h"
#include "platform/Messages.h"
#include "res/ids/Profiles.h"
#include "xdsl/AdslLineProfileDlg.h"

namespace ovram {

namespace {

using Form = AdslLineProfileForm;

// The position range of a rate spin counts steps of 32 kbps.
constexpr int kDownSteps = 937;
// 93 steps of 32 kbps end at 2976 kbps upstream; the 937 downstream steps end at 29984, the same
// top as in L2Rate.
constexpr int kUpSteps = 93;

// Rates are stepped and settled by the dialog's rules; the exchange only
// reads them as numbers of kbps.
constexpr field::Range Rate(int spin, int steps)
{
    // The spin range is in steps while max is in kbps. The limits of the rate mode are not given
    // here because they change with the radios; StepRate looks them up each time.
    return field::Range{.max = 4294967, .spin = spin, .spinLower = 1, .spinUpper = steps};
}

// The other numbers: a value read outside the limits shows as read and goes
// back so while the person leaves it; the limits hold for what is typed.
constexpr field::Range Kept(std::int64_t min, std::int64_t max, int spin, bool whileWritable = false)
{
    // whileWritable is passed as true for fields that the channel or SNR rule can lock: the
    // delays, shift thresholds and shift times.
    return field::Range{.min = min, .max = max, .whileWritable = whileWritable, .spin = spin, .keepsShown = true};
}
constexpr field::Range Delay(int spin) { return Kept(1, 255, spin, true); }
// The value limits are in kbps but the spin counts steps, so its range is replaced: 1 to 937 steps
// of 32 match 32 to 29984 kbps. Change one and the other must follow.
constexpr field::Range L2Rate(int spin)
{
    field::Range r = Kept(32, 29984, spin);
    r.spinLower = 1;
    r.spinUpper = kDownSteps;
    return r;
}

} // namespace

// The page holds references only, so the dialog and its form must outlive it; the dialog ensures
// this by owning the pages.
CAdslProfilePage::CAdslProfilePage(int templateId, CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CKDialog(templateId), owner_(owner), form_(form)
{
    // The profile dialog asks the rights; a page shows its fields greyed in show mode.
    SetContract({.showModeReadOnly = true});
}

// ---- Transmission Rate -------------------------------------------------------

CAdslTransmissionRatePage::CAdslTransmissionRatePage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_RATE_PAGE, owner, form)
{
    // The table stores member pointers, not addresses in one form, so a single static table serves
    // each dialog opened; BindFields is told which form to use.
    static const Field<Form> kFields[] = {
        {IDC_UP_MIN_RATE, &Form::upMinRate, Rate(IDC_SPIN_UP_MIN_RATE, kUpSteps)},
        {IDC_UP_MAX_RATE, &Form::upMaxRate, Rate(IDC_SPIN_UP_MAX_RATE, kUpSteps)},
        {IDC_UP_MAX_DELAY, &Form::upMaxDelay, Delay(IDC_SPIN_UP_MAX_DELAY)},
        {IDC_DN_MIN_RATE, &Form::downMinRate, Rate(IDC_SPIN_DN_MIN_RATE, kDownSteps)},
        {IDC_DN_MAX_RATE, &Form::downMaxRate, Rate(IDC_SPIN_DN_MAX_RATE, kDownSteps)},
        {IDC_DN_MAX_DELAY, &Form::downMaxDelay, Delay(IDC_SPIN_DN_MAX_DELAY)},
    };
    BindFields(form, kFields);
    // A click uses the default settle, so choosing a mode also pulls the minimum rates into its
    // limits, unlike the first display.
    for (int id : {IDC_RATE_FIXED, IDC_RATE_ADAPTIVE_STARTUP, IDC_RATE_ADAPTIVE_RUNTIME})
        OnCommandId(id, [this] { owner_.ApplyRateModeRule(); });
    for (int id : {IDC_INTERLEAVE, IDC_FAST})
        OnCommandId(id, [this] { owner_.ApplyChannelRule(); });
    const std::pair<int, int> rates[] = {{IDC_SPIN_UP_MIN_RATE, IDC_UP_MIN_RATE},
                                         {IDC_SPIN_UP_MAX_RATE, IDC_UP_MAX_RATE},
                                         {IDC_SPIN_DN_MIN_RATE, IDC_DN_MIN_RATE},
                                         {IDC_SPIN_DN_MAX_RATE, IDC_DN_MAX_RATE}};
    // Each handler copies its edit id, as the loop variables are gone by the time a notification
    // arrives. Spins pass their delta as a number of steps, and the dialog writes the resulting
    // rate itself.
    for (auto [spin, edit] : rates) {
        OnNotifyId(spin, ui::UDN_DELTAPOS, [this, edit = edit](ui::NotifyInfo& n) { owner_.OnRateSpin(*this, edit, n.delta); });
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this, edit = edit] { owner_.OnRateLeft(*this, edit); });
    }
}

// ---- SNR Margin ----------------------------------------------------------------

CAdslSnrMarginPage::CAdslSnrMarginPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_SNR_PAGE, owner, form)
{
    // Thresholds and margins share one range, as CheckValues compares them with each other. The
    // shift variants differ only in being locked outside run-time adaptation.
    const auto margin = [](int spin) { return Kept(0, 310, spin); };
    const auto shift = [](int spin) { return Kept(0, 310, spin, true); };
    const auto shiftTime = [](int spin) { return Kept(0, 16383, spin, true); };
    static const Field<Form> kFields[] = {
        {IDC_UP_MAX_MARGIN, &Form::upMaxMargin, margin(IDC_SPIN_UP_MAX_MARGIN)},
        {IDC_UP_UPSHIFT, &Form::upUpshift, shift(IDC_SPIN_UP_UPSHIFT)},
        {IDC_UP_TARGET, &Form::upTarget, margin(IDC_SPIN_UP_TARGET)},
        {IDC_UP_DOWNSHIFT, &Form::upDownshift, shift(IDC_SPIN_UP_DOWNSHIFT)},
        {IDC_UP_MIN_MARGIN, &Form::upMinMargin, margin(IDC_SPIN_UP_MIN_MARGIN)},
        {IDC_UP_UPSHIFT_TIME, &Form::upUpshiftTime, shiftTime(IDC_SPIN_UP_UPSHIFT_TIME)},
        {IDC_UP_DOWNSHIFT_TIME, &Form::upDownshiftTime, shiftTime(IDC_SPIN_UP_DOWNSHIFT_TIME)},
        {IDC_DN_MAX_MARGIN, &Form::downMaxMargin, margin(IDC_SPIN_DN_MAX_MARGIN)},
        {IDC_DN_UPSHIFT, &Form::downUpshift, shift(IDC_SPIN_DN_UPSHIFT)},
        {IDC_DN_TARGET, &Form::downTarget, margin(IDC_SPIN_DN_TARGET)},
        {IDC_DN_DOWNSHIFT, &Form::downDownshift, shift(IDC_SPIN_DN_DOWNSHIFT)},
        {IDC_DN_MIN_MARGIN, &Form::downMinMargin, margin(IDC_SPIN_DN_MIN_MARGIN)},
        {IDC_DN_UPSHIFT_TIME, &Form::downUpshiftTime, shiftTime(IDC_SPIN_DN_UPSHIFT_TIME)},
        {IDC_DN_DOWNSHIFT_TIME, &Form::downDownshiftTime, shiftTime(IDC_SPIN_DN_DOWNSHIFT_TIME)},
    };
    BindFields(form, kFields);
}

// ---- PSD -----------------------------------------------------------------------

CAdslPsdPage::CAdslPsdPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_PSD_PAGE, owner, form)
{
    // No rule in the dialog compares or locks these two, so the limits here are the only test they
    // get.
    static const Field<Form> kFields[] = {
        {IDC_UP_PSD, &Form::upPsd, Kept(-400, 40, IDC_SPIN_UP_PSD)},
        {IDC_DN_PSD, &Form::downPsd, Kept(-400, 40, IDC_SPIN_DN_PSD)},
    };
    BindFields(form, kFields);
}

// ---- Power Management ----------------------------------------------------------

CAdslPowerManagementPage::CAdslPowerManagementPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_POWER_PAGE, owner, form)
{
    static const Field<Form> kFields[] = {
        {IDC_L2_MIN_RATE, &Form::l2MinRate, L2Rate(IDC_SPIN_L2_MIN_RATE)},
        {IDC_L2_MAX_RATE, &Form::l2MaxRate, L2Rate(IDC_SPIN_L2_MAX_RATE)},
        {IDC_L0_MIN_TIME, &Form::l0MinTime, Kept(0, 65535, IDC_SPIN_L0_MIN_TIME)},
        {IDC_L2_LOW_RATE_TIME, &Form::l2LowRateTime, Kept(0, 65535, IDC_SPIN_L2_LOW_RATE_TIME)},
    };
    BindFields(form, kFields);
    // The L3 radios need no handler: no other control depends on them, and the dialog reads them
    // when it needs the form.
    for (int id : {IDC_PM_AUTOMATIC, IDC_PM_MANUAL})
        OnCommandId(id, [this] { owner_.ApplyManagementRule(); });
    // These edits use the same step and settle path as the other rates, but with the L2 limits and
    // without a follower in fixed mode.
    for (auto [spin, edit] : {std::pair{IDC_SPIN_L2_MIN_RATE, IDC_L2_MIN_RATE}, std::pair{IDC_SPIN_L2_MAX_RATE, IDC_L2_MAX_RATE}}) {
        OnNotifyId(spin, ui::UDN_DELTAPOS, [this, edit = edit](ui::NotifyInfo& n) { owner_.OnRateSpin(*this, edit, n.delta); });
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this, edit = edit] { owner_.OnRateLeft(*this, edit); });
    }
}

// ---- INP -------------------------------------------------------------------------

CAdslInpPage::CAdslInpPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_INP_PAGE, owner, form)
{
    // The form stores an index into the list that OnInitDialog fills, not the protection value
    // itself.
    static const Field<Form> kFields[] = {
        {IDC_UP_MIN_INP, &Form::upMinInp, field::Choice{0}},
        {IDC_DN_MIN_INP, &Form::downMinInp, field::Choice{0}},
    };
    BindFields(form, kFields);
}

bool CAdslInpPage::OnInitDialog()
{
    // The base class goes first; the combos are looked up and filled only once it has succeeded.
    if (!CKDialog::OnInitDialog())
        return false;
    // Symbol times of the minimum impulse noise protection, by index.
    static const char* const kInp[] = {"0", "1/2", "1", "2", "4", "8", "16"};
    // An index the list does not hold shows as one more entry (the field's).
    for (int id : {IDC_UP_MIN_INP, IDC_DN_MIN_INP})
        if (auto* combo = Item<ui::ComboBox>(id))
            for (const char* text : kInp)
                combo->AddString(text);
    // Runs after the lists are filled, so that the form's index meets its text: index 1 stands for
    // 1/2 and index 6 for 16. Reordering the texts would change the meaning of stored profiles.
    UpdateData(false);
    return true;
}

} // namespace ovram
