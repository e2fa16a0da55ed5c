/*
 * Lets an operator run a line test on a port with a chosen ADSL line profile and shows the values
 * on a rate page and three tone pages. The first show fills the profile list, adds the pages and
 * reads the port's test state. Start asks whether the port may run a test, writes the start
 * command and waits in a modal progress box. After a success the result row is looked up by port
 * and profile and copied into the pages; a step that fails ends the run there.
 */
#include "xdsl/LoopDiagnosisDlg.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/TextFields.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/PduTraceSuspend.h"
#include "res/ids/LoopResult.h"
#include "res/ids/LoopTest.h"
#include "res/ids/Strings.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/LoopTestProgressDlgs.h"
#include "xdsl/LoopTestSteps.h"

namespace ovram {

namespace {

// The line types a test can run with: fast and interleaved.
constexpr std::uint32_t kLineFast = 2;
constexpr std::uint32_t kLineInterleaved = 3;
// Every profile of the NE answers a query with an empty name.
constexpr AdslLineProfileRecord kAllProfiles{};

using Status = LoopDiagnosisControlRecord;
std::uint32_t StateOf(const Status& s) { return s.status1; }

} // namespace

CXdslLoopDiagnosisDlg::CXdslLoopDiagnosisDlg(ui::Window* parent) : CLoopTestTabDlg(IDD_LOOP_DIAGNOSIS, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::LoopTests),
                 .needs = Needs::NePortUnlessAdding,
                 .reads = kTableLoopDiagnosis,
                 .writes = kTableLoopDiagnosis,
                 .writesFrom = WritesFrom::Typed});
}

bool CXdslLoopDiagnosisDlg::OnInitDialog()
{
    if (!CLoopTestTabDlg::OnInitDialog())
        return false;
    OnCommandId(IDC_LOOP_PROFILE_SHOW, [this] { OnShowProfile(); });
    return true;
}

void CXdslLoopDiagnosisDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    {
        // The start-up queries stay out of the PDU log window.
        const CPduTraceSuspend quiet;
        // On false the dialog has already been ended, so no page is added and no further query is
        // sent. The quiet scope closes before QueryState, which therefore runs without this
        // suspension.
        if (!FillProfiles())
            return;
        SelectPortProfile();
    }
    // The tone values are kept in tenths, so one digit shows -235 as -23.5. This comes before
    // AddResultPage because a tone page builds its column titles from the unit when its window is
    // initialised.
    SetToneDisplay(magnitude_, "dB", 1);
    SetToneDisplay(psd_, "dB", 1);
    SetToneDisplay(snr_, "dB", 1);
    AddResultPage(IDD_LOOP_RATE_PAGE,
                  {&rate_, nullptr, "Rate", Setting{}, "", "LDRate", "xDSL Loop Diagnosis - Rate"});
    AddResultPage(IDD_LOOP_TONE_PAGE, {&magnitude_, &magnitude_, "Magnitude", Setting::ChartLoopDiagMagnitude, "",
                                       "LDMagnitude", "xDSL Loop Diagnosis - Magnitude"});
    AddResultPage(IDD_LOOP_TONE_PAGE, {&psd_, &psd_, "Quiet Line PSD", Setting::ChartLoopDiagPsd, "dBm/Hz", "LDPsd",
                                       "xDSL Loop Diagnosis - Quiet Line PSD"});
    AddResultPage(IDD_LOOP_TONE_PAGE,
                  {&snr_, &snr_, "SNR", Setting::ChartLoopDiagSnr, "dB", "LDSnr", "xDSL Loop Diagnosis - SNR"});
    // Start stays off until QueryState has obtained a state to judge; without one, QueryState
    // itself leaves the unknown text alone.
    ShowState(looptest::kTextUnknown, "");
    EnableControl(IDC_LOOP_START, 0);
    QueryState();
}

bool CXdslLoopDiagnosisDlg::FillProfiles()
{
    std::vector<AdslLineProfileRecord> profiles;
    if (Query(kTableAdslLineProfiles, kAllProfiles, profiles, IDS_FAIL_QUERY) != 0) {
        EndDialog(ui::IDCANCEL);
        return false;
    }
    auto* combo = Item<ui::ComboBox>(IDC_LOOP_PROFILE);
    for (const AdslLineProfileRecord& p : profiles) {
        // Profiles of other line types are left out, so a reply can hold rows and still leave the
        // combo empty; the count below covers that case as well as an empty reply.
        if (p.lineType != kLineFast && p.lineType != kLineInterleaved)
            continue;
        const int item = combo->AddString(FieldText(p.name));
        combo->SetItemData(item, static_cast<std::intptr_t>(p.lineType));
    }
    if (combo->GetCount() == 0) {
        ShowErrorById(IDS_ERR_NO_PROFILE);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    combo->SetCurSel(0);
    return true;
}

void CXdslLoopDiagnosisDlg::SelectPortProfile()
{
    std::vector<AdslPortRecord> ports;
    // A failed query or an empty reply isn't fatal here: the first entry, selected by
    // FillProfiles, stays chosen. The same holds when no entry equals the port's profile name.
    if (Query(kTableAdslPorts, Port(), ports, IDS_FAIL_QUERY) != 0 || ports.empty())
        return;
    auto* combo = Item<ui::ComboBox>(IDC_LOOP_PROFILE);
    const std::string own = FieldText(ports.front().lineProfile);
    for (int i = 0; i < combo->GetCount(); ++i) {
        if (combo->GetLBText(i) == own) {
            combo->SetCurSel(i);
            return;
        }
    }
}

void CXdslLoopDiagnosisDlg::QueryState()
{
    if (const auto state = looptest::ReadStateAtOpen<Status>(*this, Port(), StateOf))
        ShowStateBeforeTest(*state);
}

std::string CXdslLoopDiagnosisDlg::SelectedProfile() const
{
    const auto* combo = Item<ui::ComboBox>(IDC_LOOP_PROFILE);
    const int item = combo->GetCurSel();
    return item < 0 ? std::string() : combo->GetLBText(item);
}

void CXdslLoopDiagnosisDlg::OnShowProfile()
{
    const std::string name = SelectedProfile();
    if (name.empty())
        return;
    AdslLineProfileRecord key{};
    // Copies at most one byte less than the field holds, so the zeroed key keeps its terminating
    // zero even when the name is cut.
    std::memcpy(key.name, name.data(), std::min(name.size(), sizeof key.name - 1));
    CAdslLineProfileDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessShow);
    dlg.SetRecord(key, false);
    dlg.DoModal();
}

