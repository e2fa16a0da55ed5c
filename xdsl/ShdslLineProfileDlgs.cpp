/*
 * Moves one SHDSL line profile between its record and three tabbed pages, and writes it back on
 * OK. The pages share the dialog's form: edits and boxes travel through UpdateData, while radio
 * groups lie outside that exchange and are handled separately. OnInitDialog reads the record by
 * name when needed, loads the form and keeps a snapshot of what it shows. Handlers on the rate
 * page call back into the dialog, which keeps the two rates consistent. OnOK checks the form,
 * builds a new record, puts back as read what still matches the snapshot, and closes only after a
 * successful write.
 */
#include "xdsl/ShdslLineProfileDlgs.h"

#include <algorithm>
#include <initializer_list>

#include "kit/DialogFields.h"
#include "kit/MessageOps.h"
#include "kit/OrderedChecks.h"
#include "platform/Messages.h"
#include "res/ids/Profiles.h"
#include "res/ids/ShdslProfile.h"
#include "res/ids/Strings.h"
#include "xdsl/ShdslLineProfileListPage.h"
#include "xdsl/XdslProfileDlg.h"

namespace ovram {

namespace {

using Form = ShdslLineProfileForm;

// Checks the radio of a group that stands for the index, clears the others.
void CheckOne(CKDialog& page, std::initializer_list<int> group, int index)
{
    // An index outside the group leaves every radio of it clear.
    int i = 0;
    for (int id : group)
        page.CheckDlgButton(id, i++ == index ? 1 : 0);
}

// The index of the checked radio of a group (the last when none is).
int CheckedOf(const CKDialog& page, std::initializer_list<int> group)
{
    int i = 0;
    for (int id : group) {
        if (page.IsDlgButtonChecked(id) != 0)
            return i;
        ++i;
    }
    // With nothing checked, the rate group reads as 1 (adaptive) and the annex group as 2 (A + B).
    return i - 1;
}

// A margin's box, edit and spin.
struct Margin {
    int box, edit, spin;
};
// The spin handlers and ApplyBoxes both walk this table. A further margin also needs its two
// entries in the page's fields and a place in OnOK's test for no margin at all.
constexpr Margin kMargins[] = {
    {IDC_SHDSL_UP_CURR_ON, IDC_SHDSL_UP_CURR, IDC_SHDSL_UP_CURR_SPIN},
    {IDC_SHDSL_UP_WORST_ON, IDC_SHDSL_UP_WORST, IDC_SHDSL_UP_WORST_SPIN},
    {IDC_SHDSL_DN_CURR_ON, IDC_SHDSL_DN_CURR, IDC_SHDSL_DN_CURR_SPIN},
    {IDC_SHDSL_DN_WORST_ON, IDC_SHDSL_DN_WORST, IDC_SHDSL_DN_WORST_SPIN},
};

// Rates are stepped and settled by the dialog's rules; the exchange checks
// a typed rate against the series' ends, and takes one read outside them
// back as read.
constexpr field::Range Rate(int spin)
{
    // The spin's limits count steps of the series, not kbps: 1 stands for 1 x 64 + 8 = 72 and 36
    // for 36 x 64 + 8 = 2312.
    return field::Range{.min = kShdslMinRate, .max = kShdslMaxRate, .spin = spin, .spinLower = 1,
                        .spinUpper = kShdslRateSteps, .keepsShown = true};
}

// The margins' edits are set by their spins alone; the exchange takes any
// value the record's byte holds, so a profile read as it is goes back so.
constexpr field::Range MarginField(int spin) { return field::Range{.min = -128, .max = 127, .spin = spin}; }

} // namespace

// The form goes unused here because each derived page binds its own fields to it. The owner holds
// the pages, so the reference to it stays valid as long as they live.
CShdslLineProfilePage::CShdslLineProfilePage(int templateId, CShdslLineProfileDlg& owner, ShdslLineProfileForm&)
    : CKDialog(templateId), owner_(owner)
{
    // The profile dialog asks the rights; a page shows its fields greyed in show mode.
    SetContract({.showModeReadOnly = true});
}

// ---- Transmission Rate -------------------------------------------------------

CShdslLineProfileRatePage::CShdslLineProfileRatePage(CShdslLineProfileDlg& owner, ShdslLineProfileForm& form)
    : CShdslLineProfilePage(IDD_SHDSL_RATE_PAGE, owner, form)
{
    static const Field<Form> kFields[] = {
        {IDC_SHDSL_MIN_RATE, &Form::minRate, Rate(IDC_SHDSL_MIN_RATE_SPIN)},
        {IDC_SHDSL_MAX_RATE, &Form::maxRate, Rate(IDC_SHDSL_MAX_RATE_SPIN)},
    };
    BindFields(form, kFields);
    // Both radios run the same rule, which looks up for itself which one is checked.
    for (int id : {IDC_RATE_FIXED, IDC_RATE_ADAPTIVE_STARTUP})
        OnCommandId(id, [this] { owner_.ApplyRateModeRule(); });
    for (auto [spin, edit] : {std::pair{IDC_SHDSL_MIN_RATE_SPIN, IDC_SHDSL_MIN_RATE},
                              std::pair{IDC_SHDSL_MAX_RATE_SPIN, IDC_SHDSL_MAX_RATE}}) {
        // The edit's id is copied into the handler, since the loop variable is gone by the time a
        // spin is clicked.
        OnNotifyId(spin, ui::UDN_DELTAPOS, [this, edit = edit](ui::NotifyInfo& n) { owner_.OnRateSpin(edit, n.delta); });
        // Settling waits until the focus leaves: a half-typed 2 would otherwise turn into 72 at
        // once.
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this, edit = edit] { owner_.OnRateLeft(edit); });
    }
}

