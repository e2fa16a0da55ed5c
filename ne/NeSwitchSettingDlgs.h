#pragma once
// Single settings of one NE, each read at open and written by OK:
//  - CMacAgingDlg: how long the NE keeps a learnt unicast MAC address. The
//    NE decides whether aging is on; while it is off the time is not edited.
//  - CRedundancyControlDlg: automatic synchronisation of the standby
//    controller and its period, and "Sync Now" where both controllers are in
//    place as planned.
//  - CPacketFilterDlg: whether filtered packets are forwarded or dropped.
//  - CSecuredHostSettingDlg: whether the NE checks its secured hosts (not
//    read: the secured-host list hands it the state it shows).
//  - CNeFileSystemFormatDlg: formats one device of the NE's file system.

#include <cstdint>

#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"

namespace ovram {

// Administrative states of the NE's switches as the records carry them.
inline constexpr std::uint32_t kSwitchOn = 1;
inline constexpr std::uint32_t kSwitchOff = 2;
// Secured-host checking and the packet filter have 0 for their second value.
inline constexpr std::uint32_t kSecuredHostsOff = 0;
inline constexpr std::uint32_t kFilterForward = 1;
inline constexpr std::uint32_t kFilterDrop = 0;

// Devices of the NE's file system.
inline constexpr std::uint16_t kDeviceOpCodeA = 1;
inline constexpr std::uint16_t kDeviceOpCodeB = 2;
inline constexpr std::uint16_t kDeviceCfg = 3;
// "opCodeA", "opCodeB", "cfg"; "" for any other device.
const char* DeviceName(std::uint32_t device);

class CNeRecord;

// Both controller slots of the NE's model exist and hold, on line, what was
// planned there: the standby controller can take the active one's
// configuration.
bool ControllersReadyForSync(CNeRecord* ne);

// A switch with a time in seconds that means something only while the
// switch is on. The time first read is sent back when the switch goes off,
// and OK sends nothing when neither changed.
class CTimedSwitchDlg : public CKDialog {
public:
    struct Limits {
        std::uint32_t min = 0;
        std::uint32_t max = 0;
    };

protected:
    CTimedSwitchDlg(int templateId, PrivilegeFunction function, TableCode table, Limits limits, ui::Window* parent);

    void OnFirstShowHook() override;
    void OnOK() override;

    // The NE's switch and time; 0 or the driver's code.
    virtual int ReadSwitch(std::uint32_t& state, std::uint32_t& seconds) = 0;
    virtual int WriteSwitch(std::uint32_t state, std::uint32_t seconds) = 0;

private:
    void OnStateChanged();
    bool On() const;

    struct View {
        std::uint32_t state = kSwitchOff;
        std::uint32_t seconds = 300;
    };
    View view_{};
    std::uint32_t firstState_ = kSwitchOff;
    std::uint32_t firstSeconds_ = 300;
};

// The switch and time of one record type, read and written on the table the
// dialog was made for.
template <class Record, std::uint32_t Record::*State, std::uint32_t Record::*Seconds>
class CTimedSwitchOf : public CTimedSwitchDlg {
protected:
    using CTimedSwitchDlg::CTimedSwitchDlg;

    int ReadSwitch(std::uint32_t& state, std::uint32_t& seconds) override
    {
        const int rc = ReadRecord(read_);
        if (rc == 0) {
            state = read_.*State;
            seconds = read_.*Seconds;
        }
        return rc;
    }
    // The record as read, with the switch and its time as they stand.
    int WriteSwitch(std::uint32_t state, std::uint32_t seconds) override
    {
        Record r = read_;
        r.*State = state;
        r.*Seconds = seconds;
        return Write(comm::RecordAction::Modify, r);
    }

private:
    Record read_{};
};

class CMacAgingDlg : public CTimedSwitchOf<MacAgingRecord, &MacAgingRecord::enabled, &MacAgingRecord::agingTime> {
public:
    static constexpr Limits kLimits{10, 1000};
    explicit CMacAgingDlg(ui::Window* parent = nullptr);
};

class CRedundancyControlDlg
    : public CTimedSwitchOf<RedundancyRecord, &RedundancyRecord::enabled, &RedundancyRecord::period> {
public:
    static constexpr Limits kLimits{30, 3600};
    explicit CRedundancyControlDlg(ui::Window* parent = nullptr);

    void OnFirstShowHook() override;

private:
    // Both controller slots of the NE's model hold what was planned there.
    bool BothControllersInPlace() const;
    void OnSyncNow();
};

class CPacketFilterDlg : public CKDialog {
public:
    explicit CPacketFilterDlg(ui::Window* parent = nullptr);
    void OnFirstShowHook() override;

protected:
    void OnOK() override;

private:
    // Forward until the read says otherwise.
    NeSettingRecord record_{kFilterForward};
};

class CSecuredHostSettingDlg : public CKDialog {
public:
    explicit CSecuredHostSettingDlg(ui::Window* parent = nullptr);
    // Before DoModal: the state shown; after OK: the state sent.
    void SetState(std::uint32_t state) { state_ = state; }
    std::uint32_t GetState() const { return state_; }
    void OnFirstShowHook() override;

protected:
    void OnOK() override;

private:
    std::uint32_t state_ = kSecuredHostsOff;
    NeSettingRecord record_{kSecuredHostsOff};
};

class CNeFileSystemFormatDlg : public CKDialog {
public:
    explicit CNeFileSystemFormatDlg(ui::Window* parent = nullptr);
    void OnFirstShowHook() override;

protected:
    void OnOK() override;

private:
    // The device to format, as the request carries it.
    NeSettingRecord record_{kDeviceOpCodeA};
};

} // namespace ovram
