#include "xdsl/ShdslPmThresholdProfileDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/DialogFields.h"
#include "kit/MessageOps.h"
#include "res/ids/Profiles.h"
#include "res/ids/ShdslProfile.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

using Form = ShdslPmThresholdForm;
using Record = ShdslPmThresholdProfileRecord;

constexpr std::int16_t kSnrNotSet = 0;
constexpr std::int16_t kAttnNotSet = 127;
constexpr std::int32_t kAttnMax = 126;
constexpr std::int32_t kSnrMax = 15;
constexpr std::int32_t k15MinMax = 900;
constexpr std::int32_t kCrcMax = 44100;
// The texts of the threshold columns compare on this many characters.
constexpr std::size_t kSortChars = 19;

// Box and edit of each threshold with the form's members and the edit's
// upper limit, in the order of the dialog.
struct ThresholdControl {
    int box, edit;
    int Form::*on;
    std::int32_t Form::*value;
    std::int32_t max;
};
constexpr ThresholdControl kSnr{IDC_SHDSL_SNR_ON, IDC_SHDSL_SNR, &Form::snrOn, &Form::snr, kSnrMax};
constexpr ThresholdControl kAttn{IDC_SHDSL_ATTN_ON, IDC_SHDSL_ATTN, &Form::attnOn, &Form::attn, kAttnMax};
// The five counters in the order of the list's last column, with their
// members (copied in and out: the packed record may lie at any address).
struct Counter {
    ThresholdControl control;
    std::uint16_t Record::*member;
    const char* format;
    const char* unset;
};
constexpr Counter kCounters[] = {
    {{IDC_SHDSL_ES_ON, IDC_SHDSL_ES, &Form::esOn, &Form::es, k15MinMax}, &Record::es, "%3d", "---"},
    {{IDC_SHDSL_SES_ON, IDC_SHDSL_SES, &Form::sesOn, &Form::ses, k15MinMax}, &Record::ses, "%3d", "---"},
    {{IDC_SHDSL_UAS_ON, IDC_SHDSL_UAS, &Form::uasOn, &Form::uas, k15MinMax}, &Record::uas, "%3d", "---"},
    {{IDC_SHDSL_LOSWS_ON, IDC_SHDSL_LOSWS, &Form::loswsOn, &Form::losws, k15MinMax}, &Record::losws, "%3d", "---"},
    {{IDC_SHDSL_CRC_ON, IDC_SHDSL_CRC, &Form::crcOn, &Form::crc, kCrcMax}, &Record::crcAnomalies, "%5d", "-----"},
};
constexpr ThresholdControl kControls[] = {kSnr, kAttn, kCounters[0].control, kCounters[1].control,
                                          kCounters[2].control, kCounters[3].control, kCounters[4].control};

std::string Formatted(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int CompareStart(const std::string& a, const std::string& b)
{
    return detail::CompareText(a.substr(0, kSortChars), b.substr(0, kSortChars));
}

} // namespace

ShdslPmThresholdForm LoadShdslPmThresholdForm(const ShdslPmThresholdProfileRecord& r)
{
    Form form;
    // The NE's "not set" lies past either end of a range: above 126 for the
    // attenuation, below 1 for the margin.
    // A value set shows as read, inside its edit's range or not.
    form.snrOn = r.snrMargin >= 1 ? 1 : 0;
    form.snr = r.snrMargin >= 1 ? r.snrMargin : 1;
    form.attnOn = r.loopAttenuation <= kAttnMax ? 1 : 0;
    form.attn = r.loopAttenuation <= kAttnMax ? r.loopAttenuation : kAttnMax;
    for (const Counter& c : kCounters) {
        const std::uint16_t v = detail::LoadMember(r, c.member);
        form.*c.control.on = v != 0 ? 1 : 0;
        form.*c.control.value = v != 0 ? v : 1;
    }
    return form;
}

void BuildShdslPmThresholds(const ShdslPmThresholdForm& form, ShdslPmThresholdProfileRecord& r)
{
    r.snrMargin = form.snrOn != 0 ? static_cast<std::int16_t>(form.snr) : kSnrNotSet;
    r.loopAttenuation = form.attnOn != 0 ? static_cast<std::int16_t>(form.attn) : kAttnNotSet;
    for (const Counter& c : kCounters)
        detail::StoreMember(r, c.member, form.*c.control.on != 0 ? static_cast<std::uint16_t>(form.*c.control.value)
                                                                : std::uint16_t{0});
}

