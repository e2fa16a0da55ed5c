#pragma once
// CLocationListDlg: the locations of a subtree (its context location; 0 for
// every root location) in a list, with Show, Modify, Add and Delete of one
// location, its active alarms and alarm history, and the list's export. The
// list is filled from the data store when the dialog opens and afterwards
// only by its own commands.
//
//   CLocationListDlg dlg;
//   dlg.SetLocationId(locationId);
//   dlg.DoModal();

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/DialogOpeners.h"
#include "kit/KListDialog.h"

namespace ovram {

class CLocationRecord;

class CLocationListDlg : public CKListDialog {
public:
    // The alarm commands open the alarm and event criteria of the location
    // (opens::AlarmCriteria); until the fault-management dialogs register
    // it, the two commands stay greyed.
    static bool HasAlarmCriteria() { return static_cast<bool>(Opener<opens::AlarmCriteria>()); }

    explicit CLocationListDlg(ui::Window* parent = nullptr);

    // Adds a row for every location in the user's scope at and below the
    // location (null: every root location), depth first.
    void FillList(const CLocationRecord* location);

protected:
    bool OnInitDialog() override;
    void OnRowOpen(int /*row*/) override { OnShow(); }

private:
    void FillSubtree(const CLocationRecord* location);
    void AddRow(const CLocationRecord& location);
    // The row's six texts from the location record.
    void WriteRow(int row, const CLocationRecord& location);
    // The location of the selected row, or 0 after reporting that none is.
    std::uint32_t SelectedLocation();
    void OnShow();
    void OnModify();
    void OnAdd();
    void OnDelete();
    void OnAlarms(int active);
    // What the list sorts a location's row by; none when it has gone. The
    // superior of a root location is empty.
    struct LocationSortFacts {
        std::string name;
        std::string superior;
        std::string contact;
        std::string telephone;
        std::string mobile;
        std::string email;
    };
    // In the ids' order, read under one hold of the data lock.
    std::vector<std::optional<LocationSortFacts>> FactsOf(const std::vector<std::intptr_t>& ids);

    unsigned rowNumber_ = 0;
};

} // namespace ovram
