#pragma once
// CXdslPortSelectionDlg ("xDSL Port Selection"): the operator picks a
// location, an NE, a shelf, a slot and a line port; "&Query" opens the
// dialog of the function the mode names for that port, its ADSL or its
// SHDSL variant by the port's model, and the selection stays open for the
// next port. The caller sets the mode and the context (NE, entity,
// location), which only preselect the combos.
//
//   CXdslPortSelectionDlg dlg;
//   dlg.SetMode(CXdslPortSelectionDlg::kHistoryPm);
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <cstdint>

#include "app/CommandTable.h"
#include "kit/KDialog.h"

namespace ovram {

// The menu classes of the line ports' models: the positions of the
// "ADSLPort" and "SHDSLPort" popups in the entity context menus.
inline constexpr std::uint8_t kMenuClassAdslPort = 6;
inline constexpr std::uint8_t kMenuClassShdslPort = 29;

class CNeRecord;

// A dialog of the NE and entity, shown modally.
template <class Dialog>
void OpenForEntity(std::uint32_t neId, const CEntityRef& entity)
{
    Dialog dlg;
    dlg.SetNeEntity(static_cast<int>(neId), &entity);
    dlg.DoModal();
}

// The shelf, slot and port combos of the PM windows filled with the NE's
// ports of a kind (kit/EntityCombos.h), each level under the one selected
// above it, selecting the numbers of start where the NE has them.
void FillPortCombos(ui::Dialog& dialog, CNeRecord* ne, EntityAddress start, int kind);

// Refills the shelf, slot and port combos of the PM windows (IDC_SEL_SHELF,
// IDC_SEL_SLOT, IDC_SEL_PORT) from the level of fromCombo down with the NE's
// xDSL line ports, each keeping its selected number where the NE has it.
void RefillLinePortCombos(ui::Dialog& dialog, CNeRecord* ne, int fromCombo);

class CXdslPortSelectionDlg : public CKDialog {
public:
    // The modes are the main frame's port commands' (app/CommandTable.h).
    enum Mode : int {
        kCurrentPm = cmd::kPortCurrentPm,
        kHistoryPm = cmd::kPortHistoryPm,
        kRateStatus = cmd::kPortRateStatus,
        kBitsAllocation = cmd::kPortBitsAllocation,
        kLoopMonitoring = cmd::kPortLoopMonitoring,
        kLoopDiagnosis = cmd::kPortLoopDiagnosis,
        kSingleEndedLoopTest = cmd::kPortSingleEndedLoopTest,
    };

    explicit CXdslPortSelectionDlg(ui::Window* parent = nullptr);

    // The function the selection opens (1..7); any other mode closes the
    // dialog at once.
    void SetMode(int mode);
    int GetMode() const { return mode_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void FillLocationCombo();
    void FillNeCombo(std::uint32_t locationId, std::uint32_t neId);
    void OnLocationChange();
    void OnNeChange();
    void OnShelfChange();
    void OnSlotChange();
    // RefillLinePortCombos for the selected NE.
    void RefillFrom(int from);
    void SelectNumber(int comboId, std::uint8_t number);
    std::uint32_t SelectedData(int comboId) const;

    int mode_ = 0;
};

} // namespace ovram
