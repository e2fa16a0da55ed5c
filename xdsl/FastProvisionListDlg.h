#pragma once
// CFastProvisionListDlg: the fast provision plan as a list, one port row
// followed by its PVC rows, and its run. Go carries out the checked rows
// one per timer tick: a port row sets the port (after the DSCP rule of a
// port with PPPoE channels), a PVC row asks the NE's PVC check and adds the
// PVC. A done row is unchecked and marked done; a failed write marks its row
// failed and ends the run; a refusal or a failed query halts the run at its
// row without a mark until Stop (Go again goes on with the rows still
// checked).
//
//   FastProvisionSettings settings = ...;
//   CFastProvisionListDlg list(settings, this);
//   list.SetNeEntity(neId);
//   list.DoModal();
//   if (settings.resultMessage != 0) ...the plan was refused...

#include <cstdint>
#include <vector>

#include "kit/KListDialog.h"
#include "kit/TickRunner.h"
#include "xdsl/FastProvisionPlan.h"

namespace ovram {

class CFastProvisionListDlg : public CKListDialog {
public:
    static constexpr int kTimerId = 52344;
    static constexpr int kFirstTickMs = 5;
    static constexpr int kRowTickMs = 100;
    static constexpr int kImageDone = 23;
    static constexpr int kImageFailed = 24;

    CFastProvisionListDlg(FastProvisionSettings& settings, ui::Window* parent = nullptr);

    const std::vector<FastProvisionRow>& Rows() const { return plan_.rows; }
    bool IsRunning() const { return runner_.IsRunning(); }

protected:
    bool OnInitDialog() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    std::vector<int> GreyedCommands() override;

private:
    bool Plan();
    void FillSummary();
    void FillRows();
    void CheckRows(bool ports, bool checked);
    void Go();
    bool RunNext();
    // false: the run halts at the row (refused, or a query failed).
    bool PortAllowed(const FastProvisionRow& row);
    int WritePort(const FastProvisionRow& row);
    // 1 written, 0 halted, a driver code when the write failed.
    int RunPvc(const FastProvisionRow& row, bool& halted);
    void EndRun();

    FastProvisionSettings& settings_;
    FastProvisionPlan plan_;
    int cursor_ = 0;
    CTickRunner runner_;
};

} // namespace ovram
