/*
 * Reads the NE's PPPoE setting when the dialog first shows, puts it on two radio buttons and
 * writes the choice back on OK. The member setting_ is bound to the buttons and serves both
 * directions, so UpdateData must run after it changes and before it is written.
 */
#include "bridge/PppoeSettingDlg.h"

#include "core/wire/TableCodes.h"
#include "kit/DialogFields.h"
#include "res/ids/BridgeSessions.h"
#include "res/ids/Dialogs.h"

namespace ovram {

namespace {
constexpr std::uint32_t kEnabled = 1;
constexpr std::uint32_t kDisabled = 0;
// The NE reads its one setting whatever the key holds.
constexpr PppoeSettingRecord kSettingKey{};
// The buttons, in order: Enable, Disable.
constexpr std::int64_t kButtons[] = {kEnabled, kDisabled};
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
    // The table can be static because it holds member pointers, not addresses inside one dialog;
    // BindFields adds the record of this instance.
    static const Field<PppoeSettingRecord> kFields[] = {
        {IDC_PPPOE_ENABLE, &PppoeSettingRecord::subOptions, field::Radio{kButtons}},
    };
    BindFields(setting_, kFields);
}

void CPppoeSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    (void)UpdateData(false);
    PppoeSettingRecord read{};
    if (ReadRecord(kSettingKey, read) != 0)
        return;
    // Anything but enabled shows, and goes back, as disabled.
    setting_.subOptions = IsPppoeEnabled(read) ? kEnabled : kDisabled;
    (void)UpdateData(false);
}

void CPppoeSettingDlg::OnOK()
{
    // A refused entry or a failed write leaves the dialog open; IDOK is returned only after the
    // write succeeded.
    if (!UpdateData(true) || Write(comm::RecordAction::Modify, setting_) != 0)
        return;
    EndDialog(ui::IDOK);
}

} // namespace ovram
