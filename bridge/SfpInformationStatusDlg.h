#pragma once
// "Current Status of SFP Information": the serial identification data of
// the SFP modules in the two GbE uplink ports of the first controller slot,
// one page per port. A port whose record carries nothing past its key has
// no module data; its page stays empty.
//
//   CSfpInformationStatusDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "bridge/StatusItemPages.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KTabDialog.h"

namespace ovram {

// The rows of a port's page, in the order of its items.
inline constexpr int kSfpInformationRows = 20;
using SfpInformationValues = std::array<std::string, kSfpInformationRows>;

// One compliance bit of the transceiver field (bit n: byte n / 8, value
// 0x80 >> n % 8) and its text.
struct SfpComplianceBit {
    unsigned bit;
    const char* text;
};

// The texts of the set bits in the order given, joined, without the final
// ", " the texts end with; empty when none is set.
std::string SfpJoinedList(const std::uint8_t* transceiver, std::span<const SfpComplianceBit> bits);
// The text of the set bit that comes last in the order given; empty when
// none is set.
std::string SfpSingleChoice(const std::uint8_t* transceiver, std::span<const SfpComplianceBit> bits);
// Whether the record carries module data: any byte past the port key.
bool SfpRecordHasData(const SfpInfoRecord& record);
// The values of a port's page for a record.
SfpInformationValues SfpInformationTexts(const SfpInfoRecord& record);

class CSfpInformationStatusDlg : public CKTabDialog {
public:
    static constexpr int kPorts = 2;

    explicit CSfpInformationStatusDlg(ui::Window* parent = nullptr);

    CSfpInformationPage& Page(int port) { return pages_[static_cast<std::size_t>(port - 1)]; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void Refresh();
    void Export();

    std::array<CSfpInformationPage, kPorts> pages_;
};

} // namespace ovram
