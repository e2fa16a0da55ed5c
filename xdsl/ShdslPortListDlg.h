#pragma once
// CShdslPortListDlg ("SHDSL Port List"): the SHDSL line ports of an NE, a
// shelf, a line card or one port, each with its two profiles, its state,
// its link and its subscriber, and the way to everything that belongs to a
// port: its settings (CShdslPortDlg), PVCs, rate status, PM windows,
// subscriber, the SHDSL profiles, a port reset and the export.
//
//   CShdslPortListDlg dlg;
//   const CEntityRef entity(1);            // the NE itself, a shelf, a card or a port
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();
//
// Ports of a disabled state are drawn grey. In direct control the NE keeps
// no subscribers: their columns and the Subscriber and Long-Term PM buttons
// are left out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CShdslPortListDlg : public CKListDialog {
public:
    // Rows kept at most; further ports of a reply are not listed.
    static constexpr std::size_t kMaxPorts = 672;

    explicit CShdslPortListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    // A row: its number, the port's record as the list keeps it and its name.
    struct Row {
        std::uint32_t number = 0;
        ShdslPortRecord port{};
        std::string portName;
    };
    const std::vector<Row>& Rows() const { return rows_; }

    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;
    void OnRowOpen(int row) override;
    void OnDrawHook(ui::DeviceContext& dc) override;

private:
    void Modify();
    void Subscriber();
    void VcVlan();
    void RateStatus();
    void Profiles();
    void ResetPort();
    void CurrentPm();
    void HistoryPm();
    void LongTermPm();

    // The port of the selected row, or none (-1 row).
    int SelectedIndex() const;
    CEntityRef RowPort(std::size_t index) const;
    // The selected row's port, or the list's own entity when none is selected.
    CEntityRef SelectedOrOwnEntity() const;
    void OpenPortSelection(int mode);
    void WriteRow(int row, std::size_t index);
    // Whether each port command is offered, as last decided: the template
    // starts with Modify and Reset greyed.
    struct PortStates {
        bool modify = false;
        bool vcVlan = true;
        bool rate = true;
        bool profile = true;
        bool reset = false;
        bool current = true;
        bool history = true;
        bool longTerm = true;
    };
    // The states the NE's standing and the selection give now.
    const PortStates& PortCommands();

    std::vector<Row> rows_;
    PortStates states_;
};

} // namespace ovram