// ---- SNR Margin ----------------------------------------------------------------

CShdslLineProfileSnrMarginPage::CShdslLineProfileSnrMarginPage(CShdslLineProfileDlg& owner,
                                                               ShdslLineProfileForm& form)
    : CShdslLineProfilePage(IDD_SHDSL_SNR_PAGE, owner, form)
{
    static const Field<Form> kFields[] = {
        {IDC_SHDSL_UP_CURR_ON, &Form::upCurrOn, field::Check{}},
        {IDC_SHDSL_UP_CURR, &Form::upCurr, MarginField(IDC_SHDSL_UP_CURR_SPIN)},
        {IDC_SHDSL_UP_WORST_ON, &Form::upWorstOn, field::Check{}},
        {IDC_SHDSL_UP_WORST, &Form::upWorst, MarginField(IDC_SHDSL_UP_WORST_SPIN)},
        {IDC_SHDSL_DN_CURR_ON, &Form::downCurrOn, field::Check{}},
        {IDC_SHDSL_DN_CURR, &Form::downCurr, MarginField(IDC_SHDSL_DN_CURR_SPIN)},
        {IDC_SHDSL_DN_WORST_ON, &Form::downWorstOn, field::Check{}},
        {IDC_SHDSL_DN_WORST, &Form::downWorst, MarginField(IDC_SHDSL_DN_WORST_SPIN)},
    };
    BindFields(form, kFields);
    for (const Margin& m : kMargins) {
        // The spins wrap within the margins' range and write the edit beside them.
        OnNotifyId(m.spin, ui::UDN_DELTAPOS, [this, edit = m.edit](ui::NotifyInfo& n) {
            // An edit that holds no number counts as 0 dB, so one step up from it gives 1.
            bool isNumber = false;
            const auto db = static_cast<int>(GetDlgItemInt(edit, &isNumber));
            SetDlgItemInt(edit, StepShdslMargin(isNumber ? db : 0, n.delta));
        });
        OnCommandId(m.box, [this] { ApplyBoxes(); });
    }
}

// Only the spins are switched. The value beside a clear box stays in its edit and still goes into
// the record; the box decides just the bit that marks the margin as used.
void CShdslLineProfileSnrMarginPage::ApplyBoxes()
{
    for (const Margin& m : kMargins)
        EnableControl(m.spin, IsDlgButtonChecked(m.box) != 0 && GetAccessMode() != kAccessShow ? 1 : 0);
}

