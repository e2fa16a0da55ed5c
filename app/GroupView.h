#pragma once
// CGroupView: the location tree in the main frame's top-left pane (view code
// 5). It shows the locations the login user may see, each with a folder of
// its NEs and a folder of its members (user accounts), the shelves of the
// selected NE, and live state: worst alarm severity per location by icon, NE
// state by icon and text colour, blinking for alarms at or above the flash
// severity. A selection in the tree becomes the frame's selection; a
// selection made elsewhere is followed at the next refresh.

#include <cstdint>
#include <string>

#include "app/KFormView.h"
#include "platform/Window.h"

namespace ovram {

class CLocationRecord;
class CMainFrame;
class CNeRecord;

// What a tree item stands for: the kind in the top four bits of its item
// data, the location or NE id in the low 24 bits, and for shelves the shelf
// number (members: the user class) in bits 24..27.
enum class GroupItemKind : std::uint8_t {
    Location = 0,
    Ne = 1,
    Member = 2,
    Shelf = 3,
    NesFolder = 4,
    MembersFolder = 5,
};

struct GroupItemData {
    static constexpr std::uint32_t kIdMask = 0x00FFFFFF;

    static constexpr std::uint32_t Make(GroupItemKind kind, std::uint32_t id, std::uint32_t extra = 0)
    {
        return (static_cast<std::uint32_t>(kind) << 28) | ((extra & 0xF) << 24) | (id & kIdMask);
    }
    static constexpr GroupItemKind Kind(std::uint32_t data) { return static_cast<GroupItemKind>(data >> 28); }
    static constexpr std::uint32_t Id(std::uint32_t data) { return data & kIdMask; }
    // The shelf number of a shelf item, the user class of a member item.
    static constexpr std::uint32_t Extra(std::uint32_t data) { return (data >> 24) & 0xF; }
};

// The search settings the search dialog edits.
struct GroupSearch {
    // Kinds searched: location, NE, member, or all (folders included).
    enum Kind : std::uint8_t { kLocation = 0, kNe = 1, kMember = 2, kAll = 3 };
    static constexpr std::size_t kMaxText = 20;

    std::string text;
    std::uint8_t kind = kAll;
    int wholeName = 0;
    int caseSensitive = 0;
    int fromBeginning = 1;
};

class CGroupView : public CKFormView {
public:
    using Item = ui::TreeView::Item;

    CGroupView();
    ~CGroupView() override;

    // Called by the frame every refresh period under the data lock.
    void Refresh() override;

    // Commands the view serves before the frame.
    void OnDeleteNe();
    void OnFind();
    void OnFindNext();
    void OnExport();

    // Finds the next item that matches the search settings, from the root or
    // after the selected item, selects it and reports it; false (after the
    // "Data not found" message) when nothing matches.
    bool FindNext();

    // The tree as indented text ("LOC: ", "NE : ", "USR: " lines); the
    // export writes it.
    std::string DumpText() const;

    const GroupSearch& GetSearch() const { return search_; }
    void SetSearch(const GroupSearch& search) { search_ = search; }
    int IsFirstSearchPending() const { return firstSearchPending_; }

    // The tree control; null before the window exists.
    ui::TreeView* Tree() const;
    // The item whose data is data, depth first from the root or from start; 0 when none.
    Item FindItemByData(std::uint32_t data, Item start = 0) const;

    // Settings read at initial update.
    int GetDialogStopsRefresh() const { return dialogStopsRefresh_; }

protected:
    void OnInitialUpdate() override;
    int OnNotifyHook(ui::NotifyInfo& n) override;
    void OnSize(int width, int height) override;

private:
    CMainFrame* Frame() const;

    GroupSearch search_;
    int firstSearchPending_ = 1;
    int treeChanged_ = 0;
    int locationDataChanged_ = 0;
    int neDataChanged_ = 0;
    int dialogStopsRefresh_ = 0;
    Item pending_ = 0;
    std::string lastExportFile_;
};

} // namespace ovram
