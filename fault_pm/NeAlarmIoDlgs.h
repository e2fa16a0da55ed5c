#pragma once

// The alarm inputs and outputs of an NE's alarm card: two twin lists of the
// card's ports with their states and the current severity of each port, and
// the setting dialog of one input or one output. A change is followed by one
// refresh of the list a little later, once the NE has taken it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CNeRecord;
class CDataStore;

// Provisioning classes of the card's input and output positions.
inline constexpr std::uint8_t kProvClassAlarmInput = 0x42;
inline constexpr std::uint8_t kProvClassAlarmOutput = 0x44;
// The menu class of an alarm card.
inline constexpr std::uint8_t kMenuClassAlarmCard = 25;

// The NE's alarm card: the first slot (shelves in order, slots in order)
// whose planned model has the alarm card's menu class.
std::optional<EntityAddress> FindAlarmCard(CDataStore& store, CNeRecord& ne);
// "Critical, Minor" for the bits of an output's severity mask.
std::string OutputSeverityText(std::uint16_t mask);
// Whether every character may stand in a port name.
std::optional<std::size_t> FirstBadNameChar(const std::string& name);

// What differs between the input and the output list.
struct AlarmIoKind {
    bool inputs;
    int templateId;
    PrivilegeFunction function;
    int columnsStringId;
    std::uint8_t provClass;
    int refreshTimer;
    const char* exportStem;
};

class CNeAlarmIoListDlg : public CKListDialog {
public:
    static constexpr int kRefreshDelayMs = 3000;

    CNeAlarmIoListDlg(const AlarmIoKind& kind, ui::Window* parent);

protected:
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnTimerHook(int id) override;
    void OnRowOpen(int /*row*/) override { OnModify(); }
    void OnOK() override;
    int Refresh(bool silent) override;

private:
    void SetInputRow(int row, const DigitalInputRecord& r, CNeRecord& ne);
    void SetOutputRow(int row, const NeAlarmOutputRecord& r, CNeRecord& ne);
    void OnModify();

    AlarmIoKind kind_;
    // The inputs as the list last read them (empty when the read failed):
    // a setting opened from a row edits its record, never the row's cells.
    std::vector<DigitalInputRecord> inputs_;
    // The list read again a while after a change, once the NE has taken it.
    CTickRunner delayedRefresh_;
};

class CNeAlarmInputListDlg : public CNeAlarmIoListDlg {
public:
    explicit CNeAlarmInputListDlg(ui::Window* parent = nullptr);
};

class CNeAlarmOutputListDlg : public CNeAlarmIoListDlg {
public:
    explicit CNeAlarmOutputListDlg(ui::Window* parent = nullptr);
};

class CNeAlarmInputSettingDlg : public CKDialog {
public:
    explicit CNeAlarmInputSettingDlg(ui::Window* parent = nullptr);
    void SetIndex(int index) { index_ = index; }
    void SetRecord(const DigitalInputRecord& r) { record_ = r; }
    const DigitalInputRecord& GetRecord() const { return record_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    int index_ = 0;
    DigitalInputRecord record_{};
};

class CNeAlarmOutputSettingDlg : public CKDialog {
public:
    explicit CNeAlarmOutputSettingDlg(ui::Window* parent = nullptr);
    void SetIndex(int index) { index_ = index; }
    const NeAlarmOutputRecord& GetRecord() const { return record_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    int index_ = 0;
    NeAlarmOutputRecord record_{};
};

} // namespace ovram