// ---- Miscellaneous ---------------------------------------------------------------

CShdslLineProfileMiscPage::CShdslLineProfileMiscPage(CShdslLineProfileDlg& owner, ShdslLineProfileForm& form)
    : CShdslLineProfilePage(IDD_SHDSL_MISC_PAGE, owner, form)
{
}

// ---- the dialog ------------------------------------------------------------------

CShdslLineProfileDlg::CShdslLineProfileDlg(ui::Window* parent)
    : CKTabDialog(IDD_SHDSL_LINE_PROFILE, parent),
      rate_(std::make_unique<CShdslLineProfileRatePage>(*this, form_)),
      snr_(std::make_unique<CShdslLineProfileSnrMarginPage>(*this, form_)),
      misc_(std::make_unique<CShdslLineProfileMiscPage>(*this, form_))
{
}

CShdslLineProfileDlg::~CShdslLineProfileDlg() = default;

// Call this before the dialog opens: OnInitDialog uses the flag both for the contract and to
// decide whether to read the profile from the server.
void CShdslLineProfileDlg::SetRecord(const ShdslLineProfileRecord& record, bool given)
{
    record_ = record;
    recordGiven_ = given;
}

bool CShdslLineProfileDlg::OnInitDialog()
{
    // Nothing is written before the profile is known: OK waits for the read
    // when the opener gave only the name. Templates are the server's.
    SetContract(ProfileDialogContract(ShdslLineKind::kFunction, ShdslLineKind::kTables, GetAccessMode(),
                                      templateMode_, recordGiven_));
    if (!CKTabDialog::OnInitDialog())
        return false;
    const std::uint8_t mode = GetAccessMode();
    const bool adding = mode == kAccessAdd;
    const std::string name = profile_page::NameOf(record_);
    ShowProfileCaption(*this, IDC_PROFILE_NAME, adding, name, templateMode_);

    AddPage(IDD_SHDSL_RATE_PAGE, rate_.get(), "Transmission Rate");
    AddPage(IDD_SHDSL_SNR_PAGE, snr_.get(), "SNR Margin");
    AddPage(IDD_SHDSL_MISC_PAGE, misc_.get(), "Miscellaneous");

    bool loaded = false;
    if (!adding) {
        SetDlgItemText(IDC_PROFILE_NAME, name);
        const bool templates = templateMode_ != 0;
        // A record given whole skips the read. Otherwise the name in record_ selects the profile,
        // from the template table with NE id 0 or from the NE's own table.
        loaded = recordGiven_ ||
                 ReadProfileByName(*this, templates ? ShdslLineKind::kTables.templates : ShdslLineKind::kTables.query,
                                   templates ? 0 : static_cast<std::uint32_t>(GetNeId()), record_);
        // The dialog may have ended during the read; then nothing more is shown.
        if (IsEnded())
            return false;
        if (loaded)
            form_ = LoadShdslLineForm(record_);
    }
    // A profile that could not be read shows the defaults, with OK disabled.
    ShowForm();
    // Show mode needs no snapshot, because OnOK returns at once in that mode.
    if (mode == kAccessShow)
        return true;
    snr_->ApplyBoxes();
    if (loaded) {
        // The rule runs before the snapshot because it exchanges the rate page with the form;
        // shownForm_ must hold the values as they stand once that has settled.
        ApplyRateModeRule();
        shownForm_ = form_;
        // Built by the same function OnOK uses, so a member nobody touched comes out equal in both
        // records, even where the form cannot express the value read.
        shown_ = BuildShdslLineRecord(name.c_str(), form_);
    }
    return true;
}

