/*
 * Edits and lists profiles of twelve thresholds in seconds, where a stored 0 means that the
 * threshold is off. The values travel as one array in a fixed order, and the control table, the
 * dialog's numbered fields and the list cells rely on that order. Loading splits a stored value
 * into a check box and a number, and OK joins them again before writing. The boxes also decide
 * which edits accept typing. The list page shows the array as four cells of three values, day
 * groups alternating with 15-minute ones.
 */
#include "xdsl/XdslPmThresholdProfileDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kit/MessageOps.h"
#include "res/ids/Profiles.h"
#include "res/ids/XdslServices.h"

namespace ovram {

namespace {

// The seconds in 15 minutes and in a day. They are the upper limits of the edits, and their three
// and five digits set the cell widths in RowTexts.
constexpr std::uint32_t k15MinMax = 900;
constexpr std::uint32_t kDayMax = 86400;
// Four groups of three make the twelve values; threshold k of group g is at g * 3 + k.
constexpr std::size_t kGroups = 4;
constexpr std::size_t kPerGroup = 3;

// Box, edit and upper limit of each threshold, in the order of PmThresholds.
struct ThresholdControl {
    int box, edit;
    std::uint32_t max;
};
// An index here means the same threshold as in ThresholdsOf, SetThresholds and the members of
// Fields. Entry 4, for example, is the CODAY_SES pair, which belongs to coDaySes, on4 and s4.
// Moving one entry alone would store a value under another threshold.
constexpr ThresholdControl kControls[12] = {
    {IDC_CO15_ES_ON, IDC_CO15_ES, k15MinMax},     {IDC_CO15_SES_ON, IDC_CO15_SES, k15MinMax},
    {IDC_CO15_UAS_ON, IDC_CO15_UAS, k15MinMax},   {IDC_CODAY_ES_ON, IDC_CODAY_ES, kDayMax},
    {IDC_CODAY_SES_ON, IDC_CODAY_SES, kDayMax},   {IDC_CODAY_UAS_ON, IDC_CODAY_UAS, kDayMax},
    {IDC_RT15_ES_ON, IDC_RT15_ES, k15MinMax},     {IDC_RT15_SES_ON, IDC_RT15_SES, k15MinMax},
    {IDC_RT15_UAS_ON, IDC_RT15_UAS, k15MinMax},   {IDC_RTDAY_ES_ON, IDC_RTDAY_ES, kDayMax},
    {IDC_RTDAY_SES_ON, IDC_RTDAY_SES, kDayMax},   {IDC_RTDAY_UAS_ON, IDC_RTDAY_UAS, kDayMax},
};

// Groups 0 and 2 cover 15 minutes, groups 1 and 3 a day.
bool IsDayGroup(std::size_t group) { return group % 2 == 1; }

// A threshold cell's texts compare on their first 19 characters, without regard to case.
int CompareCells(const std::string& a, const std::string& b)
{
    // A 15-minute cell has 15 characters and is compared whole, since substr stops at the end of a
    // shorter text. A day cell has 21, so its last two characters do not count and the name
    // decides between such rows.
    return detail::CompareText(a.substr(0, 19), b.substr(0, 19));
}

} // namespace

// Sets the order the rest of the code indexes by; SetThresholds is its inverse and must list the
// members alike.
PmThresholds ThresholdsOf(const XdslPmThresholdProfileRecord& r)
{
    return {r.co15MinEs, r.co15MinSes, r.co15MinUas, r.coDayEs, r.coDaySes, r.coDayUas,
            r.rt15MinEs, r.rt15MinSes, r.rt15MinUas, r.rtDayEs, r.rtDaySes, r.rtDayUas};
}

void SetThresholds(XdslPmThresholdProfileRecord& r, const PmThresholds& v)
{
    // Limits a value to what 16 bits hold instead of letting it wrap: 70000 becomes 65535, not
    // 4464. The day members take their values directly, as 86400 would not fit in 16 bits.
    const auto u16 = [](std::uint32_t x) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(x, 0xFFFF)); };
    r.co15MinEs = u16(v[0]);
    r.co15MinSes = u16(v[1]);
    r.co15MinUas = u16(v[2]);
    r.coDayEs = v[3];
    r.coDaySes = v[4];
    r.coDayUas = v[5];
    r.rt15MinEs = u16(v[6]);
    r.rt15MinSes = u16(v[7]);
    r.rt15MinUas = u16(v[8]);
    r.rtDayEs = v[9];
    r.rtDaySes = v[10];
    r.rtDayUas = v[11];
}

