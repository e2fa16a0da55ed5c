#pragma once
// "NE Firmware Upgrade": one firmware image uploaded to many NEs of one model
// at once. The person ticks NEs of a location, picks the image, its firmware
// kind and the boot partition to write; up to FTPMAXSESSION uploads run side
// by side, each on a slot of the run, and each finished NE's result is
// recorded on the server. A summary in the hint line closes the run.
//
// The slots and the run's parameters belong to the run, which the dialog and
// every worker hold: a dialog that goes while uploads still run (the program
// exiting) frees nothing a worker writes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KListDialog.h"
#include "ne/UpgradeSettings.h"

namespace ovram {

class CNeRecord;
struct FirmwareUploadRun;

class CNeFirmwareUpgradeDlg : public CKListDialog {
public:
    static constexpr int kPollTimer = 15725;
    static constexpr int kPollMs = 5;

    // List columns.
    enum Column {
        kColNo, kColName, kColLocation, kColAddress, kColVersion, kColStatus, kColProgress,
        kColError, kColLastTime, kColLastFile, kColLastResult,
    };
    // Row pictures of the main frame's list.
    static constexpr int kImageSending = 5;
    static constexpr int kImageSucceeded = 23;
    static constexpr int kImageFailed = 24;
    // Item data: the index of the row's NE in the cached table, and this bit for a greyed row.
    static constexpr std::intptr_t kGreyedRow = std::intptr_t{1} << 31;

    explicit CNeFirmwareUpgradeDlg(ui::Window* parent = nullptr);
    ~CNeFirmwareUpgradeDlg() override;

    // What Show opens for the selected row's NE: the NE dialog in show mode.

    bool IsRunning() const { return run_ != nullptr; }
    // The most uploads starting or sending at once in the last run.
    int MostUploadsAtOnce() const { return mostAtOnce_; }
    const std::vector<NeUpgradeRecord>& Cached() const { return cache_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    int OnNotifyHook(ui::NotifyInfo& n) override;
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;
    void OnRowOpen(int /*row*/) override { OnShow(); }
    void OnOK() override;
    void OnCancel() override;

private:
    void FillModelCombo(std::uint32_t neModel);
    void FillLocationCombo();
    void LoadModelSettings(std::uint32_t model);
    void QueryUpgradeTable();
    void FillNeList();
    int AppendNeRow(ui::ListView& list, std::size_t index, CNeRecord& ne);

    void OnDetail();
    void OnShow();
    void OnSelectAll(bool tick);
    void OnStart();
    void OnStop();

    // Controls while a run goes and after it.
    void SetRunControls(bool running);
    bool CheckLocalImage(const std::string& path);
    // From the cursor, a worker for each ticked row while slots are free;
    // how many started.
    int StartTransfers();
    // Reports the slots' states; how many were starting or sending.
    int PollSlots();
    // One poll of a run: the slots, the next uploads; false when the run ended.
    bool Poll();
    void ReportResult(std::size_t slot, std::uint32_t result);
    void EndRun();
    void ResetRows();
    bool IsGreyed(int row) const;
    // The greyed rows, which the run and Select All pass over.
    RowSkip GreyedRows() const;
    std::size_t RowRecord(int row) const;

    std::vector<NeUpgradeRecord> cache_;
    UpgradeSettings settings_;
    FirmwareKinds kinds_;
    BootPartitionNames partitions_;
    std::uint32_t model_ = 0;

    std::shared_ptr<FirmwareUploadRun> run_;
    // Recording a worker's result sends a request under the wait dialog,
    // whose nested event loop must not start the next poll inside this one.
    CTickRunner poll_{*this, kPollTimer, kPollMs};
    int cursor_ = 0;
    bool ending_ = false;
    FirmwareKind runKind_;
    int mostAtOnce_ = 0;
};

} // namespace ovram
