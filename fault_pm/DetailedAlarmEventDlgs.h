#pragma once
// The detailed alarm and event dialogs: one alarm or event in full, with a
// row per alarm its bits name. CDetailedAlarmEventDlg (server mode) also
// shows when the alarm was cleared and who acknowledged it when;
// CDetailedNeAlarmEventDlg (direct control, and the trap log in either mode)
// has no such fields. The caller sets the NE and entity (SetNeEntity) and
// the fields, then runs DoModal.

#include <cstdint>
#include <string>

#include "core/EntityModel.h"
#include "kit/KDialog.h"

namespace ovram {

struct DetailedAlarmFields {
    std::uint32_t plannedType = kTypeEmpty;
    std::uint32_t onlineType = kTypeEmpty;
    std::uint32_t alarmBits = 0;
    int severity = 0;
    std::uint32_t occurTime = 0;
    std::uint32_t receiveTime = 0;
    // Shown by the server-mode dialog only.
    std::uint32_t clearTime = 0;
    std::uint32_t ackTime = 0;
    std::string ackUser;
    // The direct-control dialog: 1 when the record is a clear.
    int cleared = 0;
};

class CDetailedAlarmDlgBase : public CKDialog {
public:
    DetailedAlarmFields& Fields() { return fields_; }
    const DetailedAlarmFields& Fields() const { return fields_; }

protected:
    CDetailedAlarmDlgBase(int templateId, bool withAcknowledgement, ui::Window* parent);

    void OnFirstShowHook() override;

private:
    // Fills the fields and the list; false when no model names the alarms.
    bool FillFromStore();

    bool withAcknowledgement_;
    DetailedAlarmFields fields_;
};

class CDetailedAlarmEventDlg : public CDetailedAlarmDlgBase {
public:
    explicit CDetailedAlarmEventDlg(ui::Window* parent = nullptr);
};

class CDetailedNeAlarmEventDlg : public CDetailedAlarmDlgBase {
public:
    explicit CDetailedNeAlarmEventDlg(ui::Window* parent = nullptr);
};

} // namespace ovram
