#pragma once
// CAlarmEventCriteriaDlg: narrows the question before the server is asked
// for alarms and events: which entity (and all below it or not), which
// entity model and which of its alarms, which window of occurrence, which
// severity, acknowledged only or not. "Query" opens the alarm and event
// dialog with the criteria; the criteria dialog stays open to ask again.
//
// The caller sets the location, the NE and entity (SetNeEntity) and the
// kind (kActive the alarms active now, kHistory the history), then runs
// DoModal.

#include <cstdint>

#include "app/CommandTable.h"
#include "fault_pm/AlarmEventDlg.h"
#include "fault_pm/EntityRangeCombos.h"
#include "kit/KDialog.h"

namespace ovram {

class CNeRecord;

class CAlarmEventCriteriaDlg : public CKDialog {
public:
    struct Fields {
        int modelOn = 0;
        int fromOn = 0;
        int toOn = 0;
        int severityOn = 0;
        // The severity asked for, 1 critical .. 5 info.
        int severity = 1;
        int onlyAcknowledged = 0;
    };
    // What "Query" hands to the alarm and event dialog.
    struct Handover {
        int locationId = 0;
        int neId = 0;
        CEntityRef entity{1};
        AlarmEventCriteria criteria;
    };

    // The kinds are the main frame's alarm commands' (app/CommandTable.h).
    static constexpr int kHistory = cmd::kCriteriaHistory;
    static constexpr int kActive = cmd::kCriteriaActive;

    explicit CAlarmEventCriteriaDlg(ui::Window* parent = nullptr);

    void SetMode(int kind);
    int GetMode() const { return active_; }
    Fields& GetFields() { return fields_; }

    // The criteria of the controls now; 0, or the string id of the refusal
    // (shown in the hint line with the controls outlined).
    int Collect(Handover& out);

    void OnTimeCheck();
    void OnSeverityCheck();
    void OnModelCheck();
    void OnModelChanged();
    void OnShelfChanged();
    void OnSlotChanged();
    void OnPortChanged();

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void FillModels(const CNeRecord* ne);
    void InitTimes();

    CEntityRangeCombos entity_;
    int active_ = 0;
    Fields fields_;
};

} // namespace ovram