// ---- the dialog ------------------------------------------------------------------

CShdslPmThresholdProfileDlg::CShdslPmThresholdProfileDlg(ui::Window* parent)
    : CXdslProfileDlg(IDD_SHDSL_PM_THRESHOLD_PROFILE, IDC_PROFILE_NAME, ShdslPmThresholdKind::kFunction,
                      ShdslPmThresholdKind::kTables, parent)
{
    // Every edit is checked against its range whether its box is checked
    // or not, in the order of the boxes.
    std::vector<Field<Form>> fields;
    for (const ThresholdControl& c : kControls) {
        fields.emplace_back(c.box, c.on, field::Check{});
        fields.emplace_back(c.edit, c.value, field::Range{.min = 1, .max = c.max, .keepsShown = true});
    }
    BindFields(form_, std::span<const Field<Form>>(fields));
    for (const ThresholdControl& c : kControls)
        OnCommandId(c.box, [this] { ApplyBoxes(); });
}

bool CShdslPmThresholdProfileDlg::OnInitDialog()
{
    (void)InitProfile();
    if (IsEnded())
        return false;
    // A new profile, or one whose read failed, shows every box clear.
    if (!Adding())
        form_ = LoadShdslPmThresholdForm(record_);
    BuildShdslPmThresholds(form_, shown_);
    (void)UpdateData(false);
    ApplyBoxes();
    return true;
}

void CShdslPmThresholdProfileDlg::ApplyBoxes()
{
    for (const ThresholdControl& c : kControls)
        SetControlReadOnly(c.edit, IsDlgButtonChecked(c.box) != 0 && GetAccessMode() != kAccessShow ? 0 : 1);
}

void CShdslPmThresholdProfileDlg::OnOK()
{
    std::optional<ShdslPmThresholdProfileRecord> begun = BeginOk();
    if (!begun)
        return;
    // A modified profile keeps its state, and a "not set" read in a code of
    // its own while its box stays clear, as read.
    ShdslPmThresholdProfileRecord r = Adding() ? *begun : record_;
    std::memcpy(r.name, begun->name, sizeof r.name);
    BuildShdslPmThresholds(form_, r);
    if (Adding())
        r.state = profile_page::kActive;
    else
        KeepAsRead(r, shown_, record_, &Record::snrMargin, &Record::loopAttenuation);
    (void)WriteProfile(r);
}

// ---- the page --------------------------------------------------------------------

const int ShdslPmThresholdKind::kPage = IDD_SHDSL_PM_THRESHOLD_PAGE;
const int ShdslPmThresholdKind::kColumns = IDS_COL_SHDSL_PM_THRESHOLD_PROFILES;
const ProfileTables ShdslPmThresholdKind::kTables{
    kTableShdslPmThresholdProfiles,         kTableShdslPmThresholdProfileCreate,
    kTableShdslPmThresholdProfileDelete,    kTableShdslPmThresholdProfileTemplates,
    kTableShdslPmThresholdProfileTemplateCreate, kTableShdslPmThresholdProfileTemplateDelete,
    kTableShdslPmThresholdProfileTemplateDeleteAll};

std::vector<std::string> ShdslPmThresholdKind::RowTexts(const Record& r)
{
    std::string counters;
    for (const Counter& c : kCounters) {
        const std::uint16_t v = detail::LoadMember(r, c.member);
        counters += (counters.empty() ? "" : " / ") + (v == 0 ? std::string(c.unset) : Formatted(c.format, v));
    }
    return {profile_page::NameOf(r), r.snrMargin <= 0 ? "--" : Formatted("%2d", r.snrMargin),
            r.loopAttenuation > kAttnMax ? "---" : Formatted("%3d", r.loopAttenuation), counters};
}


std::vector<ListColumn<ShdslPmThresholdKind::Record>> ShdslPmThresholdKind::Columns()
{
    const auto name = [](const Record& a, const Record& b) {
        return CompareStart(profile_page::NameOf(a), profile_page::NameOf(b));
    };
    std::vector<ListColumn<Record>> columns{{[](const Record& r) { return profile_page::NameOf(r); }, name}};
    for (std::size_t column = 1; column < 4; ++column) {
        const auto text = [column](const Record& r) { return RowTexts(r)[column]; };
        columns.push_back({text, [text, name](const Record& a, const Record& b) {
                               const int c = CompareStart(text(a), text(b));
                               return c != 0 ? c : name(a, b);
                           }});
    }
    return columns;
}

} // namespace ovram
