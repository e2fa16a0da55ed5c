#include "server/users/UserAdminRules.h"

#include <algorithm>
#include <utility>

#include "core/UserRecord.h"

namespace ovram {

bool MayOpenUser(int loginRole, int targetRole, bool self)
{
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

void NormaliseRange(LogRange& r)
{
    if (r.last < r.first)
        std::swap(r.first, r.last);
    const std::int64_t lowest = r.total == 0 ? 0 : 1;
    if (r.first <= 0)
        r.first = lowest;
    if (r.first > r.total)
        r.first = r.total;
    if (r.last <= 0)
        r.last = lowest;
    if (r.last > r.total)
        r.last = r.total;
    if (r.last - r.first + 1 > kLogPageMost)
        r.last = r.first + kLogPageMost - 1;
}

namespace {
std::int64_t PageSize(const LogRange& r) { return r.last - r.first + 1; }

void ToLastPage(LogRange& r, std::int64_t n)
{
    r.last = r.total;
    r.first = r.total - n + 1;
}
} // namespace

void MovePage(LogRange& r, PageMove move)
{
    NormaliseRange(r);
    const std::int64_t n = PageSize(r);
    switch (move) {
    case PageMove::First:
        r.first = 1;
        r.last = n;
        break;
    case PageMove::Last:
        ToLastPage(r, n);
        break;
    case PageMove::Next:
        r.first = r.last + 1;
        r.last = std::min(r.last + n, r.total);
        break;
    case PageMove::Previous:
        r.first -= n;
        r.last -= n;
        if (r.last <= 0)
            ToLastPage(r, n);
        else if (r.first <= 0)
            r.first = 1;
        break;
    }
}

void SpinPage(LogRange& r, int step)
{
    NormaliseRange(r);
    if (r.total == 0 || r.first == r.last || step == 0)
        return;
    const std::int64_t n = PageSize(r);
    const std::int64_t d = step > 0 ? 1 : -1;
    r.first += d * n;
    r.last += d * n;
    if (d > 0) {
        if (r.first > r.total) {
            r.first = 1;
            r.last = n;
        } else if (r.last > r.total) {
            r.last = r.total;
        }
    } else {
        if (r.last < 1)
            ToLastPage(r, n);
        else if (r.first < 1)
            r.first = 1;
    }
}

bool CanPageBack(const LogRange& r) { return r.first > 1; }
bool CanPageForward(const LogRange& r) { return r.last < r.total; }
bool CanSpin(const LogRange& r)
{
    return r.total != 0 && r.first != r.last && !(r.first <= 1 && r.last >= r.total);
}

std::vector<std::string> SplitOperationText(std::string_view text)
{
    constexpr char kEsc = '\x1b';
    constexpr std::size_t kParts = 3;
    std::vector<std::string> parts;
    std::size_t at = 0;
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
    const std::int64_t late = now - due;
    if (late < 0 || late > period)
        return {now + period, period};
    return {due + period, period - late};
}

} // namespace ovram
