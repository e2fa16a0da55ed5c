#pragma once
// Operations on groups of a window's controls by id (zero-terminated id
// lists; a missing control is ignored and reads as 0), and the font a dialog
// or view gives itself and all its controls. Shared by the dialog and view bases.

#include <cstdint>
#include <functional>
#include <map>

#include "platform/Dialog.h"

namespace ovram {

struct FontSpec;

class CControlOps {
public:
    explicit CControlOps(ui::Dialog& window) : window_(window) {}
    virtual ~CControlOps() = default;
    CControlOps(const CControlOps&) = delete;
    CControlOps& operator=(const CControlOps&) = delete;

    void EnableControls(const std::uint16_t* ids, int on);
    void EnableControl(int id, int on);
    int IsControlEnabled(int id) const;
    void ShowControls(const std::uint16_t* ids, int on);
    void ShowControl(int id, int on);
    int IsControlVisible(int id) const;
    void SetControlsReadOnly(const std::uint16_t* ids, int on);
    // The read-only state of an edit control.
    void SetControlReadOnly(int id, int on);
    int IsControlReadOnly(int id) const;
    // The control's tooltip from the string table; string 0 takes it away.
    void SetControlToolTip(int id, int stringId);
    // Holds the control greyed, whatever is enabled later, with the string
    // why as its tip (what the mode cannot carry, say); why 0 lets it go,
    // greyed until enabled again, and takes the tip away.
    void HoldControl(int id, int why);
    // The string a held control says; 0 when it is not held.
    int HeldWhy(int id) const;

private:
    ui::Dialog& window_;
    std::map<int, int> held_;
};

// The timers of a base's first show: the first show itself (firstShow runs
// it and tells whether one more drawing pass is due) and, 100 ms later, that
// pass. False for a timer of the window's own.
struct FirstShowTimers {
    int firstShow;
    int redraw;
};
bool RunFirstShowTimer(ui::Window& window, int id, FirstShowTimers timers, const std::function<bool()>& firstShow);

// A configuration font description with its size in points: the settings
// write the size in tenths of a point ("Arial,80,B" is the 8-point font the
// templates were laid out for); a size within the point range is kept.
FontSpec InPoints(const FontSpec& spec);
// The font of a configuration font description (size, bold, italic ...);
// none: the application's dialog font.
ui::FontSpec DialogFontFor(const FontSpec* spec);
// Gives the window and every control of it the font.
void ApplyFont(ui::Dialog& window, const ui::FontSpec& font);

} // namespace ovram
