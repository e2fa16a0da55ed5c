#pragma once
// CLocationDlg: shows, modifies or adds one location of the location tree:
// its superior location, name, comment, map and contact person. Modify and
// add go to the server as one request of the location tables; the data store
// learns the change from the server's answer, not from the dialog.
//
//   CLocationDlg dlg;
//   dlg.SetAccessMode(kAccessModify);       // kAccessShow by default, kAccessAdd
//   dlg.SetLocation(locationId, superiorId);
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetLocationId() ...
//
// After OK the location id is the one the server answered with (the new
// location's for an add), and the superior id the one chosen.

#include <cstdint>

#include "core/wire/layouts/LocationRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CLocationRecord;
class CDataStore;

class CLocationDlg : public CKDialog {
public:
    explicit CLocationDlg(ui::Window* parent = nullptr);

    // The location shown or changed (0 for a new one) and its superior.
    void SetLocation(std::uint32_t locationId, std::uint32_t superiorId);
    std::uint32_t GetSuperiorId() const { return superiorId_; }
    // What the dialog shows and sends.
    const LocationWireRecord& GetRecord() const { return record_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // Adds the start location, its following siblings and their subtrees to
    // the superior combo, leaving out the dialog's own location and what lies
    // below it; only the current superior and locations in the user's scope.
    void FillSuperiorCombo(const CLocationRecord* start);
    void AddSuperiors(const CLocationRecord* location);
    void FillMapCombo(CDataStore& store, std::uint32_t mapId);
    std::uint32_t SelectedData(int comboId) const;

    LocationWireRecord record_{};
    std::uint32_t superiorId_ = 0;
};

} // namespace ovram
