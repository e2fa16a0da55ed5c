/*
 * Maps the wire's role letters to role numbers and back, ranks two roles against each other, and
 * fills the fixed-size text fields of a user record through CopyCut.
 */
#include "core/UserRecord.h"

#include <cstring>

#include "core/TextFields.h"

namespace ovram {

namespace {
// The wire's role letters, by role number.
const char* const kRoleLetters[] = {"A", "B", "C"};
} // namespace

int ParseUserRole(const char* letter)
{
    if (!letter)
        return -1;
    // The role number is also the index into kRoleLetters, so the role constants and that table
    // must keep the same order.
    for (int role = kRoleAdministrator; role <= kRoleUser; ++role)
        if (std::strcmp(letter, kRoleLetters[role]) == 0)
            return role;
    return -1;
}

int CompareUserRoles(int first, int second)
{
    const auto known = [](int role) { return role >= kRoleAdministrator && role <= kRoleUser; };
    // Two unknown numbers tie: 7 against -1 gives 0, while 7 against 2 gives -1.
    if (!known(first))
        return known(second) ? -1 : 0;
    // The unknown second role is ruled out before the numbers are compared, because -1 is below 0
    // as a number yet must lose to it.
    if (!known(second) || first < second)
        return 1;
    return first == second ? 0 : -1;
}

const char* UserRoleLetter(int role)
{
    return role >= kRoleAdministrator && role <= kRoleUser ? kRoleLetters[role] : nullptr;
}

CUserRecord::CUserRecord(const char* n, const char* pw, const char* full, const char* tel,
                         const char* div, const char* addr, uint32_t scope, int cls,
                         const char* cmt)
    : locationScope(scope), userClass(cls)
{
    CopyCut(name, n);
    SetPassword(pw);
    SetFullName(full);
    SetTelephone(tel);
    SetDivision(div);
    SetAddress(addr);
    SetComment(cmt);
}

void CUserRecord::SetPassword(const char* t) { CopyCut(password, t); }
void CUserRecord::SetFullName(const char* t) { CopyCut(fullName, t); }
void CUserRecord::SetTelephone(const char* t) { CopyCut(telephone, t); }
void CUserRecord::SetDivision(const char* t) { CopyCut(division, t); }
void CUserRecord::SetAddress(const char* t) { CopyCut(address, t); }
void CUserRecord::SetComment(const char* t) { CopyCut(comment, t); }

} // namespace ovram
