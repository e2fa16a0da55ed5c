/*
 * Keeps one string of access letters per user class and answers whether a class may use a
 * function. A check picks the letter at the function's index, ranks it and compares it with the
 * rank the access needs. Letters are separate atomics, so a reader during an update can see a mix
 * of old and new ones. Checks do not consult the read flag.
 */
#include "core/Privilege.h"

#include <cstring>

namespace ovram {

int PrivilegeLetterRank(char letter)
{
    switch (letter) {
    case 'q': return 1;
    case 'm': return 2;
    case 'c': return 3;
    case 'd': return 4;
    case 'a': return 5;
    default: return 0;
    }
}

CPrivilegeTable::CPrivilegeTable()
{
    for (auto& s : strings_) {
        for (int i = 0; i < kPrivilegeLength; ++i)
            s[i].store('-', std::memory_order_relaxed);
        // The terminator is written here once; later updates touch only the 127 letters before it.
        s[kPrivilegeLength].store('\0', std::memory_order_relaxed);
    }
}

std::optional<std::string> CPrivilegeTable::GetPrivilegeString(int userClass) const
{
    if (userClass < 0 || userClass >= kPrivilegeClasses)
        return std::nullopt;
    std::string out(kPrivilegeLength, '-');
    for (int i = 0; i < kPrivilegeLength; ++i)
        out[i] = strings_[userClass][i].load(std::memory_order_relaxed);
    return out;
}

int CPrivilegeTable::SetPrivilegeString(int userClass, const char* text)
{
    if (text == nullptr || userClass < 0 || userClass >= kPrivilegeClasses)
        return -1;
    auto& s = strings_[userClass];
    // strnlen stops at 127, so longer text is cut. A shorter text also resets the tail: "aq"
    // leaves 125 positions at '-'.
    const std::size_t n = strnlen(text, kPrivilegeLength);
    // Letter by letter, so that a concurrent check sees an old or a new letter,
    // never a terminator inside the string.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kPrivilegeLength); ++i)
        s[i].store(i < n ? text[i] : '-', std::memory_order_relaxed);
    return 0;
}

int CPrivilegeTable::SetPrivilegeStrings(const char* admin, const char* manager, const char* user)
{
    SetPrivilegeString(0, admin);
    SetPrivilegeString(1, manager);
    SetPrivilegeString(2, user);
    // The release store follows the letters and pairs with the acquire load in IsRead, so a thread
    // that sees true also sees the letters stored before it.
    read_.store(true, std::memory_order_release);
    return 0;
}

void CPrivilegeTable::Clear()
{
    read_.store(false, std::memory_order_release);
    for (int userClass = 0; userClass < kPrivilegeClasses; ++userClass)
        (void)SetPrivilegeString(userClass, "");
}

bool CPrivilegeTable::MayUse(int userClass, PrivilegeFunction function, char access) const
{
    const int index = PrivilegeIndex(function);
    if (userClass < 0 || userClass >= kPrivilegeClasses)
        return false;
    if (index < 0 || index > kPrivilegeLength)
        return false;
    int required;
    switch (access) {
    case 'q': required = 1; break;
    case 'm': required = 2; break;
    case 'c': required = 3; break;
    case 'd': required = 4; break;
    case 'x': required = 5; break; // execute asks for the "all" right
    default: return false;
    }
    const int have = PrivilegeLetterRank(strings_[userClass][index].load(std::memory_order_relaxed));
    // A higher right includes the lower ones: 'c' has rank 3, so it grants 'q', 'm' and 'c' but
    // refuses 'd' (4) and 'x' (5).
    return have >= required;
}

} // namespace ovram
