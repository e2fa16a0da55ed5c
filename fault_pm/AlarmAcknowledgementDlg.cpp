#include "fault_pm/AlarmAcknowledgementDlg.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/DateTime.h"
#include "core/TextFields.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "platform/Messages.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Longest comment and user name; the record has room for their terminators.
constexpr int kMaxComment = 60;
constexpr std::size_t kMaxUser = 10;
static_assert(kMaxComment < sizeof(AlarmAckRecord::comment) && kMaxUser < sizeof(AlarmAckRecord::ackUser));

} // namespace

CAlarmAcknowledgementDlg::CAlarmAcknowledgementDlg(ui::Window* parent) : CKDialog(IDD_ALARM_ACK, parent)
{
    static const Field<Texts> kFields[] = {
        {IDC_ACK_COMMENT, &Texts::comment, field::Text{kMaxComment}},
    };
    BindFields(texts_, kFields);
    // The comment shown is the entity's current one, and OK sends it back
    // as edited: OK waits for that read. An answer without the entity's
    // record is a read all the same: the entity is not acknowledged yet,
    // and its comment is empty.
    SetContract({.open = ByMode(PrivilegeFunction::AlarmAcknowledgement),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTableAlarmAck,
                 .okWaitsForRead = true,
                 .writes = kTableAlarmAck,
                 .writesFrom = WritesFrom::Read});
}

void CAlarmAcknowledgementDlg::OnFirstShowHook()
{
    if (auto* comment = Item<ui::Edit>(IDC_ACK_COMMENT))
        comment->SetLimitText(kMaxComment);
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)UpdateData(false);

    texts_.newUser = BaseHost().Store().LoginUser();
    texts_.newTime = FormatDateTime(std::time(nullptr));
    AlarmAckRecord key{};
    key.entityIndex = GetEntity().Index();
    std::vector<AlarmAckRecord> current;
    if (Read(key, current) == 0) {
        // A later record of the entity overrides an earlier one.
        for (const AlarmAckRecord& r : current) {
            if (r.entityIndex != key.entityIndex)
                continue;
            texts_.currentUser.assign(r.ackUser, strnlen(r.ackUser, kMaxUser));
            texts_.currentTime = FormatDateTime(r.ackTime);
            texts_.comment.assign(r.comment, strnlen(r.comment, kMaxComment));
        }
    }
    SetDlgItemText(IDC_ACK_CURRENT_USER, texts_.currentUser);
    SetDlgItemText(IDC_ACK_CURRENT_TIME, texts_.currentTime);
    SetDlgItemText(IDC_ACK_NEW_USER, texts_.newUser);
    SetDlgItemText(IDC_ACK_NEW_TIME, texts_.newTime);
    (void)UpdateData(false);
}

void CAlarmAcknowledgementDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (!ConfirmWrite(IDS_ASK_ACKNOWLEDGE, ActionRight(comm::RecordAction::Modify), ui::MB_YESNO))
        return;
    AlarmAckRecord record{};
    record.entityIndex = GetEntity().Index();
    PutFieldText(record.ackUser, std::string_view(texts_.newUser).substr(0, kMaxUser));
    record.ackTime = static_cast<std::uint32_t>(ParseDateTime(texts_.newTime.c_str()));
    PutFieldText(record.comment, std::string_view(texts_.comment).substr(0, kMaxComment));
    std::vector<AlarmAckRecord> replies;
    if (Write(comm::RecordAction::Modify, kTableAlarmAck, record, replies, IDS_FAIL_UPDATE) != 0)
        return;
    resultTime_ = record.ackTime;
    EndDialog(ui::IDOK);
}

} // namespace ovram
