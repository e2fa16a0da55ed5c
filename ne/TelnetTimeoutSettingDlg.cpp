#include "ne/TelnetTimeoutSettingDlg.h"

#include "res/ids/Diagnostics.h"
#include "res/ids/Strings.h"

namespace ovram {

CTelnetTimeoutSettingDlg::CTelnetTimeoutSettingDlg(ui::Window* parent)
    : CKDialog(IDD_TELNET_TIMEOUT_SETTING, parent)
{
    static const Field<NeSettingRecord> kFields[] = {
        // A time-out the NE holds outside what may be typed (0, say) shows
        // as it is and goes back unchanged while the person leaves it.
        {IDC_TELNET_TIMEOUT, &NeSettingRecord::value,
         field::Range{.min = kMinMinutes, .max = kMaxMinutes, .spin = IDC_TELNET_TIMEOUT_SPIN, .keepsShown = true}},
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
