#pragma once
// CMapSettingDlg: one geographic map of the map file, its id, name, picture
// file and west, east, north and south bounds, with a preview of the
// picture. The client options' map list opens it to show (OK disabled),
// modify (the id fixed) or add (the id chosen) a map and reads the values
// back after OK.
//
//   CMapSettingDlg dlg;
//   dlg.SetAccessMode(kAccessModify);
//   dlg.SetMap(values);
//   dlg.SetIdsInUse(otherIds);            // the map's own id left out
//   if (dlg.DoModal() == ui::IDOK) values = dlg.GetMap();

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "kit/KDialog.h"

namespace ovram {

struct MapDefinition {
    std::uint32_t id = 1;
    std::string name;
    std::string file;
    float west = 0;
    float east = 0;
    float north = 0;
    float south = 0;
};

class CMapSettingDlg : public CKDialog {
public:
    static constexpr std::size_t kMaxIdsInUse = 100;
    static constexpr std::uint32_t kMaxMapId = 99999;
    static constexpr int kMaxName = 63;
    static constexpr int kMaxFile = 127;

    // Map id 1, no name or file, the root map's bounds, no ids in use.
    explicit CMapSettingDlg(ui::Window* parent = nullptr);

    void SetMap(const MapDefinition& map);
    const MapDefinition& GetMap() const { return map_; }
    // The ids of the other maps (at most 100 are read; a 0 ends the list).
    void SetIdsInUse(std::span<const std::uint32_t> ids);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnDestroyHook() override;

private:
    // The picture of the file field, stretched into the preview.
    void UpdatePreview();
    void OnBrowse();
    bool IdInUse(std::uint32_t id) const;

    // What the fields edit; copied into map_ on OK.
    struct Fields {
        std::uint32_t id = 1;
        char name[kMaxName + 1] = {};
        char file[kMaxFile + 1] = {};
        float west = 0, east = 0, north = 0, south = 0;
    };
    Fields fields_;
    MapDefinition map_;
    std::array<std::uint32_t, kMaxIdsInUse> idsInUse_{};
};

} // namespace ovram
