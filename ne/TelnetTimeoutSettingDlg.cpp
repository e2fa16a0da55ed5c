#include "ne/TelnetTimeoutSettingDlg.h"

#include <algorithm>

#include "res/ids/Diagnostics.h"
#include "res/ids/Strings.h"

namespace ovram {

CTelnetTimeoutSettingDlg::CTelnetTimeoutSettingDlg(ui::Window* parent)
    : CKDialog(IDD_TELNET_TIMEOUT_SETTING, parent)
{
    static const Field<NeSettingRecord> kFields[] = {
        {IDC_TELNET_TIMEOUT, &NeSettingRecord::value,
         field::Range{kMinMinutes, kMaxMinutes, false, IDC_TELNET_TIMEOUT_SPIN}},
    };
    BindFields(record_, kFields);
    SetContract({.open = ByMode(PrivilegeFunction::TelnetTimeout),
                 .needs = Needs::Ne,
                 .reads = kTableTelnetTimeout,
                 .okWaitsForRead = true,
                 .writes = kTableTelnetTimeout,
                 .writesFrom = WritesFrom::Read});
    // A value out of range is told as soon as the field is left.
    OnCommandCode(IDC_TELNET_TIMEOUT, ui::EN_KILLFOCUS, [this] {
        if (!IsEnded())
            (void)UpdateData(true);
    });
}

void CTelnetTimeoutSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    if (ReadRecord(record_) != 0)
        return;
    // The NE keeps 0 for "not set"; the dialog offers its own range only.
    record_.value = std::clamp(record_.value, kMinMinutes, kMaxMinutes);
    (void)UpdateData(false);
}

void CTelnetTimeoutSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (!ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;
    if (Write(comm::RecordAction::Modify, record_) == 0)
        EndDialog(ui::IDOK);
}

} // namespace ovram
