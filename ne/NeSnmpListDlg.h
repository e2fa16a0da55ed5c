#pragma once
// What the NE's community list and trap-manager list share: a list of
// records of one NE table whose rows carry a running number as item data,
// the enabled and disabled marks with their legend, export of the list,
// and delete of the selected row by a request of the table's delete code.

#include <cstdint>
#include <string>

#include "app/KDialog.h"

namespace ovram {

class CNeSnmpListDlg : public CKDialog {
public:
    CNeSnmpListDlg(int templateId, ui::Window* parent);

protected:
    void OnDrawHook(ui::DeviceContext& dc) override;

    // A new row at the end: its running number (the next one) as first
    // text and item data, and the mark of its state. The row's index.
    int AppendRow(std::uint32_t rowState);
    void SetRowState(int row, std::uint32_t rowState);
    int SelectedRow() const;
    // The row whose column holds the text, -1 when none.
    int FindRow(int column, const std::string& text) const;
    // The row whose column holds the key, its state mark renewed, or a new
    // row when none has it (the NE holds one row per key); scrolled into
    // view. -1 when no row could be made.
    int KeyedRow(int column, const std::string& key, std::uint32_t rowState);
    void RestartNumbers() { nextNumber_ = 0; }
    // The text of a column in the row whose item data is given ("" when
    // none), for sorting.
    std::string CellOf(std::intptr_t data, int column) const;
    // Sorting: the texts' order ignoring case, ties by running number, and
    // the whole reversed when the key asks for descending order.
    static int OrderedBy(int textOrder, std::intptr_t data1, std::intptr_t data2, unsigned key);
    static int KeyColumn(unsigned key) { return static_cast<int>(key & ~kDescending); }
    static constexpr unsigned kDescending = 0x8000;
    // Export of the list into a file named after the stem.
    void ExportList(const char* stem);

private:
    std::uint32_t nextNumber_ = 0;
};

} // namespace ovram