PmThresholdForm LoadPmThresholdForm(const XdslPmThresholdProfileRecord& r)
{
    PmThresholdForm form;
    const PmThresholds values = ThresholdsOf(r);
    for (std::size_t i = 0; i < values.size(); ++i) {
        form.on[i] = values[i] != 0 ? 1 : 0;
        // A threshold that is off gets 1, the lowest number its edit accepts, because the edits
        // are checked even when their boxes are clear. BuildPmThresholds ignores that number while
        // the box stays clear.
        form.seconds[i] = values[i] != 0 ? values[i] : 1;
    }
    return form;
}

// Undoes LoadPmThresholdForm: stored values 600 and 0 load as a checked 600 and an unchecked 1,
// and come back as 600 and 0. Seconds typed beside a clear box are dropped.
PmThresholds BuildPmThresholds(const PmThresholdForm& form)
{
    PmThresholds values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = form.on[i] != 0 ? form.seconds[i] : 0;
    return values;
}

// ---- the dialog ------------------------------------------------------------------

CXdslPmThresholdProfileDlg::CXdslPmThresholdProfileDlg(ui::Window* parent)
    : CXdslProfileDlg(IDD_XDSL_PM_THRESHOLD_PROFILE, IDC_PROFILE_NAME, PmThresholdKind::kFunction,
                      PmThresholdKind::kTables, parent)
{
    // Every edit is checked against its range whether its box is checked
    // or not, in the order of the groups.
    using F = Fields;
    // A field is bound through a pointer to member, and C++ has none for an element of an array.
    // That is why Fields has numbered members and these arrays restore the index.
    int F::*const on[12] = {&F::on0, &F::on1, &F::on2, &F::on3, &F::on4, &F::on5,
                            &F::on6, &F::on7, &F::on8, &F::on9, &F::on10, &F::on11};
    std::uint32_t F::*const seconds[12] = {&F::s0, &F::s1, &F::s2, &F::s3, &F::s4, &F::s5,
                                           &F::s6, &F::s7, &F::s8, &F::s9, &F::s10, &F::s11};
    std::vector<Field<Fields>> fields;
    for (std::size_t i = 0; i < 12; ++i) {
        // Box and edit are added in pairs following kControls, which gives 24 fields in the order
        // of the groups.
        fields.emplace_back(kControls[i].box, on[i], field::Check{});
        fields.emplace_back(kControls[i].edit, seconds[i],
                            field::Range{.min = 1, .max = kControls[i].max, .keepsShown = true});
    }
    BindFields(fields_, std::span<const Field<Fields>>(fields));
    for (const ThresholdControl& c : kControls) {
        OnCommandId(c.box, [this] { ApplyBoxes(); });
        // A value out of range is shown as soon as its edit is left.
        OnCommandCode(c.edit, ui::EN_KILLFOCUS, [this] {
            // A profile that is merely shown is not checked. The result is ignored, since this
            // call is made for the message and nothing here depends on the outcome.
            if (Modifying() || Adding())
                (void)UpdateData(true);
        });
    }
}

void CXdslPmThresholdProfileDlg::ToFields(const PmThresholdForm& form)
{
    // The pointer arrays map index to member and must keep the order used in the constructor and
    // in FromFields.
    Fields& f = fields_;
    int* on[12] = {&f.on0, &f.on1, &f.on2, &f.on3, &f.on4, &f.on5, &f.on6, &f.on7, &f.on8, &f.on9, &f.on10, &f.on11};
    std::uint32_t* s[12] = {&f.s0, &f.s1, &f.s2, &f.s3, &f.s4, &f.s5, &f.s6, &f.s7, &f.s8, &f.s9, &f.s10, &f.s11};
    for (std::size_t i = 0; i < 12; ++i) {
        *on[i] = form.on[i];
        *s[i] = form.seconds[i];
    }
}

PmThresholdForm CXdslPmThresholdProfileDlg::FromFields() const
{
    const Fields& f = fields_;
    // Filled by position: the twelve boxes first, then the twelve numbers, each in threshold
    // order.
    return {{f.on0, f.on1, f.on2, f.on3, f.on4, f.on5, f.on6, f.on7, f.on8, f.on9, f.on10, f.on11},
            {f.s0, f.s1, f.s2, f.s3, f.s4, f.s5, f.s6, f.s7, f.s8, f.s9, f.s10, f.s11}};
}