void CShdslLineProfileDlg::ShowForm()
{
    // The wire radios sit on the dialog itself, the other groups on their pages.
    CheckOne(*this, {IDC_SHDSL_TWO_WIRE, IDC_SHDSL_FOUR_WIRE}, form_.wireIndex);
    CheckOne(*rate_, {IDC_RATE_FIXED, IDC_RATE_ADAPTIVE_STARTUP}, form_.rateMode);
    CheckOne(*misc_, {IDC_SHDSL_PSD_SYMMETRIC, IDC_SHDSL_PSD_ASYMMETRIC}, form_.psdIndex);
    CheckOne(*misc_, {IDC_SHDSL_ANNEX_A, IDC_SHDSL_ANNEX_B, IDC_SHDSL_ANNEX_AB}, form_.annexIndex);
    CheckOne(*misc_, {IDC_SHDSL_PROBE_ENABLE, IDC_SHDSL_PROBE_DISABLE}, form_.probeIndex);
    for (CKDialog* page : std::initializer_list<CKDialog*>{rate_.get(), snr_.get(), misc_.get()})
        page->UpdateData(false);
}

// Must run before rateMode is relied on, as UpdateData does not fetch these choices.
void CShdslLineProfileDlg::ReadRadios()
{
    form_.rateMode = CheckedOf(*rate_, {IDC_RATE_FIXED, IDC_RATE_ADAPTIVE_STARTUP});
    form_.psdIndex = CheckedOf(*misc_, {IDC_SHDSL_PSD_SYMMETRIC, IDC_SHDSL_PSD_ASYMMETRIC});
    form_.annexIndex = CheckedOf(*misc_, {IDC_SHDSL_ANNEX_A, IDC_SHDSL_ANNEX_B, IDC_SHDSL_ANNEX_AB});
    form_.probeIndex = CheckedOf(*misc_, {IDC_SHDSL_PROBE_ENABLE, IDC_SHDSL_PROBE_DISABLE});
}

void CShdslLineProfileDlg::ApplyRateModeRule()
{
    ReadRadios();
    // A failed exchange leaves the controls as they are. The edits have to be fetched before the
    // copy below, or the closing UpdateData(false) would overwrite what was typed with older form
    // values.
    if (!rate_->UpdateData(true))
        return;
    const bool fixed = form_.rateMode == kShdslRateFixed;
    // The minimum wins: 72 and 2312 become 72 and 72 when fixed is chosen.
    if (fixed)
        form_.maxRate = form_.minRate;
    const bool writable = !fixed && GetAccessMode() != kAccessShow;
    rate_->SetControlReadOnly(IDC_SHDSL_MAX_RATE, writable ? 0 : 1);
    rate_->EnableControl(IDC_SHDSL_MAX_RATE_SPIN, writable ? 1 : 0);
    rate_->UpdateData(false);
}

// Spins and leaving an edit read and write that edit alone (and, at a fixed
// rate, the other one), so that the outlines and hint of a refused OK stay.
void CShdslLineProfileDlg::SetRate(int editId, std::uint32_t kbps)
{
    rate_->SetDlgItemInt(editId, kbps);
    // At a fixed rate either edit drives the other, so both hold one value whichever was changed.
    if (CheckedOf(*rate_, {IDC_RATE_FIXED, IDC_RATE_ADAPTIVE_STARTUP}) == kShdslRateFixed)
        rate_->SetDlgItemInt(editId == IDC_SHDSL_MIN_RATE ? IDC_SHDSL_MAX_RATE : IDC_SHDSL_MIN_RATE, kbps);
}

void CShdslLineProfileDlg::OnRateSpin(int editId, int steps)
{
    bool isNumber = false;
    const std::int64_t typed = rate_->GetDlgItemInt(editId, &isNumber);
    if (steps == 0 || !isNumber || typed < 0)
        return;
    // The cap comes before the cast because a larger number would lose its upper bits: 4294967396
    // would turn into 100. From a typed 100, one step up gives 136.
    SetRate(editId, StepShdslRate(static_cast<std::uint32_t>(std::min<std::int64_t>(typed, 0xFFFFFFFF)), steps));
}

