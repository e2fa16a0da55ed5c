#pragma once
// What the NE's community list and trap-manager list share: a list of
// records of one NE table whose rows carry a running number as item data,
// the enabled and disabled marks with their legend, the first show's
// checks of the list's right and the NE, and the checks before the selected
// row is deleted. Menu, export and sorting come from the list base.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/KListDialog.h"

namespace ovram {

class CNeSnmpListDlg : public CKListDialog {
public:
    // columnsStringId: the list's columns; function: the right the list and
    // its changes need (the dialog opens for the access mode's letter, on
    // the context NE); deleteTable: where Delete sends the row chosen.
    CNeSnmpListDlg(int templateId, int columnsStringId, PrivilegeFunction function, TableCode deleteTable,
                   ui::Window* parent);

    // The caption, then Fill.
    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    // Queries the NE's table and fills the list.
    virtual void Fill() = 0;
    // The list only shows: Modify, Add and Delete do nothing.
    bool ReadOnly() const { return GetAccessMode() == kAccessShow; }
    // The selected row, else one is asked for (-1).
    int ChosenRow();
    // Before a modify: the row chosen, -1 in show mode or when none is.
    int RowToModify() { return ReadOnly() ? -1 : ChosenRow(); }
    // The number a (hidden) column of the row holds.
    std::uint32_t NumberAt(int row, int column) const;
    // Opens a row's setting dialog on the list's NE in the access mode; true
    // on OK. A modify's dialog takes the list's read as its own: the list
    // holds rows only when its read succeeded.
    template <class Dialog>
    bool RunSetting(Dialog& dlg, std::uint8_t accessMode)
    {
        dlg.SetNeEntity(GetNeId());
        dlg.SetAccessMode(accessMode);
        if (accessMode == kAccessModify)
            dlg.CarryOpenerRead(true);
        return dlg.DoModal() == ui::IDOK;
    }
    // Before a delete: the NE still there, the right to delete, a selected
    // row (else asked for). The row, -1 when the delete may not go on.
    int RowToDelete();
    // Deletes the row's record (key: what the NE finds it by) on the NE and,
    // when the NE took it, the row.
    template <class Record>
    void DeleteRow(int row, const Record& key, TableCode table, int failStringId)
    {
        std::vector<Record> replies;
        if (Write(ActionRight(comm::RecordAction::Delete), comm::RecordAction::Delete, table, key, replies,
                  failStringId) != 0)
            return;
        Item<ui::ListView>(IDC_LIST)->DeleteItem(row);
        UpdateListCommands();
    }

    // A new row at the end: its running number (the next one) as first
    // text and item data, and the mark of its state. The row's index.
    int AppendRow(std::uint32_t rowState);
    void SetRowState(int row, std::uint32_t rowState);
    // The row whose column holds the text, -1 when none.
    int FindRow(int column, const std::string& text) const;
    // The row whose column holds the key, its state mark renewed, or a new
    // row when none has it (the NE holds one row per key); scrolled into
    // view. -1 when no row could be made.
    int KeyedRow(int column, const std::string& key, std::uint32_t rowState);
    void RestartNumbers() { nextNumber_ = 0; }

    // The Modify, Add and Delete of a list whose changes wait for its read
    // (ListRead) as well as for a mode that changes; Delete acts on the
    // rows deletable takes (empty: any).
    std::vector<ListCommandDecl> EditCommands(std::function<void()> modify, std::function<void()> add,
                                              std::function<void()> remove, std::function<bool(int row)> deletable = {});
    // The list was read: the changes EditCommands declared are offered.
    void ListRead();
    bool MayChange() const override;

private:
    int columnsStringId_;
    std::uint32_t nextNumber_ = 0;
    bool changesWaitForRead_ = false;
    bool read_ = false;
};

} // namespace ovram
