#pragma once
// Every setting of Ovram.ini that the application holds, as the host hands
// it to the dialogs (IBaseHost::GetSettings) and the application loads and
// saves it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DataStore.h"
#include "core/Settings.h"

namespace ovram {

// FLASH and BEEP: a severity threshold (0 none, 1 critical .. 5 info) or the
// service-affecting switch.
struct AlarmSwitch {
    int severity = 0;
    int serviceAffecting = 0;
};
// "NO", "SA", "CR", "MJ", "MN", "WN", "IF" in any case; anything else is off.
AlarmSwitch ParseAlarmSwitch(std::string_view text);
// "SA" when the switch is set, else the severity's two letters, "NO" for none.
std::string FormatAlarmSwitch(const AlarmSwitch& value);

// TRAPLOGFILTER: 0 in the first three means any; mask bit n passes severity
// n, bit 31 takes the entity's whole subtree.
struct TrapLogFilter {
    std::uint32_t locationId = 0;
    std::uint32_t neId = 0;
    std::uint32_t entityIndex = 0;
    std::uint32_t severityMask = 0xFF;
};

// Every setting of Ovram.ini the application holds, at its default
// (core/Settings.def declares keys, defaults and ranges).
struct AppSettings {
    // [SYSTEM]
    std::string appName;
    int directControl = SettingDefault<int>(Setting::DirectControl);
    std::array<std::uint8_t, 4> serverAddress{127, 0, 0, 1}; // until the first log-on
    std::string userName;
    std::uint32_t frameRefreshTime = SettingDefault<std::uint32_t>(Setting::FrameRefreshTime); // 100 ms ticks
    DefinitionPaths definitionFiles;
    std::string company;
    int opLog = SettingDefault<int>(Setting::OperationLog);
    int syncNeTimeAfterLogin = SettingDefault<int>(Setting::SyncNeTimeAfterLogin);
    std::uint32_t syncNeTimeMaxYear = SettingDefault<std::uint32_t>(Setting::SyncNeTimeMaxYear);
    // [LINK]
    std::uint16_t serverPort = SettingDefault<std::uint16_t>(Setting::ServerPort);
    std::uint16_t serverTrapPort = SettingDefault<std::uint16_t>(Setting::ServerTrapPort);
    std::uint16_t snmpPort = SettingDefault<std::uint16_t>(Setting::SnmpPort);
    std::uint16_t snmpTrapPort = SettingDefault<std::uint16_t>(Setting::SnmpTrapPort);
    std::uint32_t serverWaitMs = SettingDefault<std::uint32_t>(Setting::ServerWait);
    std::uint32_t pingIntervalMs = SettingDefault<std::uint32_t>(Setting::PingInterval);
    std::uint32_t snmpWaitMs = SettingDefault<std::uint32_t>(Setting::SnmpWait);
    std::uint8_t snmpRetry = SettingDefault<std::uint8_t>(Setting::SnmpRetry);
    // [DIALOG] DIALOGFONT and the hint colours live in the bases' settings.
    // [ALARM]
    AlarmSwitch flash{0, 0};
    std::uint32_t flashCycle = SettingDefault<std::uint32_t>(Setting::FlashCycle); // seconds
    AlarmSwitch beep{0, 0};
    std::string beepFile;
    std::uint32_t beepOffInterval = SettingDefault<std::uint32_t>(Setting::BeepOffInterval); // seconds
    std::uint32_t hisAlarmRecCnt = SettingDefault<std::uint32_t>(Setting::HistoryAlarmCount);
    std::uint32_t trapLogSize = SettingDefault<std::uint32_t>(Setting::TrapLogSize);
    TrapLogFilter trapLogFilter;
    // [MAP]
    int preload = SettingDefault<int>(Setting::PreloadMaps);
    int gradCoorSys = SettingDefault<int>(Setting::GradCoorSys);
    // [PDULOG]
    int pduLogWin = SettingDefault<int>(Setting::PduLogWindow);
    // [VIEW]
    int autoSelIfLocChange = SettingDefault<int>(Setting::AutoSelectIfLocationChanges);
};

} // namespace ovram
