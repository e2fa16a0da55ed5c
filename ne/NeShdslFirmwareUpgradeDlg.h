#pragma once
// "NE SHDSL Firmware Upgrade": SHDSL line cards take their firmware in two
// stages. The image file first goes onto the NE by FTP (a worker of its own,
// polled every three seconds); then the NE is asked to burn it into the
// ticked cards, whose progress the NE reports as a state per card.
//
// The upload's record belongs to the upload, which the dialog and the worker
// hold: the dialog may close while the file is still moving, and another
// SHDSL upload starts only once that worker has ended.

#include <cstdint>
#include <memory>
#include <string>

#include "kit/KDialog.h"
#include "kit/TickRunner.h"
#include "ne/UpgradeSettings.h"

namespace ovram {

struct FtpTransferState;

class CNeShdslFirmwareUpgradeDlg : public CKDialog {
public:
    static constexpr int kUploadTimer = 23524;
    static constexpr int kUntickTimer = 23525;
    static constexpr int kTimerMs = 3000;
    // The menu class of SHDSL line cards in the entity definitions.
    static constexpr std::uint8_t kShdslCardMenuClass = 28;

    explicit CNeShdslFirmwareUpgradeDlg(ui::Window* parent = nullptr);
    ~CNeShdslFirmwareUpgradeDlg() override;

    // The text of a card's firmware state, and whether a card in it is busy.
    static const char* StateText(std::uint32_t state);
    static bool IsBusyState(std::uint32_t state);

    bool UploadCompleted() const { return uploaded_; }
    bool CanBurn() const;

protected:
    void OnFirstShowHook() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    int OnNotifyHook(ui::NotifyInfo& n) override;
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;
    void OnOK() override {}

private:
    void Refresh();
    void OnFtp();
    void OnBurn();
    void OnExport();
    // One look at the upload's progress: true while it goes on.
    bool PollUpload();
    bool IsBusyRow(int row) const;

    std::shared_ptr<FtpTransferState> job_;
    ShdslFirmwareTarget target_;
    UpgradeSettings settings_;
    std::string address_;
    bool uploaded_ = false;
    CTickRunner uploadPoll_{*this, kUploadTimer, kTimerMs};
    CTickRunner untick_{*this, kUntickTimer, kTimerMs};
};

} // namespace ovram
