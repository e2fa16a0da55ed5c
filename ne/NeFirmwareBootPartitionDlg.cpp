#include "ne/NeFirmwareBootPartitionDlg.h"

#include <vector>

#include "app/BaseHost.h"
#include "app/StoreLock.h"
#include "core/DataStore.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "core/wire/TableCodes.h"
#include "core/wire/records/NeSystemRecords.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The function of NEs, inventory and flash writing.
constexpr int kNeFunction = 3;

} // namespace

CNeFirmwareBootPartitionDlg::CNeFirmwareBootPartitionDlg(ui::Window* parent)
    : CKDialog(IDD_NE_BOOT_PARTITION, parent)
{
    SetAccessMode(kAccessModify);
}

void CNeFirmwareBootPartitionDlg::OnFirstShowHook()
{
    if (CheckPrivilegeForModeOrClose(kNeFunction) != 0 || CheckNeExistsOrClose() != 0)
        return;
    std::uint32_t model = 0;
    if (CDataStore* store = BaseHost().DataStore(); store != nullptr) {
        CStoreLock lock(store);
        if (CNeRecord* ne = store->FindNe(static_cast<std::uint32_t>(GetNeId())); ne != nullptr)
            model = ne->root.GetDetectedType();
    }
    names_ = ReadBootPartitionNames(model, ConfigFilePath().c_str());
    auto* next = Item<ui::ComboBox>(IDC_NEXT_BOOT_PARTITION);
    next->ResetContent();
    for (std::uint32_t p = 1; p < kBootPartitionCount; ++p)
        next->SetItemData(next->AddString(names_[p]), p);
    next->SetCurSel(0);
    SetTitle(title::kNe | title::kLocation);

    std::vector<BootDeviceRecord> rows;
    if (Query<kTableBootDevice>(BootDeviceRecord{}, rows, IDS_FAIL_QUERY) != 0 || rows.empty())
        return;
    // The first value is the partition running now, the second the one a modify sets.
    const BootDeviceRecord& r = rows.front();
    SetDlgItemText(IDC_CURRENT_BOOT_PARTITION, names_[r.secondValue < kBootPartitionCount ? r.secondValue : 0]);
    if (const int at = next->FindItemData(r.bootPartition); at >= 0)
        next->SetCurSel(at);
}

void CNeFirmwareBootPartitionDlg::OnOK()
{
    if (CheckNeExists() != 0)
        return;
    if (AskMessage(IDS_ASK_MODIFY, ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    auto* next = Item<ui::ComboBox>(IDC_NEXT_BOOT_PARTITION);
    BootDeviceRecord record{};
    record.bootPartition = next->GetItemData(next->GetCurSel());
    std::vector<BootDeviceRecord> replies;
    if (Change(comm::RecordAction::Modify, kTableBootDevice, record, replies, IDS_FAIL_UPDATE) != 0)
        return;
    next_ = record.bootPartition;
    EndDialog(ui::IDOK);
}

} // namespace ovram
