#pragma once
// CMapOptionsPage: the client options' page of the geographic maps. Its list
// is the working copy of the map definitions (the root map first, "default",
// then the maps of the map table); Show, Modify, Add and Delete go through
// the map setting dialog. Save rebuilds the map table from the list and
// writes the map file, only when a map was modified, added or deleted.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/MapSettingDlg.h"
#include "kit/KListDialog.h"

namespace ovram {

class CMapOptionsPage : public CKListDialog {
public:
    // The map table and file hold at most this many maps besides the root.
    static constexpr std::size_t kMaxMaps = 100;

    CMapOptionsPage();

    // Puts the list into the map table and the map file (see above).
    void Save();

protected:
    bool OnInitDialog() override;
    void OnRowOpen(int /*row*/) override { OnShow(); }

private:
    void AddRow(const MapDefinition& map);
    void WriteRow(int row, const MapDefinition& map);
    MapDefinition ReadRow(int row) const;
    // The ids of every map row but the root's; `instead` stands for `own`.
    std::vector<std::uint32_t> IdsInUse(std::uint32_t own, std::uint32_t instead) const;
    int SelectedRow();
    void AddChange(std::uint16_t flag) { SetChangeFlags(GetChangeFlags() | flag); }
    void OnShow();
    void OnModify();
    void OnAdd();
    void OnDelete();

    // The working copy by map id, as the rows show it (bounds to four
    // decimals): the list sorts by it.
    std::map<std::uint32_t, MapDefinition> maps_;
};

} // namespace ovram
