#pragma once
// What a user may do: one privilege string per user class (0 Administrator,
// 1 Manager, 2 User), one access letter per function index 0..126.
// Letters from weakest to strongest: '-' (or anything else) none, 'q' query,
// 'm' modify, 'c' create, 'd' delete, 'a' all. Checks read the strings without
// the data lock while the dispatcher rewrites them, so each letter is atomic.

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "core/PrivilegeFunctions.h"

namespace ovram {

inline constexpr int kPrivilegeLength = 127;
inline constexpr int kPrivilegeClasses = 3;

class CPrivilegeTable {
public:
    CPrivilegeTable(); // all three strings 127 '-'

    // The class's 127 letters; nullopt for a class other than 0, 1, 2.
    [[nodiscard]] std::optional<std::string> GetPrivilegeString(int userClass) const;
    // 127 '-', then the first min(strlen, 127) characters of text over its start.
    // 0, or -1 for a null text or an unknown class.
    int SetPrivilegeString(int userClass, const char* text);
    // Classes 0, 1, 2 in that order; 0. The strings count as read.
    int SetPrivilegeStrings(const char* admin, const char* manager, const char* user);
    // All three strings back to 127 '-', not read: a log-on starts here,
    // and only a reply of the rights table makes them read again.
    void Clear();
    // Whether the strings were set as a whole (the rights table's reply, or
    // the letters of direct control) since the last Clear.
    [[nodiscard]] bool IsRead() const { return read_.load(std::memory_order_acquire); }
    // Whether the class's letter of the function grants `access` ('q' 'm' 'c'
    // 'd', or 'x' which asks for 'a'); false for an unknown class, an index
    // outside the string and any other access letter.
    [[nodiscard]] bool MayUse(int userClass, PrivilegeFunction function, char access) const;

private:
    std::array<std::array<std::atomic<char>, kPrivilegeLength + 1>, kPrivilegeClasses> strings_;
    std::atomic<bool> read_{false};
};

// Rank of a privilege letter in a string: a 5, d 4, c 3, m 2, q 1, else 0.
[[nodiscard]] int PrivilegeLetterRank(char letter);

} // namespace ovram
