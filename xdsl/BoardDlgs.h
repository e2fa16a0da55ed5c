#pragma once
// The boards of an NE (table 323, one record per slot) for the slots under
// the context entity (the NE, a shelf or a slot; a port stands for its
// slot):
//  - "Board Setting List" lists the slots with their types and options and
//    opens, for the selected slot, "Board Setting" (a line card: planned
//    type, AAL5 encapsulation, VLAN tag pass-through, service type control,
//    tagged mode; the NE checks the change first, table 417) or "Set Board
//    Type" (any other slot: planned type and the system's tagged mode);
//  - "Inventory Management" lists types, up time, versions and serial
//    numbers.
// In server mode the server does not serve the board check, so a line
// card's change ends in the driver's failure box there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KListDialog.h"
#include "xdsl/BoardRules.h"

namespace ovram {

// One row of the two lists, made from a board record and the data store.
struct BoardRow {
    std::uint32_t number = 0;
    EntityIndex index = 0;
    std::string slot, planned, online;
    // The board list's option columns.
    std::string aal5, passThrough, runTimePassThrough, serviceType, xdsl, taggedMode, runTimeTaggedMode;
    // The inventory's columns: empty when no model has the online type.
    bool onlineKnown = false;
    std::uint32_t upTime = 0;
    std::string software, hardware, serial;
};

class CBoardSettingListDlg : public CKListDialog {
public:
    explicit CBoardSettingListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;
    const std::vector<BoardRow>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnRowOpen(int /*row*/) override { OnModify(); }

private:
    void OnModify();

    std::vector<BoardRow> rows_;
};

class CInventoryManagementDlg : public CKListDialog {
public:
    explicit CInventoryManagementDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;
    const std::vector<BoardRow>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    std::vector<BoardRow> rows_;
};

// What the two setting dialogs share: the slot's record read at first show,
// the planned-type combo, and the record they hand back on OK.
class CBoardSlotDlg : public CKDialog {
public:
    const BoardRecord& GetRecord() const { return record_; }

protected:
    CBoardSlotDlg(int templateId, int onlineTypeId, int plannedTypeId, ui::Window* parent);

    // Reads the slot's record and fills the combo; false: the dialog closed.
    bool ReadSlot();
    // The planned type chosen, 0 when none is selected.
    // The planned type chosen; none while no entry is.
    std::optional<std::uint32_t> SelectedPlannedType() const;
    // Sends the record (the copy with `change` applied); true when the NE took it.
    bool SendRecord(const BoardRecord& record);
    bool SlotNodeExists();
    bool SlotFlag(std::uint32_t flag);

    BoardRecord record_{};
    int onlineTypeId_;
    int plannedTypeId_;
};

class CBoardSettingDlg : public CBoardSlotDlg {
public:
    explicit CBoardSettingDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    void OnPlannedTypeChanged();

    // The options as read (the radios bind to the record's members).
    BoardOptionIndexes read_{};
};

class CSetBoardTypeDlg : public CBoardSlotDlg {
public:
    explicit CSetBoardTypeDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // The tagged mode as read.
    std::uint32_t taggedRead_ = 0;
};

// The lists for an NE and an entity (null: the NE itself).
void OpenBoardSettingList(std::uint32_t neId, const CEntityRef* entity);
void OpenInventoryManagement(std::uint32_t neId, const CEntityRef* entity);

} // namespace ovram
