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

CNeFirmwareBootPartitionDlg::CNeFirmwareBootPartitionDlg(ui::Window* parent)
    : CKDialog(IDD_NE_BOOT_PARTITION, parent)
{
    SetAccessMode(kAccessModify);
    // A partition the NE reports that no entry names shows as its number and
    // goes back as read while the person leaves it.
    static const Field<BootDeviceRecord> kFields[] = {
        {IDC_NEXT_BOOT_PARTITION, &BootDeviceRecord::bootPartition, field::ItemData{}},
    };
    BindFields(record_, kFields);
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

    if (ReadRecord(BootDeviceRecord{}, record_) != 0)
        return;
    // The first value is the partition running now, the second the one a modify sets.
    const std::uint32_t running = record_.secondValue;
    SetDlgItemText(IDC_CURRENT_BOOT_PARTITION, names_[running < kBootPartitionCount ? running : 0]);
    (void)UpdateData(false);
}

void CNeFirmwareBootPartitionDlg::OnOK()
{
    if (!IsReadDone())
        return;
    if (!ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;
    if (!UpdateData(true) || Write(comm::RecordAction::Modify, record_) != 0)
        return;
    next_ = record_.bootPartition;
    EndDialog(ui::IDOK);
}

} // namespace ovram
