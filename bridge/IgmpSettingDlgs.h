#pragma once
// The NE-wide IGMP settings, each on a table of its own:
//  - snooping and proxy as one (table 495): the mode, the IGMP versions and
//    the parameters of both functions; OK sends nothing when nothing
//    changed;
//  - snooping alone (table 493): on or off and its MAC aging time;
//  - proxy alone (table 494): on or off, robustness, query response
//    interval and immediate leave.
// Each keeps the values the NE reported beside the edited ones: switching a
// function off writes the NE's own parameters back, not what was typed.
// OK stays disabled until the NE's setting was read, so the defaults the
// dialogs start with are never written.
//
//   CIgmpSnoopingProxySettingDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <cstdint>

#include "core/EntityAddress.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KDialog.h"

namespace ovram {

namespace igmp {

// Radio positions of the mode and of both version groups; a code the NE
// reports that no button names checks none.
enum Mode : int { kModeDisabled = 0, kModeSnooping = 1, kModeProxy = 2 };
enum Version : int { kVersion2 = 0, kVersion3 = 1, kVersionAuto = 2 };
inline constexpr int kNoButton = -1;

// What dialog 965 edits, in the form its controls show.
struct SnoopingProxyValues {
    int mode = kModeDisabled;
    int queryVersion = kVersion2;
    int reportVersion = kVersion2;
    std::uint32_t agingTime = 30;
    std::uint32_t snoopingInterval = 100;
    std::uint32_t snoopingRetries = 2;
    int snoopingLeave = 1;
    std::uint32_t proxyInterval = 100;
    std::uint32_t proxyRetries = 2;
    int proxyLeave = 1;
    bool operator==(const SnoopingProxyValues&) const = default;
};

// The NE's record as the dialog shows it: unknown modes and versions check
// no button, numbers outside their ranges show as they are.
SnoopingProxyValues Loaded(const IgmpSettingRecord& r);
// The record sent: the one read, with each value the person changed from
// what was shown (fields the NE does not use stay as read).
IgmpSettingRecord Built(const SnoopingProxyValues& v, const SnoopingProxyValues& shown,
                        const IgmpSettingRecord& read);
// Every number the person changed from what was shown brought into its
// range, as leaving an edit does; one left as shown stays as read.
SnoopingProxyValues Clamped(SnoopingProxyValues v, const SnoopingProxyValues& shown);

// Dialog 143's record sent: the one read, with the switch and the aging
// time as the person left them (the time the NE reported with the switch off).
IgmpSnoopingRecord BuiltSnooping(const IgmpSnoopingRecord& read, bool enable, bool switchChanged,
                                 std::uint32_t editedAging);

struct ProxyValues {
    int enabled = 0;
    std::uint32_t robustness = 2;
    std::uint32_t interval = 100;
    int leave = 1;
};
ProxyValues LoadedProxy(const IgmpProxyRecord& r);
// The record read with what the person changed; with the proxy off the NE's
// own parameters go back, with state 0 when the person switched it off.
IgmpProxyRecord BuiltProxy(const ProxyValues& edited, const ProxyValues& shown, const IgmpProxyRecord& read);

} // namespace igmp

class CIgmpSnoopingProxySettingDlg : public CKDialog {
public:
    explicit CIgmpSnoopingProxySettingDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void ClampEdit();

    igmp::SnoopingProxyValues values_;
    igmp::SnoopingProxyValues ne_;
    IgmpSettingRecord read_{};
};

// Snooping alone and proxy alone: Enable or Disable, and the parameters
// that only Enable makes editable. Each kind reads and writes its record.
class CIgmpSwitchDlg : public CKDialog {
protected:
    CIgmpSwitchDlg(int templateId, TableCode table, ui::Window* parent);

    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

    // The NE's record read into the fields and the NE's values: 0, or the
    // driver's code.
    virtual int ReadSetting() = 0;
    // The record for the fields sent: 0, or the driver's code.
    virtual int WriteSetting() = 0;
    virtual void EnableParameters(bool on) = 0;

    bool Enabled() const { return state_ == kStateEnable; }
    // As read: what the switch shows until the person picks the other button.
    void SetEnabled(bool on) { state_ = shownState_ = on ? kStateEnable : kStateDisable; }
    bool StateChanged() const { return state_ != shownState_; }

private:
    // Radio positions.
    static constexpr int kStateEnable = 0;
    static constexpr int kStateDisable = 1;

    void ApplyStateRule();

    int state_ = kStateDisable;
    int shownState_ = kStateDisable;
};

class CIgmpSnoopingSettingDlg : public CIgmpSwitchDlg {
public:
    explicit CIgmpSnoopingSettingDlg(ui::Window* parent = nullptr);

protected:
    int ReadSetting() override;
    int WriteSetting() override;
    void EnableParameters(bool on) override;

private:
    struct Fields {
        std::uint32_t aging = 30;
    };
    Fields fields_;
    IgmpSnoopingRecord read_{};
};

class CIgmpProxySettingDlg : public CIgmpSwitchDlg {
public:
    explicit CIgmpProxySettingDlg(ui::Window* parent = nullptr);

protected:
    int ReadSetting() override;
    int WriteSetting() override;
    void EnableParameters(bool on) override;

private:
    // Bytes on the wire: the exchange refuses anything above 255.
    struct Fields {
        std::uint8_t robustness = 2;
        std::uint8_t interval = 100;
        int leave = 1;
    };
    Fields fields_;
    igmp::ProxyValues ne_;
    IgmpProxyRecord read_{};
};

} // namespace ovram
