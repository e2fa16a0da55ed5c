/*
 * Shows the flash and sound settings of alarms and writes them back on Save. OnInitDialog copies
 * the application's settings into values_, and UpdateData moves values_ to and from the bound
 * controls; the two severity lists are not bound and are read through ChosenSeverity. The radio
 * handlers update values_ and then switch the dependent controls. Play depends on the controls'
 * current text and state, not on values_, so its check has to follow each change of them.
 */
#include "app/AlarmWarningPage.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/EntityNode.h"
#include "core/FileAccess.h"
#include "core/PathUtil.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "platform/Sound.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Item i of both severity lists stands for severity i + 1.
constexpr int kSeverityNames[] = {IDS_SEVERITY_CRITICAL, IDS_SEVERITY_MAJOR, IDS_SEVERITY_MINOR,
                                  IDS_SEVERITY_WARNING, IDS_SEVERITY_INFO};

// The same limits bound the typed values and the stored ones read at start, so an out-of-range
// setting is shown at the nearest limit: a flash cycle of 25 comes up as 10.
constexpr std::uint32_t kMinFlashCycle = 1;
constexpr std::uint32_t kMaxFlashCycle = 10;
constexpr std::uint32_t kMaxSilence = 3600;

constexpr char kWaveFilter[] = "Waveform Files (*.wav)|*.wav|All Files (*.*)|*.*||";

// Controls switched with the flash and the sound choice: edits become
// read-only, the others disabled.
constexpr std::uint16_t kFlashEdits[] = {IDC_FLASH_CYCLE, 0};
constexpr std::uint16_t kFlashControls[] = {IDC_FLASH_CYCLE_SPIN, IDC_FLASH_SEVERITY, 0};
constexpr std::uint16_t kSoundEdits[] = {IDC_SILENCE_INTERVAL, IDC_WAVE_FILE, 0};
constexpr std::uint16_t kSoundControls[] = {IDC_SILENCE_SPIN, IDC_AUDIO_SEVERITY, IDC_BROWSE, IDC_PLAY, 0};

bool IsSeverity(int severity) { return CompareSeverity(severity, 0) > 0; }

// The sound a person chose can be played when it is a file that can be
// read; a pipe is not opened to find out (it would hold the window).
bool CanReadFile(const std::string& path)
{
    const int fd = OpenRegularForReading(NativePath(path));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

CAlarmWarningPage::CAlarmWarningPage() : CKDialog(IDD_ALARM_WARNING_PAGE)
{
    // The table holds member pointers, not addresses in one page, so a single static copy serves
    // each instance; BindFields supplies the object.
    static const Field<Values> kFields[] = {
        {IDC_FLASH_NONE, &Values::flashIndex, field::Radio{}},
        {IDC_AUDIO_NONE, &Values::audioIndex, field::Radio{}},
        {IDC_FLASH_CYCLE, &Values::flashCycle,
         field::Range{.min = kMinFlashCycle, .max = kMaxFlashCycle, .spin = IDC_FLASH_CYCLE_SPIN}},
        {IDC_SILENCE_INTERVAL, &Values::silenceInterval,
         field::Range{.min = 0, .max = kMaxSilence, .spin = IDC_SILENCE_SPIN}},
        {IDC_WAVE_FILE, &Values::waveFile, field::Text{kMaxWaveFile}},
    };
    BindFields(values_, kFields);
    OnCommandId(IDC_FLASH_NONE, [this] { OnFlashRadio(); });
    OnCommandId(IDC_FLASH_ON, [this] { OnFlashRadio(); });
    OnCommandId(IDC_AUDIO_NONE, [this] { OnAudioRadio(); });
    OnCommandId(IDC_AUDIO_ON, [this] { OnAudioRadio(); });
    OnCommandId(IDC_BROWSE, [this] { OnBrowse(); });
    OnCommandId(IDC_PLAY, [this] { OnPlay(); });
    OnCommandCode(IDC_WAVE_FILE, ui::EN_CHANGE, [this] { OnWaveFileChange(); });
}

// The settings are read when the page is made, so that OK stores what the
// page shows even before its first show has run.
bool CAlarmWarningPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    for (int comboId : {IDC_FLASH_SEVERITY, IDC_AUDIO_SEVERITY}) {
        auto* combo = Item<ui::ComboBox>(comboId);
        for (int name : kSeverityNames)
            combo->AddString(ui::LoadString(name));
        combo->SetCurSel(0);
    }
    const CManagerApp& app = App();
    const AppSettings& s = app.GetSettings();
    // Severity 3 selects item 2. With the switch off, index 0 and the first list item stay as they
    // are.
    if (IsSeverity(s.flash.severity)) {
        values_.flashIndex = 1;
        Item<ui::ComboBox>(IDC_FLASH_SEVERITY)->SetCurSel(s.flash.severity - 1);
    }
    values_.flashCycle = std::clamp(s.flashCycle, kMinFlashCycle, kMaxFlashCycle);
    const BeepSettings beep = app.BeepSettingsSnapshot();
    if (IsSeverity(beep.beep.severity)) {
        values_.audioIndex = 1;
        Item<ui::ComboBox>(IDC_AUDIO_SEVERITY)->SetCurSel(beep.beep.severity - 1);
    }
    values_.silenceInterval = std::min(beep.pauseSeconds, kMaxSilence);
    // Clearing all 128 bytes and copying at most 127 keeps the text terminated and leaves no tail
    // of a longer earlier name.
    std::memset(values_.waveFile, 0, sizeof values_.waveFile);
    std::memcpy(values_.waveFile, beep.file.data(), std::min<std::size_t>(beep.file.size(), kMaxWaveFile));
    // The controls must be filled before the states are applied, because ApplyAudioState ends by
    // reading the radio button and the file edit back.
    UpdateData(false);
    ApplyFlashState();
    ApplyAudioState();
    return true;
}

