// The settings of the application object: the keys of Ovram.ini it reads at
// start-up, the few it re-reads while the program runs, and the groups it
// writes back. Keys, defaults and ranges are declared in core/Settings.def.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/ManagerApp.h"
#include "app/ManagerAppImpl.h"
#include "core/IniFile.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/TextCompare.h"
#include "kit/ControlOps.h"
#include "kit/MessageOps.h"
#include "platform/DeviceContext.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The group names SaveSettings takes. They are compared with regard to case, and a name that
// matches none of the four writes nothing.
constexpr char kSystem[] = "SYSTEM";
constexpr char kLink[] = "LINK";
constexpr char kAlarm[] = "ALARM";
constexpr char kMap[] = "MAP";

// Longest definition-file path kept, the working directory included.
constexpr std::size_t kMaxPath = 255;

// The root of the location hierarchy when COMPANY names nothing.
constexpr char kDefaultCompany[] = "<Root>";

// The sample text measured in the reference font and in the dialog font.
constexpr char kFontSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
constexpr int kReferencePoints = 8;
constexpr char kReferenceFace[] = "Arial";

// The sample's extent in a font.
ui::Size SampleExtent(const ui::FontSpec& font)
{
    // One pixel is enough for the bitmap, since the text is only measured and never drawn.
    ui::MemoryDC dc(1, 1);
    dc.SelectFont(font);
    return dc.TextExtent(kFontSample);
}

// The two letters of each severity, 1 critical .. 5 info.
constexpr const char* kSeverityWords[] = {"CR", "MJ", "MN", "WN", "IF"};

// Ties a port's setting to the field that holds it. LoadSettings and SaveSettings walk the same
// table, so a port added to it is both read and written.
struct PortKey {
    Setting setting;
    std::uint16_t AppSettings::*member;
};
constexpr PortKey kPortKeys[] = {
    {Setting::ServerPort, &AppSettings::serverPort},
    {Setting::ServerTrapPort, &AppSettings::serverTrapPort},
    {Setting::SnmpPort, &AppSettings::snmpPort},
    {Setting::SnmpTrapPort, &AppSettings::snmpTrapPort},
};

// Whole numbers read with a range.
struct RangeKey {
    Setting setting;
    std::uint32_t AppSettings::*member;
};
// SnmpRetry is saved together with these but is narrowed to std::uint8_t, so it is read and
// written beside the table, not through it.
constexpr RangeKey kLinkTimeouts[] = {
    {Setting::ServerWait, &AppSettings::serverWaitMs},
    {Setting::PingInterval, &AppSettings::pingIntervalMs},
    {Setting::SnmpWait, &AppSettings::snmpWaitMs},
};
// Used for reading only. SaveSettings writes these keys one by one, because the first value comes
// from the beep snapshot; a key added here needs its own write there.
constexpr RangeKey kAlarmNumbers[] = {
    {Setting::BeepOffInterval, &AppSettings::beepOffInterval},
    {Setting::HistoryAlarmCount, &AppSettings::hisAlarmRecCnt},
    {Setting::TrapLogSize, &AppSettings::trapLogSize},
};

// Keeps the first n bytes; a shorter text comes back unchanged.
std::string Cut(std::string text, std::size_t n)
{
    if (text.size() > n)
        text.resize(n);
    return text;
}

std::uint32_t ReadRange(const RangeKey& k, const std::string& file)
{
    return static_cast<std::uint32_t>(ReadSetting(k.setting, file));
}

// Opening the file is the test, so a file that exists but cannot be opened for reading counts as
// missing too.
bool CanRead(const std::string& path)
{
    std::ifstream probe(path, std::ios::binary);
    return static_cast<bool>(probe);
}

// Location 12, element 5, entity 0 and mask 0x1F give "12,5,0,0x0000001F". The longest result has
// 43 characters: three numbers of ten digits, three commas and ten characters of mask.
std::string FormatTrapLogFilter(const TrapLogFilter& f)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lu,%lu,%lu,0x%08X", static_cast<unsigned long>(f.locationId),
                  static_cast<unsigned long>(f.neId), static_cast<unsigned long>(f.entityIndex), f.severityMask);
    return text;
}

