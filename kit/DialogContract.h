#pragma once
// The contract of a dialog: what it asks of the user and the context before
// it opens, what it reads and what it writes, said once in the dialog's
// constructor (CKDialog::SetContract). The dialog base carries it out:
//  - at open (the end of the base's OnInitDialog) it asks the right of the
//    access mode and checks the context the dialog needs; a refusal is
//    reported ("No privilege", "Unknown NE", ...) and closes the dialog, and
//    the base's OnInitDialog returns false, so the dialog's own start-up
//    stops there;
//  - with okWaitsForRead, OK stays disabled until the dialog's read
//    succeeded (CKDialog::Read...), and disabled for good when it failed or
//    when the user lacks the write right; every write through the base then
//    waits for the read as well, so a dialog never writes what it did not read;
//  - with showModeWritesNothing (or showModeReadOnly), OK is disabled in show
//    mode and every write through the base is refused there;
//  - every read through the base (CKDialog::Read..., Query..., RunRequest)
//    first finds the context it needs still there, as a write does; a read
//    refused sends nothing;
//  - every write through the base (CKDialog::Write...) checks the whole
//    contract again just before the request: the context it needs is still
//    there (the NE not deleted meanwhile), the user class, the read it waits
//    for, show mode, and the write right: the write function with the letter
//    of the action ('m' modify, 'c' create, 'd' delete). A refusal is told
//    in the hint line; nothing is sent. Only after that check does the
//    write hold the pass that a change needs to reach a driver;
//  - a contract that writes says what (writes) and where the values it
//    writes come from (writesFrom): the dialog's own read, the row its
//    opener read, or what the person types. A contract that writes and
//    says none is refused at open ("Internal error"), and
//    scripts/check-dialog-rules.sh fails on it; a write of a table under a
//    contract that names no writes is refused ("Internal error"). A
//    contract that reads the table it writes waits for that read before a
//    write, whatever its writesFrom says.
//
// A read of the record the dialog edits (ReadRecord, ReadMatching) counts
// only when the reply holds that record: an answer without it is a failed
// read, and what is written back waits for it as for any failed read. A
// dialog whose reply means something else without the record reads with
// Read and says why at its contract.
//
// A tab page (CKTabDialog::AddPage) declares its own contract the same way,
// with what makes sense for a page: the right it asks when it is made (a
// refusal closes the dialog it lies in), what it reads and writes, and
// whether its writes wait for its read (writesWaitForRead). okWaitsForRead
// on a page holds the OK of the dialog it lies in until the page's read
// succeeded; the page's writes (page.Write...) wait for it either way, and
// ask the page's write right again just before the request.
//
//   CNeDnsServerSettingDlg::CNeDnsServerSettingDlg(...)
//   {
//       SetContract({.open = ByMode(PrivilegeFunction::DnsServers),
//                    .needs = Needs::Ne,
//                    .reads = kTableDnsServers,
//                    .okWaitsForRead = true,
//                    .writes = kTableDnsServers});
//   }
//
// A dialog that asks nothing at open says so: SetContract(kChecksNothingAtOpen)
// or .open = kNoRightAtOpen with the context it needs.

#include <cstdint>
#include <optional>
#include <span>

#include "core/PrivilegeFunctions.h"
#include "core/wire/TableCodes.h"

