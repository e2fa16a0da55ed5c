#pragma once
// The configured filtering-database entries under an entity of an NE (its
// static MACs and access-control entries), with the add of a static MAC and
// the delete of an entry; and the setting dialog that adds one static MAC
// to a PVC after the NE's admission check.
//
//   CXdslConfiguredFdbListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);      // the NE itself when none
//   dlg.DoModal();

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/FdbEntryListDlg.h"
#include "kit/KListDialog.h"

namespace ovram {

class CXdslConfiguredFdbListDlg : public CKListDialog {
public:
    // Columns of the list, in the order of its column titles.
    enum Column : int { kColNo, kColSlotPort, kColVpi, kColVci, kColMac, kColVlan, kColEntIndex, kColStatus };

    explicit CXdslConfiguredFdbListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;
    const std::vector<FdbRow>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void AddStatic();
    void Delete();

    std::vector<FdbRow> rows_;
};

class CXdslStaticMacSettingDlg : public CKDialog {
public:
    explicit CXdslStaticMacSettingDlg(ui::Window* parent = nullptr);

    // The entry the dialog starts from when not adding: its port is the
    // dialog's entity, its VPI, VCI and MAC fill the fields.
    void SetRecord(const FdbEntryRecord& record);
    // After IDOK: the entry added (status static, the VLAN of its PVC).
    const FdbEntryRecord& Record() const { return record_; }

    // What the fields edit.
    struct Fields {
        std::uint8_t vpi = 0;
        std::uint16_t vci = 0;
        std::string mac;
    };

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    FdbEntryRecord record_{};
    Fields fields_;
    CLinePortBoxes boxes_{*this, false};
};

} // namespace ovram
