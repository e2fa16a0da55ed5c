#pragma once
// The two reads of its test's status table that every line test dialog
// makes: the state when the dialog opens, and the state again just before
// a start.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/wire/NetDrvError.h"
#include "kit/KDialog.h"
#include "res/ids/Strings.h"
#include "xdsl/LoopTestLogic.h"

namespace ovram::looptest {

// The port's test state when the dialog opens (the contract's table). None
// when the read failed (the driver said why; the state stays unknown) or
// answered no record ("No data", and the dialog ends).
template <class Status, class StateOf>
std::optional<std::uint32_t> ReadStateAtOpen(CKDialog& dialog, std::uint32_t port, StateOf stateOf)
{
    std::vector<Status> rows;
    const int result = dialog.Read(port, rows);
    if (result != 0 && result != kNetDrvNoData)
        return std::nullopt;
    if (rows.empty()) {
        dialog.ShowErrorById(IDS_ERR_NO_DATA);
        dialog.EndDialog(ui::IDCANCEL);
        return std::nullopt;
    }
    return stateOf(rows.front());
}

// Whether a test may start now: the state read again must be one a test
// starts from. A running test or a state of no meaning has its status shown
// (showStatus) and "Fail to query"; a failed read only the driver's report.
template <class Status, class StateOf, class ShowStatus>
bool MayStart(CKDialog& dialog, TableCode table, std::uint32_t port, StateOf stateOf, ShowStatus showStatus)
{
    std::vector<Status> rows;
    if (dialog.Query(table, port, rows, IDS_FAIL_QUERY) != 0)
        return false;
    if (!rows.empty() && StateBeforeTest(stateOf(rows.front())).startAllowed)
        return true;
    if (!rows.empty())
        showStatus(StateBeforeTest(stateOf(rows.front())).text);
    dialog.ShowErrorById(IDS_FAIL_QUERY);
    return false;
}

} // namespace ovram::looptest
