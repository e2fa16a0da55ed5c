/*
 * Tells whether a table request, a field or a privilege can be served in the current mode, as 0
 * for yes or the string id of the reason. Direct control serves everything; otherwise the EMS
 * catalogue and the role letters decide. The contract overload combines the simpler ones, and the
 * last three functions turn a reason into a message or a held control.
 */
#include "kit/ServedInMode.h"

#include <algorithm>

#include "comm/EmsCatalogue.h"
#include "core/wire/NetDrvError.h"
#include "kit/BaseHost.h"
#include "kit/DialogContract.h"
#include "kit/KDialog.h"
#include "kit/MessageOps.h"
#include "platform/Resources.h"
#include "res/ids/Shell.h"

namespace ovram {

int UnservedWhy(TableCode table, std::uint8_t type)
{
    if (BaseHost().IsDirectControl() != 0)
        return 0;
    return comm::FindEmsRequestCase(table, type) != nullptr ? 0 : IDS_WHY_SERVER_LACKS_TABLE;
}

int UnservedWhy(TableCode table, std::uint8_t type, FieldAt field)
{
    if (const int why = UnservedWhy(table, type); why != 0)
        return why;
    // A 0 from the call above may only mean direct control, where the field must not be looked up
    // either.
    if (BaseHost().IsDirectControl() != 0)
        return 0;
    return comm::EmsRequestCarries(table, type, field.off, field.size) ? 0 : IDS_WHY_SERVER_LACKS_SETTING;
}

int UnservedWhy(PrivilegeFunction function)
{
    if (BaseHost().IsDirectControl() != 0)
        return 0;
    return PrivilegeIndex(function) < comm::kEmsRoleLetters ? 0 : IDS_WHY_BEYOND_ROLE_LETTERS;
}

int UnservedWhy(const DialogContract& contract)
{
    // The first reason found wins: opening, then the write privilege, then the read and write
    // tables.
    if (contract.open.checked)
        if (const int why = UnservedWhy(contract.open.function); why != 0)
            return why;
    // One served function is enough. Without the empty test, none_of would be true for an empty
    // list and front() undefined.
    if (!contract.openAnyOf.empty() &&
        std::ranges::none_of(contract.openAnyOf, [](PrivilegeFunction f) { return UnservedWhy(f) == 0; }))
        return UnservedWhy(contract.openAnyOf.front());
    if (contract.writes || contract.writeFunction)
        if (const int why = UnservedWhy(contract.WriteFunction()); why != 0)
            return why;
    if (contract.reads)
        if (const int why = UnservedWhy(*contract.reads, kEmsQuery); why != 0)
            return why;
    if (contract.writes)
        return UnservedWhy(*contract.writes, kEmsModify);
    return 0;
}

bool RefuseUnserved(TableCode table, std::uint8_t type, unsigned failureTitle)
{
    // True means the user has already been told, so the caller should stop.
    const int why = UnservedWhy(table, type);
    if (why == 0)
        return false;
    (void)ShowMessageDialog(ComposeErrorMessage(failureTitle, ui::LoadString(why)).c_str(), ui::MB_OK);
    return true;
}

int HoldUnserved(CKDialog& dialog, int controlId, TableCode table, std::uint8_t type)
{
    const int why = UnservedWhy(table, type);
    if (why != 0)
        dialog.HoldControl(controlId, why);
    return why;
}

void HoldOkFor(CKDialog& dialog, int why)
{
    // Held, OK stays greyed whatever the contract allows meanwhile.
    dialog.HoldControl(ui::IDOK, why);
    // With no reason left, OK follows what the dialog allows now instead of simply being enabled.
    if (why == 0 && dialog.HoldsOk())
        dialog.EnableControl(ui::IDOK, dialog.AllowsOk() ? 1 : 0);
}

} // namespace ovram
