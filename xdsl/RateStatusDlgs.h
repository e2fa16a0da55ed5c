#pragma once
// The live line status of one xDSL line port, read from the NE on each
// refresh: CAdslCurrentRateStatusDlg ("ADSL Current Rate Status": twelve items
// downstream and upstream, and the commands that move the line to power
// state L0, L2 or L3) and CShdslCurrentRateStatusDlg ("SHDSL Current Rate
// Status": seven items). Both step to the neighbouring ports of the card
// (First, Previous, Next, Last) and export their table.
//
//   CAdslCurrentRateStatusDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.DoModal();

#include <cstdint>

#include "kit/KDialog.h"

namespace ovram {

class CRateStatusDlgBase : public CKDialog {
public:
    // Reads the context port's status anew ("&Refresh"); 1 when shown.
    virtual int QueryRateStatus() = 0;

    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();

protected:
    struct Layout {
        int templateId;
        int columnsStringId;
        int itemsStringId;
        const char* exportStem;
        int portName, first, previous, next, last;
    };
    CRateStatusDlgBase(const Layout& layout, ui::Window* parent);

    void OnFirstShowHook() override;
    // The first steps of every refresh: the NE still known, the table
    // cleared, the port's name shown and the steps to its neighbours set.
    // False when there is nothing to read for the port.
    bool ShowPort();
    // Clears what the last read showed.
    virtual void ClearValues();
    void SetCell(int row, int column, const std::string& text);

private:
    // The context moved to another port of the same card, then refreshed.
    void MoveTo(int portNumber);
    // The number of ports of the context port's card; 0 when the port or
    // its card is not in the NE's tree.
    int CardPortCount();

    Layout layout_;
};

class CAdslCurrentRateStatusDlg : public CRateStatusDlgBase {
public:
    // How long the line takes to settle after a command before it is read
    // again: waking to L0, and going to L2 or L3.
    static constexpr int kSettleAfterWakeMs = 2000;
    static constexpr int kSettleAfterSleepMs = 3000;

    explicit CAdslCurrentRateStatusDlg(ui::Window* parent = nullptr);

    int QueryRateStatus() override;
    // Sends the command to the power state (0 L0, 1 L2, 2 L3) and, once
    // the NE took it, reads the line again.
    void TransitTo(std::uint32_t state);

protected:
    bool OnInitDialog() override;
    void ClearValues() override;
};

class CShdslCurrentRateStatusDlg : public CRateStatusDlgBase {
public:
    explicit CShdslCurrentRateStatusDlg(ui::Window* parent = nullptr);

    int QueryRateStatus() override;
};

} // namespace ovram