// Four comma-separated parts, the last hexadecimal; a missing part keeps
// the value before.
TrapLogFilter ParseTrapLogFilter(const std::string& text, TrapLogFilter f)
{
    // The order is the one FormatTrapLogFilter writes. `f` is the function's own copy, so the
    // caller's filter changes only if the result is assigned to it.
    std::uint32_t* parts[] = {&f.locationId, &f.neId, &f.entityIndex, &f.severityMask};
    std::size_t start = 0;
    // After a trailing comma `start` equals the size, and the empty part that follows changes
    // nothing. "7,,3" sets locationId to 7, keeps neId, sets entityIndex to 3 and keeps
    // severityMask.
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const char* p = part.c_str();
        while (*p == ' ')
            ++p;
        // Base 16 accepts the 0x prefix that FormatTrapLogFilter writes. A part that holds text
        // but no digits reads as 0; only an empty or blank part keeps the old value.
        if (*p != '\0')
            *parts[i] = static_cast<std::uint32_t>(std::strtoul(p, nullptr, i == 3 ? 16 : 10));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return f;
}

// Full path of a definition file: the working directory and the value.
std::string DefinitionPath(const std::string& dir, const std::string& value)
{
    // "C:\Data" and "a.txt" give "C:\Data\a.txt"; a directory that already ends in either slash
    // gets no second one. The limit counts the joined path, not the value alone.
    std::string path = dir;
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    return Cut(path + value, kMaxPath);
}

} // namespace

// "SA" in upper or lower case gives {0, 1}, and "mn" gives {3, 0}. Any other text, "NO" and the
// empty one included, gives {0, 0}; an unknown word is not reported.
AlarmSwitch ParseAlarmSwitch(std::string_view text)
{
    const std::string upper = UpperText(text);
    if (upper == "SA")
        return {0, 1};
    for (int s = 1; s <= 5; ++s)
        if (upper == kSeverityWords[s - 1])
            return {s, 0};
    return {0, 0};
}

// The service-affecting flag wins over the severity: with both set only "SA" is written, and
// reading it back gives severity 0.
std::string FormatAlarmSwitch(const AlarmSwitch& value)
{
    if (value.serviceAffecting != 0)
        return "SA";
    if (CompareSeverity(value.severity, 0) <= 0)
        return "NO";
    // The severity must lie in 1 to 5 here; 2, for example, picks index 1, "MJ".
    return kSeverityWords[value.severity - 1];
}

// The name from the settings comes first, then title_; the string resource is loaded only when
// both are empty.
std::string CManagerApp::GetAppTitle() const
{
    if (!settings_.appName.empty())
        return settings_.appName;
    return title_.empty() ? ui::LoadString(IDS_TITLE) : title_;
}

