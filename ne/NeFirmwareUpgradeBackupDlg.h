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
    // Shows what a local image is (path as typed).
    using FileInformationOpener = std::function<void(const std::string& path)>;
    // Lets the person choose the NE's next boot partition; the partition
    // chosen (1 or 2), or 0 when nothing was changed.
    using BootPartitionOpener = std::function<int(std::uint32_t neId)>;
    static void SetFileInformationOpener(FileInformationOpener opener);
    static void SetBootPartitionOpener(BootPartitionOpener opener);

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
