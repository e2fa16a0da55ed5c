#pragma once
// "NE Firmware Boot Partition": which of an NE's boot partitions it runs
// from, and the partition (1 or 2) it boots from next time. The partition
// names are those of the NE's model ([UPGRADE] BOOTDEV<model>).

#include <cstdint>

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"
#include "ne/UpgradeSettings.h"

namespace ovram {

class CNeFirmwareBootPartitionDlg : public CKDialog {
public:
    explicit CNeFirmwareBootPartitionDlg(ui::Window* parent = nullptr);

    // After OK: the partition chosen for the next boot (1 or 2).
    std::uint32_t GetNextPartition() const { return next_; }
    const BootPartitionNames& Names() const { return names_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    BootPartitionNames names_;
    std::uint32_t next_ = 1;
    BootDeviceRecord record_{};
};

} // namespace ovram
