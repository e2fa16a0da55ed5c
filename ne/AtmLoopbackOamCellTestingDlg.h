#pragma once
// CAtmLoopbackOamCellTestingDlg: asks the NE to send ATM OAM loopback cells
// on one virtual channel of a line port (segment, end-to-end or both). The
// PVC lists open it for their chosen PVC: SetNeEntity with the line port,
// then the PVC's VPI and VCI. The answer of the request is the test's
// result; the dialog stays open for further tests.

#include <cstdint>

#include "core/wire/layouts/CommandRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CAtmLoopbackOamCellTestingDlg : public CKDialog {
public:
    enum Kind : int { kSegment = 0, kEndToEnd = 1, kBoth = 2 };

    explicit CAtmLoopbackOamCellTestingDlg(ui::Window* parent = nullptr);

    // Keeps the NE and the port, the port by the NE's own numbering (a slot
    // number becomes its delegate position in the shelf model).
    void SetNeEntity(int neId, const CEntityRef* entity = nullptr) override;
    void SetChannel(std::uint8_t vpi, std::uint16_t vci)
    {
        vpi_ = vpi;
        vci_ = vci;
    }

    // The record of the test of a kind.
    [[nodiscard]] static AtmOamLoopbackRecord MakeRecord(std::uint32_t portIndex, std::uint8_t vpi,
                                                         std::uint16_t vci, int kind);

protected:
    void OnFirstShowHook() override;

private:
    void OnTest();

    Kind kind_ = kSegment;
    std::uint8_t vpi_ = 1;
    std::uint16_t vci_ = 0;
};

} // namespace ovram