// A nonzero `full` runs steps 1 to 8, zero runs step 8 alone. The result is 0 when a definition
// file cannot be opened or a load fails. The steps after the failure are then skipped, while the
// values read before it stay in place.
int CManagerApp::LoadSettings(int full)
{
    const std::string& file = profilePath_;
    AppSettings& s = settings_;
    if (full != 0) {
        // 1. Name, mode, address and user of the last login.
        s.appName = ReadSettingText(Setting::AppName, file);
        s.directControl = static_cast<int>(ReadSetting(Setting::DirectControl, file));
        // Kept beside the settings field; SaveSettings writes what IsDirectControl() returns, not
        // s.directControl.
        directControl_.store(s.directControl);
        s.serverAddress = ReadSettingAddress(Setting::ServerAddress, file);
        s.userName = ReadSettingText(Setting::UserName, file);

        // 2. The dialog font and how much larger it is than the reference font.
        const FontSpec dialogFont = ReadSettingFont(Setting::DialogFont, file);
        LoadDialogFont(dialogFont);

        // 3. Refresh period, ports and time-outs.
        s.frameRefreshTime = static_cast<std::uint32_t>(ReadSetting(Setting::FrameRefreshTime, file));
        // The range declared for a port must fit 16 bits, since the cast drops higher bits without
        // notice: 65536 would become 0.
        for (const PortKey& k : kPortKeys)
            s.*k.member = static_cast<std::uint16_t>(ReadSetting(k.setting, file));
        for (const RangeKey& k : kLinkTimeouts)
            s.*k.member = ReadRange(k, file);
        s.snmpRetry = static_cast<std::uint8_t>(ReadSetting(Setting::SnmpRetry, file));
        // These must follow the reads above, because they hand on the values just read.
        baseSettings_.serverPort = s.serverPort;
        baseSettings_.serverWaitMs = s.serverWaitMs;
        baseSettings_.serverAddress = s.serverAddress;

        // 4. The definition files, each of which must exist.
        DefinitionPaths paths;
        // The paths are collected in a local and stored only after all four files could be opened,
        // so a missing file leaves the former definitionFiles untouched.
        paths.modelFile = DefinitionPath(workingDirectory_, ReadSettingText(Setting::ModelFile, file));
        paths.alarmFile = DefinitionPath(workingDirectory_, ReadSettingText(Setting::AlarmFile, file));
        paths.skinFile = DefinitionPath(workingDirectory_, ReadSettingText(Setting::SkinFile, file));
        paths.mapFile = DefinitionPath(workingDirectory_, ReadSettingText(Setting::MapFile, file));
        // The loop stops at the first file that cannot be opened, so one message names one file.
        // NativePath is applied only for the check and the message; `paths` keeps the joined form.
        for (const std::string* p : {&paths.modelFile, &paths.alarmFile, &paths.skinFile, &paths.mapFile}) {
            if (!CanRead(NativePath(*p))) {
                (void)ShowMessageBox((ui::LoadString(IDS_MISSING_FILE) + NativePath(*p)).c_str(), ui::MB_ICONERROR);
                return 0;
            }
        }
        s.definitionFiles = paths;

        // 5. Alarm switches and the trap log.
        s.flash = ParseAlarmSwitch(ReadSettingText(Setting::Flash, file));
        s.flashCycle = static_cast<std::uint32_t>(ReadSetting(Setting::FlashCycle, file));
        {
            // SetBeepFile, SetBeepSwitch and BeepSettingsSnapshot take the same mutex. Holding it
            // over the whole block gives a concurrent snapshot either the old beep values or the
            // new ones, not a mixture.
            std::lock_guard<std::mutex> lock(sharedMutex_);
            s.beep = ParseAlarmSwitch(ReadSettingText(Setting::Beep, file));
            s.beepFile = ReadSettingText(Setting::BeepFile, file);
            for (const RangeKey& k : kAlarmNumbers)
                s.*k.member = ReadRange(k, file);
        }
        {
            // Guards against GetTrapLogFilter and SetTrapLogFilter. The present filter goes in as
            // the default, so parts absent from the key keep their values.
            std::lock_guard<std::mutex> lock(sharedMutex_);
            s.trapLogFilter = ParseTrapLogFilter(ReadSettingText(Setting::TrapLogFilter, file), s.trapLogFilter);
        }

        // 6. Maps, then the entity models; what cannot be read in them is left out.
        s.preload = static_cast<int>(ReadSetting(Setting::PreloadMaps, file));
        // A load left over from an earlier call must end first: its thread writes the two result
        // fields reset below, and assigning a new thread to a std::thread that is still joinable
        // terminates the program. A load still pending starts now, with the paths and the preload
        // value just stored.
        if (FinishDefinitionLoading() == 0)
            return 0;
        // In the first branch a result of 1 tells only that the files could be opened; a failure
        // while reading them shows up in FinishDefinitionLoading. In the second branch the caller
        // waits for the reading, and a failure returns 0 at once.
        if (impl_->loadDefinitionsBehind) {
            // Each file was found readable above; the reading itself
            // follows the login dialog's first paint.
            impl_->definitionsLoaded = 1;
            impl_->definitionsMissing.clear();
            impl_->definitionsPending = true;
        } else {
            std::string missing;
            if (LoadDefinitionFiles(s.definitionFiles, s.preload != 0, false, missing) == 0) {
                (void)ShowMessageBox(missing.c_str(), ui::MB_ICONERROR);
                return 0;
            }
        }
        s.gradCoorSys = static_cast<int>(ReadSetting(Setting::GradCoorSys, file));

        // 7. Hint-line colours.
        baseSettings_.hintTextColor = static_cast<ui::Color>(ReadSetting(Setting::HintTextColor, file));
        baseSettings_.hintBackColor = static_cast<ui::Color>(ReadSetting(Setting::HintBackColor, file));
        baseSettings_.errorTextColor = static_cast<ui::Color>(ReadSetting(Setting::ErrorTextColor, file));
        baseSettings_.errorBackColor = static_cast<ui::Color>(ReadSetting(Setting::ErrorBackColor, file));
    }

    // 8. What is re-read while the program runs.
    std::string company = ReadSettingText(Setting::Company, file);
    // The default is put in memory only, as SaveSettings writes no COMPANY key.
    s.company = company.empty() ? kDefaultCompany : company;
    baseSettings_.company = s.company;
    s.pduLogWin = static_cast<int>(ReadSetting(Setting::PduLogWindow, file));
    s.opLog = static_cast<int>(ReadSetting(Setting::OperationLog, file));
    s.autoSelIfLocChange = static_cast<int>(ReadSetting(Setting::AutoSelectIfLocationChanges, file));
    return 1;
}

