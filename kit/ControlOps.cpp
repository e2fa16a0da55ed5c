/*
 * Enables, shows, hides and locks a window's controls by id, and works out and applies the dialog
 * font. The list forms walk a zero-terminated id array and hand each id to the single form, so the
 * rules sit there. HoldControl and EnableControl share held_, which maps a held control's id to
 * the string that tells why it stays greyed. DialogFontFor brings a configured size to points
 * through InPoints before it converts the description, and ApplyFont puts a finished font on the
 * window and its controls.
 */
#include "kit/ControlOps.h"

#include "core/IniFile.h"
#include "core/LogFont.h"
#include "kit/BaseHost.h"
#include "platform/Resources.h"

namespace ovram {

void CControlOps::EnableControls(const std::uint16_t* ids, int on)
{
    for (; ids != nullptr && *ids != 0; ++ids)
        EnableControl(*ids, on);
}

void CControlOps::SetControlToolTip(int id, int stringId)
{
    if (ui::Window* w = window_.GetDlgItem(id))
        w->SetToolTip(stringId != 0 ? ui::LoadString(stringId) : std::string());
}

void CControlOps::EnableControl(int id, int on)
{
    // A held control stays greyed even when on is set, and the refused request is not remembered:
    // letting the hold go later does not enable it.
    if (ui::Window* w = window_.GetDlgItem(id))
        w->Enable(on != 0 && !held_.contains(id));
}

void CControlOps::HoldControl(int id, int why)
{
    if (why != 0) {
        held_[id] = why;
        EnableControl(id, 0);
    } else {
        held_.erase(id);
    }
    SetControlToolTip(id, why);
}

int CControlOps::HeldWhy(int id) const
{
    const auto it = held_.find(id);
    return it != held_.end() ? it->second : 0;
}

int CControlOps::IsControlEnabled(int id) const
{
    ui::Window* w = window_.GetDlgItem(id);
    return w != nullptr && w->IsEnabled() ? 1 : 0;
}

void CControlOps::ShowControls(const std::uint16_t* ids, int on)
{
    for (; ids != nullptr && *ids != 0; ++ids)
        ShowControl(*ids, on);
}

void CControlOps::ShowControl(int id, int on)
{
    if (ui::Window* w = window_.GetDlgItem(id))
        w->Show(on != 0);
}

int CControlOps::IsControlVisible(int id) const
{
    ui::Window* w = window_.GetDlgItem(id);
    return w != nullptr && w->IsShownFlag() ? 1 : 0;
}

void CControlOps::SetControlsReadOnly(const std::uint16_t* ids, int on)
{
    for (; ids != nullptr && *ids != 0; ++ids)
        SetControlReadOnly(*ids, on);
}

void CControlOps::SetControlReadOnly(int id, int on)
{
    // The cast gives null for a missing control and for one that is no edit, so both are passed
    // over.
    if (auto* e = dynamic_cast<ui::Edit*>(window_.GetDlgItem(id)))
        e->SetReadOnly(on != 0);
}

int CControlOps::IsControlReadOnly(int id) const
{
    auto* e = dynamic_cast<ui::Edit*>(window_.GetDlgItem(id));
    return e != nullptr && e->IsReadOnly() ? 1 : 0;
}

bool RunFirstShowTimer(ui::Window& window, int id, FirstShowTimers timers, const std::function<bool()>& firstShow)
{
    if (id == timers.firstShow) {
        // Stopped before firstShow runs, so the timer cannot fire again and start the first show a
        // second time while it works.
        window.KillTimer(timers.firstShow);
        if (firstShow())
            window.SetTimer(timers.redraw, 100);
        return true;
    }
    if (id == timers.redraw) {
        window.KillTimer(timers.redraw);
        window.Invalidate(false);
        return true;
    }
    return false;
}

FontSpec InPoints(const FontSpec& spec)
{
    // The largest size in points a font of the program may have.
    constexpr float kLargestPointSize = 16.0f;
    FontSpec points = spec;
    // 80 is above 16 and becomes 8 points; 12, and 16 itself, are kept as they are.
    if (points.size > kLargestPointSize)
        points.size /= 10.0f;
    return points;
}

ui::FontSpec DialogFontFor(const FontSpec* spec)
{
    if (spec == nullptr)
        return BaseHost().Settings().dialogFont;
    const FontSpec points = InPoints(*spec);
    LogFont lf;
    // A description that does not convert gets the same font as a missing one.
    if (FontSpecToLogFont(&points, &lf) == 0)
        return BaseHost().Settings().dialogFont;
    ui::FontSpec font;
    font.face = lf.faceName;
    font.height = lf.height;
    font.width = lf.width;
    font.weight = lf.weight;
    font.italic = lf.italic != 0;
    font.underline = lf.underline != 0;
    font.strikeOut = lf.strikeOut != 0;
    return font;
}

void ApplyFont(ui::Dialog& window, const ui::FontSpec& font)
{
    window.SetFont(font);
    for (ui::Window* child : window.GetControls())
        child->SetFont(font);
}

} // namespace ovram
