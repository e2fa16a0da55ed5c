#pragma once
// CPmIntervalListDlg: what the windows listing a line port's 15-minute
// records share (ADSL and SHDSL history, the long-term records): the port
// class their contracts ask at open, rows appended in arrival order (item
// data 1, 2, ...), CO rows before RT rows, the sort by create time, side and counters,
// the chart of the list through CGraphDlg with the list sorted by side
// while it is open, "&Graph" enabled once more than one row is loaded, and
// the hidden glossary button.
//
// Each window says what it loads (Refresh) and how its chart is laid out
// (PmIntervalChart); the chart reads the list as it stands.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "kit/KListDialog.h"

namespace ovram {

class CEntityRef;

// The provisioning classes of the port positions the PM windows work on.
inline constexpr std::uint8_t kProvClassAdslPort = 64;
inline constexpr std::uint8_t kProvClassTrunkPort = 65;
inline constexpr std::uint8_t kProvClassShdslPort = 67;
// The port kinds of the shelf, slot and port pickers (kit/EntityCombos.h):
// trunk ports, and xDSL line ports (ADSL or SHDSL).
inline constexpr int kPortKindTrunk = 6;
inline constexpr int kPortKindXdslLine = 9;

// The chart of a 15-minute list: its template setting, axis titles and the
// value columns (negative: on the right axis).
struct PmIntervalChart {
    Setting templateFile;
    const char* leftTitle;
    const char* rightTitle;
    std::vector<int> columns;
};

class CPmIntervalListDlg : public CKListDialog {
protected:
    CPmIntervalListDlg(int templateId, const char* exportStem, int columnsStringId,
                       PmIntervalChart chart, ui::Window* parent);

    bool OnInitDialog() override;
    // The caption, the columns and the first load.
    void OnFirstShowHook() override;
    void OnListSelChanged(int item, int listId) override;
    std::vector<int> GreyedCommands() override;

    // A load begins: no rows, Graph disabled, arrivals counted from 0.
    void ClearRows();
    void AppendRow(const std::vector<std::string>& cells);
    // A load ended: Graph is enabled once there is more than one row.
    void EndLoad();
    // "&Graph" follows the selection (the history windows).
    void SetGraphFollowsSelection(bool on) { graphFollowsSelection_ = on; }

private:
    void OnGraph();

    int columnsStringId_;
    PmIntervalChart chart_;
    int arrivals_ = 0;
    bool graphFollowsSelection_ = false;
    bool hadSelection_ = false;
};

} // namespace ovram