void CShdslLineProfileDlg::OnRateLeft(int editId)
{
    if (GetAccessMode() == kAccessShow)
        return;
    bool isNumber = false;
    const std::int64_t typed = rate_->GetDlgItemInt(editId, &isNumber);
    if (!isNumber || typed < 0)
        return;
    // A rate passed over as it was read stays as read, off the series or not.
    const std::uint32_t shown = editId == IDC_SHDSL_MIN_RATE ? shownForm_.minRate : shownForm_.maxRate;
    // This compares values, so typing the original rate again also keeps it. A profile read at 100
    // kbps stays at 100, while a typed 210 settles at 200.
    if (GetAccessMode() == kAccessModify && typed == shown)
        return;
    SetRate(editId, SettleShdslRate(static_cast<std::uint32_t>(std::min<std::int64_t>(typed, 0xFFFFFFFF))));
}

// The order matters: exchange first, then the name, the rules, the question and the write. Each
// failure returns with the dialog open and record_ unchanged, so OK can be tried again.
void CShdslLineProfileDlg::OnOK()
{
    const std::uint8_t mode = GetAccessMode();
    if (mode != kAccessModify && mode != kAccessAdd)
        return;
    // Clears the outlines of an earlier refusal before the fields are judged again.
    for (CKDialog* page : std::initializer_list<CKDialog*>{rate_.get(), snr_.get(), misc_.get()})
        page->SetFrameCtrlIds(0, 0, 0, 0);
    ReadRadios();
    if (UpdateAllPageData(1) == 0)
        return;
    std::string name;
    if (!CheckProfileName(*this, IDC_PROFILE_NAME, mode == kAccessAdd, name))
        return;
    const ShdslLineProfileForm& f = form_;
    const bool fixed = f.rateMode == kShdslRateFixed;
    // Only the first failing check is shown. An adaptive profile needs a maximum strictly above
    // the minimum, as equal rates would load as fixed next time: 72 / 72 is refused, 72 / 136
    // passes. A new profile starts adaptive at 2312 / 2312, so its minimum must be lowered or
    // fixed chosen.
    const OrderedCheck checks[] = {
        {fixed && f.maxRate < f.minRate, IDS_ERR_MAX_LESS_THAN_MIN, IDD_SHDSL_RATE_PAGE,
         {IDC_SHDSL_MIN_RATE, IDC_SHDSL_MAX_RATE}},
        {!fixed && f.maxRate <= f.minRate, IDS_ERR_MAX_NOT_ABOVE_MIN, IDD_SHDSL_RATE_PAGE,
         {IDC_SHDSL_MIN_RATE, IDC_SHDSL_MAX_RATE, IDC_RATE_ADAPTIVE_STARTUP}},
        {f.upCurrOn == 0 && f.upWorstOn == 0 && f.downCurrOn == 0 && f.downWorstOn == 0, IDS_ERR_NO_SNR_MARGIN,
         IDD_SHDSL_SNR_PAGE,
         {IDC_SHDSL_UP_CURR_ON, IDC_SHDSL_UP_WORST_ON, IDC_SHDSL_DN_CURR_ON, IDC_SHDSL_DN_WORST_ON}},
    };
    if (ShowFirstRefusal(*this, checks))
        return;
    const bool modify = mode == kAccessModify;
    // Adding asks nothing. Modifying a profile on an NE asks a different question than modifying a
    // template, and any answer but yes stops before the write.
    if (modify && AskMessage(templateMode_ != 0 ? IDS_ASK_MODIFY : IDS_ASK_MODIFY_PROFILE_RETRAIN, kQuestion) !=
                      ui::IDYES)
        return;
    ShdslLineProfileRecord record = BuildShdslLineRecord(name.c_str(), form_);
    // Here record_ must still be the profile as read, which is why it is replaced only after the
    // write.
    if (modify)
        KeepShdslLineAsRead(record, shown_, record_);
    if (WriteProfileRecord(*this, ShdslLineKind::kTables, modify, templateMode_, record) != 0)
        return;
    // The caller gets the record as sent through GetRecord.
    record_ = record;
    EndDialog(ui::IDOK);
}

} // namespace ovram
