#pragma once
// A user account as the data store keeps it, and the role letters of the wire.

#include <cstdint>

namespace ovram {

// "A" Administrator 0, "B" Manager 1, "C" User 2; anything else (and null) -1.
int ParseUserRole(const char* letter);

// Role numbers: a lower number is the higher role; a number outside 0..2
// (a letter this client does not know) ranks below every known role.
inline constexpr int kRoleAdministrator = 0;
inline constexpr int kRoleManager = 1;
inline constexpr int kRoleUser = 2;

// 1 when the first role outranks the second, 0 when they are equal, -1
// otherwise.
int CompareUserRoles(int first, int second);

// The wire's letter of a role number; null for a number outside 0..2.
const char* UserRoleLetter(int role);

class CUserRecord {
public:
    CUserRecord(const char* name, const char* password, const char* fullName,
                const char* telephone, const char* division, const char* address,
                uint32_t scope, int userClass, const char* comment);

    void SetPassword(const char* text);
    void SetFullName(const char* text);
    void SetTelephone(const char* text);
    void SetDivision(const char* text);
    void SetAddress(const char* text);
    void SetComment(const char* text);

    uint32_t generation = 0;
    char name[11] = {};
    char password[11] = {};
    char fullName[21] = {};
    char telephone[21] = {};
    char division[21] = {};
    char address[61] = {};
    uint32_t locationScope = 0; // 0 = all locations
    char comment[61] = {};
    int userClass = -1;
    int inScope = 1;
};

} // namespace ovram
