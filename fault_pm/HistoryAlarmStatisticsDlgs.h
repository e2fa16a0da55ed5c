#pragma once
// History alarm statistics (server mode): the criteria (an entity range of
// one NE, an optional severity and occurrence window), and for each query
// the number of alarms and events each entity raised, per severity, with
// the drill-down into the history list of a row's entity.

#include <cstdint>

#include "core/wire/layouts/AlarmRecords.h"
#include "fault_pm/EntityRangeCombos.h"
#include "kit/KListDialog.h"

namespace ovram {

class CHistoryAlarmStatisticsCriteriaDlg : public CKDialog {
public:
    explicit CHistoryAlarmStatisticsCriteriaDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    struct Fields {
        int queryBy = 0;
        int fromOn = 1;
        int toOn = 1;
        // The severity queried by, 1 critical .. 5 info.
        int severity = 1;
    };
    void OnChecks();

    Fields fields_;
    CEntityRangeCombos entity_;
};

class CHistoryAlarmStatisticsDlg : public CKListDialog {
public:
    explicit CHistoryAlarmStatisticsDlg(ui::Window* parent = nullptr);

    void SetQuery(int subtree, std::uint32_t severity, std::uint32_t from, std::uint32_t to)
    {
        subtree_ = subtree;
        severity_ = severity;
        from_ = from;
        to_ = to;
    }
    // The request the dialog sends for its NE and entity.
    AlarmStatisticsCriteria MakeQuery() const;

protected:
    void OnFirstShowHook() override;
    void OnRowOpen(int /*row*/) override { OnAlarmList(); }
    void OnOK() override { OnCancel(); }

private:
    void LoadCounts();
    void OnAlarmList();

    int subtree_ = 0;
    std::uint32_t severity_ = 0;
    std::uint32_t from_ = 0;
    std::uint32_t to_ = 0;
};

} // namespace ovram
