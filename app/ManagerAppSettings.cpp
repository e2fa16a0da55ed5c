// The settings of the application object: every key of Ovram.ini it reads
// at start-up (with its default and its range), the few it re-reads while the
// program runs, and the groups it writes back.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/ControlOps.h"
#include "app/ManagerApp.h"
#include "app/MessageOps.h"
#include "core/IniFile.h"
#include "core/PathUtil.h"
#include "core/ValueHelpers.h"
#include "platform/DeviceContext.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "res/ResourceIds.h"

namespace ovram {

namespace {

constexpr char kSystem[] = "SYSTEM";
constexpr char kLink[] = "LINK";
constexpr char kDialog[] = "DIALOG";
constexpr char kAlarm[] = "ALARM";
constexpr char kMap[] = "MAP";
constexpr char kPduLog[] = "PDULOG";
constexpr char kView[] = "VIEW";

// Longest texts the settings keep.
constexpr std::size_t kMaxAppName = 255;
constexpr std::size_t kMaxUserName = 10;
constexpr std::size_t kMaxCompany = 20;
constexpr std::size_t kMaxBeepFile = 127;
constexpr std::size_t kMaxPath = 255;

// The root of the location hierarchy when COMPANY names nothing.
constexpr char kDefaultCompany[] = "<Root>";

// The sample text measured in the reference font and in the dialog font.
constexpr char kFontSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
constexpr int kReferencePoints = 8;
constexpr char kReferenceFace[] = "Arial";

// The two letters of each severity, 1 critical .. 5 info.
constexpr const char* kSeverityWords[] = {"CR", "MJ", "MN", "WN", "IF"};

struct PortKey {
    const char* key;
    std::uint16_t AppSettings::*member;
    std::uint16_t fallback;
};
constexpr PortKey kPortKeys[] = {
    {"SERVERPORT", &AppSettings::serverPort, 19460},
    {"SERVERTRAPPORT", &AppSettings::serverTrapPort, 19461},
    {"SNMPPORT", &AppSettings::snmpPort, 161},
    {"SNMPTRAPPORT", &AppSettings::snmpTrapPort, 162},
};

// Whole numbers read with a range; out of range they are clamped.
struct RangeKey {
    const char* section;
    const char* key;
    std::uint32_t AppSettings::*member;
    std::uint32_t fallback;
    std::uint32_t min;
    std::uint32_t max;
};
constexpr RangeKey kLinkTimeouts[] = {
    {kLink, "SERVERWAIT", &AppSettings::serverWaitMs, 35000, 3000, 900000},
    {kLink, "PINGINTERVAL", &AppSettings::pingIntervalMs, 30000, 10000, 240000},
    {kLink, "SNMPWAIT", &AppSettings::snmpWaitMs, 3000, 1000, 240000},
};
constexpr RangeKey kAlarmNumbers[] = {
    {kAlarm, "BEEPOFFINTERVAL", &AppSettings::beepOffInterval, 60, 0, 3600},
    {kAlarm, "HISALARMRECCNT", &AppSettings::hisAlarmRecCnt, 100, 10, 5000},
    {kAlarm, "TRAPLOGSIZE", &AppSettings::trapLogSize, 1000, 1, 20000},
};

std::string Cut(std::string text, std::size_t n)
{
    if (text.size() > n)
        text.resize(n);
    return text;
}

std::string ReadText(const char* section, const char* key, const char* def, std::size_t limit, const char* file)
{
    return Cut(ReadIniString(section, key, def, file).value_or(def), limit);
}

std::uint32_t ReadRange(const RangeKey& k, const char* file)
{
    return ReadIniULongRange(k.section, k.key, k.fallback, file, k.min, k.max, 1);
}

bool CanRead(const std::string& path)
{
    std::ifstream probe(path, std::ios::binary);
    return static_cast<bool>(probe);
}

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
    std::uint32_t* parts[] = {&f.locationId, &f.neId, &f.entityIndex, &f.severityMask};
    std::size_t start = 0;
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const char* p = part.c_str();
        while (*p == ' ')
            ++p;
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
    std::string path = dir;
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    return Cut(path + value, kMaxPath);
}

} // namespace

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

std::string FormatAlarmSwitch(const AlarmSwitch& value)
{
    if (value.serviceAffecting != 0)
        return "SA";
    if (CompareSeverity(value.severity, 0) <= 0)
        return "NO";
    return kSeverityWords[value.severity - 1];
}

std::string CManagerApp::GetAppTitle() const
{
    if (!settings_.appName.empty())
        return settings_.appName;
    return title_.empty() ? ui::LoadString(IDS_TITLE) : title_;
}

