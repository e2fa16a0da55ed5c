#pragma once
// Small text rules the NE dialogs share: blanks trimmed from names, the
// characters a community, an FTP user or an FTP password may hold, and the
// services text of an NE's MIB-2 system group.

#include <cstdint>
#include <string>


namespace ovram {

// The text without blanks (and tabs) at either end.
std::string TrimBlanks(const std::string& text);
// The position of the first character that is not a letter, a digit, '-',
// '.', '@' or '_'; -1 when every character may stand.
int FirstInvalidHostNameChar(const std::string& text);
// "Layer" followed by the layers the services byte names (bit j is layer
// j + 1), separated by commas: "Layer", "Layer 2, 3".
std::string ServicesText(std::uint8_t services);

} // namespace ovram
