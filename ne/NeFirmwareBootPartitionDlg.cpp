#include "ne/NeFirmwareBootPartitionDlg.h"

#include <vector>

#include "core/DataStore.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {


} // namespace

CNeFirmwareBootPartitionDlg::CNeFirmwareBootPartitionDlg(ui::Window* parent)
    : CKDialog(IDD_NE_BOOT_PARTITION, parent)
{
    SetAccessMode(kAccessModify);
    // OK waits for the NE's answer: the combo's first item is no choice of
    // the NE's, and a modify of it would switch the partition blindly.
    SetContract({.open = ByMode(PrivilegeFunction::Nes),
                 .needs = Needs::Ne,
                 .reads = kTableBootDevice,
                 .okWaitsForRead = true,
                 .writes = kTableBootDevice,
                 .writesFrom = WritesFrom::Read});
}

void CNeFirmwareBootPartitionDlg::OnFirstShowHook()
{
    std::uint32_t model = 0;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        if (CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId())); ne != nullptr)
            model = ne->root.GetDetectedType();
    }
    names_ = ReadBootPartitionNames(model, ConfigFilePath().c_str());
    auto* next = Item<ui::ComboBox>(IDC_NEXT_BOOT_PARTITION);
    next->ResetContent();
    for (std::uint32_t p = 1; p < kBootPartitionCount; ++p)
        next->SetItemData(next->AddString(names_[p]), p);
    next->SetCurSel(0);
    SetTitle(title::kNe | title::kLocation);

    BootDeviceRecord r{};
    if (ReadRecord(BootDeviceRecord{}, r) != 0)
        return;
    // The first value is the partition running now, the second the one a modify sets.
    SetDlgItemText(IDC_CURRENT_BOOT_PARTITION, names_[r.secondValue < kBootPartitionCount ? r.secondValue : 0]);
    if (const int at = next->FindItemData(r.bootPartition); at >= 0)
        next->SetCurSel(at);
}

void CNeFirmwareBootPartitionDlg::OnOK()
{
    if (!IsReadDone())
        return;
    if (!ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;
    auto* next = Item<ui::ComboBox>(IDC_NEXT_BOOT_PARTITION);
    BootDeviceRecord record{};
    record.bootPartition = next->GetItemData(next->GetCurSel());
    if (Write(comm::RecordAction::Modify, record) != 0)
        return;
    next_ = record.bootPartition;
    EndDialog(ui::IDOK);
}

} // namespace ovram
