#pragma once
// CGroupView: the location tree in the main frame's top-left pane (view code
// 5). It shows the locations the login user may see, each with a folder of
// its NEs and a folder of its members (user accounts), the shelves of the
// selected NE, and live state: worst alarm severity per location by icon, NE
// state by icon and text colour, blinking for alarms at or above the flash
// severity. A selection in the tree becomes the frame's selection; a
// selection made elsewhere is followed at the next refresh.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/KFormView.h"
#include "platform/Window.h"

namespace ovram {

class CLocationRecord;
class CNeRecord;
class IViewFrame;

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

// Positions of the tree's submenus in the entity context menus.
enum GroupMenuPosition : int {
    kMenuShelf = 2,
    kMenuGroup = 17,
    kMenuGroupNes = 18,
    kMenuGroupMembers = 19,
    kMenuGroupNe = 20,
    kMenuGroupMember = 21,
    kMenuGroupDummy = 22,
    kMenuRootGroup = 27,
};

class CGroupView : public CKFormView {
public:
    using TreeItem = ui::TreeView::Item;

    CGroupView();
    ~CGroupView() override;

    // The frame the view reads and reports to; null goes back to the running
    // main frame.
    void SetFrameLink(IViewFrame* frame);
    IViewFrame& FrameLink() const { return *frame_; }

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

    // The tree as indented text: "LOC: " per location, its NEs ("NE : ")
    // and members ("USR: ") one tab further in, then its sub-locations.
    std::string DumpText() const;
    // Writes DumpText to the file (replacing it); false when it cannot be written.
    bool ExportTo(const std::string& path) const;

    const GroupSearch& GetSearch() const { return search_; }
    void SetSearch(const GroupSearch& search) { search_ = search; }
    int IsFirstSearchPending() const { return firstSearchPending_; }
    // The file the last export of this run wrote (offered by the next one).
    static const std::string& GetLastExportFile() { return lastExportFile_; }

    // The tree control; null before the window exists.
    ui::TreeView* Tree() const;
    TreeItem Root() const;
    // The item whose data is data, depth first from the root or from start; 0 when none.
    TreeItem FindItemByData(std::uint32_t data, TreeItem start = 0) const;
    // The submenu position a right click on the item pops up; -1 for none
    // (a shelf is served by its model's menu class instead).
    int ContextMenuPosition(TreeItem item) const;

    int GetDialogStopsRefresh() const { return dialogStopsRefresh_; }

protected:
    void OnInitialUpdate() override;
    void OnSize(int width, int height) override;
    // Commands the view posts to itself go to the frame's command route.
    std::intptr_t OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) override;

private:
    struct Entry;
    enum class Pick { None, Chosen, Pending };

    // Building.
    void BuildRoot();
    void ClearLocationItems();
    void InsertScopeLocations();
    void InsertLocations(CLocationRecord* first, TreeItem parent);
    void InsertNes();
    void InsertNe(CNeRecord* ne);
    void InsertMembers();
    void InsertShelves(TreeItem neItem);
    void RelabelLocations();
    void RelabelNes();
    void RebuildTree();
    void FollowFrame();
    void ReportRebuildTarget(TreeItem target);

    // States and pictures.
    bool FlashRule(int severity, int serviceEffect) const;
    void ResetLocationStates();
    // Sums the location states again when an NE's state changed since the
    // last sum, or when forced (the tree or its records changed).
    void UpdateLocationStates(bool force);
    void BuildStatePlan();
    void UpdateLocationIcons();
    void UpdateVisibleNeIcons();
    int LocationImage(int severity, int effect) const;

    // Notifications.
    void OnSelChanged();
    void OnClick(TreeItem clicked);
    void OnRightClick(TreeItem clicked);
    void OnOpen(TreeItem item);
    void OnCustomDraw(ui::NotifyInfo& n);
    void OnToolTip(ui::NotifyInfo& n);
    // Reports an item as the selection (step 4 of a selection change);
    // withTabs false: as a repeated click does, without tabs and with the
    // entity's full address and an immediate refresh. False when an NE item
    // was only picked by the program in server mode (its shelves are
    // inserted, nothing is reported).
    bool ReportItem(TreeItem item, Pick pick, bool withTabs);
    void Select(TreeItem item);

    // The tree in dump order, for the export and the search.
    void WalkTree(const std::function<bool(const Entry&)>& visit) const;
    bool WalkLocation(TreeItem location, int depth, const std::function<bool(const Entry&)>& visit) const;

    std::uint32_t DataOf(TreeItem item) const;
    CNeRecord* NeOf(TreeItem item) const;
    TreeItem SecondChild(TreeItem item) const;
    // The item or its first following sibling that is a location; 0 when none.
    TreeItem NextLocation(TreeItem item) const;
    TreeItem FirstSubLocation(TreeItem item) const;
    // The root and every location item, parents before children.
    void ForEachLocationItem(const std::function<void(TreeItem)>& visit) const;

    std::unique_ptr<IViewFrame> ownFrame_;
    IViewFrame* frame_;
    GroupSearch search_;
    int firstSearchPending_ = 1;
    int treeChanged_ = 0;
    int locationDataChanged_ = 0;
    int neDataChanged_ = 0;
    int dialogStopsRefresh_ = 0;
    int overallSeverity_ = 0;
    int overallEffect_ = 0;
    // What the location states are summed from, taken from the tree when it
    // is built: each location item, parents before children, and each NE
    // item with the location it is listed under. The blink refresh reads
    // each NE's state once and walks no tree items; the sums and the
    // location pictures are redone only for what changed.
    struct StatePlan {
        struct Location {
            TreeItem item = 0;
            std::uint32_t id = 0;
            int parent = -1; // -1 for the root
            int image = -1;  // the picture last set
        };
        struct Ne {
            std::uint32_t neId = 0;
            int location = 0;
            int severity = -1; // as last summed; -1 before the first sum
            int effect = -1;
        };
        std::vector<Location> locations;
        std::vector<Ne> nes;
        bool built = false;
    };
    StatePlan plan_;
    TreeItem pending_ = 0;
    static std::string lastExportFile_;
};

} // namespace ovram
