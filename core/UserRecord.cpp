#include "core/UserRecord.h"

#include <cstring>

#include "core/ValueHelpers.h"

namespace ovram {

int ParseUserRole(const char* letter)
{
    if (!letter)
        return -1;
    if (std::strcmp(letter, "A") == 0)
        return 0;
    if (std::strcmp(letter, "B") == 0)
        return 1;
    if (std::strcmp(letter, "C") == 0)
        return 2;
    return -1;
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
