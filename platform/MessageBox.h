#pragma once
// The system message box: a text, a caption and the classic type bits
// (buttons, default button, icon); returns the id of the button pressed.
// Tests and headless runs install an answerer instead of a person.

#include <functional>
#include <vector>
#include <string>
#include <string_view>

#include "platform/Messages.h"

namespace ovram::ui {

class Window;

// Shows the box modally (owner may be nullptr) and returns IDOK, IDCANCEL,
// IDYES, ... Closing the box without a button gives IDCANCEL when the box has
// a Cancel button, else the first button's id (IDOK for OK alone).
int MessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned type);

// Replaces the person in front of the screen: the answerer gets text, caption
// and type and returns the button id. An empty function restores the real box.
using MessageBoxAnswerer = std::function<int(const std::string& text, const std::string& caption, unsigned type)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// The button ids of a type's button set, left to right (MB_OK: {IDOK}).
std::vector<int> MessageBoxButtons(unsigned type);

} // namespace ovram::ui
