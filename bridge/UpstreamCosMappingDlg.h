#pragma once
// "Upstream CoS Priority-Queue Mapping and DSCP Re-mapping": the queue
// (1..8) each 802.1p user priority is put in upstream, and the DiffServ code
// point each priority is re-marked to, with the re-marking's on/off switch.

#include <cstdint>
#include <string>

#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KDialog.h"

namespace ovram {

// The DSCP codes in the order the combos list them: Expedited Forwarding
// (13) first, the Assured Forwarding classes AF11..AF43 (1..12), Best
// Effort (0) last.
inline constexpr std::uint32_t kDscpExpedited = 13;
inline constexpr std::uint32_t kDscpBestEffort = 0;
inline constexpr int kDscpCodeCount = 14;
std::uint32_t DscpCodeAt(int position);
// The text of a DSCP code; empty for a code outside 0..13.
std::string DscpText(std::uint32_t code);
// The queues a priority starts in before the NE's answer.
inline constexpr std::uint8_t kDefaultQueueOfPriority[8] = {3, 1, 2, 4, 5, 6, 7, 8};

class CUpstreamCosMappingDlg : public CKDialog {
public:
    explicit CUpstreamCosMappingDlg(ui::Window* parent = nullptr);

    // After OK: the record written.
    const CosMappingRecord& Record() const { return record_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void ShowRecord(bool dscpCarried);
    CosMappingRecord record_{};
};

} // namespace ovram
