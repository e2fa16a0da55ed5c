#pragma once
// E-mail notification triggers of an NE (server mode): the server mails the
// receiver when an alarm of the chosen entity type stays raised longer than
// the trigger's time. The list shows the triggers of one NE; the trigger
// dialog picks the entity type in a tree of the NE's models and the alarms
// among its definitions.

#include <cstdint>
#include <string>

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
    void Load();
    void WriteRow(int row, const AlarmNotificationTriggerRecord& t, const CEntityModel& model);
    int AppendRow(const AlarmNotificationTriggerRecord& t);
    void OnModify();
    void OnAdd();
    void OnDelete();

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
