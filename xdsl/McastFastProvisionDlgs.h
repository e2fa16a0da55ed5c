#pragma once
// The multicast channel fast provision: one channel given to every xDSL
// line port of a range of line cards in one run.
//
// CXdslMulticastChannelFastProvisionDlg takes the channel (VC, VLAN, state,
// and on its pages the multicast service profile and the channel limit),
// the card range and the card type; List opens the result list:
//
//   CXdslMulticastChannelFastProvisionDlg dlg;
//   dlg.SetNeEntity(neId, &entity);        // the entity preselects the shelf
//   dlg.DoModal();
//
// CXdslMulticastChannelFastProvisionListDlg lists the range's ports, all
// checked; Go adds the channel to each checked port in turn, one port per
// timer tick, after the checks of the channel setting dialog, marking the
// row done (unchecked) or failed. A port refused by a check rests the run
// with its row still checked until Stop; a failed add ends the run.

#include <cstdint>
#include <string>

#include "core/EntityAddress.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KListDialog.h"
#include "kit/KTabDialog.h"
#include "kit/TickRunner.h"
#include "xdsl/MulticastChannelPages.h"

namespace ovram {

// What the fast provision dialog hands to its result list.
struct McastFastProvisionJob {
    EntityAddress from;          // slot addresses (three levels)
    EntityAddress to;
    std::uint32_t cardType = 0;  // the vendor type of the chosen card model
    // The channel as written, its port left 0 (each row gives its own).
    McastChannelRecord channel{};
};

class CXdslMulticastChannelFastProvisionDlg : public CKTabDialog {
public:
    explicit CXdslMulticastChannelFastProvisionDlg(ui::Window* parent = nullptr);

    CMulticastServiceProfileSelectDlg profilePage;
    CMulticastChannelLimitDlg limitPage;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void FillTypes();
    void OnShelfChange(int shelfCombo, int slotCombo);
    void UpdateListState();
    void OnList();
    std::uint32_t SelectedData(int comboId) const;
    EntityAddress SlotAddress(int shelfCombo, int slotCombo) const;

    // The VC, VLAN and state every channel of the run gets.
    McastChannelRecord channel_{};
};

class CXdslMulticastChannelFastProvisionListDlg : public CKListDialog {
public:
    static constexpr int kTimerId = 1533;

    explicit CXdslMulticastChannelFastProvisionListDlg(ui::Window* parent = nullptr);

    void SetJob(const McastFastProvisionJob& job) { job_ = job; }
    // Whether a run is on (Stop enabled), with or without its timer.
    bool IsRunning() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    void BuildRows();
    void ShowJob();
    void Go();
    void Stop();
    void CheckAll(bool checked);
    void SetRunning(bool running);
    // One port of the run; false: no timer for the next (the run rests or ended).
    bool ProvisionNext();
    // The checks of the channel on the port; false: refused (shown).
    bool PassesChecks(const McastChannelRecord& channel);

    McastFastProvisionJob job_;
    CTickRunner runner_;
    int nextRow_ = 0;
};

} // namespace ovram
