#pragma once
// The pickers the user administration dialogs share: locations in tree
// order within the login user's scope, the NEs of a location, the users in
// scope, and the data the lists show of a user. Each takes the data lock
// itself.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace ovram {

namespace ui {
class ComboBox;
}

inline constexpr char kRootLocationName[] = "<Root>";

// With withRoot "<Root>" (id 0) first; then the locations inside the login
// user's scope in tree order (parents before children, siblings in order),
// from the scope location, or from the top without a scope. Item data: the
// location id. Selects `selected`, else the first item.
void FillScopeLocations(ui::ComboBox& combo, bool withRoot, std::uint32_t selected);

// The NEs of a location (and below it with the INCLSUBNE setting), by name,
// after " <ALL>" (NE id 0) for location 0. Item data: the NE id. Selects
// `selected` when listed, else the first item.
void FillLocationNes(ui::ComboBox& combo, std::uint32_t locationId, std::uint32_t selected);

// " <ALL>" first, then the users inside the login user's scope by name;
// selects `selected` when listed, else " <ALL>".
void FillScopeUsers(ui::ComboBox& combo, const std::string& selected);

// The name of a user's location, "<Root>" when it has none.
std::string UserLocationName(std::uint32_t locationId);

// The item data of the combo's selection (0 when none).
std::uint32_t SelectedData(const ui::ComboBox& combo);

// The text without blanks (spaces, tabs, line ends) at either end.
std::string TrimUserText(const std::string& text);

} // namespace ovram
