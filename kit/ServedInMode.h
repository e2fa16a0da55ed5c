#pragma once
// What the mode the program runs in can carry, known before anything is
// sent. In server mode every request goes through the server's catalogue,
// and a table the catalogue lacks is refused by the driver before sending:
// its "failed to parse EMS message" would send a person looking for a reply
// that never came. Where a dialog reaches such a table it greys what would
// send it, with UnservedWhy as the tip, and a way round the greying (a key,
// a command sent to the dialog) ends in RefuseUnserved's box.
//
//   if (RefuseUnserved(kTableBoardSettingCheck, kEmsModify, IDS_FAIL_UPDATE))
//       return; // nothing was sent

#include <cstdint>

#include "core/PrivilegeFunctions.h"
#include "core/wire/layouts/RecordLayout.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"

namespace ovram {

// The string saying why a request of that table and type (1 query, 2
// modify) cannot go out in this mode, 0 when it can. Direct control's driver
// maps its tables as it builds each request: it is asked nothing here.
[[nodiscard]] int UnservedWhy(TableCode table, std::uint8_t type);

// The string saying why a request of that table and type cannot carry the
// record's member at `field` in this mode (the peer's record has no room
// for that setting, and a change of it would be lost without a word), 0
// when it can.
[[nodiscard]] int UnservedWhy(TableCode table, std::uint8_t type, FieldAt field);

// The string saying why no role can hold a right of that function in this
// mode (a function past the letters a server's role carries), 0 when one can.
[[nodiscard]] int UnservedWhy(PrivilegeFunction function);

struct DialogContract;
// Why a dialog with this contract cannot be used by anyone in this mode: its
// open right, every function of its openAnyOf, or its write right lies past
// the role letters, or the tables it reads or writes are not served. 0 when
// nothing of it stands in the way. What the dialog reaches outside its
// contract is not seen here.
[[nodiscard]] int UnservedWhy(const DialogContract& contract);

// Shows the failure box of a request that cannot go out in this mode
// ("<title>:\n\n<why>") and gives true; false, and nothing shown, when it can.
bool RefuseUnserved(TableCode table, std::uint8_t type, unsigned failureTitle);

class CKDialog;

// A control whose action sends a request of that table and type: where the
// mode cannot carry it, held greyed whatever the dialog enables later
// (CControlOps::HoldControl), with the reason as its tip. The reason, or 0
// when the mode carries it and nothing is held.
int HoldUnserved(CKDialog& dialog, int controlId, TableCode table, std::uint8_t type);

// Holds the dialog's OK greyed with the string why as its tip, whatever its
// contract allows later; with why 0, takes the tip away and gives OK back
// to what the dialog's contract allows (where the contract does not hold
// OK, the dialog's own enabling stands).
void HoldOkFor(CKDialog& dialog, int why);

} // namespace ovram