bool CXdslPmThresholdProfileDlg::OnInitDialog()
{
    (void)InitProfile();
    // The result of InitProfile is passed over and only an ended dialog stops here, because after
    // a failed read the controls still have to be filled.
    if (IsEnded())
        return false;
    // A new profile, or one whose read failed, shows every box clear.
    ToFields(LoadPmThresholdForm(record_));
    (void)UpdateData(false);
    // Must come after UpdateData(false), since it looks at the boxes on screen and not at fields_.
    ApplyBoxes();
    return true;
}

// An edit accepts typing only while its box is checked and the profile is not just being shown.
// Locking leaves the number in place, so clearing a box and checking it again brings the same
// number back.
void CXdslPmThresholdProfileDlg::ApplyBoxes()
{
    for (const ThresholdControl& c : kControls)
        SetControlReadOnly(c.edit, IsDlgButtonChecked(c.box) != 0 && GetAccessMode() != kAccessShow ? 0 : 1);
}

void CXdslPmThresholdProfileDlg::OnOK()
{
    std::optional<XdslPmThresholdProfileRecord> begun = BeginOk();
    if (!begun)
        return;
    // A modified profile keeps its state and the bytes no control shows as read.
    XdslPmThresholdProfileRecord r = Adding() ? *begun : record_;
    // Matters for a modified profile, where r began as the record read; a new one already has this
    // name. The whole member is copied, including the bytes after the text.
    std::memcpy(r.name, begun->name, sizeof r.name);
    // FromFields reads fields_ and not the controls, so values typed since the last transfer count
    // only once they have been moved there.
    SetThresholds(r, BuildPmThresholds(FromFields()));
    if (Adding())
        r.state = profile_page::kActive;
    (void)WriteProfile(r);
}

// ---- the page --------------------------------------------------------------------

const int PmThresholdKind::kPage = IDD_XDSL_PM_THRESHOLD_PAGE;
const int PmThresholdKind::kColumns = IDS_COL_XDSL_PM_THRESHOLD_PROFILES;
const ProfileTables PmThresholdKind::kTables{
    kTablePmThresholdProfiles,         kTablePmThresholdProfileCreate,      kTablePmThresholdProfileDelete,
    kTablePmThresholdProfileTemplates, kTablePmThresholdProfileTemplateCreate, kTablePmThresholdProfileTemplateDelete,
    kTablePmThresholdProfileTemplateDeleteAll};

std::vector<std::string> PmThresholdKind::RowTexts(const Record& r)
{
    const PmThresholds v = ThresholdsOf(r);
    std::vector<std::string> texts{profile_page::NameOf(r)};
    for (std::size_t g = 0; g < kGroups; ++g) {
        std::string cell;
        for (std::size_t k = 0; k < kPerGroup; ++k) {
            // Group 2 and threshold 1 give index 7, which is rt15MinSes.
            const std::uint32_t value = v[g * kPerGroup + k];
            char text[16];
            // Dashes stand for a threshold that is off and take the same width as a number, so the
            // parts line up from row to row. A 15-minute group of 5, 0 and 900 reads "  5 / --- /
            // 900".
            if (value == 0)
                std::snprintf(text, sizeof text, "%s", IsDayGroup(g) ? "-----" : "---");
            else
                std::snprintf(text, sizeof text, IsDayGroup(g) ? "%5d" : "%3d", static_cast<int>(value));
            cell += (k == 0 ? "" : " / ") + std::string(text);
        }
        texts.push_back(cell);
    }
    return texts;
}


std::vector<ListColumn<PmThresholdKind::Record>> PmThresholdKind::Columns()
{
    const auto name = [](const Record& a, const Record& b) {
        return detail::CompareText(profile_page::NameOf(a), profile_page::NameOf(b));
    };
    std::vector<ListColumn<Record>> columns{{[](const Record& r) { return profile_page::NameOf(r); }, name}};
    for (std::size_t g = 0; g < kGroups; ++g) {
        // Cell 0 is the name, so group g is found at g + 1.
        const auto text = [g](const Record& r) { return RowTexts(r)[g + 1]; };
        // Padding numbers to one width lets a text comparison order them by size, with " 90"
        // before "100". Rows with equal cells follow their names.
        columns.push_back({text, [text, name](const Record& a, const Record& b) {
                               const int c = CompareCells(text(a), text(b));
                               return c != 0 ? c : name(a, b);
                           }});
    }
    return columns;
}

} // namespace ovram
