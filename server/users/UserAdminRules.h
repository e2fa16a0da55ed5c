#pragma once
// The rules of user administration that hold apart from any window: who may
// open, re-role, delete or log out whom; how the access-control editor's
// check boxes follow each other and which letter they make; how an
// operation text splits; when the online list's next self-timed
// refresh is due. The dialogs ask these just before they act.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovram {

// ---- roles --------------------------------------------------------------

// Whether the login user may open the account of a user of targetRole (self:
// the account is his own). An Administrator opens any account; the others
// open accounts they outrank, and their own.
bool MayOpenUser(int loginRole, int targetRole, bool self);

// The roles the login user may give an account he edits (self: his own).
struct RoleChoices {
    bool administrator = false;
    bool manager = false;
    bool user = false;
};
RoleChoices AllowedRoles(int loginRole, bool self);
bool IsRoleAllowed(const RoleChoices& choices, int role);

// Whether the login user may act on another user's account or session
// (delete it, force it off): an Administrator, or a user who outranks it.
bool MayActOnUser(int loginRole, int targetRole);

// ---- the access-control editor --------------------------------------------

// The five check boxes, weakest first; each grants what those before it grant.
enum AccessBox : int { kBoxQuery, kBoxModify, kBoxCreate, kBoxDelete, kBoxAll, kAccessBoxCount };
using AccessBoxes = std::array<bool, kAccessBoxCount>;

// The letters a function's letter grants, as the list shows them ("q + m").
std::string AccessText(char letter);
// The boxes a row's shown text sets.
AccessBoxes BoxesOfText(std::string_view text);
// After the person clicked a box (its new state already in boxes): setting
// a box sets the weaker ones, clearing it clears the stronger ones (the
// ALL box cleared clears nothing else).
void FollowBoxClick(AccessBoxes& boxes, AccessBox clicked);
// The letter of the strongest box set, '-' when none.
char LetterOfBoxes(const AccessBoxes& boxes);

// ---- the operation log ------------------------------------------------------

// The function, action and parameters of an operation text (parts joined
// by ESC); empty parts are skipped, at most three are kept.
std::vector<std::string> SplitOperationText(std::string_view text);

// ---- the self-timed refresh ---------------------------------------------------

// After a refresh that was due at `due` and ended at `now`: the next due
// time and the wait until it. Refreshes stay one period apart, due time to
// due time; one that overran its period (or a clock that went back) starts
// a fresh period from now.
struct RefreshTiming {
    std::int64_t nextDue = 0;
    std::int64_t delay = 0;
};
RefreshTiming NextRefresh(std::int64_t due, std::int64_t period, std::int64_t now);

} // namespace ovram
