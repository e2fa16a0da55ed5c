/*
 * Fills a tree with locations, their NEs and members, marks each location with the worst state
 * found below it, and keeps the tree's selection and the frame's in step. Refresh drives it: it
 * follows the frame's selection, rebuilds or relabels what changed, then updates the pictures. The
 * tree holds packed ids rather than record pointers, so records are looked up again at each use.
 * The frame's selection source decides the direction: while it is this view, the tree reports to
 * the frame, otherwise the tree follows. Searching and exporting share one walk over the tree's
 * items.
 */
#include "app/GroupView.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/GroupSearchDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "app/ViewFrame.h"
#include "core/FileAccess.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/TextCompare.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Views.h"

namespace ovram {

// The path picked last in the export dialog, offered again next time; being static, it is shared
// by all instances of the view and lasts as long as the program runs.
std::string CGroupView::lastExportFile_;

namespace {

using ItemKind = GroupItemKind;
using Data = GroupItemData;

// List images of the tree's items.
constexpr int kImageLocation = 41;      // 41..46 by worst severity (none, critical .. info)
// Also the picture of any severity outside 0..4, see LocationImage.
constexpr int kImageLocationInfo = 46;
constexpr int kImageMembersFolder = 47;
constexpr int kImageMember = 48;        // 48..51 administrator, manager, user, other
constexpr int kImageNesFolder = 52;

constexpr char kNesFolderText[] = "NEs";
constexpr char kMembersFolderText[] = "Members";
constexpr char kShelfTextFormat[] = "shelf:%u";

// Rows a little taller than the font, so that the pictures breathe.
constexpr int kExtraItemHeight = 3;
// The export's indentation goes no deeper than this many tabs.
constexpr int kMaxDumpDepth = 255;
// A shelf number must fit the item data's four bits.
constexpr unsigned kMaxShelves = 15;

// The threshold FlashRule hands to CompareServiceEffect: an effect ranked at this level or higher
// can make an item flash.
constexpr int kServiceAffecting = 1;

// The NE level and a shelf of an NE, as the selection carries them.
EntityAddress NeAddress()
{
    // The address holds only the position inside an NE; which NE is meant travels beside it as an
    // id or a record.
    EntityAddress a;
    a.count = kLevelNe;
    a.ne = 1;
    return a;
}

// Shelf numbers start at 1 and stay within kMaxShelves, so the narrowing to eight bits loses
// nothing for numbers taken from the tree.
EntityAddress ShelfAddress(std::uint32_t shelf)
{
    EntityAddress a = NeAddress();
    a.count = kLevelShelf;
    a.shelf = static_cast<std::uint8_t>(shelf);
    return a;
}

// The model that shapes the NE's equipment: the detected type's, else the
// planned one's.
CEntityModel* RootModel(CNeRecord& ne)
{
    // The result is null when neither type has a model, so callers must check it or first make
    // sure that ShelfCount is above 0.
    CManagerApp& app = App();
    if (CEntityModel* m = app.FindEntityModel(ne.root.GetDetectedType()))
        return m;
    return app.FindEntityModel(ne.root.GetProvisionedTypeRaw());
}

// How many shelves the NE's model draws (the child rectangles of its normal
// skin), when the model has more than one child position.
unsigned ShelfCount(CNeRecord& ne)
{
    const CEntityModel* model = RootModel(ne);
    if (model == nullptr || model->ChildCount() <= 1)
        return 0;
    // The count is capped at what the item data can carry: a skin with 20 rectangles gives 15
    // shelves, and a missing skin gives none.
    const auto& skin = model->GetSkin(0);
    return skin != nullptr ? std::min<unsigned>(skin->GetRectCount(), kMaxShelves) : 0;
}

// The service effect the tree flashes on: the node's own (the NE's own for
// the NE), which the entity accessors do not pass on.
int NeServiceEffect(const CNeRecord& ne)
{
    // A suppressed NE counts as having no effect, whatever is stored. Otherwise the higher ranked
    // of the two values wins, as judged by CompareServiceEffect and not by the plain numbers.
    if (ne.root.IsSuppressed())
        return 0;
    const int own = ne.root.StoredServiceEffect();
    return CompareServiceEffect(ne.neServiceEffect, own) > 0 ? ne.neServiceEffect : own;
}

// The image index last set for an NE's item, kept in bits 20..27 of the NE
// node's flag word.
constexpr std::uint32_t kStoredImageShift = 20;
// The mask is 0x0FF00000. Image 52, which is 0x34, is therefore kept as 0x03400000.
constexpr std::uint32_t kStoredImageMask = 0xFFu << kStoredImageShift;

int StoredImage(const CNeRecord& ne) { return static_cast<int>((ne.root.flags & kStoredImageMask) >> kStoredImageShift); }

// Only the eight image bits are replaced; the rest of the flag word belongs to other uses and must
// come through unchanged.
void StoreImage(CNeRecord& ne, int image)
{
    ne.root.flags = (ne.root.flags & ~kStoredImageMask) |
                    ((static_cast<std::uint32_t>(image) << kStoredImageShift) & kStoredImageMask);
}

// The new image is cut to eight bits as the stored one was. Without that, an image of -1, kept as
// 255, would look changed at each refresh.
bool SameImage(const CNeRecord& ne, int image) { return StoredImage(ne) == (image & 0xFF); }

// Class 1 gives image 49; a class outside 0..2, such as 7 or -1, gives 51.
int MemberImage(int userClass) { return kImageMember + (userClass >= 0 && userClass <= 2 ? userClass : 3); }

// The same folding as in MemberImage, so that the class in the item data stays between 0 and 3 and
// agrees with the picture.
std::uint32_t MemberClass(int userClass) { return userClass >= 0 && userClass <= 2 ? userClass : 3; }

// Every location record of the store, parents before children.
void ForEachLocationRecord(const std::function<void(CLocationRecord&)>& visit)
{
    // An explicit stack instead of recursion. Siblings come out last first, so callers can rely on
    // parents preceding children but not on the order among siblings. Records outside the user's
    // scope are visited as well.
    std::vector<CLocationRecord*> stack;
    for (CLocationRecord* l = App().FirstRootLocation(); l != nullptr; l = l->GetNextSibling())
        stack.push_back(l);
    while (!stack.empty()) {
        CLocationRecord* l = stack.back();
        stack.pop_back();
        visit(*l);
        for (CLocationRecord* c = l->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            stack.push_back(c);
    }
}

// How long a person's action waits for a notification being applied.
constexpr std::uint32_t kActionLockWaitMs = 10000;

} // namespace

// One item of the tree in dump order.
struct CGroupView::Entry {
    TreeItem item;
    ItemKind kind;
    // 0 for the root. A location's folders, the NEs and members in them and its direct
    // sub-locations all lie one deeper than the location itself.
    int depth;
    std::string text;
};

// The view starts with a frame link of its own, so that frame_ can be used before SetFrameLink
// names another.
CGroupView::CGroupView()
    : CKFormView(IDD_GROUP_VIEW), ownFrame_(std::make_unique<CMainFrameLink>()), frame_(ownFrame_.get())
{
    // This code is what the selection source is compared with to tell whether this view leads or
    // follows.
    SetViewCode(kViewLocationTree);
    OnCommandId(ID_EDIT_FIND, [this] { OnFind(); });
    OnCommandId(ID_FIND_NEXT, [this] { OnFindNext(); });
    OnCommandId(ID_EXPORT, [this] { OnExport(); });
    OnNotifyId(IDC_GROUP_TREE, ui::TVN_SELCHANGED, [this](ui::NotifyInfo&) { OnSelChanged(); });
    OnNotifyId(IDC_GROUP_TREE, ui::NM_CLICK, [this](ui::NotifyInfo& n) { OnClick(n.treeItem); });
    OnNotifyId(IDC_GROUP_TREE, ui::NM_RCLICK, [this](ui::NotifyInfo& n) { OnRightClick(n.treeItem); });
    OnNotifyId(IDC_GROUP_TREE, ui::NM_DBLCLK, [this](ui::NotifyInfo& n) { OnOpen(n.treeItem); });
    OnNotifyId(IDC_GROUP_TREE, ui::NM_RETURN, [this](ui::NotifyInfo& n) { OnOpen(n.treeItem); });
    // The key arrives before the tree moves its selection. Making this view the source here lets
    // the OnSelChanged that follows get past its first test and report the new item.
    OnNotifyId(IDC_GROUP_TREE, ui::TVN_KEYDOWN, [this](ui::NotifyInfo&) {
        pending_ = 0; // the person moves the selection now
        frame_->Activate(*this);
        frame_->SetSelectionSource(GetViewCode());
    });
    OnNotifyId(IDC_GROUP_TREE, ui::NM_CUSTOMDRAW, [this](ui::NotifyInfo& n) { OnCustomDraw(n); });
    OnNotifyId(IDC_GROUP_TREE, ui::TVN_GETINFOTIP, [this](ui::NotifyInfo& n) { OnToolTip(n); });
}

CGroupView::~CGroupView() = default;

// Null goes back to the view's own link, so frame_ is never null. A link passed in is not owned
// and must outlive its use here.
void CGroupView::SetFrameLink(IViewFrame* frame) { frame_ = frame != nullptr ? frame : ownFrame_.get(); }

// Null until the window exists; methods that can be called earlier must check, the others count on
// a tree being there.
ui::TreeView* CGroupView::Tree() const { return Exists() ? Item<ui::TreeView>(IDC_GROUP_TREE) : nullptr; }

// The visible root is the first child of the control's own invisible root. The result is 0 without
// a control or with an empty tree.
CGroupView::TreeItem CGroupView::Root() const
{
    ui::TreeView* tree = Tree();
    return tree != nullptr ? tree->GetChildItem(ui::TreeView::kRoot) : 0;
}

std::uint32_t CGroupView::DataOf(TreeItem item) const
{
    ui::TreeView* tree = Tree();
    return tree != nullptr && item != 0 ? static_cast<std::uint32_t>(tree->GetItemData(item)) : 0;
}

// A shelf's data carries the id of its NE, so an NE item and its shelves lead to the same record.
// Null can also mean that the item has outlived its record, so callers check.
CNeRecord* CGroupView::NeOf(TreeItem item) const
{
    const std::uint32_t data = DataOf(item);
    const ItemKind kind = Data::Kind(data);
    if (item == 0 || (kind != ItemKind::Ne && kind != ItemKind::Shelf))
        return nullptr;
    return App().FindNe(Data::Id(data));
}

// For a location this is the members folder, because the builders insert the NEs folder first. At
// the root in direct control it may be a sub-location or 0, which is why InsertMembers checks the
// kind.
CGroupView::TreeItem CGroupView::SecondChild(TreeItem item) const
{
    ui::TreeView* tree = Tree();
    const TreeItem first = tree->GetChildItem(item);
    return first != 0 ? tree->GetNextSiblingItem(first) : 0;
}

// The item passed in counts too. To go on from a location, pass its next sibling, otherwise the
// same one comes back and the loop never ends.
CGroupView::TreeItem CGroupView::NextLocation(TreeItem item) const
{
    ui::TreeView* tree = Tree();
    while (item != 0 && Data::Kind(DataOf(item)) != ItemKind::Location)
        item = tree->GetNextSiblingItem(item);
    return item;
}

// The sub-locations follow the folders (the root has no members folder in direct control).
CGroupView::TreeItem CGroupView::FirstSubLocation(TreeItem item) const { return NextLocation(Tree()->GetChildItem(item)); }

// ---- initial update and size -------------------------------------------------

void CGroupView::OnInitialUpdate()
{
    CKFormView::OnInitialUpdate();
    CManagerApp& app = App();
    const std::string& profile = app.ProfilePath();
    dialogStopsRefresh_ = static_cast<int>(ReadSetting(Setting::LocationStopWhileModal, profile));
    const FontSpec font = ReadSettingFont(Setting::LocationViewFont, profile);
    SetDialogFont(&font);
    ui::TreeView* tree = Tree();
    tree->Move(GetClientRect());
    tree->SetImageList(frame_->GetListImages());
    tree->SetItemHeight(0);
    // Comes after the font and the image list have been set, since the control's own row height,
    // to which the extra pixels are added, depends on them.
    tree->SetItemHeight(tree->GetItemHeight() + kExtraItemHeight);
    // Only the root and its folders are made here; locations, NEs and members come with
    // RebuildTree.
    BuildRoot();
    tree->SelectItem(Root());
    OnSelChanged();
    tree->EnableToolTips(true);
    // The tree's Delete NE is the frame's, followed by the tabs: offered
    // only where the frame can delete.
    if (frame_->HandlesDeleteNe())
        OnCommandId(ID_DELETE_NE, [this] { OnDeleteNe(); });
}

void CGroupView::OnSize(int width, int height)
{
    // A size message can arrive before the tree control exists.
    if (ui::TreeView* tree = Tree())
        tree->Move({0, 0, width, height});
}

// ---- building -----------------------------------------------------------------

void CGroupView::BuildRoot()
{
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    // This makes all item handles kept elsewhere stale: those in the location records, in pending_
    // and in the state plan. RebuildTree resets each of them around this call.
    tree->DeleteAllItems();
    std::string text = app.GetSettings().company;
    std::uint32_t id = 0;
    // For a user limited to a location, the root stands for that location's parent. With scope 7
    // below location 3 the root shows the name of 3 and carries id 3. A scope without a parent
    // keeps the company name and id 0.
    if (const CLocationRecord* scope = app.UserScope() != 0 ? app.FindLocation(app.UserScope()) : nullptr) {
        if (const CLocationRecord* parent = scope->GetParent()) {
            text = parent->name;
            id = parent->id;
        }
    }
    const TreeItem root = tree->InsertItem(text, ui::TreeView::kRoot, Data::Make(ItemKind::Location, id), kImageLocation);
    // The NEs folder must be the first child of each location. InsertNe, the relabelling, the
    // state plan and FollowFrame reach it as the first child without checking its kind.
    tree->InsertItem(kNesFolderText, root, Data::Make(ItemKind::NesFolder, id), kImageNesFolder);
    if (!app.IsDirectControl()) {
        tree->InsertItem(kMembersFolderText, root, Data::Make(ItemKind::MembersFolder, id), kImageMembersFolder);
        tree->Expand(root, true);
    }
}

void CGroupView::ClearLocationItems()
{
    // Must run before InsertLocations after the tree was emptied, because that method deletes the
    // item a record still names, and the handle would no longer be valid.
    ForEachLocationRecord([](CLocationRecord& l) { l.treeItem = 0; });
}

void CGroupView::InsertScopeLocations()
{
    CManagerApp& app = App();
    // InsertLocations also walks the siblings of this start; those outside the user's scope fall
    // out there by their inScope mark. A null start inserts nothing.
    CLocationRecord* start = app.UserScope() != 0 ? app.FindLocation(app.UserScope()) : app.FirstRootLocation();
    InsertLocations(start, Root());
}

void CGroupView::InsertLocations(CLocationRecord* first, TreeItem parent)
{
    ui::TreeView* tree = Tree();
    for (CLocationRecord* l = first; l != nullptr; l = l->GetNextSibling()) {
        // A record that still names an item is being inserted again, so its old item goes first,
        // together with everything under it. Otherwise the location would show twice.
        if (l->treeItem != 0) {
            tree->DeleteItem(l->treeItem);
            l->treeItem = 0;
        }
        // Skips the whole branch, since the recursion comes further down: a location in scope
        // below one out of scope is not shown.
        if (l->inScope != 1)
            continue;
        const TreeItem item = tree->InsertItem(l->name, parent, Data::Make(ItemKind::Location, l->id), kImageLocation);
        tree->InsertItem(kNesFolderText, item, Data::Make(ItemKind::NesFolder, l->id), kImageNesFolder);
        tree->InsertItem(kMembersFolderText, item, Data::Make(ItemKind::MembersFolder, l->id), kImageMembersFolder);
        // InsertNes and InsertMembers find the parent item through this handle, so all locations
        // must be in place before either runs.
        l->treeItem = static_cast<std::uint32_t>(item);
        InsertLocations(l->GetFirstChild(), item);
    }
}

void CGroupView::InsertNes()
{
    CManagerApp& app = App();
    // LookupNe(nullptr) starts the store's list, which is then followed by the records' own links.
    for (CNeRecord* ne = app.LookupNe(nullptr); ne != nullptr; ne = ne->next)
        if (ne->inScope == 1)
            InsertNe(ne);
}

void CGroupView::InsertNe(CNeRecord* ne)
{
    ui::TreeView* tree = Tree();
    // The root takes NEs without a location as well as those whose location is unknown or has no
    // item in the tree.
    TreeItem parent = Root();
    if (ne->locationId != 0)
        if (const CLocationRecord* l = App().FindLocation(static_cast<std::uint32_t>(ne->locationId)); l && l->treeItem)
            parent = l->treeItem;
    const TreeItem folder = tree->GetChildItem(parent);
    const int image = frame_->GetNeIcon(ne, 0);
    tree->InsertItem(ne->name, folder != 0 ? folder : parent, Data::Make(ItemKind::Ne, ne->neId), image);
    // Remembers what the tree shows, so that UpdateVisibleNeIcons touches the item only when the
    // picture really changes.
    StoreImage(*ne, image);
}

void CGroupView::InsertMembers()
{
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    for (std::size_t i = 0; i < app.UserCount(); ++i) {
        const CUserRecord* user = app.UserAt(i);
        // Empty places in the user list and users out of scope are left out.
        if (user == nullptr || user->inScope == 0)
            continue;
        TreeItem parent = Root();
        if (user->locationScope != 0)
            if (const CLocationRecord* l = app.FindLocation(user->locationScope); l && l->treeItem)
                parent = l->treeItem;
        // The root has no members folder in direct control.
        const TreeItem folder = SecondChild(parent);
        // The second child can be missing or be a sub-location here; without the check on its
        // kind, members could end up directly under a location.
        if (folder == 0 || Data::Kind(DataOf(folder)) != ItemKind::MembersFolder)
            continue;
        // The data holds the id of the member's location, not one of the member. Two members of
        // the same location and class have equal data, so a member is identified by its text, as
        // in ReportItem.
        tree->InsertItem(user->name, folder,
                         Data::Make(ItemKind::Member, user->locationScope, MemberClass(user->userClass)),
                         MemberImage(user->userClass));
    }
}

void CGroupView::InsertShelves(TreeItem neItem)
{
    ui::TreeView* tree = Tree();
    // Selecting an NE again runs this again; without clearing the old shelves first, each
    // selection would add another set.
    while (const TreeItem child = tree->GetChildItem(neItem))
        tree->DeleteItem(child);
    CNeRecord* ne = NeOf(neItem);
    if (ne == nullptr)
        return;
    const unsigned shelves = ShelfCount(*ne);
    const CEntityModel* model = RootModel(*ne);
    char text[32];
    // Needs no check of the model: a count above 0 is only possible when RootModel found one.
    for (unsigned i = 1; i <= shelves; ++i) {
        // Shelves count from 1 and the model's positions from 0, so shelf 1 looks at position 0. A
        // skipped position leaves a gap: with position 1 absent, shelves 1 and 3 remain and keep
        // their numbers.
        if (model->GetChildFixed(static_cast<std::uint8_t>(i - 1)) == kTypeAbsent)
            continue;
        std::snprintf(text, sizeof text, kShelfTextFormat, i);
        tree->InsertItem(text, neItem, Data::Make(ItemKind::Shelf, ne->neId, i), frame_->GetNeIcon(ne, static_cast<int>(i)));
    }
}

void CGroupView::ForEachLocationItem(const std::function<void(TreeItem)>& visit) const
{
    ui::TreeView* tree = Tree();
    // The root is visited first, then all locations below it; folders are passed over by
    // FirstSubLocation and NextLocation. The tree must have been built.
    std::vector<TreeItem> stack{Root()};
    while (!stack.empty()) {
        const TreeItem item = stack.back();
        stack.pop_back();
        visit(item);
        for (TreeItem c = FirstSubLocation(item); c != 0; c = NextLocation(tree->GetNextSiblingItem(c)))
            stack.push_back(c);
    }
}

void CGroupView::RelabelLocations()
{
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    const TreeItem root = Root();
    ForEachLocationItem([&](TreeItem item) {
        // The root keeps its text, which may be the company name and not that of a location.
        if (item != root)
            if (const CLocationRecord* l = app.FindLocation(Data::Id(DataOf(item))))
                tree->SetItemText(item, l->name);
    });
}

void CGroupView::RelabelNes()
{
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    ForEachLocationItem([&](TreeItem item) {
        // The first child of the location is its NEs folder, and the children of that are the NEs.
        // Only texts change: an NE that moved to another location needs a rebuild.
        for (TreeItem ne = tree->GetChildItem(tree->GetChildItem(item)); ne != 0; ne = tree->GetNextSiblingItem(ne))
            if (const CNeRecord* record = app.FindNe(Data::Id(DataOf(ne))))
                tree->SetItemText(ne, record->name);
    });
}

CGroupView::TreeItem CGroupView::FindItemByData(std::uint32_t data, TreeItem start) const
{
    ui::TreeView* tree = Tree();
    // Data 0 counts as nothing to look for, which is also what DataOf gives for item 0.
    if (tree == nullptr || data == 0)
        return 0;
    const ItemKind kind = Data::Kind(data);
    // Depth first: the item, its folders and, for NE and member data, what
    // they hold; then its sub-locations, then its following siblings.
    std::vector<TreeItem> stack{start != 0 ? start : Root()};
    while (!stack.empty()) {
        const TreeItem item = stack.back();
        stack.pop_back();
        if (item == 0)
            continue;
        // Locations are matched here and folders and their contents in the loop below. Shelves are
        // not looked at, so callers wanting a shelf search for its NE.
        if (DataOf(item) == data)
            return item;
        // Pushed before the sub-locations, so it is taken from the stack after them. The search
        // covers the start item, what is below it and its later siblings, but nothing before or
        // above it.
        stack.push_back(tree->GetNextSiblingItem(item));
        for (TreeItem c = tree->GetChildItem(item); c != 0; c = tree->GetNextSiblingItem(c)) {
            const ItemKind folder = Data::Kind(DataOf(c));
            if (folder != ItemKind::NesFolder && folder != ItemKind::MembersFolder)
                continue;
            if (DataOf(c) == data)
                return c;
            // Only the folder that can hold the wanted kind is opened, which spares a search for a
            // location the walk through thousands of NEs.
            if ((folder == ItemKind::NesFolder && kind == ItemKind::Ne) ||
                (folder == ItemKind::MembersFolder && kind == ItemKind::Member))
                for (TreeItem held = tree->GetChildItem(c); held != 0; held = tree->GetNextSiblingItem(held))
                    if (DataOf(held) == data)
                        return held;
        }
        stack.push_back(FirstSubLocation(item));
    }
    return 0;
}

// ---- refresh ------------------------------------------------------------------

void CGroupView::Refresh()
{
    ui::TreeView* tree = Tree();
    if (tree == nullptr)
        return;
    CManagerApp& app = App();
    if (tree->GetImageList() != frame_->GetListImages())
        tree->SetImageList(frame_->GetListImages());
    // Each flag is latched: once seen set, it stays until this view has acted on it, even if the
    // application's flag has gone back to 0 during a dialog.
    if (treeChanged_ == 0)
        treeChanged_ = app.locationTreeChanged.load();
    if (locationDataChanged_ == 0)
        locationDataChanged_ = app.locationDataChanged.load();
    if (neDataChanged_ == 0)
        neDataChanged_ = app.neDataChanged.load();
    if (dialogStopsRefresh_ == 1 && app.IsModalActive())
        return; // the latched flags wait for a later refresh

    // Comes before the rebuild, which takes the tree's selection at that moment as the one to
    // restore.
    FollowFrame();
    // A rebuild inserts all items with their current names, so relabelling is needed only without
    // one.
    if (treeChanged_ != 0) {
        RebuildTree();
    } else {
        if (locationDataChanged_ != 0)
            RelabelLocations();
        if (neDataChanged_ != 0)
            RelabelNes();
    }
    // A changed record may have been replaced by a fresh one whose state is
    // not summed yet.
    const bool recordsChanged = (treeChanged_ | locationDataChanged_ | neDataChanged_) != 0;
    treeChanged_ = locationDataChanged_ = neDataChanged_ = 0;

    // The pictures wait until the view can be seen; names and structure above are kept current
    // regardless.
    if (IsFirstShowDone() && !IsMinimized()) {
        // States are recomputed in the "on" half of each blink period only.
        if (frame_->IsBlinkOn())
            UpdateLocationStates(recordsChanged);
        UpdateLocationIcons();
        UpdateVisibleNeIcons();
    }
}

void CGroupView::FollowFrame()
{
    // While this view leads, the frame already holds what was chosen here, and following it would
    // disturb the selection.
    if (frame_->GetSelectionSource() == GetViewCode())
        return;
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    const std::uint32_t frameNe = frame_->GetSelectedNe();
    // The tree's selection moves only when the frame's NE changes, so a folder or location
    // selected here is not lost at each refresh.
    if (static_cast<std::uint32_t>(GetNeId()) != frameNe) {
        SetNeId(static_cast<int>(frameNe));
        TreeItem found = 0;
        if (CNeRecord* ne = app.FindNe(frameNe)) {
            TreeItem location = Root();
            if (const CLocationRecord* l = app.FindLocation(static_cast<std::uint32_t>(ne->locationId)); l && l->treeItem)
                location = l->treeItem;
            const std::uint32_t wanted = Data::Make(ItemKind::Ne, frameNe);
            for (TreeItem c = tree->GetChildItem(tree->GetChildItem(location)); c != 0 && found == 0;
                 c = tree->GetNextSiblingItem(c))
                if (DataOf(c) == wanted)
                    found = c;
        }
        if (found != 0) {
            // Set before SelectItem, which can send the selection change from inside the call;
            // OnSelChanged has to know by then that the program made the choice.
            pending_ = found;
            if (tree->GetSelectedItem() != found)
                tree->SelectItem(found);
        } else {
            // The frame has no NE, or one without an item here, so nothing stays marked.
            tree->SelectItem(0);
        }
    }
    // Location, entity and user are copied even when the NE is the same, since each of them can
    // change on its own.
    SetLocationId(static_cast<int>(frame_->GetSelectedLocation()));
    const CEntityRef entity = frame_->GetSelectedEntity();
    SetNeEntity(static_cast<int>(frameNe), &entity);
    const std::string user = frame_->GetUserName();
    SetUserName(user.c_str());
}

void CGroupView::RebuildTree()
{
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    const TreeItem selected = tree->GetSelectedItem();
    // The selection is remembered as data, not as a handle, because the handles do not survive the
    // rebuild. The parent's data serves as a second choice in case the item itself is gone.
    std::uint32_t d = DataOf(selected);
    const std::uint32_t p = selected != 0 ? DataOf(tree->GetParentItem(selected)) : 0;
    pending_ = 0;

    // The order matters: old handles are cleared before the tree is emptied and refilled, and
    // locations come before the NEs and members that are hung under them.
    ClearLocationItems();
    BuildRoot();
    InsertScopeLocations();
    InsertNes();
    InsertMembers();
    // The plan names items by handle, so it must be made anew before the next picture update.
    plan_.built = false;

    if (app.IsDirectControl()) {
        // In direct control the one NE is always the selection.
        if (const CNeRecord* first = app.LookupNe(nullptr); first != nullptr && Data::Kind(d) != ItemKind::Ne) {
            d = Data::Make(ItemKind::Ne, first->neId);
            if (const TreeItem item = FindItemByData(d)) {
                // Set before the item is selected, otherwise OnSelChanged would take the change
                // for one made elsewhere and return.
                frame_->SetSelectionSource(GetViewCode());
                pending_ = item;
                tree->SelectItem(item);
            }
        }
    }

    std::uint32_t wanted = d;
    // A member cannot be found again by its data, which is not unique, so its folder is taken. A
    // shelf has no item yet after a rebuild, so its NE is taken: shelf 2 of NE 12 becomes NE 12.
    if (Data::Kind(d) == ItemKind::Member)
        wanted = Data::Make(ItemKind::MembersFolder, Data::Id(d));
    else if (Data::Kind(d) == ItemKind::Shelf)
        wanted = Data::Make(ItemKind::Ne, Data::Id(d));
    // Falls back step by step. If the selected location 8 was removed but its parent 3 still
    // exists, 3 becomes the target; if that is gone too, the root does.
    TreeItem target = FindItemByData(wanted);
    if (target == 0)
        target = FindItemByData(p);
    if (target == 0)
        target = Root();
    // Without this setting the target is neither selected nor reported to the frame.
    if (app.GetSettings().autoSelIfLocChange == 1)
        ReportRebuildTarget(target);
}

void CGroupView::ReportRebuildTarget(TreeItem target)
{
    ui::TreeView* tree = Tree();
    tree->SelectItem(target);
    tree->EnsureVisible(target);
    tree->Expand(target, true);
    const std::uint32_t data = DataOf(target);
    const ItemKind kind = Data::Kind(data);
    const CNeRecord* ne = NeOf(target);
    if ((kind == ItemKind::Ne || kind == ItemKind::Shelf) && ne != nullptr) {
        const auto location = static_cast<std::uint32_t>(ne->locationId);
        if (frame_->GetSelectedLocation() != location)
            frame_->SetSelectedLocation(location);
        if (frame_->GetSelectedNe() != ne->neId) {
            frame_->SetSelectedLocation(location);
            const EntityAddress address = NeAddress();
            frame_->SetSelectedNe(ne->neId, &address);
        }
    } else {
        // Folders and members carry the id of their location just as a location does, so the id
        // can be used without regard to the kind.
        if (frame_->GetSelectedLocation() != Data::Id(data))
            frame_->SetSelectedLocation(Data::Id(data));
        frame_->SetSelectedNe(0, nullptr);
    }
    frame_->SetUserName(nullptr);
    // From here on this view leads, and FollowFrame leaves the restored selection alone.
    frame_->SetSelectionSource(GetViewCode());
}

// ---- states and pictures ----------------------------------------------------------

bool CGroupView::FlashRule(int severity, int serviceEffect) const
{
    // Either half is enough to flash, and a setting of 0 switches its half off. Severities go
    // through CompareSeverity because the codes do not grow with their weight: 1 is critical and 4
    // is milder.
    const AlarmSwitch& flash = App().GetSettings().flash;
    return (flash.severity != 0 && CompareSeverity(severity, flash.severity) >= 0) ||
           (flash.serviceAffecting != 0 && CompareServiceEffect(serviceEffect, kServiceAffecting) >= 0);
}

void CGroupView::ResetLocationStates()
{
    // Covers the records without an item too, so that no old sums stay behind on locations that
    // have left the tree.
    ForEachLocationRecord([](CLocationRecord& l) { l.worstStateA = l.worstStateB = 0; });
}

void CGroupView::BuildStatePlan()
{
    ui::TreeView* tree = Tree();
    plan_ = {};
    plan_.built = true;
    // Depth first from the root: a location's slot comes before its
    // sub-locations' slots, so one backward pass sums children into parents.
    std::vector<std::pair<TreeItem, int>> stack{{Root(), -1}};
    while (!stack.empty()) {
        const auto [item, parent] = stack.back();
        stack.pop_back();
        if (item == 0)
            continue;
        // Each slot refers to its parent by index, and a parent's index is always lower. With the
        // root at 0, a location at 1 and its sub-location at 2, the parents are -1, 0 and 1.
        const int slot = static_cast<int>(plan_.locations.size());
        plan_.locations.push_back({item, Data::Id(DataOf(item)), parent});
        for (TreeItem ne = tree->GetChildItem(tree->GetChildItem(item)); ne != 0; ne = tree->GetNextSiblingItem(ne))
            if (Data::Kind(DataOf(ne)) == ItemKind::Ne)
                plan_.nes.push_back({Data::Id(DataOf(ne)), slot});
        for (TreeItem c = FirstSubLocation(item); c != 0; c = NextLocation(tree->GetNextSiblingItem(c)))
            stack.emplace_back(c, slot);
    }
    // In the store's order, which the refresh walks alongside.
    std::sort(plan_.nes.begin(), plan_.nes.end(),
              [](const StatePlan::Ne& a, const StatePlan::Ne& b) { return a.neId < b.neId; });
}

void CGroupView::UpdateLocationStates(bool force)
{
    CManagerApp& app = App();
    // A new plan knows nothing of earlier sums, and the location records may still hold those of
    // the old tree, so the results are written even if no NE seems to have changed.
    if (!plan_.built) {
        BuildStatePlan();
        force = true;
    }
    bool changed = force;
    // The plan's NEs and the store's are both in ascending ids: each NE is
    // the next of the store's from where the last one was, a step along the
    // store's index rather than a search through it. An idle refresh of ten
    // thousand NEs spent most of its time searching.
    const std::size_t storeNes = app.NeCount();
    std::size_t at = 0;
    for (StatePlan::Ne& n : plan_.nes) {
        int severity = 0;
        int effect = 0;
        // The position only moves forward. With NEs 3 and 7 in the plan and 3, 5 and 7 in the
        // store, the step to 7 passes 3 and 5 and never starts over. This needs both sides in
        // ascending order, which the sort in BuildStatePlan provides for the plan.
        while (at < storeNes && app.NeAtIdIndex(at)->neId < n.neId)
            ++at;
        CNeRecord* ne = at < storeNes && app.NeAtIdIndex(at)->neId == n.neId ? app.NeAtIdIndex(at) : nullptr;
        // An NE that is not in operation adds nothing to its location.
        if (ne != nullptr && ne->state == 0) {
            // Left at 0 when the NE is gone from the store or not in operation, so an earlier
            // alarm of such an NE is taken back from its locations.
            severity = ne->GetNeWorstSeverity();
            effect = NeServiceEffect(*ne);
        }
        // The values of the last pass are kept in the plan, and one difference in any NE is enough
        // to sum everything again.
        if (severity != n.severity || effect != n.effect) {
            n.severity = severity;
            n.effect = effect;
            changed = true;
        }
    }
    if (!changed)
        return; // the location records and the overall state still hold the sums

    std::vector<std::pair<int, int>> worst(plan_.locations.size(), {0, 0});
    // Severity and effect rise independently, so a location's pair may come from two different
    // NEs.
    const auto raise = [](std::pair<int, int>& into, int severity, int effect) {
        if (CompareSeverity(severity, into.first) > 0)
            into.first = severity;
        if (CompareServiceEffect(effect, into.second) > 0)
            into.second = effect;
    };
    for (const StatePlan::Ne& n : plan_.nes)
        raise(worst[static_cast<std::size_t>(n.location)], n.severity, n.effect);
    // From the last slot down to 1, so that a slot is complete before it is added to its parent.
    // With three slots, 2 goes into its parent first and then 1 into the root. The root has no
    // parent and is left out.
    for (std::size_t i = worst.size(); i-- > 1;)
        raise(worst[static_cast<std::size_t>(plan_.locations[i].parent)], worst[i].first, worst[i].second);

    ResetLocationStates();
    // Starts at 1 because the root's id may be 0 or that of the scope's parent, whose record must
    // not receive this sum; the root's state is kept in the two members below.
    for (std::size_t i = 1; i < worst.size(); ++i)
        if (CLocationRecord* record = app.FindLocation(plan_.locations[i].id)) {
            record->worstStateA = static_cast<std::uint32_t>(worst[i].first);
            record->worstStateB = static_cast<std::uint32_t>(worst[i].second);
        }
    // The root holds everything below it.
    overallSeverity_ = worst.empty() ? 0 : worst[0].first;
    overallEffect_ = worst.empty() ? 0 : worst[0].second;
}

int CGroupView::LocationImage(int severity, int effect) const
{
    // Flashing alternates between the plain picture in the "on" half of the blink period and the
    // severity's picture in the other half.
    if (FlashRule(severity, effect) && frame_->IsBlinkOn())
        return kImageLocation;
    // Severity 0 gives 41, 1 gives 42 and 4 gives 45; anything else gives 46.
    return severity >= 0 && severity <= 4 ? kImageLocation + severity : kImageLocationInfo;
}

void CGroupView::UpdateLocationIcons()
{
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    if (!plan_.built)
        BuildStatePlan();
    for (std::size_t i = 0; i < plan_.locations.size(); ++i) {
        StatePlan::Location& slot = plan_.locations[i];
        // Stays -1, which leaves the picture alone, when the location's record no longer exists.
        int image = -1;
        if (i == 0)
            image = LocationImage(overallSeverity_, overallEffect_);
        else if (const CLocationRecord* l = app.FindLocation(slot.id))
            image = LocationImage(static_cast<int>(l->worstStateA), static_cast<int>(l->worstStateB));
        // The slot remembers the picture set last, so an idle refresh does not make the tree
        // repaint.
        if (image >= 0 && image != slot.image) {
            tree->SetItemImage(slot.item, image);
            slot.image = image;
        }
    }
}

void CGroupView::UpdateVisibleNeIcons()
{
    ui::TreeView* tree = Tree();
    const bool blink = frame_->IsBlinkOn();
    TreeItem item = tree->GetFirstVisibleItem();
    // The count bounds the walk, because the next visible item may lie below the window's edge as
    // long as its parents are expanded. One more than the count covers a last row that is only
    // partly in view.
    for (int left = tree->GetVisibleCount() + 1; left > 0 && item != 0; --left, item = tree->GetNextVisibleItem(item)) {
        if (Data::Kind(DataOf(item)) != ItemKind::Ne)
            continue;
        CNeRecord* ne = NeOf(item);
        if (ne == nullptr)
            continue;
        // An NE that is not in operation does not flash, just as it adds nothing to the state of
        // its location.
        const bool flash = blink && ne->state == 0 && FlashRule(ne->GetNeWorstSeverity(), NeServiceEffect(*ne));
        const int image = flash ? frame_->GetEntityIcon(ne, 0, 0) : frame_->GetNeIcon(ne, 0);
        if (!SameImage(*ne, image)) {
            tree->SetItemImage(item, image);
            StoreImage(*ne, image);
        }
        // Shelves are updated along with their NE, so the walk itself passes over shelf rows.
        if (ShelfCount(*ne) == 0)
            continue;
        for (TreeItem shelf = tree->GetChildItem(item); shelf != 0; shelf = tree->GetNextSiblingItem(shelf)) {
            const auto number = static_cast<int>(Data::Extra(DataOf(shelf)));
            // Null when the NE has no such shelf at present; the item then shows its normal
            // picture.
            const CEntityNode* node = FindEntityByAddress(ne, ShelfAddress(static_cast<std::uint32_t>(number)));
            const bool flashShelf = blink && node != nullptr && ne->root.IsInService() &&
                                    FlashRule(node->GetSeverity(), node->StoredServiceEffect());
            tree->SetItemImage(shelf, flashShelf ? frame_->GetEntityIcon(ne, 0, number) : frame_->GetNeIcon(ne, number));
        }
    }
}

// ---- selection ------------------------------------------------------------------------

void CGroupView::Select(TreeItem item)
{
    if (ui::TreeView* tree = Tree())
        tree->SelectItem(item);
}

void CGroupView::OnSelChanged()
{
    // Changes made while another view leads are not reported back, otherwise the views would
    // answer each other's selections.
    if (frame_->GetSelectionSource() != GetViewCode())
        return;
    ui::TreeView* tree = Tree();
    if (tree == nullptr)
        return;
    CStoreLock lock(App(), kActionLockWaitMs);
    TreeItem item = 0;
    Pick pick = Pick::Chosen;
    // A selection by the program counts as pending only while the tree lacks the focus; with the
    // focus there, a person is taken to be working in it.
    if (pending_ != 0 && !tree->HasFocus()) {
        item = pending_;
        pick = Pick::Pending;
    } else if (tree->HitTestCursor() != 0) {
        // Over an item the selection is what counts (keys move it under a resting pointer).
        item = tree->GetSelectedItem();
    }
    pending_ = 0;
    bool report = true;
    // Without the lock the records cannot be read, so the frame's selection is cleared instead of
    // being set from data that may be changing.
    if (item == 0 || !lock.Held() || Data::Kind(DataOf(item)) > ItemKind::MembersFolder) {
        frame_->SetSelectedLocation(0);
        frame_->SetSelectedNe(0, nullptr);
        frame_->SetUserName(nullptr);
        frame_->SetViewTabs(kSelLocation, kKeepRightView);
    } else {
        report = ReportItem(item, pick, true);
    }
    // ReportItem gives false when it told the frame nothing, and then the source must not be
    // claimed either.
    if (report)
        frame_->SetSelectionSource(GetViewCode());
}

bool CGroupView::ReportItem(TreeItem item, Pick pick, bool withTabs)
{
    ui::TreeView* tree = Tree();
    CManagerApp& app = App();
    const std::uint32_t data = DataOf(item);
    const std::uint32_t id = Data::Id(data);
    int tabs = kSelLocation;
    std::string user;
    switch (Data::Kind(data)) {
    case ItemKind::Location:
    case ItemKind::NesFolder:
    case ItemKind::MembersFolder:
    case ItemKind::Member:
        frame_->SetSelectedLocation(id);
        frame_->SetSelectedNe(0, nullptr);
        tabs = Data::Kind(data) == ItemKind::Location    ? kSelLocation
               : Data::Kind(data) == ItemKind::NesFolder ? kSelNeFolder
               : Data::Kind(data) == ItemKind::Member    ? kSelMember
                                                     : kSelMemberFolder;
        // The item's text is the member's name and the only thing here that tells members of one
        // location apart.
        if (Data::Kind(data) == ItemKind::Member)
            user = tree->GetItemText(item);
        break;
    case ItemKind::Ne:
    case ItemKind::Shelf: {
        const bool isNe = Data::Kind(data) == ItemKind::Ne;
        if (isNe && pick == Pick::Pending && !app.IsDirectControl()) {
            // Picked by the program in server mode: only its shelves.
            InsertShelves(item);
            // The frame already holds this NE, since it was chosen from there; reporting it would
            // reset the entity selected inside it.
            return false;
        }
        // The NE can have been removed since its item was made; the frame is then cleared rather
        // than given an id without a record.
        if (const CNeRecord* ne = app.FindNe(id)) {
            frame_->SetSelectedLocation(static_cast<std::uint32_t>(ne->locationId));
            const EntityAddress address = isNe ? NeAddress() : ShelfAddress(Data::Extra(data));
            frame_->SetSelectedNe(id, &address);
        } else {
            frame_->SetSelectedLocation(0);
            frame_->SetSelectedNe(0, nullptr);
        }
        // A click on the NE already selected comes without tabs and leaves its shelves in place,
        // so their handles stay valid.
        if (isNe && withTabs)
            InsertShelves(item);
        tabs = isNe ? kSelNe : kSelShelf;
        // Where SetViewTabs is not called, the frame is refreshed directly so that the other views
        // take up the selection at once.
        if (!withTabs)
            frame_->RefreshNow();
        break;
    }
    }
    frame_->SetUserName(user.empty() ? nullptr : user.c_str());
    if (withTabs)
        frame_->SetViewTabs(tabs, kKeepRightView);
    return true;
}

void CGroupView::OnClick(TreeItem clicked)
{
    ui::TreeView* tree = Tree();
    frame_->Activate(*this);
    pending_ = 0; // the person chooses now, not the program
    // Selecting the item that is already selected causes no change notification, so the report is
    // made by hand. A different item is reported through SelectItem and OnSelChanged.
    if (clicked != 0 && clicked == tree->GetSelectedItem()) {
        CStoreLock lock(App(), kActionLockWaitMs);
        if (lock.Held())
            (void)ReportItem(clicked, Pick::Chosen, false);
    }
    // Must precede SelectItem, because OnSelChanged ignores changes while another view is the
    // source.
    frame_->SetSelectionSource(GetViewCode());
    tree->SelectItem(clicked);
    frame_->RefreshNow();
}

int CGroupView::ContextMenuPosition(TreeItem item) const
{
    if (item == 0)
        return kMenuGroupDummy;
    // For a user limited to a location the root is only the parent of that location, so it gets
    // the dummy menu.
    if (item == Root())
        return App().UserScope() != 0 ? kMenuGroupDummy : kMenuRootGroup;
    switch (Data::Kind(DataOf(item))) {
    case ItemKind::Location: return kMenuGroup;
    case ItemKind::NesFolder: return kMenuGroupNes;
    case ItemKind::MembersFolder: return kMenuGroupMembers;
    case ItemKind::Ne: return kMenuGroupNe;
    case ItemKind::Member: return kMenuGroupMember;
    case ItemKind::Shelf: {
        CNeRecord* ne = NeOf(item);
        const std::uint32_t type =
            ne != nullptr ? GetEntityTypeByAddress(ne, ShelfAddress(Data::Extra(DataOf(item)))) : kTypeAbsent;
        // A shelf without a definite type gets the general shelf menu. For any other type -1 sends
        // OnRightClick to the menu of that type.
        return type == kTypeEmpty || type == kTypeUnknown ? kMenuShelf : -1;
    }
    }
    return -1;
}

void CGroupView::OnRightClick(TreeItem clicked)
{
    ui::TreeView* tree = Tree();
    frame_->Activate(*this);
    pending_ = 0;
    CStoreLock lock(App(), kActionLockWaitMs);
    // Without the lock nothing is reported or selected, and no menu opens.
    if (!lock.Held())
        return;
    if (clicked != 0 && clicked == tree->GetSelectedItem())
        (void)ReportItem(clicked, Pick::Chosen, false);
    frame_->SetSelectionSource(GetViewCode());
    frame_->RefreshNow();
    tree->SelectItem(clicked);
    const int position = ContextMenuPosition(clicked);
    // A negative position means that no fixed menu fits the item; the only case that then goes on
    // is a shelf whose NE still exists.
    if (position >= 0) {
        (void)App().TrackModelMenu(position, this, nullptr);
        return;
    }
    // A shelf with a model of its own pops up that model's menu (none without one).
    if (CNeRecord* ne = NeOf(clicked)) {
        const std::uint32_t type = GetEntityTypeByAddress(ne, ShelfAddress(Data::Extra(DataOf(clicked))));
        (void)App().TrackEntityTypeMenu(type, this, nullptr);
    }
}

void CGroupView::OnOpen(TreeItem item)
{
    switch (Data::Kind(DataOf(item))) {
    case ItemKind::Ne:
    case ItemKind::Shelf:
        // The commands are posted, not run here, so that the tree can finish handling the double
        // click or key before a view opens. The command takes its target from the frame's
        // selection, not from a parameter.
        if (item != 0)
            PostMessage(ui::WM_COMMAND, ID_SHOW_NE);
        break;
    case ItemKind::Member:
        PostMessage(ui::WM_COMMAND, ID_SHOW_MEMBER);
        break;
    default: break;
    }
}

std::intptr_t CGroupView::OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    if (msg == ui::WM_COMMAND) {
        // Commands posted by OnOpen arrive here and go out as menu commands, so they take the same
        // path as a choice from a menu. The message is used up and does not reach the base class.
        SendCommand(static_cast<int>(wParam), ui::CMD_MENU);
        return 0;
    }
    return CKFormView::OnMessage(msg, wParam, lParam);
}

// ---- drawing and tips -------------------------------------------------------------------

void CGroupView::OnCustomDraw(ui::NotifyInfo& n)
{
    const bool selected = (n.itemState & ui::CDIS_SELECTED) != 0;
    const auto data = static_cast<std::uint32_t>(n.param);
    const ItemKind kind = Data::Kind(data);
    ui::TreeView* tree = Tree();
    // Painting never waits for the data: a busy store gets the colours of the picture.
    CStoreLock lock(App(), 0);
    // The lock is tried with no wait. If a notification is just being applied, the colour follows
    // from the item's picture, for which no record is needed.
    if ((kind == ItemKind::Ne || kind == ItemKind::Shelf) && lock.Held())
        n.textColor = frame_->GetNeTextColor(App().FindNe(Data::Id(data)));
    else
        n.textColor = frame_->GetTreeTextColor(tree != nullptr ? tree->GetItemImage(n.treeItem) : -1);
    n.textBkColor = frame_->GetTreeBackColor(selected);
}

void CGroupView::OnToolTip(ui::NotifyInfo& n)
{
    const auto data = static_cast<std::uint32_t>(n.param);
    const ItemKind kind = Data::Kind(data);
    if (kind != ItemKind::Ne && kind != ItemKind::Shelf)
        return;
    CStoreLock lock(App(), 0);
    // With a busy store, or when the NE is gone, the text stays as it came in; moving the pointer
    // must not block the window.
    if (!lock.Held())
        return;
    if (CNeRecord* ne = App().FindNe(Data::Id(data)))
        n.text = ne->GetIpText();
}

// ---- commands ---------------------------------------------------------------------------

void CGroupView::OnDeleteNe()
{
    frame_->DeleteNe();
    frame_->SetViewTabs(kSelLocation, kKeepRightView);
}

void CGroupView::OnFind()
{
    CGroupSearchDlg dlg;
    // The dialog works on a copy, so cancelling leaves the last search as it was for the next
    // "find next".
    dlg.search = search_;
    if (dlg.DoModal() != ui::IDOK)
        return;
    search_ = dlg.search;
    firstSearchPending_ = 0;
    (void)FindNext();
}

void CGroupView::OnFindNext()
{
    if (firstSearchPending_ != 0) {
        OnFind();
        return;
    }
    // Otherwise each repeat would start at the top again and stop at the same first match.
    search_.fromBeginning = 0;
    (void)FindNext();
}

bool CGroupView::WalkLocation(TreeItem location, int depth, const std::function<bool(const Entry&)>& visit) const
{
    ui::TreeView* tree = Tree();
    // False from the visitor ends the whole walk, not just this branch: each level of the
    // recursion passes it up at once.
    if (!visit({location, ItemKind::Location, depth, tree->GetItemText(location)}))
        return false;
    // Each folder as an entry of its own (no text), then what it holds.
    for (TreeItem folder = tree->GetChildItem(location); folder != 0; folder = tree->GetNextSiblingItem(folder)) {
        const ItemKind kind = Data::Kind(DataOf(folder));
        if (kind != ItemKind::NesFolder && kind != ItemKind::MembersFolder)
            continue;
        // The kind follows from the folder that holds the item, so the data of each item need not
        // be read.
        const ItemKind held = kind == ItemKind::NesFolder ? ItemKind::Ne : ItemKind::Member;
        if (!visit({folder, kind, depth + 1, "|"}))
            return false;
        for (TreeItem c = tree->GetChildItem(folder); c != 0; c = tree->GetNextSiblingItem(c))
            if (!visit({c, held, depth + 1, tree->GetItemText(c)}))
                return false;
    }
    for (TreeItem sub = FirstSubLocation(location); sub != 0; sub = NextLocation(tree->GetNextSiblingItem(sub)))
        if (!WalkLocation(sub, depth + 1, visit))
            return false;
    return true;
}

void CGroupView::WalkTree(const std::function<bool(const Entry&)>& visit) const
{
    if (Tree() != nullptr && Root() != 0)
        (void)WalkLocation(Root(), 0, visit);
}

std::string CGroupView::DumpText() const
{
    std::string out;
    WalkTree([&out](const Entry& e) {
        // Folders have no line of their own; nothing goes deeper than the indentation allows.
        if (e.kind == ItemKind::NesFolder || e.kind == ItemKind::MembersFolder || e.depth >= kMaxDumpDepth)
            return true;
        // One tab per level. The root's line has none, a location directly below it has one, and
        // the NEs of that location have two.
        out.append(static_cast<std::size_t>(e.depth), '\t');
        out += e.kind == ItemKind::Location ? "LOC: " : e.kind == ItemKind::Ne ? "NE : " : "USR: ";
        out += e.text;
        out += '\n';
        return true;
    });
    return out;
}

bool CGroupView::ExportTo(const std::string& path) const
{
    return WriteFileReplacing(path, DumpText(), FileReaders::Everyone);
}

void CGroupView::OnExport()
{
    ui::FileDialogRequest request;
    request.open = false;
    request.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
    request.defaultExtension = "txt";
    request.fileName = lastExportFile_;
    request.overwritePrompt = true;
    const std::optional<std::string> path = ui::RunFileDialog(request, this);
    if (!path)
        return;
    // Kept before the writing, so the same path is offered again even if the file could not be
    // written. Cancelling keeps the earlier one.
    lastExportFile_ = *path;
    CStoreLock lock(App(), kActionLockWaitMs);
    (void)ExportTo(*path); // a file that cannot be opened gets nothing written
}

bool CGroupView::FindNext()
{
    ui::TreeView* tree = Tree();
    if (tree == nullptr)
        return false;
    TreeItem start = search_.fromBeginning != 0 ? Root() : tree->GetSelectedItem();
    if (start == 0)
        start = Root();
    // Shelves are no search entries: a search from a shelf goes on after its NE.
    if (Data::Kind(DataOf(start)) == ItemKind::Shelf)
        start = tree->GetParentItem(start);
    const bool exact = search_.caseSensitive != 0;
    // Without case matching, both the wanted text and each item's text are put in upper case, so
    // the two comparisons below need no variants of their own.
    const std::string wanted = exact ? search_.text : UpperText(search_.text);
    TreeItem found = 0;
    bool afterStart = false;
    // The walk runs from the root each time and passes over everything up to and including the
    // start item. With the order root, NE a, NE b and a selected, b is the first one tested.
    WalkTree([&](const Entry& e) {
        if (!afterStart) {
            afterStart = e.item == start;
            return true;
        }
        // Folders can pass only when all kinds are wanted, and then with their placeholder text.
        const bool kindMatches = search_.kind == GroupSearch::kAll ||
                                 (search_.kind == GroupSearch::kLocation && e.kind == ItemKind::Location) ||
                                 (search_.kind == GroupSearch::kNe && e.kind == ItemKind::Ne) ||
                                 (search_.kind == GroupSearch::kMember && e.kind == ItemKind::Member);
        if (!kindMatches)
            return true;
        const std::string text = exact ? e.text : UpperText(e.text);
        const bool matches = search_.wholeName != 0 ? CompareText(text.c_str(), wanted.c_str()) == 0
                                                    : text.find(wanted) != std::string::npos;
        if (matches)
            found = e.item;
        // Going on only while nothing is found makes the first match after the start the result.
        return found == 0;
    });
    // The search does not wrap around: matches that lie before the start item are not found
    // without starting from the beginning.
    if (found == 0) {
        ShowErrorMessage(IDS_ERR_NOT_FOUND);
        return false;
    }
    tree->EnsureVisible(found);
    tree->SelectItem(found);
    // OnSelChanged accepts the selected item only when the pointer is over an item, so the pointer
    // is put there before the call below. The item must have been scrolled into view by then.
    tree->MoveCursorTo(found);
    OnSelChanged();
    return true;
}

} // namespace ovram
