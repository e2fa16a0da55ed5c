#pragma once
// CAboutDlg: the About dialog. It names the program and its version, and
// shows the notice of the current mode (server or direct control) followed
// by the line that names the maker; the other mode's notice is hidden.

#include <array>
#include <cstdint>

#include "kit/KDialog.h"

namespace ovram {

// The program's version, most significant part first; the About dialog shows
// it and the server log-on announces it.
inline constexpr std::array<std::uint16_t, 4> kProductVersion{1, 0, 0, 0};

class CAboutDlg : public CKDialog {
public:
    explicit CAboutDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
};

} // namespace ovram