void CXdslLoopDiagnosisDlg::OnStart()
{
    // Start goes off first, so a second click can't begin another run during the queries. The old
    // values are cleared only after MayStart has agreed.
    EnableControl(IDC_LOOP_START, 0);
    SetHasResult(false);
    ShowState(looptest::kTextProcessing, "");

    if (!looptest::MayStart<Status>(*this, kTableLoopDiagnosis, Port(), StateOf,
                                    [this](const char* status) { ShowState(status, ""); }))
        return;

    ClearResults();
    // Read once, so the command, the progress box and the search for the result row all work from
    // the same name.
    const std::string profile = SelectedProfile();
    LoopDiagnosisControlRecord start{};
    start.portIndex = Port();
    std::memcpy(start.profileName, profile.data(), std::min(profile.size(), sizeof start.profileName - 1));
    start.command = looptest::kCommandStart;
    if (Write(comm::RecordAction::Modify, start) != 0)
        return; // "processing" stays, Start disabled, until the dialog is opened again

    CLoopDiagnosisProgressDlg wait(this);
    wait.SetNeEntity(GetNeId(), &GetEntity());
    wait.SetProfile(profile);
    if (wait.DoModal() != ui::IDOK)
        return;
    ShowRunResult(wait.GetResult(), wait.GetReason(), looptest::kLastReason);
    if (wait.GetResult() == looptest::kSucceeded)
        QueryResult(profile);
}

void CXdslLoopDiagnosisDlg::QueryResult(const std::string& profile)
{
    std::vector<LoopDiagnosisResultRecord> rows;
    const int result = Query(kTableLoopDiagnosisResult, Port(), rows, IDS_FAIL_QUERY);
    if (result != 0 && result != kNetDrvParseFailed)
        return;
    // A reply whose records are too short for the tone arrays is read as
    // none at all.
    for (const LoopDiagnosisResultRecord& r : rows) {
        // A valid row measured with another profile is skipped, so it can't pass for the result of
        // this run. The first match wins.
        if (r.portIndex == Port() && r.status == looptest::kValidResult &&
            FieldText(r.profileName) == profile) {
            Fill(r);
            return;
        }
    }
    ShowErrorById(IDS_ERR_NO_DATA);
}

// Entry order in the rate lists must follow CLoopRatePage::Row, because the page writes entry 0 to
// the row of item 0 and so on. The signed casts matter for negative values: a 16-bit 0xFFF6
// becomes -10, where the unsigned reading would show 65526.
void CXdslLoopDiagnosisDlg::Fill(const LoopDiagnosisResultRecord& r)
{
    // Rows: attainable rate, loop attenuation, signal attenuation, SNR
    // margin, transmit power; unsigned fields as unsigned, the margins and
    // powers as signed. The record's members are named by offset, not by
    // direction: 44, 60, 62, 64 and 54 are the downstream values, 56, 48,
    // 50, 52 and 66 the upstream ones.
    rate_.Downstream() = {static_cast<std::int32_t>(r.value44), r.up60, r.up62, static_cast<std::int16_t>(r.up64),
                          static_cast<std::int16_t>(r.down54)};
    rate_.Upstream() = {static_cast<std::int32_t>(r.value56), r.down48, r.down50, static_cast<std::int16_t>(r.down52),
                        static_cast<std::int16_t>(r.up66)};

    using R = LoopDiagnosisResultRecord;
    constexpr std::size_t kUp = CLoopTonePage::kUpstreamTones;
    constexpr std::size_t kDown = CLoopTonePage::kDownstreamTones;
    // The element type must match the width of the record's array, 16 bits per tone for Hlog and 8
    // for QLN and SNR; otherwise tones would be read from the wrong bytes.
    FillTones(magnitude_, RawTones<std::uint16_t, kUp>(r, offsetof(R, hlogUp)),
              RawTones<std::uint16_t, kDown>(r, offsetof(R, hlogDown)), &looptest::HlogTenths);
    FillTones(psd_, RawTones<std::uint8_t, kUp>(r, offsetof(R, qlnUp)),
              RawTones<std::uint8_t, kDown>(r, offsetof(R, qlnDown)), &looptest::QlnTenths);
    FillTones(snr_, RawTones<std::uint8_t, kUp>(r, offsetof(R, snrUp)),
              RawTones<std::uint8_t, kDown>(r, offsetof(R, snrDown)), &looptest::SnrTenths);
    ShowResults();
}

} // namespace ovram
