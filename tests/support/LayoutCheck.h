#pragma once
// What a person sees wrong in a dialog as the window layer drew it: a control
// outside its dialog or page, two controls on top of each other, something
// over the hint line, a page outside the frame its dialog keeps for it. Each
// fault is one sentence naming the template and the controls.
//
// A frame (a group box, a tab strip, a static without text: a border or a
// band) may hold other controls, as long as it holds them whole. A spin
// overlaps the control it is attached to.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Resources.h"

namespace ovram::test {

struct LayoutExtras {
    // The dialog's hint line, in its client area (empty: none).
    ui::Rect hintLine{};
    // The pages the dialog placed in itself.
    std::vector<const ui::Dialog*> pages{};
};

namespace layout_detail {

struct Item {
    std::string name;
    ui::Rect rect;
    bool frame = false;
    const ui::Window* window = nullptr;
    const ui::Window* buddy = nullptr; // a spin's control
};

inline bool Overlap(const ui::Rect& a, const ui::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool Holds(const ui::Rect& outer, const ui::Rect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

inline std::string RectText(const ui::Rect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Where a window is drawn in its parent: a combo box as closed, whatever its
// dropped-down list would cover.
inline ui::Rect Drawn(const ui::Window& w)
{
    const ui::Rect at = w.GetRectInParent();
    const ui::Rect size = w.GetClientRect();
    return {at.left, at.top, at.left + size.Width(), at.top + size.Height()};
}

inline std::string TemplateName(const ui::Dialog& d)
{
    return ui::Resources().NameOf(ui::IdKind::Dialog, d.GetTemplateId());
}

inline std::string ControlName(const ui::Window& w)
{
    // A number other templates name too reads better as the number.
    std::string name = w.Id() == 0 || w.Id() == -1 ? "IDC_STATIC" : ui::Resources().NameOf(ui::IdKind::Control, w.Id());
    if (name.empty() || name.find(" or ") != std::string::npos)
        name = "control " + std::to_string(w.Id());
    const std::string text = w.GetText();
    if (!text.empty())
        name += " \"" + text.substr(0, 24) + "\"";
    return name;
}

inline std::vector<Item> ShownControls(const ui::Dialog& d)
{
    std::vector<Item> items;
    const ui::Window* previous = nullptr;
    for (const ui::Window* w : d.GetControls()) {
        const ui::Window* before = previous;
        previous = w;
        if (!w->IsShownFlag())
            continue;
        const ui::ControlKind kind = w->Kind();
        Item item{ControlName(*w), Drawn(*w)};
        item.window = w;
        item.frame = kind == ui::ControlKind::GroupBox || kind == ui::ControlKind::Tab ||
                     (kind == ui::ControlKind::Static && w->GetText().empty());
        if (kind == ui::ControlKind::Spin)
            item.buddy = before;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace layout_detail

inline std::vector<std::string> LayoutFaults(const ui::Dialog& dialog, const LayoutExtras& extras = {})
{
    using namespace layout_detail;
    std::vector<std::string> faults;
    const std::string where = TemplateName(dialog) + ": ";
    const ui::Rect area = dialog.GetClientRect();
    const std::vector<Item> items = ShownControls(dialog);

    for (const Item& c : items)
        if (!Holds(area, c.rect))
            faults.push_back(where + c.name + " " + RectText(c.rect) + " lies outside the dialog " + RectText(area));
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t k = i + 1; k < items.size(); ++k) {
            const Item& a = items[i];
            const Item& b = items[k];
            if (!Overlap(a.rect, b.rect))
                continue;
            if ((a.frame && Holds(a.rect, b.rect)) || (b.frame && Holds(b.rect, a.rect)))
                continue;
            if (a.buddy == b.window || b.buddy == a.window)
                continue;
            faults.push_back(where + a.name + " " + RectText(a.rect) + " and " + b.name + " " + RectText(b.rect) +
                             " overlap");
        }
    if (!extras.hintLine.IsEmpty())
        for (const Item& c : items)
            if (Overlap(c.rect, extras.hintLine))
                faults.push_back(where + c.name + " " + RectText(c.rect) + " covers the hint line");

    for (const ui::Dialog* page : extras.pages) {
        if (page == nullptr || !page->Exists())
            continue;
        const std::string name = "page " + TemplateName(*page);
        const ui::Rect r = Drawn(*page);
        if (!Holds(area, r))
            faults.push_back(where + name + " " + RectText(r) + " lies outside the dialog " + RectText(area));
        if (!extras.hintLine.IsEmpty() && Overlap(r, extras.hintLine))
            faults.push_back(where + name + " " + RectText(r) + " covers the hint line");
        bool framed = false;
        for (const Item& c : items) {
            if (c.frame && Holds(c.rect, r)) {
                framed = true;
                continue;
            }
            if (Overlap(c.rect, r))
                faults.push_back(where + name + " " + RectText(r) + " covers " + c.name + " " + RectText(c.rect));
        }
        if (!framed)
            faults.push_back(where + name + " " + RectText(r) + " lies in no frame of its dialog");
        const std::vector<std::string> inner = LayoutFaults(*page);
        faults.insert(faults.end(), inner.begin(), inner.end());
    }
    return faults;
}

} // namespace ovram::test
