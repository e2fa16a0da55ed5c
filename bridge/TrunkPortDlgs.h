#pragma once
// The GbE trunk (uplink) ports of an NE: the list of all of them with their
// administrative state, link, mode and auto-negotiation, and the dialog
// that changes one port. A port in subtend mode serves a remote NE; subtend
// and link aggregation or RSTP exclude each other, so the port dialog
// refuses subtend while any of them is on. Port 1 is always an uplink: its
// mode is neither read nor written.
//
//   CTrunkPortListDlg list;
//   list.SetNeEntity(neId, &entity);   // the NE itself, or a slot or port
//   list.DoModal();

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// The texts and list pictures of a trunk port's cells.
struct TrunkPortCell {
    const char* text;
    int image; // -1: none
};
TrunkPortCell TrunkAdminStateCell(bool enabled);
TrunkPortCell TrunkLinkCell(bool up);
TrunkPortCell TrunkAutoNegotiationCell(bool enabled);
const char* TrunkPortModeText(bool uplink);

// The mode each row's port has by the 717 reply, matched by port key: a
// row without a record of its own keeps nothing (-1), whatever order or
// count the reply has. 1 uplink, 0 subtend.
std::vector<int> TrunkModesByKey(const std::vector<EntityIndex>& rowKeys,
                                 const std::vector<TrunkPortModeRecord>& modes);

class CTrunkPortDlg : public CKDialog {
public:
    explicit CTrunkPortDlg(ui::Window* parent = nullptr);

    // After IDOK: what was written (the mode only when ModeWritable).
    const TrunkPortRecord& Settings() const { return settings_; }
    const TrunkPortModeRecord& Mode() const { return mode_; }
    // Whether the mode was read and may be written (ports above 1 whose
    // mode the NE answered).
    bool ModeWritable() const { return modeWritable_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // Whether link aggregation (LACP or static) or RSTP is on; false also
    // when a state could not be read (the request's box said why), with
    // refused set only when one is on.
    bool SubtendAllowed();

    TrunkPortRecord settings_{};
    TrunkPortModeRecord mode_{};
    bool modeWritable_ = false;
    EntityIndex port_ = 0;
};

class CTrunkPortListDlg : public CKListDialog {
public:
    enum Column : int { kColNo, kColPort, kColAdmin, kColLink, kColMode, kColAutoNegotiation };

    explicit CTrunkPortListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    // A row: its running number, the port's record and name, and whether its
    // mode is uplink (a port the mode reply leaves out is); unset while the
    // modes are not read (their read failed, or the mode cannot serve them),
    // and the cell stays empty.
    struct Row {
        std::uint32_t number = 0;
        TrunkPortRecord port{};
        std::string name;
        std::optional<bool> uplink{};
        bool AdminEnabled() const;
        bool LinkUp() const;
        bool AutoNegotiationOn() const;
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnRowOpen(int /*row*/) override { OnModify(); }

private:
    void OnModify();
    void OnPm();
    // The list from the rows, with the cells' pictures; a row's pictures.
    void FillRows();
    void ShowImages(int row);

    std::vector<Row> rows_;
};

void OpenTrunkPortList(std::uint32_t neId, const CEntityRef& entity);
// The main frame's trunk-port command: the dialog of the selected port;
// nothing unless the entity is a port.
void OpenTrunkPortDialog(std::uint32_t neId, const CEntityRef& entity);

} // namespace ovram
