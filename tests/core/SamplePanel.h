#pragma once
// The sample NEs of data/EntConf drawn as the rack view draws them: what is
// plugged where, which entities are in alarm, and a small stand-in for the
// rack view's walk over the equipment tree. Shared by the panel tests and the
// drawing benchmark, so both draw the same picture.

#include <cstdint>
#include <map>
#include <vector>

#include "core/EntityModel.h"
#include "core/ModelCatalog.h"
#include "core/SkinFile.h"
#include "core/SkinLayout.h"
#include "core/SkinRender.h"
#include "platform/DeviceContext.h"

namespace ovram::test {

constexpr uint32_t kAdsl24 = 1124, kAdsl48 = 1148, kShdsl24 = 1624, kCtrl2 = 2102, kCtrl4 = 2104;

inline CModelSkins SkinsOf(const CEntityModel& m)
{
    CModelSkins s;
    for (int i = 0; i < CModelSkins::kEntryCount; ++i)
        s.SetEntry(i, m.skins[static_cast<size_t>(i)]);
    return s;
}

using Path = std::vector<int>;   // 0-based positions below the NE

struct EntityState {
    int severity = 0;
    int kind = 0;
    bool standby = false;
};

// What is plugged where, and which entities are in alarm.
struct Plan {
    uint32_t neType = 0;
    std::map<Path, uint32_t> plugged;
    std::map<Path, EntityState> states;

    EntityState StateOf(const Path& p) const
    {
        const auto it = states.find(p);
        return it == states.end() ? EntityState{} : it->second;
    }
};

struct Drawn {
    uint32_t type = 0;
    const CEntitySkin* skin = nullptr;
    SkinArea area;
    float sx = 0, sy = 0;
    int step = 0;
};

// A small stand-in for the rack view's walk: skin by state, fit, components,
// the redundancy overlay, then the children in their rectangles.
class PanelPainter {
public:
    PanelPainter(const CModelCatalog& catalog, const Plan& plan, ui::DeviceContext& dc)
        : catalog_(catalog), plan_(plan), dc_(dc)
    {
    }

    void Draw(uint32_t type, const Path& path, const SkinArea& target, int depth, const CEntityModel* parent)
    {
        const CEntityModel* model = catalog_.FindEntityModel(type);
        if (model == nullptr || depth == 0 || target.IsEmpty())
            return;
        const EntityState st = plan_.StateOf(path);
        const CModelSkins skins = SkinsOf(*model);
        const CEntitySkin* skin = skins.GetSkin(st.severity, st.kind);
        if (skin == nullptr)
            return;
        Drawn d;
        d.type = type;
        d.skin = skin;
        d.step = path.empty() ? 0 : path.back();
        d.area = DrawSkinComponents(*skin, dc_, target, d.step, false, &d.sx, &d.sy);
        if (d.area.IsEmpty())
            return;
        if (parent != nullptr && model->level == 3 && parent->IsChildRedundant(static_cast<uint8_t>(path.back())))
            DrawSkinComponent(*skin, st.standby ? kComponentStandby : kComponentActive, dc_, d.area, d.sx, d.sy,
                              d.step);
        drawn[path] = d;
        for (uint8_t i = 0; i < skin->GetRectCount(); ++i) {
            Path child = path;
            child.push_back(i);
            uint32_t childType = model->GetChildFixed(i);
            if (const auto it = plan_.plugged.find(child); it != plan_.plugged.end())
                childType = it->second;
            if (childType == kTypeEmpty || childType == kTypeAbsent)
                continue;
            Draw(childType, child, MapSkinRect(*skin->GetRect(i), d.area, d.sx, d.sy, i), depth - 1, model);
        }
    }

    std::map<Path, Drawn> drawn;

private:
    const CModelCatalog& catalog_;
    const Plan& plan_;
    ui::DeviceContext& dc_;
};

// The 22-slot NE: ADSL and SHDSL cards, two controllers (one on standby).
inline Plan Dsl4000(int severity)
{
    Plan p;
    p.neType = 4;
    for (int i = 0; i < 4; ++i)
        p.plugged[{0, i}] = kAdsl48;
    for (int i = 4; i < 8; ++i)
        p.plugged[{0, i}] = kAdsl24;
    for (int i = 8; i < 12; ++i)
        p.plugged[{0, i}] = kShdsl24;
    p.plugged[{0, 20}] = kCtrl4;
    p.plugged[{0, 21}] = kCtrl4;
    p.states[{0, 21}].standby = true;
    if (severity > 0) {
        p.states[{}] = {severity, 1, false};
        p.states[{0, 1}] = {severity, 1, false};        // service-affecting: LED and frame
        p.states[{0, 9}] = {severity, 2, false};        // not service-affecting: LED only
        p.states[{0, 0, 2}] = {severity, 1, false};     // two ports of the first card
        p.states[{0, 0, 30}] = {severity, 2, false};
        p.states[{0, 15}] = {severity, 1, false};       // PWR-B
        p.states[{0, 20, 1}] = {severity, 1, false};    // uplink GE2
    }
    return p;
}

inline Plan Dsl2000(int severity)
{
    Plan p;
    p.neType = 2;
    p.plugged[{0, 0}] = kAdsl48;
    p.plugged[{0, 1}] = kAdsl24;
    p.plugged[{0, 2}] = kShdsl24;
    p.plugged[{0, 4}] = kCtrl2;
    if (severity > 0) {
        p.states[{}] = {severity, 1, false};
        p.states[{0, 1}] = {severity, 1, false};
        p.states[{0, 2}] = {severity, 2, false};
        p.states[{0, 0, 7}] = {severity, 1, false};
        p.states[{0, 5}] = {severity, 1, false};        // the fan tray
    }
    return p;
}

} // namespace ovram::test
