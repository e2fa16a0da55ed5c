#pragma once
// E-mail notification triggers of an NE (server mode): the server mails the
// receiver when an alarm of the chosen entity type stays raised longer than
// the trigger's time. The list shows the triggers of one NE; the trigger
// dialog picks the entity type in a tree of the NE's models and the alarms
// among its definitions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/wire/layouts/LogonRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CEntityModel;

// Whether an address may go into the server's mail header: not blank once
// trimmed, no control character. 0 when it may, else the string id refusing it.
int CheckTriggerAddress(const std::string& trimmed);

class CAlarmNotificationTriggerListDlg : public CKListDialog {
public:
    explicit CAlarmNotificationTriggerListDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnRowOpen(int /*row*/) override { OnModify(); }
    void OnOK() override;

private:
    // A trigger as its row shows it: its running number, and its model's
    // name and alarms as the store held them when the row was written.
    struct Row {
        unsigned number = 0;
        // Aligned, so that the columns read its members in place.
        alignas(std::uint32_t) AlarmNotificationTriggerRecord trigger{};
        std::string typeName;
        std::string alarmNames;
    };

    void Load();
    // The row of a trigger whose model the store holds (none otherwise).
    std::optional<Row> MakeRow(const AlarmNotificationTriggerRecord& t, unsigned number);
    // The selected row's trigger, or null after reporting that none is.
    const Row* SelectedTrigger();
    // Fills the list and selects the row of rows_[index].
    void ShowRows(std::size_t index);
    void OnModify();
    void OnAdd();
    void OnDelete();

    std::vector<Row> rows_;
    unsigned rowNumber_ = 0;
};

class CAlarmNotificationTriggerDlg : public CKDialog {
public:
    static constexpr std::uint32_t kLeastSeconds = 60;
    static constexpr std::uint32_t kMostSeconds = 86400;

    explicit CAlarmNotificationTriggerDlg(ui::Window* parent = nullptr);

    // The trigger the dialog starts from (its NE id is the dialog's NE).
    void SetTrigger(const AlarmNotificationTriggerRecord& t);
    // After IDOK: the trigger as sent (an added one with the server's id).
    const AlarmNotificationTriggerRecord& GetTrigger() const { return trigger_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void FillTypeTree();
    void OnTypeSelChanged();
    std::uint32_t SelectedType() const;

    // The edits' values, aligned for the field exchange (the wire record is packed).
    struct Fields {
        std::uint32_t threshold = kLeastSeconds;
        char email[64] = {};
    };
    Fields fields_;
    AlarmNotificationTriggerRecord trigger_{};
};

} // namespace ovram
