#pragma once
// Source-MAC access control: each bridged PVC of a line port lists up to 8
// source MACs that it permits or denies (one control state for them all).
//
// CXdslAccessControlListDlg lists every entry under an NE, shelf, slot or
// port; Modify opens the list of the chosen row's PVC,
// CXdslVcVlanAccessControlListDlg, which adds (through
// CXdslAccessControlDlg, after the NE's admission check) and deletes the
// PVC's MACs:
//
//   CXdslVcVlanAccessControlListDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.SetPvc(vpi, vci);
//   dlg.DoModal();
//   if (dlg.Changed()) ...dlg.ControlState(), dlg.Macs()...

#include <cstdint>
#include <string>
#include <vector>

#include "core/NetAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// The control states of a PVC's list (the statuses its entries get).
inline constexpr std::uint32_t kAclDeny = 4;
inline constexpr std::uint32_t kAclPermit = 5;
// A PVC lists at most this many source MACs.
inline constexpr std::size_t kAclMaxMacs = 8;

class CXdslAccessControlListDlg : public CKListDialog {
public:
    enum Column : int { kColNo, kColSlotPort, kColVpi, kColVci, kColState, kColMac, kColVlan, kColEntIndex };

    explicit CXdslAccessControlListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

    struct Row {
        std::uint32_t number = 0;
        SourceMacAclRecord acl{};
        std::string portName;
    };
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnRowOpen(int row) override;

private:
    void Modify();

    std::vector<Row> rows_;
};

class CXdslVcVlanAccessControlListDlg : public CKDialog {
public:
    explicit CXdslVcVlanAccessControlListDlg(ui::Window* parent = nullptr);

    void SetPvc(std::uint8_t vpi, std::uint16_t vci)
    {
        vpi_ = vpi;
        vci_ = vci;
    }
    // After the run: whether an entry was added or deleted, the control
    // state as last read (0: none), and the MACs the list held when it
    // closed, at most 8, in list order.
    bool Changed() const { return changed_; }
    std::uint32_t ControlState() const { return state_; }
    const std::vector<MacAddr>& Macs() const { return macs_; }

    void Refresh();

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnListSelChanged(int item, int listId) override;
    void OnDestroyHook() override;

private:
    void Add();
    void Delete();
    void UpdateAdd();

    std::uint8_t vpi_ = 0;
    std::uint16_t vci_ = 0;
    std::uint32_t state_ = 0;
    bool changed_ = false;
    std::vector<MacAddr> macs_;
};

class CXdslAccessControlDlg : public CKDialog {
public:
    explicit CXdslAccessControlDlg(ui::Window* parent = nullptr);

    // The PVC the MAC is added to (the dialog's entity is its port) and its
    // current control state (0: it lists no MAC).
    void SetPvc(std::uint32_t port, std::uint8_t vpi, std::uint16_t vci, std::uint32_t currentState);
    // After IDOK: the entry added.
    const SourceMacAclRecord& Record() const { return record_; }

    struct Fields {
        std::string mac = "00:00:00:00:00:00";
    };

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    SourceMacAclRecord record_{};
    Fields fields_;
    // The entry's way (permit or deny), chosen by the radios.
    SourceMacAclRecord entry_{};
};

} // namespace ovram