// Starts the load that LoadSettings left pending. The flag is cleared first, so further calls do
// nothing until LoadSettings sets it again.
void CManagerApp::StartDefinitionLoading()
{
    if (!impl_->definitionsPending)
        return;
    impl_->definitionsPending = false;
    // The paths and the preload flag are copied into the lambda, so later changes of settings_ do
    // not reach the running thread. It writes definitionsLoaded and definitionsMissing without a
    // lock; they may be touched elsewhere only after the join. Since `this` is captured, the
    // application object must outlive the thread.
    impl_->definitionLoader =
        std::thread([this, paths = settings_.definitionFiles, preload = settings_.preload != 0] {
            impl_->definitionsLoaded = LoadDefinitionFiles(paths, preload, false, impl_->definitionsMissing);
        });
}

// Starts a pending load if need be, blocks until it ends and shows the message if it failed.
// Without a thread to wait for it returns 1, so a failure is reported once: a second call after it
// returns 1.
int CManagerApp::FinishDefinitionLoading()
{
    StartDefinitionLoading();
    if (!impl_->definitionLoader.joinable())
        return 1;
    // The join makes the thread's writes visible to the reads that follow.
    impl_->definitionLoader.join();
    if (impl_->definitionsLoaded != 0)
        return 1;
    (void)ShowMessageBox(impl_->definitionsMissing.c_str(), ui::MB_ICONERROR);
    return 0;
}

void CManagerApp::LoadDialogFont(const FontSpec& spec)
{
    const ui::FontSpec font = DialogFontFor(&spec);
    baseSettings_.dialogFont = font;
    // Set before anything is measured, because the early return and the comparisons below leave a
    // scale alone unless the dialog font is the larger one.
    baseSettings_.fontScaleX = 1.0;
    baseSettings_.fontScaleY = 1.0;
    // The reference font itself measures as the reference does: no scale.
    const ui::FontSpec reference = ui::FontSpec::Points(kReferenceFace, kReferencePoints);
    if (font == reference)
        return;
    // The reference's extent is the same for the whole run; it is measured
    // once, the first time a dialog font other than it is read.
    static const ui::Size before = SampleExtent(reference);
    const ui::Size after = SampleExtent(font);
    // Width and height scale separately and never below 1.0. A sample 400 wide in the reference
    // and 500 in the dialog font gives 1.25; 380 leaves 1.0. The test against 0 also prevents a
    // division by zero.
    if (before.cx > 0 && after.cx > before.cx)
        baseSettings_.fontScaleX = double(after.cx) / double(before.cx);
    if (before.cy > 0 && after.cy > before.cy)
        baseSettings_.fontScaleY = double(after.cy) / double(before.cy);
}

