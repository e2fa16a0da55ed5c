/*
 * Answers user administration questions from plain arguments, with no shared state. The role
 * checks rest on CompareUserRoles, where a positive result means that the first role outranks the
 * second. The access functions convert between a letter, its shown text and a set of boxes through
 * kBoxLetters, whose order must match the AccessBox values.
 */
#include "server/users/UserAdminRules.h"

#include <algorithm>
#include <utility>

#include "core/UserRecord.h"

namespace ovram {

bool MayOpenUser(int loginRole, int targetRole, bool self)
{
    // At equal rank only an Administrator or the account's owner passes; a lower rank is refused
    // before either is considered.
    const int r = CompareUserRoles(loginRole, targetRole);
    if (r < 0)
        return false;
    return r > 0 || loginRole == kRoleAdministrator || self;
}

RoleChoices AllowedRoles(int loginRole, bool self)
{
    switch (loginRole) {
    case kRoleAdministrator:
        return {true, true, true};
    case kRoleManager:
        // A Manager may keep his own role but not give it to someone else.
        return {false, self, true};
    case kRoleUser:
        return {false, false, self};
    default:
        return {};
    }
}

bool IsRoleAllowed(const RoleChoices& choices, int role)
{
    switch (role) {
    case kRoleAdministrator:
        return choices.administrator;
    case kRoleManager:
        return choices.manager;
    case kRoleUser:
        return choices.user;
    default:
        return false;
    }
}

bool MayActOnUser(int loginRole, int targetRole)
{
    return loginRole == kRoleAdministrator || CompareUserRoles(loginRole, targetRole) > 0;
}

namespace {
// The letters of the boxes, weakest first.
constexpr char kBoxLetters[kAccessBoxCount] = {'q', 'm', 'c', 'd', 'a'};
} // namespace

std::string AccessText(char letter)
{
    if (letter == 'a')
        return "a";
    std::string text;
    for (int box = kBoxQuery; box < kBoxAll; ++box) {
        text += text.empty() ? std::string(1, kBoxLetters[box]) : std::string(" + ") + kBoxLetters[box];
        if (kBoxLetters[box] == letter)
            return text;
    }
    return {};
}

AccessBoxes BoxesOfText(std::string_view text)
{
    AccessBoxes boxes{};
    // "q + m" sets the first two boxes; "a" alone sets all five.
    for (int box = kBoxQuery; box < kAccessBoxCount; ++box)
        if (text.find(kBoxLetters[box]) != std::string_view::npos)
            for (int weaker = kBoxQuery; weaker <= box; ++weaker)
                boxes[static_cast<std::size_t>(weaker)] = true;
    return boxes;
}

void FollowBoxClick(AccessBoxes& boxes, AccessBox clicked)
{
    const auto at = static_cast<std::size_t>(clicked);
    if (boxes[at]) {
        for (std::size_t weaker = 0; weaker < at; ++weaker)
            boxes[weaker] = true;
    } else if (clicked != kBoxAll) {
        // With all five set, clearing create also clears delete and ALL, so LetterOfBoxes then
        // gives 'm'.
        for (std::size_t stronger = at + 1; stronger < boxes.size(); ++stronger)
            boxes[stronger] = false;
    }
}

char LetterOfBoxes(const AccessBoxes& boxes)
{
    for (int box = kBoxAll; box >= kBoxQuery; --box)
        if (boxes[static_cast<std::size_t>(box)])
            return kBoxLetters[box];
    return '-';
}

std::vector<std::string> SplitOperationText(std::string_view text)
{
    constexpr char kEsc = '\x1b';
    constexpr std::size_t kParts = 3;
    std::vector<std::string> parts;
    std::size_t at = 0;
    // "A", ESC, ESC, "B" gives A and B, the empty part between them being skipped. Text after the
    // third kept part is dropped.
    while (at <= text.size() && parts.size() < kParts) {
        const std::size_t end = std::min(text.find(kEsc, at), text.size());
        if (end > at)
            parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

RefreshTiming NextRefresh(std::int64_t due, std::int64_t period, std::int64_t now)
{
    // With due 100 and period 30, now 110 gives next due 130 and a wait of 20, while now 135 is 35
    // late and gives 165 and 30.
    const std::int64_t late = now - due;
    if (late < 0 || late > period)
        return {now + period, period};
    return {due + period, period - late};
}

} // namespace ovram
