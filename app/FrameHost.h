#pragma once
// What the main frame reads of and asks of the application: the data store,
// the mode, the current driver, the settings it shows and paces itself by,
// the stored trap-log filter, whether a dialog is open, and the few actions
// of the application it starts (exit, forced logout, the PDU trace bracket,
// the partial settings re-read). The application implements it; the frame's
// tests give a fake.

#include <array>
#include <cstdint>
#include <string>

namespace ovram {

class CDataStore;
namespace comm {
class CNetDrv;
}

// The stored trap-log filter: location id, NE id, entity index (0 = any) and
// the severity mask (bit n lets severity n through, bit 0 = cleared; bit 31 =
// the entity and every entity below it).
struct TrapLogFilter {
    std::uint32_t locationId = 0;
    std::uint32_t neId = 0;
    std::uint32_t entityIndex = 0;
    std::uint32_t mask = 0xFF;
};

// The settings the frame reads each time it needs them (the application
// keeps them clamped).
struct FrameSettings {
    std::string iniPath = "Ovram.ini";       // the configuration file
    int frameRefreshTime = 10;               // [SYSTEM] FRAMEREFRESHTIME, ticks of 100 ms, 2..100
    int flashCycle = 2;                      // [ALARM] FLASHCYCLE, seconds, 1..10
    int flashSeverity = 0;                   // [ALARM] FLASH, 0 = off
    int beepSeverity = 0;                    // [ALARM] BEEP, 0 = off
    std::uint32_t trapLogSize = 1000;        // [ALARM] TRAPLOGSIZE, 1..20000
    std::array<std::uint8_t, 4> serverIp{};  // [SYSTEM] SERVERIP
    std::string company;                     // [SYSTEM] COMPANY
    int pduLogWindow = 0;                    // [PDULOG] PDULOGWIN
    double fontRatio = 1.0;                  // horizontal font ratio, at least 1.0
    std::string appTitle = "Ovram";          // the application title
};

class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    // Null: no data store (nothing is found).
    virtual CDataStore* DataStore() = 0;
    virtual int IsDirectControl() const = 0;
    // The driver of the current mode; null when none.
    virtual comm::CNetDrv* CurrentDriver() = 0;
    virtual const FrameSettings& GetFrameSettings() const = 0;
    virtual TrapLogFilter GetTrapLogFilter() const = 0;
    // True while a dialog is registered as the application's active dialog.
    virtual bool IsDialogActive() const = 0;
    // Re-reads the settings (0: the few that change while running).
    virtual void LoadSettings(int all) = 0;
    virtual void SetPduTrace(int on, int reset) = 0;
    // Replaces the driver (0 none, 1 server, 2 direct SNMP).
    virtual void SetCommDriver(int kind) = 0;
    virtual bool GetExitFlag() const = 0;
    virtual void SetExitFlag(bool on) = 0;
    // The person asked to close the frame: the application asks and exits.
    virtual void OnExit() = 0;
    // The context-menu resource the model menus are taken from.
    virtual void SetModelMenuId(int menuId) = 0;
};

} // namespace ovram