namespace ovram {

// A right: a function and the access letter asked of it.
struct Right {
    PrivilegeFunction function{};
    char letter = access::kQuery;
};

// A write whose right is no letter of a function (an editor the user class
// governs): the rest of the contract is checked all the same.
inline constexpr Right kNoLetterAsked{PrivilegeFunction{}, 0};

// The right a dialog asks at open, with a letter for each access mode.
struct OpenRight {
    PrivilegeFunction function{};
    char show = access::kQuery;
    char modify = access::kModify;
    char add = access::kCreate;
    bool checked = true; // false: no right is asked at open
};

// The letter of the access mode: 'q' show, 'm' modify, 'c' add.
constexpr OpenRight ByMode(PrivilegeFunction function) { return OpenRight{function}; }
// One letter whatever the mode (a transfer asking 'x', say).
constexpr OpenRight Always(PrivilegeFunction function, char letter)
{
    return OpenRight{function, letter, letter, letter};
}
inline constexpr OpenRight kNoRightAtOpen{PrivilegeFunction{}, 0, 0, 0, false};

// The context a dialog works on, checked at open after the right.
enum class Needs : std::uint8_t {
    Nothing,
    Ne,                   // the context NE exists ("Unknown NE")
    NeUnlessAdding,       // as Ne, except in add mode (the NE is being made)
    Location,             // the context location exists ("Unknown location")
    LocationUnlessAdding, // as Location, except in add mode
    ChosenLocation,       // location 0 stands for all; any other must exist
    NeOrChosenLocation,   // an NE when one is set, else as ChosenLocation
    User,                 // the context user exists ("Unknown user")
    // As Ne, and except in add mode the context entity is a port: another
    // entity is the opener's mistake ("Internal error", in a box).
    NePortUnlessAdding,
};

// Where the values a dialog writes come from.
enum class WritesFrom : std::uint8_t {
    // Not said: a contract that writes is refused at open.
    Unsaid,
    // The dialog's own read (of .reads, or of the records the client keeps
    // of the server's): every write waits for it, not in add mode, where the
    // person types the whole record.
    Read,
    // The row the dialog's opener read (CKDialog::CarryOpenerRead): the
    // opener's read state comes with it, and every write waits for it; a
    // setting opened from a list whose read failed writes nothing.
    OpenerRow,
    // Nothing read: the person types or chooses all that is written (add
    // mode, a command with the person's own arguments, a row chosen to
    // delete).
    Typed,
};

struct DialogContract {
    OpenRight open = kNoRightAtOpen;
    // Besides the open right: the user must hold the letter the open right
    // asks in the access mode on at least one of these functions (a dialog
    // whose parts each have their own function opens when any part may be
    // used); refused with "No privilege" as the open right is.
    std::span<const PrivilegeFunction> openAnyOf{};
    Needs needs = Needs::Nothing;
    // Checked after the needs, when not 0: the context entity is a port
    // ("Internal error" otherwise) of a card whose model is known ("Unknown
    // entity type") and takes this provisioning class at the port's position
    // ("Entity type is wrong"); a refusal closes the dialog it lies in.
    std::uint8_t portClass = 0;
    // In show mode OK, every declared field's control with its spin, and the
    // radio buttons are disabled: the dialog shows what it would edit in the
    // other modes.
    bool showModeReadOnly = false;
    // In show mode the dialog writes nothing: OK is disabled and a write
    // through the base is refused; the fields stay as they are.
    bool showModeWritesNothing = false;
    // The weakest user class allowed in (0 administrators only, 1 also
    // managers); -1: any class.
    int userClassAtMost = -1;
    // The table the dialog reads its records from, if any.
    std::optional<TableCode> reads{};
    // OK (and every write through the base) waits for a successful read;
    // not in add mode, where there is nothing to read.
    bool okWaitsForRead = false;
    // Every write through the base waits for a successful read, OK left as
    // it is (a tab page whose read failed writes nothing while the others
    // still do); okWaitsForRead implies it. Not in add mode either.
    bool writesWaitForRead = false;
    // The button that writes (OK, or a "Set" button of the dialog's).
    int okControl = 1;
    // The table the dialog writes, if any, and the function whose right a
    // write asks (by default the function asked at open).
    std::optional<TableCode> writes{};
    std::optional<PrivilegeFunction> writeFunction{};
    // Where the written values come from; said by every contract that writes.
    WritesFrom writesFrom = WritesFrom::Unsaid;

    PrivilegeFunction WriteFunction() const { return writeFunction.value_or(open.function); }
};

// What a dialog declares that asks nothing at open and writes nothing itself.
inline constexpr DialogContract kChecksNothingAtOpen{.open = kNoRightAtOpen};

} // namespace ovram