// A null `section` writes all four groups, a name writes that group alone. The results of the
// single writes are dropped and 1 is returned in every case. The font, the hint colours and the
// definition file names are read by LoadSettings but not written here.
int CManagerApp::SaveSettings(const char* section)
{
    const std::string& file = profilePath_;
    const AppSettings& s = settings_;
    const std::string group = section ? section : "";
    auto writePorts = [&] {
        for (const PortKey& k : kPortKeys)
            (void)WriteSetting(k.setting, s.*k.member, file);
    };
    auto writeTimeouts = [&] {
        for (const RangeKey& k : kLinkTimeouts)
            (void)WriteSetting(k.setting, s.*k.member, file);
        (void)WriteSetting(Setting::SnmpRetry, s.snmpRetry, file);
    };
    if (section == nullptr || group == kSystem) {
        (void)WriteSetting(Setting::DirectControl, IsDirectControl(), file);
        (void)WriteSettingAddress(Setting::ServerAddress, s.serverAddress, file);
        (void)WriteSettingText(Setting::UserName, s.userName, file);
        (void)WriteSetting(Setting::OperationLog, s.opLog, file);
        writePorts();
        (void)WriteSetting(Setting::PduLogWindow, s.pduLogWin, file);
    }
    if (section == nullptr || group == kLink) {
        // The ports belong to both SYSTEM and LINK. When everything is saved, the branch above has
        // already written them.
        if (section != nullptr)
            writePorts();
        writeTimeouts();
    }
    if (section == nullptr || group == kAlarm) {
        // The snapshot locks sharedMutex_ itself. That mutex is not recursive, so it must not be
        // held around this call or the GetTrapLogFilter call below.
        BeepSettings beep = BeepSettingsSnapshot();
        (void)WriteSettingText(Setting::Flash, FormatAlarmSwitch(s.flash), file);
        (void)WriteSetting(Setting::FlashCycle, s.flashCycle, file);
        (void)WriteSettingText(Setting::Beep, FormatAlarmSwitch(beep.beep), file);
        (void)WriteSettingText(Setting::BeepFile, beep.file, file);
        (void)WriteSetting(Setting::BeepOffInterval, beep.pauseSeconds, file);
        (void)WriteSetting(Setting::HistoryAlarmCount, s.hisAlarmRecCnt, file);
        (void)WriteSetting(Setting::TrapLogSize, s.trapLogSize, file);
        TrapLogFilter filter;
        (void)GetTrapLogFilter(&filter.locationId, &filter.neId, &filter.entityIndex, &filter.severityMask);
        (void)WriteSettingText(Setting::TrapLogFilter, FormatTrapLogFilter(filter), file);
    }
    if (section == nullptr || group == kMap) {
        (void)WriteSetting(Setting::GradCoorSys, s.gradCoorSys, file);
        // The MAP group covers the map file as well; CMapOptionsPage::Save relies on this to store
        // its maps.
        SaveMaps(s.definitionFiles.mapFile);
    }
    return 1;
}

// A null `file` clears the name; a longer one is cut to the maximum declared for the setting.
void CManagerApp::SetBeepFile(const char* file)
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    settings_.beepFile = Cut(file ? file : "", static_cast<std::size_t>(SpecOf(Setting::BeepFile).max));
}

// Both values change under one lock, so a snapshot cannot pair the new switch with the old pause.
// No range is checked here.
void CManagerApp::SetBeepSwitch(const AlarmSwitch& beep, std::uint32_t pauseSeconds)
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    settings_.beep = beep;
    settings_.beepOffInterval = pauseSeconds;
}

// Returns copies, so the caller can use them without the lock; later changes do not reach them.
BeepSettings CManagerApp::BeepSettingsSnapshot() const
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    return {settings_.beep, settings_.beepFile, settings_.beepOffInterval};
}

// A null pointer skips that part. The parts are read under one lock and so belong to the same
// filter; the result is always 1.
int CManagerApp::GetTrapLogFilter(std::uint32_t* locationId, std::uint32_t* neId, std::uint32_t* entityIndex,
                                  std::uint32_t* severityMask) const
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    const TrapLogFilter& f = settings_.trapLogFilter;
    if (locationId)
        *locationId = f.locationId;
    if (neId)
        *neId = f.neId;
    if (entityIndex)
        *entityIndex = f.entityIndex;
    if (severityMask)
        *severityMask = f.severityMask;
    return 1;
}

// Changes the filter in memory only; it reaches the file when SaveSettings writes the ALARM group.
void CManagerApp::SetTrapLogFilter(std::uint32_t locationId, std::uint32_t neId, std::uint32_t entityIndex,
                                   std::uint32_t severityMask)
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    settings_.trapLogFilter = {locationId, neId, entityIndex, severityMask};
}

} // namespace ovram
