#pragma once
// The privilege functions: what a letter of a privilege string governs. Each
// index is written once, in PrivilegeFunctions.def; no number converts to a
// PrivilegeFunction, so a check cannot be handed a bare index.
//
// The access letters a check asks for, weakest first: 'q' query, 'm' modify,
// 'c' create, 'd' delete, 'x' execute (granted by 'a' alone).

#include <cstddef>
#include <iterator>

namespace ovram {

enum class PrivilegeFunction : int {
#define OVRAM_PRIVILEGE_FUNCTION(name, index, text) name = index,
#define OVRAM_PRIVILEGE_SHARED(name, function, text) name = function,
#include "core/PrivilegeFunctions.def"
#undef OVRAM_PRIVILEGE_SHARED
#undef OVRAM_PRIVILEGE_FUNCTION
};

namespace access {
inline constexpr char kQuery = 'q';
inline constexpr char kModify = 'm';
inline constexpr char kCreate = 'c';
inline constexpr char kDelete = 'd';
inline constexpr char kExecute = 'x';
} // namespace access

struct PrivilegeFunctionInfo {
    PrivilegeFunction function;
    const char* name; // as written in the .def
    const char* text; // what the function covers, for logs and tests
};

// The functions with an index of their own (a shared name is its function).
inline constexpr PrivilegeFunctionInfo kPrivilegeFunctions[] = {
#define OVRAM_PRIVILEGE_FUNCTION(name, index, text) {PrivilegeFunction::name, #name, text},
#define OVRAM_PRIVILEGE_SHARED(name, function, text)
#include "core/PrivilegeFunctions.def"
#undef OVRAM_PRIVILEGE_SHARED
#undef OVRAM_PRIVILEGE_FUNCTION
};

constexpr bool PrivilegeFunctionsAreDistinct()
{
    for (const PrivilegeFunctionInfo& a : kPrivilegeFunctions)
        for (const PrivilegeFunctionInfo* b = &a + 1; b != std::end(kPrivilegeFunctions); ++b)
            if (a.function == b->function)
                return false;
    return true;
}
static_assert(PrivilegeFunctionsAreDistinct(), "a privilege index is named twice in PrivilegeFunctions.def");

constexpr int PrivilegeIndex(PrivilegeFunction f) { return static_cast<int>(f); }

// The entry of a function, or null for an index no function has.
[[nodiscard]] constexpr const PrivilegeFunctionInfo* FindPrivilegeFunction(int index)
{
    for (const PrivilegeFunctionInfo& f : kPrivilegeFunctions)
        if (PrivilegeIndex(f.function) == index)
            return &f;
    return nullptr;
}

} // namespace ovram
