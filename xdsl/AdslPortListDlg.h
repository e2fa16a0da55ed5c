#pragma once
// CAdslPortListDlg ("ADSL Port List"): the ADSL line ports of an NE, of one
// shelf, of one line card or a single port, each with its three profiles,
// its state, its link and its subscriber; the hub from which a port's own
// settings, its PVCs, its multicast channels, its rate status, its PM, its
// subscriber, the ADSL profiles, a port reset and the export are reached.
//
//   CAdslPortListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);   // the NE itself: entity index 1
//   dlg.DoModal();
//
// The list reads the NE when it opens and again only after a subscriber
// changed; Modify and Subscriber update their row in place.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KListDialog.h"
// The texts of a port's subscriber are the subscriber register's.
#include "xdsl/SubscriberRules.h"

namespace ovram {

// One row of the list: its number (from 1, in the order of the reply), the
// port's record as the NE gave it and the port's name.
struct AdslPortRow {
    std::uint32_t number = 0;
    AdslPortRecord port{};
    std::string portName;
};

// Where the NE of the list stands, which decides the port commands.
enum class PortListNe : std::uint8_t {
    Missing,      // no longer in the data store: the buttons stay as they are
    StateOne,     // its record's state is 1
    OutOfService, // its node is not in service
    InService,
};

// Whether each port command may be used.
struct AdslPortCommands {
    bool show = false;
    bool modify = false;
    bool vcVlan = false;
    bool mcChannel = false;
    bool rateStatus = false;
    bool profile = false;
    bool resetPort = false;
    bool currentPm = false;
    bool historyPm = false;
    bool longTermPm = false;
    bool operator==(const AdslPortCommands&) const = default;
};

// The port commands for the NE's standing and whether a row is selected;
// none when the NE is missing (nothing changes).
[[nodiscard]] std::optional<AdslPortCommands> AdslPortCommandStates(PortListNe ne, bool rowSelected);

// Whether a port of the reply belongs in a list opened on the entity: the
// entity itself or a port under it.
[[nodiscard]] bool IsListedPort(const CEntityRef& entity, EntityIndex port);

// The columns of the list in the order of its column titles, each with its
// text and its sort order. The subscriber's columns are empty for a port
// without one.
[[nodiscard]] std::vector<ListColumn<AdslPortRow>> AdslPortColumns();

class CAdslPortListDlg : public CKListDialog {
public:
    enum Column : int {
        kColNo,
        kColSlotPort,
        kColLineProfile,
        kColPmThreshold,
        kColPolicing,
        kColAdmin,
        kColLink,
        kColSubscriber,
        kColClass,
        kColService,
    };

    explicit CAdslPortListDlg(ui::Window* parent = nullptr);

    // The ports read again and the list filled anew: 0, or the driver's code.
    int Refresh(bool silent) override;

    // Every record the list holds, paired with its row by the row's item data.
    const std::vector<AdslPortRow>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;
    void OnRowOpen(int row) override;

private:
    // The selected row's record, none (after "Please select one item") when none.
    std::optional<StoredRow> SelectedPort();
    // The selected row's port, or the list's own entity when none is selected.
    CEntityRef SelectedPortOrEntity() const;
    void OpenPort(std::uint8_t mode);
    void OpenVcVlan();
    void OpenMcChannels();
    // The port selection of the list's NE and entity in a mode of its own.
    void OpenPortSelection(int mode);
    void OpenRateStatus();
    void OpenProfiles();
    void ResetPort();
    void OpenSubscriber();
    void OpenCurrentPm();
    void OpenHistoryPm();
    void OpenLongTermPm();

    // The cells of a row from its record (all but its number), with images.
    void WriteRow(int row);
    std::string PortName(EntityIndex port) const;
    PortListNe NeStanding() const;
    // The port commands the NE's standing and the selection allow now.
    const AdslPortCommands& PortCommands();

    std::vector<AdslPortRow> rows_;
    // The commands as last decided; the template's buttons start enabled.
    AdslPortCommands commands_{true, true, true, true, true, true, true, true, true, true};
};

} // namespace ovram
