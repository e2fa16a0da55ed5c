#include "xdsl/AdslLineProfilePages.h"

#include "app/DialogFields.h"
#include "platform/Messages.h"
#include "res/ids/Profiles.h"
#include "xdsl/AdslLineProfileDlg.h"

namespace ovram {

namespace {

using Form = AdslLineProfileForm;

// Rates are stepped and settled by the dialog's rules; the exchange only
// reads them as numbers of kbps.
constexpr field::Range kAnyRate{0, 4294967};

struct SpinRange {
    int spinId;
    int lower;
    int upper;
};

void SetSpinRanges(CKDialog& page, std::initializer_list<SpinRange> ranges)
{
    for (const SpinRange& r : ranges)
        if (auto* spin = page.Item<ui::SpinControl>(r.spinId))
            spin->SetRange(r.lower, r.upper);
}

// The position range of a rate spin counts steps of 32 kbps.
constexpr int kDownSteps = 937;
constexpr int kUpSteps = 93;

} // namespace

CAdslProfilePage::CAdslProfilePage(int templateId, CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CKDialog(templateId), owner_(owner), form_(form)
{
}

// ---- Transmission Rate -------------------------------------------------------

CAdslTransmissionRatePage::CAdslTransmissionRatePage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_RATE_PAGE, owner, form)
{
    static const Field<Form> kFields[] = {
        {IDC_UP_MIN_RATE, &Form::upMinRate, kAnyRate},
        {IDC_UP_MAX_RATE, &Form::upMaxRate, kAnyRate},
        {IDC_UP_MAX_DELAY, &Form::upMaxDelay, field::Range{1, 255, true}},
        {IDC_DN_MIN_RATE, &Form::downMinRate, kAnyRate},
        {IDC_DN_MAX_RATE, &Form::downMaxRate, kAnyRate},
        {IDC_DN_MAX_DELAY, &Form::downMaxDelay, field::Range{1, 255, true}},
    };
    BindFields(form, kFields);
    for (int id : {IDC_RATE_FIXED, IDC_RATE_ADAPTIVE_STARTUP, IDC_RATE_ADAPTIVE_RUNTIME})
        OnCommandId(id, [this] { owner_.ApplyRateModeRule(); });
    for (int id : {IDC_INTERLEAVE, IDC_FAST})
        OnCommandId(id, [this] { owner_.ApplyChannelRule(); });
    const std::pair<int, int> rates[] = {{IDC_SPIN_UP_MIN_RATE, IDC_UP_MIN_RATE},
                                         {IDC_SPIN_UP_MAX_RATE, IDC_UP_MAX_RATE},
                                         {IDC_SPIN_DN_MIN_RATE, IDC_DN_MIN_RATE},
                                         {IDC_SPIN_DN_MAX_RATE, IDC_DN_MAX_RATE}};
    for (auto [spin, edit] : rates) {
        OnNotifyId(spin, ui::UDN_DELTAPOS, [this, edit = edit](ui::NotifyInfo& n) { owner_.OnRateSpin(*this, edit, n.delta); });
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this, edit = edit] { owner_.OnRateLeft(*this, edit); });
    }
}

bool CAdslTransmissionRatePage::OnInitDialog()
{
    CKDialog::OnInitDialog();
    SetSpinRanges(*this, {{IDC_SPIN_DN_MIN_RATE, 1, kDownSteps},
                          {IDC_SPIN_DN_MAX_RATE, 1, kDownSteps},
                          {IDC_SPIN_UP_MIN_RATE, 1, kUpSteps},
                          {IDC_SPIN_UP_MAX_RATE, 1, kUpSteps},
                          {IDC_SPIN_UP_MAX_DELAY, 1, 255},
                          {IDC_SPIN_DN_MAX_DELAY, 1, 255}});
    return true;
}

// ---- SNR Margin ----------------------------------------------------------------

CAdslSnrMarginPage::CAdslSnrMarginPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_SNR_PAGE, owner, form)
{
    constexpr field::Range kMargin{0, 310};
    constexpr field::Range kShift{0, 310, true};
    constexpr field::Range kShiftTime{0, 16383, true};
    static const Field<Form> kFields[] = {
        {IDC_UP_MAX_MARGIN, &Form::upMaxMargin, kMargin},
        {IDC_UP_UPSHIFT, &Form::upUpshift, kShift},
        {IDC_UP_TARGET, &Form::upTarget, kMargin},
        {IDC_UP_DOWNSHIFT, &Form::upDownshift, kShift},
        {IDC_UP_MIN_MARGIN, &Form::upMinMargin, kMargin},
        {IDC_UP_UPSHIFT_TIME, &Form::upUpshiftTime, kShiftTime},
        {IDC_UP_DOWNSHIFT_TIME, &Form::upDownshiftTime, kShiftTime},
        {IDC_DN_MAX_MARGIN, &Form::downMaxMargin, kMargin},
        {IDC_DN_UPSHIFT, &Form::downUpshift, kShift},
        {IDC_DN_TARGET, &Form::downTarget, kMargin},
        {IDC_DN_DOWNSHIFT, &Form::downDownshift, kShift},
        {IDC_DN_MIN_MARGIN, &Form::downMinMargin, kMargin},
        {IDC_DN_UPSHIFT_TIME, &Form::downUpshiftTime, kShiftTime},
        {IDC_DN_DOWNSHIFT_TIME, &Form::downDownshiftTime, kShiftTime},
    };
    BindFields(form, kFields);
}

