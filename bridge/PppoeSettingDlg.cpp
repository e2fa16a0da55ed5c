#include "bridge/PppoeSettingDlg.h"

#include "core/wire/TableCodes.h"
#include "res/ids/BridgeSessions.h"
#include "res/ids/Dialogs.h"

namespace ovram {

namespace {
constexpr std::uint32_t kEnabled = 1;
constexpr std::uint32_t kDisabled = 0;
// The NE reads its one setting whatever the key holds.
constexpr PppoeSettingRecord kSettingKey{};
} // namespace

bool IsPppoeEnabled(const PppoeSettingRecord& setting) { return setting.subOptions == kEnabled; }

CPppoeSettingDlg::CPppoeSettingDlg(ui::Window* parent) : CKDialog(IDD_PPPOE_SETTING, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::PppoeSetting),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTablePppoeSetting,
                 .okWaitsForRead = true,
                 .writes = kTablePppoeSetting,
                 .writesFrom = WritesFrom::Read});
    setting_.subOptions = kEnabled;
}

void CPppoeSettingDlg::Show(bool enabled)
{
    CheckDlgButton(IDC_PPPOE_ENABLE, enabled ? 1 : 0);
    CheckDlgButton(IDC_PPPOE_DISABLE, enabled ? 0 : 1);
}

void CPppoeSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    Show(true);
    PppoeSettingRecord read{};
    if (ReadRecord(kSettingKey, read) != 0)
        return;
    setting_ = read;
    Show(IsPppoeEnabled(setting_));
}

void CPppoeSettingDlg::OnOK()
{
    PppoeSettingRecord setting{};
    setting.subOptions = IsDlgButtonChecked(IDC_PPPOE_ENABLE) != 0 ? kEnabled : kDisabled;
    if (Write(comm::RecordAction::Modify, setting) != 0)
        return;
    setting_ = setting;
    EndDialog(ui::IDOK);
}

} // namespace ovram
