#pragma once
// The MAC addresses spoofed on the line ports of an NE: the learned entries
// the NE keeps as spoofed, active or not, one MAC possibly on several PVCs.
// The box on the left narrows the list to one MAC; a row's MAC is permitted
// on its port (after the NE's check of an access-control permit on the
// row's PVC) or denied everywhere, and the list is read again.
//
//   CXdslMacSpoofingStatusListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bridge/FdbEntryListDlg.h"
#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// The entries of a 485 reply the list keeps, in reply order: those with a
// MAC and a spoofed status, at most `limit`.
std::vector<MacSpoofingRecord> KeptSpoofedEntries(std::span<const MacSpoofingRecord> reply, std::size_t limit);

class CXdslMacSpoofingStatusListDlg : public CKListDialog {
public:
    // Columns of the list, in the order of its column titles.
    enum Column : int { kColNo, kColSlotPort, kColVpi, kColVci, kColMac, kColVlan, kColStatus, kColEntIndex };
    // The entries one load keeps.
    static constexpr std::size_t kMaxEntries = 85;

    explicit CXdslMacSpoofingStatusListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    // The entries of the last load, and the rows the list shows of them.
    const std::vector<MacSpoofingRecord>& Store() const { return store_; }
    const std::vector<FdbRow>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnListSelChanged(int item, int listId) override;

private:
    void Load();
    // The rows of the MAC the box has chosen (all of them for "<all>").
    void ShowChosen();
    // The entry of the selected row, after the NE and the right were checked
    // and a row was asked for; none when the action stops there.
    std::optional<FdbEntryRecord> ChosenEntry();
    void Permit();
    void DenyAll();
    // Sends the action on the entry's MAC and port; reads the NE again on success.
    void Act(const FdbEntryRecord& entry, std::uint32_t action);

    std::vector<MacSpoofingRecord> store_;
    std::vector<FdbRow> rows_;
};

} // namespace ovram
