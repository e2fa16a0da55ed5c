#pragma once
// CXdslVcVlanListDlg: the PVCs (VC-to-VLAN channels) of one ADSL line port,
// of every port of a line card, or of the whole NE, as its entity says.
// Show, Modify and Add go through the VC-to-VLAN setting dialog; Delete and
// Multi-Delete first ask the NE's filtering database (no static or
// access-control entry may hang on the PVC) and its multicast channels (the
// last enabled PVC of a port with an enabled channel stays); the list also
// opens the VC OAM loopback test, the VLAN profile list, the next hops and
// the PVC's source-MAC access control.
//
//   CXdslVcVlanListDlg dlg;
//   dlg.SetNeEntity(neId, &portCardOrNe);   // none: the NE itself
//   dlg.DoModal();
//
// The list reads the NE once, when it opens; it has no refresh of its own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// Whether service type control is on for the line card of a PVC's port:
// Unknown when the NE's board reply holds no record of that card.
enum class CardServiceControl : std::uint8_t { Unknown, Disabled, Enabled };

// One row of the list: its running number (from 1, in the order rows were
// added; never reused), the PVC, its port's name and its card's service
// type control. A deleted PVC keeps its record with port key 0.
struct VcVlanRow {
    std::uint32_t number = 0;
    PvcRecord pvc{};
    std::string portName;
    CardServiceControl control = CardServiceControl::Unknown;
};

// The service type control of the card that holds the port, looked up by
// the card's entity index among the NE's boards.
[[nodiscard]] CardServiceControl CardControlOf(std::span<const BoardRecord> boards, EntityIndex port);

// The columns of the list in the order of its column titles, each with its
// text and its sort order (ties by port, VPI, VCI where the column says so).
[[nodiscard]] std::vector<ListColumn<VcVlanRow>> VcVlanColumns();

// Why the NE must keep a PVC, as a string id, 0 when it may be deleted:
// an entry of the PVC's own in the filtering database that is static or
// an access-control entry refuses it.
[[nodiscard]] int FdbRefusalOfPvcDelete(const PvcRecord& pvc, std::span<const FdbEntryRecord> entries);
// Whether the port has an enabled multicast channel while the PVC, itself
// enabled, is the port's only enabled PVC (channels and PVCs as the NE
// answered them for the PVC's port).
[[nodiscard]] bool IsLastActivePvcUnderChannel(const PvcRecord& pvc, std::span<const McastChannelRecord> channels,
                                               std::span<const PvcRecord> portPvcs);

class CXdslVcVlanListDlg : public CKListDialog {
public:
    enum Column : int {
        kColNo,
        kColSlotPort,
        kColVpi,
        kColVci,
        kColAdmin,
        kColLink,
        kColMode,
        kColVlanNextHop,
        kColIpTraffic,
        kColServiceControl,
        kColConfiguredType,
        kColRunTimeType,
        kColBaseIp,
    };

    explicit CXdslVcVlanListDlg(ui::Window* parent = nullptr);

    // The boards and the PVCs read again, the list filled anew.
    int Refresh(bool silent) override;

    // Every record the list holds, deleted ones with port key 0.
    const std::vector<VcVlanRow>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;
    void OnRowOpen(int row) override;

private:
    // The selected row's record, none (after "Please select one item") when none.
    std::optional<StoredRow> SelectedPvc();
    void OpenSetting(std::uint8_t mode);
    void Add();
    void Delete();
    void MultiDelete();
    void CheckAll(bool checked);
    void OamTest();
    void OpenProfiles();
    void OpenNextHops();
    void OpenAccessControl();

    // The checks of a delete and the question, then the request: true when
    // the PVC of the row was deleted and its row removed.
    bool DeleteRow(int row);
    int AppendRow(std::size_t index);
    // The cells of a row from its record (all but its number), with images.
    void WriteRow(int row);
    void WriteRowImages(int row);
    std::string PortName(EntityIndex port) const;
    // Whether the row's VC has its link up.
    bool RowLinkUp(int row) const;

    std::vector<VcVlanRow> rows_;
    std::vector<BoardRecord> boards_;
};

} // namespace ovram