int CManagerApp::LoadSettings(int full)
{
    const char* file = profilePath_.c_str();
    AppSettings& s = settings_;
    if (full != 0) {
        // 1. Name, mode, address and user of the last login.
        s.appName = ReadText(kSystem, "APPNAME", "", kMaxAppName, file);
        s.directControl = ReadIniBool(kSystem, "DIRECTCONTROL", 0, file);
        directControl_.store(s.directControl);
        s.serverAddress = ReadIniIpAddress(kSystem, "SERVERIP", file);
        s.userName = ReadText(kSystem, "USERNAME", "", kMaxUserName, file);

        // 2. The dialog font and how much larger it is than the reference font.
        const FontSpec dialogFont = ReadIniFont(kDialog, "DIALOGFONT", "Arial,80,B", file);
        LoadDialogFont(dialogFont);

        // 3. Refresh period, ports and time-outs.
        s.frameRefreshTime = ReadIniULongRange(kSystem, "FRAMEREFRESHTIME", 10, file, 2, 100, 1);
        for (const PortKey& k : kPortKeys)
            s.*k.member = static_cast<std::uint16_t>(ReadIniULongRange(kLink, k.key, k.fallback, file, 1, 65535, 0));
        for (const RangeKey& k : kLinkTimeouts)
            s.*k.member = ReadRange(k, file);
        s.snmpRetry = static_cast<std::uint8_t>(ReadIniULongRange(kLink, "SNMPRETRY", 3, file, 0, 20, 1));
        baseSettings_.serverPort = s.serverPort;
        baseSettings_.serverWaitMs = s.serverWaitMs;
        baseSettings_.serverAddress = s.serverAddress;

        // 4. The definition files, each of which must exist.
        DefinitionPaths paths;
        paths.modelFile = DefinitionPath(workingDirectory_, ReadText(kSystem, "INFODEFFILE", ".\\EntConf\\EntInfo.dat", kMaxPath, file));
        paths.alarmFile = DefinitionPath(workingDirectory_, ReadText(kSystem, "ALARMDEFFILE", ".\\EntConf\\EntAlm.dat", kMaxPath, file));
        paths.skinFile = DefinitionPath(workingDirectory_, ReadText(kSystem, "SKINDEFFILE", ".\\EntConf\\EntSkin.dat", kMaxPath, file));
        paths.mapFile = DefinitionPath(workingDirectory_, ReadText(kSystem, "MAPDEFFILE", ".\\Map\\Map.dat", kMaxPath, file));
        for (const std::string* p : {&paths.modelFile, &paths.alarmFile, &paths.skinFile, &paths.mapFile}) {
            if (!CanRead(NativePath(*p))) {
                (void)ShowMessageBox((ui::LoadString(IDS_MISSING_FILE) + NativePath(*p)).c_str(), ui::MB_ICONERROR);
                return 0;
            }
        }
        s.definitionFiles = paths;

        // 5. Alarm switches and the trap log.
        s.flash = ParseAlarmSwitch(ReadText(kAlarm, "FLASH", "NO", 16, file));
        s.flashCycle = ReadIniULongRange(kAlarm, "FLASHCYCLE", 2, file, 1, 10, 1);
        {
            std::lock_guard<std::mutex> lock(sharedMutex_);
            s.beep = ParseAlarmSwitch(ReadText(kAlarm, "BEEP", "NO", 16, file));
            s.beepFile = ReadText(kAlarm, "BEEPFILE", "", kMaxBeepFile, file);
            for (const RangeKey& k : kAlarmNumbers)
                s.*k.member = ReadRange(k, file);
        }
        {
            std::lock_guard<std::mutex> lock(sharedMutex_);
            s.trapLogFilter = ParseTrapLogFilter(ReadText(kAlarm, "TRAPLOGFILTER", "0,0,0,0xFF", 64, file),
                                                 s.trapLogFilter);
        }

        // 6. Maps, then the entity models; what cannot be read in them is left out.
        s.preload = ReadIniBool(kMap, "PRELOAD", 1, file);
        std::string missing;
        if (LoadDefinitionFiles(s.definitionFiles, s.preload != 0, false, missing) == 0) {
            (void)ShowMessageBox(missing.c_str(), ui::MB_ICONERROR);
            return 0;
        }
        s.gradCoorSys = ReadIniBool(kMap, "GRADCOORSYS", 1, file);

        // 7. Hint-line colours.
        baseSettings_.hintTextColor = ReadIniColor(kDialog, "HINTMSGTEXTCOLOR", 0x800000, file);
        baseSettings_.hintBackColor = ReadIniColor(kDialog, "HINTMSGBKCOLOR", 0xFFFFC0, file);
        baseSettings_.errorTextColor = ReadIniColor(kDialog, "ERRMSGTEXTCOLOR", 0x0000FF, file);
        baseSettings_.errorBackColor = ReadIniColor(kDialog, "ERRMSGBKCOLOR", 0xC0FFFF, file);
    }

    // 8. What is re-read while the program runs.
    std::string company = ReadText(kSystem, "COMPANY", "", kMaxCompany, file);
    s.company = company.empty() ? kDefaultCompany : company;
    baseSettings_.company = s.company;
    s.pduLogWin = ReadIniBool(kPduLog, "PDULOGWIN", 0, file);
    s.opLog = ReadIniBool(kSystem, "OPLOG", 1, file);
    s.autoSelIfLocChange = ReadIniBool(kView, "AUTOSELIFLOCCHANGE", 1, file);
    return 1;
}

