#pragma once
// CNeDlg: shows, adds or modifies one NE. The dialog's own controls carry the
// NE's identity (name, address, location, model); five pages carry its access
// data, map position, auto-synchronisation mode, MIB-2 system group and
// management addresses. In server mode OK sends the NE to the server (add or
// modify); in both modes it writes the MIB-2 system group back to the NE when
// that page is on show. The data store learns the change from the driver's
// reply, never from the dialog.
//
//   CNeDlg dlg;
//   dlg.SetAccessMode(kAccessAdd);            // kAccessShow (default), kAccessModify
//   dlg.SetLocationId(locationId);            // add: the location of the new NE
//   dlg.SetNeEntity(neId);                    // show and modify: the NE
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetNeId() ... dlg.GetLocationId() ...
//
// After OK the NE id is the one the server answered with (the new NE's for an
// add) and the location id the one chosen.

#include <cstdint>
#include <memory>
#include <string>

#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KTabDialog.h"

namespace ovram {

class CNeSecurityPage;
class CNePositionPage;
class CNeAutoSyncPage;
class CNeMib2SystemPage;
class CNeManagementIpPage;

// Writing the NE's flash (the NE list's command, before a restore) asks
// the execute right on the NEs.
inline constexpr Right kWriteFlashRight{PrivilegeFunction::Nes, access::kExecute};

class CNeDlg : public CKTabDialog {
public:
    explicit CNeDlg(ui::Window* parent = nullptr);
    ~CNeDlg() override;

    // The NE record OK sent last (server mode), and the MIB-2 record read at
    // first show (all zero when the NE did not answer).
    const NeWireRecord& GetSentRecord() const { return sent_; }
    const NeMib2SystemRecord& GetMib2Record() const { return mib2_; }
    bool HasMib2Record() const;

    CNeSecurityPage& SecurityPage() { return *security_; }
    CNePositionPage& PositionPage() { return *position_; }
    CNeAutoSyncPage& AutoSyncPage() { return *autoSync_; }
    CNeMib2SystemPage& Mib2SystemPage() { return *mib2Page_; }
    CNeManagementIpPage& ManagementIpPage() { return *managementIp_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void FillLocationCombo();
    void FillModelCombo(std::uint32_t model);
    void OnLocationChanged();
    void FillFromNe();
    void FillForNewNe();
    // Reads the NE's MIB-2 system group; sayFailure shows a failure in a box.
    bool ReadMib2(bool sayFailure);
    std::uint32_t SelectedLocation() const;
    std::uint32_t SelectedModel() const;
    // The checks of OK, each reporting its refusal on its control.
    bool CheckIdentity();
    bool CheckSecurity();
    bool CheckManagementIp();
    // What no field edits, into the record OK sends.
    void CompleteNeRecord();
    bool ManagementAddressesChanged(const NeMib2SystemRecord& sent) const;

    // The NE's record: the dialog's fields and the pages edit it in place.
    NeWireRecord record_{};
    // The MIB-2 system group the pages edit: the record read, changed in
    // place by the MIB-2 and management IP pages; mib2_ keeps the read one.
    NeMib2SystemRecord mib2Edited_{};
    std::unique_ptr<CNeSecurityPage> security_;
    std::unique_ptr<CNePositionPage> position_;
    std::unique_ptr<CNeAutoSyncPage> autoSync_;
    std::unique_ptr<CNeMib2SystemPage> mib2Page_;
    std::unique_ptr<CNeManagementIpPage> managementIp_;

    std::uint32_t neModel_ = 0;
    NeWireRecord sent_{};
    NeMib2SystemRecord mib2_{};
};

// What the dialogs that add NEs share with the NE dialog: the location
// combo (the company first with id 0, or the user's scope, then the
// locations in scope depth first; the location given selected), the
// position page's bounds from a location's map, and the checks of the
// security page on OK (each refusal shown on its control, false).
void FillNeLocationCombo(ui::ComboBox& combo, std::uint32_t locationId);
void ShowLocationMapBounds(CNePositionPage& page, std::uint32_t locationId);
bool CheckNeSecurityPage(CKTabDialog& host, CNeSecurityPage& page);
// The login and community a new NE starts with ([NE] of the configuration), SNMP v1.
void SetNewNeSecurity(CNeSecurityPage& page);

// Runs the NE dialog modally: show (kAccessShow) or modify (kAccessModify)
// the NE, or add (kAccessAdd) an NE to the location. The result is the
// dialog's (ui::IDOK after a change was sent); with IDOK, neId and
// locationId (when given) receive the NE's id (the new one after an add) and
// the location chosen.
int OpenNeDialog(std::uint8_t accessMode, std::uint32_t neId, std::uint32_t locationId,
                 std::uint32_t* resultNeId = nullptr, std::uint32_t* resultLocationId = nullptr,
                 ui::Window* parent = nullptr);

// The NE's SNMP community list (with the access mode: kAccessShow leaves it
// read-only), as the NE dialog's security page opens it.
void OpenNeSnmpCommunityList(std::uint32_t neId, std::uint8_t accessMode, ui::Window* parent = nullptr);

} // namespace ovram
