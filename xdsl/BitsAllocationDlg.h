#pragma once
// CXdslBitsAllocationDlg ("xDSL Bits Allocation"): how many bits the line of
// one ADSL port carries on each DMT tone, upstream (tones 0..63) and
// downstream (0..511), as a table on a tone page and as a chart of it. It
// reads the port's record once at open and again on Refresh; a failed read
// leaves every cell "--" and the page's Graph and Export greyed.
//
//   CXdslBitsAllocationDlg dlg;
//   dlg.SetNeEntity(neId, &adslPort);
//   dlg.DoModal();

#include <cstdint>

#include "kit/KDialog.h"
#include "xdsl/LoopResultPages.h"

namespace ovram {

struct BitsAllocationRecord;

// Writes a bits allocation record into a tone page: each byte as an
// unsigned number of bits (digits 0).
void ShowBitsAllocation(const BitsAllocationRecord& record, CLoopTonePage& page);

class CXdslBitsAllocationDlg : public CKDialog {
public:
    explicit CXdslBitsAllocationDlg(ui::Window* parent = nullptr);

    // Reads the port's bits allocation into the page (Refresh).
    void QueryBitsAllocation();
    // The chart of the page with the dialog's caption as its title (Graph).
    void OnGraph();

    CLoopTonePage& Page() { return page_; }

protected:
    void OnFirstShowHook() override;
    void OnDestroyHook() override;

private:
    void OnExport();

    CLoopTonePage page_;
};

// The dialog for an NE's ADSL port, shown modally.
void OpenBitsAllocation(std::uint32_t neId, const CEntityRef& port);

} // namespace ovram