void CAlarmWarningPage::ApplyFlashState()
{
    const int on = values_.flashIndex == 1 ? 1 : 0;
    SetControlsReadOnly(kFlashEdits, on ? 0 : 1);
    EnableControls(kFlashControls, on);
}

void CAlarmWarningPage::ApplyAudioState()
{
    const int on = values_.audioIndex == 1 ? 1 : 0;
    SetControlsReadOnly(kSoundEdits, on ? 0 : 1);
    // This enables Play along with the rest whenever the sound is on; OnWaveFileChange then has to
    // run last to disable it again for an empty or unreadable file.
    EnableControls(kSoundControls, on);
    OnWaveFileChange();
}

// The radio handlers and the Play check read only the choice and the file,
// so that clicking them never moves the focus to a field still being typed.
void CAlarmWarningPage::OnFlashRadio()
{
    values_.flashIndex = IsDlgButtonChecked(IDC_FLASH_ON) != 0 ? 1 : 0;
    ApplyFlashState();
}

void CAlarmWarningPage::OnAudioRadio()
{
    values_.audioIndex = IsDlgButtonChecked(IDC_AUDIO_ON) != 0 ? 1 : 0;
    ApplyAudioState();
}

void CAlarmWarningPage::OnWaveFileChange()
{
    const bool soundOn = IsDlgButtonChecked(IDC_AUDIO_ON) != 0;
    const std::string file = GetDlgItemText(IDC_WAVE_FILE);
    // The tests run left to right, so the file is opened only when the sound is on and the edit
    // has text.
    EnableControl(IDC_PLAY, soundOn && !file.empty() && CanReadFile(file) ? 1 : 0);
}

void CAlarmWarningPage::OnBrowse()
{
    // All fields are taken first because UpdateData(false) below rewrites them all; without this,
    // a silence interval just typed would be replaced by the old value.
    if (!UpdateData(true))
        return;
    ui::FileDialogRequest request;
    request.open = true;
    request.defaultExtension = "wav";
    request.fileName = values_.waveFile;
    request.filter = kWaveFilter;
    const std::optional<std::string> chosen = ui::RunFileDialog(request, this);
    if (!chosen)
        return;
    std::memset(values_.waveFile, 0, sizeof values_.waveFile);
    std::memcpy(values_.waveFile, chosen->data(), std::min<std::size_t>(chosen->size(), kMaxWaveFile));
    UpdateData(false);
    OnWaveFileChange();
}

void CAlarmWarningPage::OnPlay()
{
    const std::string file = GetDlgItemText(IDC_WAVE_FILE);
    if (file.empty())
        return;
    ui::StopSound();
    (void)ui::PlaySoundFile(NativePath(file));
}

void CAlarmWarningPage::OnDestroyHook() { ui::StopSound(); }

int CAlarmWarningPage::ChosenSeverity(int comboId) const
{
    const int i = Item<ui::ComboBox>(comboId)->GetCurSel();
    // No selection (-1) becomes 0, which stands for a switch that is off.
    return i >= 0 ? i + 1 : 0;
}

bool CAlarmWarningPage::Save()
{
    // Nothing is changed until every bound field has been accepted, so a refused value leaves the
    // settings whole.
    if (!UpdateData(true))
        return false;
    CManagerApp& app = App();
    AppSettings& s = app.MutableSettings();
    s.flash.serviceAffecting = 0;
    if (values_.flashIndex == 1) {
        s.flash.severity = ChosenSeverity(IDC_FLASH_SEVERITY);
        s.flashCycle = values_.flashCycle;
    } else {
        s.flash.severity = 0;
    }
    // Switching the sound off keeps the stored pause and file: the pause is passed back unchanged
    // and SetBeepFile is not called.
    const BeepSettings beep = app.BeepSettingsSnapshot();
    if (values_.audioIndex == 1) {
        app.SetBeepSwitch(AlarmSwitch{ChosenSeverity(IDC_AUDIO_SEVERITY), 0}, values_.silenceInterval);
        app.SetBeepFile(values_.waveFile);
    } else {
        app.SetBeepSwitch(AlarmSwitch{0, 0}, beep.pauseSeconds);
    }
    (void)app.SaveSettings("ALARM");
    if (CMainFrame* frame = app.GetMainFrame())
        frame->UpdateAlarmIcons();
    return true;
}

} // namespace ovram