bool CAdslSnrMarginPage::OnInitDialog()
{
    CKDialog::OnInitDialog();
    SetSpinRanges(*this, {{IDC_SPIN_UP_MAX_MARGIN, 0, 310},
                          {IDC_SPIN_UP_UPSHIFT, 0, 310},
                          {IDC_SPIN_UP_TARGET, 0, 310},
                          {IDC_SPIN_UP_DOWNSHIFT, 0, 310},
                          {IDC_SPIN_UP_MIN_MARGIN, 0, 310},
                          {IDC_SPIN_UP_UPSHIFT_TIME, 0, 16383},
                          {IDC_SPIN_UP_DOWNSHIFT_TIME, 0, 16383},
                          {IDC_SPIN_DN_MAX_MARGIN, 0, 310},
                          {IDC_SPIN_DN_UPSHIFT, 0, 310},
                          {IDC_SPIN_DN_TARGET, 0, 310},
                          {IDC_SPIN_DN_DOWNSHIFT, 0, 310},
                          {IDC_SPIN_DN_MIN_MARGIN, 0, 310},
                          {IDC_SPIN_DN_UPSHIFT_TIME, 0, 16383},
                          {IDC_SPIN_DN_DOWNSHIFT_TIME, 0, 16383}});
    return true;
}

// ---- PSD -----------------------------------------------------------------------

CAdslPsdPage::CAdslPsdPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_PSD_PAGE, owner, form)
{
    static const Field<Form> kFields[] = {
        {IDC_UP_PSD, &Form::upPsd, field::Range{-400, 40}},
        {IDC_DN_PSD, &Form::downPsd, field::Range{-400, 40}},
    };
    BindFields(form, kFields);
}

bool CAdslPsdPage::OnInitDialog()
{
    CKDialog::OnInitDialog();
    SetSpinRanges(*this, {{IDC_SPIN_UP_PSD, -400, 40}, {IDC_SPIN_DN_PSD, -400, 40}});
    return true;
}

// ---- Power Management ----------------------------------------------------------

CAdslPowerManagementPage::CAdslPowerManagementPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_POWER_PAGE, owner, form)
{
    static const Field<Form> kFields[] = {
        {IDC_L2_MIN_RATE, &Form::l2MinRate, field::Range{32, 29984}},
        {IDC_L2_MAX_RATE, &Form::l2MaxRate, field::Range{32, 29984}},
        {IDC_L0_MIN_TIME, &Form::l0MinTime, field::Range{0, 65535}},
        {IDC_L2_LOW_RATE_TIME, &Form::l2LowRateTime, field::Range{0, 65535}},
    };
    BindFields(form, kFields);
    for (int id : {IDC_PM_AUTOMATIC, IDC_PM_MANUAL})
        OnCommandId(id, [this] { owner_.ApplyManagementRule(); });
    for (auto [spin, edit] : {std::pair{IDC_SPIN_L2_MIN_RATE, IDC_L2_MIN_RATE}, std::pair{IDC_SPIN_L2_MAX_RATE, IDC_L2_MAX_RATE}}) {
        OnNotifyId(spin, ui::UDN_DELTAPOS, [this, edit = edit](ui::NotifyInfo& n) { owner_.OnRateSpin(*this, edit, n.delta); });
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this, edit = edit] { owner_.OnRateLeft(*this, edit); });
    }
}

bool CAdslPowerManagementPage::OnInitDialog()
{
    CKDialog::OnInitDialog();
    SetSpinRanges(*this, {{IDC_SPIN_L2_MIN_RATE, 1, kDownSteps},
                          {IDC_SPIN_L2_MAX_RATE, 1, kDownSteps},
                          {IDC_SPIN_L0_MIN_TIME, 0, 65535},
                          {IDC_SPIN_L2_LOW_RATE_TIME, 0, 65535}});
    return true;
}

// ---- INP -------------------------------------------------------------------------

CAdslInpPage::CAdslInpPage(CAdslLineProfileDlg& owner, AdslLineProfileForm& form)
    : CAdslProfilePage(IDD_ADSL_INP_PAGE, owner, form)
{
    static const Field<Form> kFields[] = {
        {IDC_UP_MIN_INP, &Form::upMinInp, field::Choice{0}},
        {IDC_DN_MIN_INP, &Form::downMinInp, field::Choice{0}},
    };
    BindFields(form, kFields);
}

bool CAdslInpPage::OnInitDialog()
{
    CKDialog::OnInitDialog();
    // Symbol times of the minimum impulse noise protection, by index.
    static const char* const kInp[] = {"0", "1/2", "1", "2", "4", "8", "16"};
    constexpr int kInpCount = static_cast<int>(std::size(kInp));
    for (int id : {IDC_UP_MIN_INP, IDC_DN_MIN_INP})
        if (auto* combo = Item<ui::ComboBox>(id))
            for (const char* text : kInp)
                combo->AddString(text);
    // An index the list does not hold is shown as the first entry.
    for (std::int32_t* index : {&form_.upMinInp, &form_.downMinInp})
        if (*index < 0 || *index >= kInpCount)
            *index = 0;
    UpdateData(false);
    return true;
}

} // namespace ovram
