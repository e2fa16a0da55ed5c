#pragma once
// CNeFirmwareUpgradeBackupDlg: uploads a local firmware image to one of the
// managed NE's boot partitions, or fetches a partition's image back into a
// local file, and shows which partition the NE boots now and next. The image
// information (Detail) and the next-boot choice (Change) are dialogs of
// their own, reached through openers the program registers.

#include <cstdint>
#include <functional>
#include <string>

#include "ne/NeTransferDlg.h"

namespace ovram {

class CNeFirmwareUpgradeBackupDlg : public CNeTransferDlg {
public:
    // Detail shows what a local image is (opens::FirmwareFileInformation)
    // and Change lets the person choose the NE's next boot partition
    // (opens::BootPartition: 1 or 2, or 0 when nothing was changed).
    explicit CNeFirmwareUpgradeBackupDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnTransferDone(const FtpTransferState& job) override;

private:
    void OnUpgrade();
    void OnBackup();
    void OnDetail();
    void OnChange();
    // The chosen kind and partition into the record.
    void TakeKindAndPartition(FtpTransferState& job);
    void QueryBootPartitions();

    FirmwareKinds kinds_;
    BootPartitionNames partitions_;
};

} // namespace ovram