void CManagerApp::LoadDialogFont(const FontSpec& spec)
{
    const ui::FontSpec reference = ui::FontSpec::Points(kReferenceFace, kReferencePoints);
    const ui::FontSpec font = DialogFontFor(&spec);
    ui::MemoryDC dc(1, 1);
    dc.SelectFont(reference);
    const ui::Size before = dc.TextExtent(kFontSample);
    dc.SelectFont(font);
    const ui::Size after = dc.TextExtent(kFontSample);
    baseSettings_.dialogFont = font;
    baseSettings_.fontScaleX = 1.0;
    baseSettings_.fontScaleY = 1.0;
    if (before.cx > 0 && after.cx > before.cx)
        baseSettings_.fontScaleX = double(after.cx) / double(before.cx);
    if (before.cy > 0 && after.cy > before.cy)
        baseSettings_.fontScaleY = double(after.cy) / double(before.cy);
}

int CManagerApp::SaveSettings(const char* section)
{
    const char* file = profilePath_.c_str();
    const AppSettings& s = settings_;
    const std::string group = section ? section : "";
    auto writePorts = [&] {
        for (const PortKey& k : kPortKeys)
            (void)WriteIniInt(kLink, k.key, s.*k.member, file);
    };
    auto writeTimeouts = [&] {
        for (const RangeKey& k : kLinkTimeouts)
            (void)WriteIniInt(kLink, k.key, s.*k.member, file);
        (void)WriteIniInt(kLink, "SNMPRETRY", s.snmpRetry, file);
    };
    if (section == nullptr || group == kSystem) {
        (void)WriteIniBool(kSystem, "DIRECTCONTROL", IsDirectControl(), file);
        (void)WriteIniIpAddress(kSystem, "SERVERIP", s.serverAddress.data(), file);
        (void)WriteIniString(kSystem, "USERNAME", s.userName.c_str(), file);
        (void)WriteIniBool(kSystem, "OPLOG", s.opLog, file);
        writePorts();
        (void)WriteIniBool(kPduLog, "PDULOGWIN", s.pduLogWin, file);
    }
    if (section == nullptr || group == kLink) {
        if (section != nullptr)
            writePorts();
        writeTimeouts();
    }
    if (section == nullptr || group == kAlarm) {
        BeepSettings beep = BeepSettingsSnapshot();
        (void)WriteIniString(kAlarm, "FLASH", FormatAlarmSwitch(s.flash).c_str(), file);
        (void)WriteIniInt(kAlarm, "FLASHCYCLE", s.flashCycle, file);
        (void)WriteIniString(kAlarm, "BEEP", FormatAlarmSwitch(beep.beep).c_str(), file);
        (void)WriteIniString(kAlarm, "BEEPFILE", beep.file.c_str(), file);
        (void)WriteIniInt(kAlarm, "BEEPOFFINTERVAL", beep.pauseSeconds, file);
        (void)WriteIniInt(kAlarm, "HISALARMRECCNT", s.hisAlarmRecCnt, file);
        (void)WriteIniInt(kAlarm, "TRAPLOGSIZE", s.trapLogSize, file);
        TrapLogFilter filter;
        (void)GetTrapLogFilter(&filter.locationId, &filter.neId, &filter.entityIndex, &filter.severityMask);
        (void)WriteIniString(kAlarm, "TRAPLOGFILTER", FormatTrapLogFilter(filter).c_str(), file);
    }
    if (section == nullptr || group == kMap) {
        (void)WriteIniBool(kMap, "GRADCOORSYS", s.gradCoorSys, file);
        SaveMaps(s.definitionFiles.mapFile);
    }
    return 1;
}

void CManagerApp::SetBeepFile(const char* file)
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    settings_.beepFile = Cut(file ? file : "", kMaxBeepFile);
}

void CManagerApp::SetBeepSwitch(const AlarmSwitch& beep, std::uint32_t pauseSeconds)
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    settings_.beep = beep;
    settings_.beepOffInterval = pauseSeconds;
}

BeepSettings CManagerApp::BeepSettingsSnapshot() const
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    return {settings_.beep, settings_.beepFile, settings_.beepOffInterval};
}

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

void CManagerApp::SetTrapLogFilter(std::uint32_t locationId, std::uint32_t neId, std::uint32_t entityIndex,
                                   std::uint32_t severityMask)
{
    std::lock_guard<std::mutex> lock(sharedMutex_);
    settings_.trapLogFilter = {locationId, neId, entityIndex, severityMask};
}

} // namespace ovram
