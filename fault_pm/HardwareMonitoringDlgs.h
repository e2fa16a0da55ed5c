#pragma once
// Hardware monitoring: the fan, voltage and temperature sensors of a card
// (or of the whole NE), each reading marked as alarmed or close to its
// thresholds by the margins of [ALARM], refreshed on demand or on a fixed
// grid; and the NE's temperature thresholds.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// Sensor kinds of a hardware-monitoring record.
enum SensorType : std::uint32_t { kSensorFan = 1, kSensorVoltage = 2, kSensorTemperature = 3 };

// How close to its thresholds a reading may come before it is marked.
struct HardwareMargins {
    int voltageLowPercent = 10;
    int voltageHighPercent = 10;
    int temperatureLow = 5;
    int temperatureHigh = 5;
    int fanLow = 100;
    int fanHigh = 100;
};
HardwareMargins ReadHardwareMargins(const std::string& profile);

enum class SensorMark { None, Warning, Alarm };

struct SensorEvaluation {
    std::string thresholds; // the "Threshold - Low / High" cell
    std::string reference;  // the "Reference Value" cell
    SensorMark mark = SensorMark::None;
};
SensorEvaluation EvaluateSensor(const HardwareMonitorRecord& r, const HardwareMargins& margins);
// The row image of a mark: 12 alarm, 14 warning, none otherwise (-1).
int SensorMarkImage(SensorMark mark);

class CHardwareMonitoringListDlg : public CKListDialog {
public:
    static constexpr int kRefreshTimer = 24331;

    explicit CHardwareMonitoringListDlg(ui::Window* parent = nullptr);

    // Refreshes the list: true when the read succeeded.
    bool RefreshSensors(bool silent);
    int PeriodMs() const { return periodMs_; }
    bool IsAutoRefreshing() const { return autoRefresh_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    int Refresh(bool silent) override { return RefreshSensors(silent) ? 0 : 1; }
    std::vector<int> GreyedCommands() override;

private:
    void OnAutoRefresh();
    void SetAutoRefresh(bool on);
    void OnModify();

    // What the list sorts a sensor's row by, one per row listed.
    struct SensorOrder {
        std::int64_t number = 0; // the row's "No.": its place in the reply
        std::int64_t key = 0;
        std::int64_t kind = 0;
        std::int64_t entity = 0;
        std::int32_t current = 0;
        std::int32_t reference = 0;
    };
    std::vector<SensorOrder> sensors_;
    HardwareMargins margins_;
    int periodMs_ = 4000;
    bool autoRefresh_ = false;
    DayMsTime nextTick_{};
    CTickRunner refresh_{*this, kRefreshTimer, periodMs_};
};

class CHardwareMonitoringThresholdDlg : public CKDialog {
public:
    static constexpr int kLowest = -20;
    static constexpr int kHighest = 100;

    explicit CHardwareMonitoringThresholdDlg(ui::Window* parent = nullptr);
    const TemperatureThresholdRecord& GetRecord() const { return record_; }

protected:
    void OnFirstShowHook() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    // The edits' values, aligned for the field exchange (the wire record is packed).
    struct Thresholds {
        int high = 65;
        int low = 0;
    };
    Thresholds fields_;
    TemperatureThresholdRecord record_{65, 0};
};

} // namespace ovram
