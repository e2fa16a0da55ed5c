/*
 * Shows the NEs of a location as nodes over a map picture and keeps them in step with the main
 * frame. ChangeLocation takes the map's bounds and picture, derives the scale and rebuilds the
 * nodes; Refresh patches single nodes, or goes back to ChangeLocation when the map or the location
 * tree has changed. Node 0 is a hidden corner, so loops over the NEs' nodes start at 1. A node
 * holds its NE's id, not a pointer, and the record is looked up at each use. A drag changes the
 * position in memory only; saving sends it to the server.
 */
#include "app/GeoView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/FrameView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/FileAccess.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/PathUtil.h"
#include "core/LogFont.h"
#include "core/TextCompare.h"
#include "core/TextFields.h"
#include "core/wire/layouts/LocationRecords.h"
#include "kit/CommandRunner.h"
#include "kit/DialogFields.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/RackMap.h"
#include "res/ids/Strings.h"
#include "res/ids/Views.h"

namespace ovram {

namespace {

// The map picture's size when the map has none: the world at 2 pixels a degree.
constexpr int kNoPictureWidth = 720;
constexpr int kNoPictureHeight = 360;
// The node's picture stands above its text; a name narrower than that is widened.
constexpr int kNodePictureSize = 16;
// The invisible corner node that stretches the scrollable area over the picture.
constexpr double kCornerSize = 67;
constexpr const char* kNodeKeyFormat = "N%lu";

constexpr const char* kExportFilter = "PNG Files (*.png)|*.png|All Files (*.*)|*.*||";
constexpr const char* kExportExtension = "png";

// Handed out by reference: AskPictureFile stores the chosen name here, so the next export starts
// from it for the rest of the run.
std::string& LastExportFile()
{
    static std::string name;
    return name;
}

CMainFrame* Frame() { return CMainFrame::Current(); }

std::string NodeKey(std::uint32_t neId)
{
    // NE 12 gets the key N12. A 32-bit id has at most ten digits, so the longest key takes 12
    // bytes with its terminator.
    char key[16];
    std::snprintf(key, sizeof key, kNodeKeyFormat, static_cast<unsigned long>(neId));
    return key;
}

// Gives low when low exceeds high, a case in which std::clamp is undefined.
float Clamp(float v, float low, float high) { return std::max(low, std::min(v, high)); }

} // namespace

// ---------------------------------------------------------------- life

CGeoView::CGeoView() : CKFormView(IDD_GEO_VIEW)
{
    SetViewCode(kViewMap);
    OnCommandId(ID_SAVE_TOPOLOGY, [this] { OnSaveTopology(); });
    OnCommandId(ID_RESTORE_TOPOLOGY, [this] { OnRestoreTopology(); });
    OnCommandId(ID_EXPORT, [this] { OnExportTopology(); });
    OnCommandId(ID_EDIT_FIND, [this] { OnSearchNe(); });
    OnCommandId(ID_FIND_NEXT, [this] { OnFindNext(); });
    OnCommandId(ID_FRAME_VIEW, [this] { OnFrameView(); });
    OnCommandId(IDC_MODIFY, [this] { OnEditButton(); });
    diagram_.SetMouseHandler([this](const ui::DiagramMouse& m) { OnDiagramMouse(m); });
}

CGeoView::~CGeoView() = default;

void CGeoView::OnFirstShowHook()
{
    // From zero, the next Refresh that reaches its generation loop looks at every NE with a
    // generation above 0.
    highestGeneration_ = 0;
    const std::string ini = ConfigFilePath();
    settings_.includeSubLocations = static_cast<int>(ReadSetting(Setting::MapIncludeSubNe, ini));
    settings_.stopWhileModal = static_cast<int>(ReadSetting(Setting::GeoStopWhileModal, ini));
    settings_.backColor = static_cast<ui::Color>(ReadSetting(Setting::MapBackColor, ini));
    settings_.editButton = static_cast<int>(ReadSetting(Setting::MapEditButton, ini));
    const FontSpec nodeFont = ReadSettingFont(Setting::MapNodeFont, ini);
    LogFont font;
    (void)FontSpecToLogFont(&nodeFont, &font);
    // Size and styles; the face stays the program's.
    settings_.nodeFont = ui::FontSpec{};
    settings_.nodeFont.height = font.height;
    settings_.nodeFont.weight = font.weight;
    settings_.nodeFont.italic = font.italic != 0;
    settings_.nodeFont.underline = font.underline != 0;
    settings_.nodeFont.strikeOut = font.strikeOut != 0;

    if (!diagram_.Exists())
        (void)diagram_.Create(*this, IDC_GEO_DIAGRAM, GetClientRect());
    // Hidden until the pictures and nodes are in place, so that the map is not seen half built.
    diagram_.Show(false);
    // The pictures must stand in the order of the image list, because nodes ask for them by icon
    // index plus one. One left over from an earlier show would shift them all.
    diagram_.ClearPictures();
    diagram_.SetBackgroundColor(settings_.backColor);
    if (const CMainFrame* frame = Frame()) {
        const ui::ImageList& icons = frame->GetListImages();
        for (int i = 0; i < icons.Count(); ++i)
            diagram_.AddPicture(icons.Get(i));
    }
    FitControl();
    // Must come before ChangeLocation, which sizes each node by measuring its name through the
    // control.
    diagram_.SetNodeFont(settings_.nodeFont);
    const CMainFrame* frame = Frame();
    // Calls ChangeLocation directly, because SetLocationId would do nothing for a location that
    // counts as loaded.
    ChangeLocation(frame != nullptr ? static_cast<int>(frame->GetSelectedLocation()) : GetLocationId());
    diagram_.Show(true);
    if (ui::Window* edit = GetDlgItem(IDC_MODIFY))
        edit->Show(settings_.editButton != 0);
}

void CGeoView::OnSize(int width, int height)
{
    CKFormView::OnSize(width, height);
    // Before the first show there is no control to fit, and OnFirstShowHook fits it itself.
    if (!IsMinimized() && IsFirstShowDone())
        FitControl();
}

void CGeoView::OnDestroyHook()
{
    diagram_.DestroyWindow();
    // Otherwise SetLocationId would return early for the same id and leave a newly created control
    // without nodes.
    locationLoaded_ = false;
}

void CGeoView::FitControl()
{
    if (diagram_.Exists())
        diagram_.Move(GetClientRect());
}

// ---------------------------------------------------------------- the map

void CGeoView::SetLocationId(int id)
{
    if (id == GetLocationId() && locationLoaded_)
        return;
    ChangeLocation(id);
}

void CGeoView::ChangeLocation(int id)
{
    CKFormView::SetLocationId(id);
    // The id is kept, but locationLoaded_ is not set, so a later SetLocationId with the same id
    // can still load the map.
    if (!diagram_.Exists())
        return;
    locationLoaded_ = true;
    const CMapRecord* map = App().GetMapForLocationId(static_cast<std::uint32_t>(id));
    if (map == nullptr)
        map = &App().RootMap();
    mapId_ = map->id;
    west_ = map->west;
    east_ = map->east;
    north_ = map->north;
    south_ = map->south;
    mapFile_ = map->imageFile;
    LoadBackground();
    RebuildNodes(kMapPosition);
}

void CGeoView::LoadBackground()
{
    // The view keeps its own copy of the picture, whether or not the maps
    // were loaded at start-up.
    // The map's picture a person chose: a pipe or a device there would hold
    // the window until someone wrote to it, and is not read.
    ui::Image picture;
    std::string bytes;
    // A picture that cannot be read or decoded counts as none: the reset drops whatever the failed
    // load left, and the default size applies below.
    if (!mapFile_.empty() &&
        (!ReadRegularFile(NativePath(mapFile_), bytes) || !picture.LoadFromMemory(bytes.data(), bytes.size())))
        picture = ui::Image();
    pictureSize_ = picture.IsNull() ? ui::Size{kNoPictureWidth, kNoPictureHeight}
                                    : ui::Size{picture.Width(), picture.Height()};
    diagram_.SetBackgroundPicture(picture);
    // Pixels per map unit, never below 1. The default 720 pixels over -180 to 180 give 2; a
    // picture 180 pixels wide would give 0.5 and is raised to 1, which lays the nodes out over 360
    // pixels.
    px_ = std::max(1.0, pictureSize_.cx / static_cast<double>(east_ - west_));
    py_ = std::max(1.0, pictureSize_.cy / static_cast<double>(north_ - south_));
}

bool CGeoView::MapChanged()
{
    // The map must be chosen just as in ChangeLocation, root map included; otherwise each Refresh
    // would see a difference and rebuild the nodes.
    const CMapRecord* map = App().GetMapForLocationId(static_cast<std::uint32_t>(GetLocationId()));
    if (map == nullptr)
        map = &App().RootMap();
    // A map edited in the options is noticed by its definition too.
    return map->id != mapId_ || map->west != west_ || map->east != east_ || map->north != north_ ||
           map->south != south_ || mapFile_ != map->imageFile;
}

// ---------------------------------------------------------------- nodes

bool CGeoView::IsNeShown(CNeRecord& ne)
{
    const CLocationRecord* own = App().FindLocation(static_cast<std::uint32_t>(ne.locationId));
    return NeMatchesLocation(&ne, own, static_cast<std::uint32_t>(GetLocationId()), settings_.includeSubLocations,
                             0) == 1;
}

// Centres the node on its map position. With west_ -180 and px_ 2, x 10 lies 190 units from the
// west edge, so the centre is at pixel 380 and a node 60 wide starts at 350.
ui::RectF CGeoView::NodeRectAt(const std::string& text, float x, float y, bool clamp)
{
    const ui::Size extent = diagram_.TextExtent(text);
    const double w = std::max(extent.cx, kNodePictureSize);
    const double h = extent.cy + kNodePictureSize;
    // Map y grows to the north and picture y downwards, hence the distance is taken from the north
    // edge.
    double dx = x - west_, dy = north_ - y;
    if (clamp) {
        // An NE outside the map stands at the nearest edge of the picture.
        dx = std::clamp(dx, 0.0, static_cast<double>(east_ - west_));
        dy = std::clamp(dy, 0.0, static_cast<double>(north_ - south_));
    }
    // Left and top stop at 0, so a node close to the west or north edge is pushed inwards and no
    // longer centred on its position.
    return ui::RectF{std::max(0.0, px_ * dx - w / 2), std::max(0.0, py_ * dy - h / 2), w, h};
}

ui::DiagramNode CGeoView::FindNeNode(std::uint32_t neId) const { return diagram_.FindNode(NodeKey(neId)); }

// Callers must check for null: an NE can be deleted while its node stands until the next Refresh
// removes it.
CNeRecord* CGeoView::NeOfNode(ui::DiagramNode node)
{
    return node != 0 ? App().FindNe(static_cast<std::uint32_t>(diagram_.NodeData(node))) : nullptr;
}

// Sets the icon and the colours only. The control's own selection is separate, and UpdateNode sets
// both together.
void CGeoView::SetNodeLook(ui::DiagramNode node, CNeRecord& ne, bool selected)
{
    CMainFrame* frame = Frame();
    if (frame == nullptr)
        return;
    diagram_.SetNodePicture(node, frame->GetNeIcon(&ne, 0) + 1);
    diagram_.SetNodeColors(node, frame->GetNeTextColor(&ne), frame->GetTreeBackColor(selected));
}

// kDrawnPosition places the nodes by drawnX and drawnY, which a drag leaves alone; the other
// source uses mapX and mapY, which UpdatePositionFromNode overwrites. All NE nodes come out
// unselected.
void CGeoView::RebuildNodes(PositionSource source)
{
    // Removing from the end keeps the remaining indexes valid and spares node 0, the corner, which
    // is reused below.
    while (diagram_.NodeCount() > 1)
        (void)diagram_.RemoveNode(diagram_.NodeAt(diagram_.NodeCount() - 1));
    // The corner stands at the corner of this map's picture (or of the view),
    // not of the map shown before, which may have been larger.
    const ui::Rect client = GetClientRect();
    // The larger of window and picture counts in each direction. For a client area of 1000 by 300
    // and a picture of 720 by 360 the corner node starts at 933, 293.
    const double right = std::max(client.Width(), pictureSize_.cx);
    const double bottom = std::max(client.Height(), pictureSize_.cy);
    const ui::RectF corner{right - kCornerSize, bottom - kCornerSize, kCornerSize, kCornerSize};
    // Added while the diagram is still empty, so the corner gets index 0, on which the loops
    // starting at 1 rely.
    if (diagram_.NodeCount() == 0)
        diagram_.SetNodeHidden(diagram_.AddNode(corner), true);
    else
        diagram_.SetNodeRect(diagram_.NodeAt(0), corner);
    for (CNeRecord* ne = App().FirstNe(); ne != nullptr; ne = ne->next) {
        if (!IsNeShown(*ne))
            continue;
        const float x = source == kDrawnPosition ? ne->drawnX : ne->mapX;
        const float y = source == kDrawnPosition ? ne->drawnY : ne->mapY;
        const ui::DiagramNode node = diagram_.AddNode(NodeRectAt(ne->name, x, y, true));
        // The key leads from an NE to its node, the data set below leads from a node back to its
        // NE.
        diagram_.SetNodeKey(node, NodeKey(ne->neId));
        diagram_.SetNodeText(node, ne->name);
        diagram_.SetNodeTip(node, ne->GetIpText());
        diagram_.SetNodeData(node, static_cast<std::intptr_t>(ne->neId));
        SetNodeLook(node, *ne, false);
    }
}

// Adds the node if the NE has none, then brings it up to date. kNodeKeepLook leaves the colours
// and selection of an existing node as they are; kNodeSelected and kNodeUnselected set both.
void CGeoView::UpdateNode(CNeRecord& ne, int mode)
{
    const std::string key = NodeKey(ne.neId);
    ui::DiagramNode node = diagram_.FindNode(key);
    if (mode == kNodeRemove) {
        (void)diagram_.RemoveNode(node);
        return;
    }
    if (node == 0) {
        node = diagram_.AddNode(NodeRectAt(ne.name, ne.mapX, ne.mapY, true));
        // A new node starts in the colours of its NE, not the control's.
        SetNodeLook(node, ne, false);
    }
    diagram_.SetNodeText(node, ne.name);
    diagram_.SetNodeTip(node, ne.GetIpText());
    diagram_.SetNodeData(node, static_cast<std::intptr_t>(ne.neId));
    diagram_.SetNodeKey(node, key);
    if (CMainFrame* frame = Frame())
        diagram_.SetNodePicture(node, frame->GetNeIcon(&ne, 0) + 1);
    // The flag stays set here; Refresh clears it after its call, once the node has been placed.
    if (ne.moved) {
        // Where the server placed it, even beyond the map.
        diagram_.SetNodeRect(node, NodeRectAt(ne.name, ne.drawnX, ne.drawnY, false));
    }
    if (mode == kNodeKeepLook)
        return;
    const bool selected = mode == kNodeSelected;
    SetNodeLook(node, ne, selected);
    diagram_.SelectNode(node, selected);
}

// Takes over a dragged node's position and returns 1, or returns 0 if the NE is not shown, has no
// node or has not moved. The comparison is with the drawn position, not with mapX and mapY, so a
// drag already taken over when the button went up still returns 1 when OnSaveTopology asks.
int CGeoView::UpdatePositionFromNode(CNeRecord& ne)
{
    if (!IsNeShown(ne))
        return 0;
    const ui::DiagramNode node = FindNeNode(ne.neId);
    if (node == 0)
        return 0;
    const ui::RectF r = diagram_.NodeRect(node);
    // Both centres are cut to whole pixels before they are compared. With west_ -180 and px_ 2,
    // drawnX 10 lies at 380; a node dragged to 400 gets mapX 20.
    const double cx = std::trunc(r.left + r.width / 2);
    const double cy = std::trunc(r.top + r.height / 2);
    const double drawnCx = std::trunc((ne.drawnX - west_) * px_);
    const double drawnCy = std::trunc((north_ - ne.drawnY) * py_);
    if (std::fabs(cx - drawnCx) <= kDragTolerance && std::fabs(cy - drawnCy) <= kDragTolerance)
        return 0;
    // A node dragged beyond the map gets the position of the nearest edge.
    ne.mapX = Clamp(static_cast<float>(west_ + cx / px_), west_, east_);
    ne.mapY = Clamp(static_cast<float>(north_ - cy / py_), south_, north_);
    return 1;
}

// ---------------------------------------------------------------- refresh

void CGeoView::Refresh()
{
    CDataStore& store = App();
    // The requests are collected in members before any early return, so a change noticed while a
    // modal dialog holds the view back, or while there is no control, is handled by a later
    // Refresh.
    rebuildRequest_ |= store.locationTreeChanged.load();
    relabelRequest_ |= (store.neDataChanged.load() != 0 || store.neAddressChanged.load() != 0) ? 1 : 0;
    // The map view is the flag's one reader: it takes it, so that one edit of
    // the maps rebuilds the diagram once.
    mapsRequest_ |= store.mapsChanged.exchange(0);
    if (settings_.stopWhileModal && IsModalActive())
        return;
    CMainFrame* frame = Frame();
    // After a choice made on the map itself, the diagram's own selection stands and is not
    // overwritten from the frame.
    const bool followFrame = frame != nullptr && frame->GetSelectionSource() != kViewMap;
    if (followFrame) {
        CNeRecord* ne = App().FindNe(frame->GetSelectedNe());
        SetUserName(frame->GetUserName().c_str());
        const std::uint8_t shelf = frame->GetSelectedAddress().Level(kLevelShelf);
        // The shelf counts only if the NE has more than one used child; otherwise the address
        // names just the NE.
        const EntityAddress address =
            MakeEntityAddress(1, ne != nullptr && ne->root.UsedChildren() > 1 ? shelf : 0, 0, 0, 0);
        const CEntityRef entity(&address);
        SetNeEntity(ne != nullptr ? static_cast<int>(ne->neId) : 0, &entity);
        // This may rebuild the nodes at once. MapChanged then finds the map current and, with no
        // rebuild request waiting, the selection below is set in the same pass.
        SetLocationId(static_cast<int>(frame->GetSelectedLocation()));
    }
    if (!diagram_.Exists())
        return;
    if (rebuildRequest_ || mapsRequest_ || MapChanged()) {
        // Rebuilt nodes carry the present names and looks, which meets a relabel request too. They
        // are unselected, and a later Refresh that follows the frame selects the current NE.
        // highestGeneration_ stays as it was, so new and moved NEs are still picked up then.
        ChangeLocation(GetLocationId());
        rebuildRequest_ = relabelRequest_ = mapsRequest_ = 0;
        return;
    }

    if (followFrame) {
        const std::uint32_t current = frame->GetSelectedNe();
        for (ui::DiagramNode node : diagram_.SelectedNodes()) {
            CNeRecord* ne = NeOfNode(node);
            // An NE that is no longer current loses its colours along with the selection; a node
            // without an NE has no record to take colours from and is only unselected.
            if (ne != nullptr && ne->neId != current)
                UpdateNode(*ne, kNodeUnselected);
            else if (ne == nullptr)
                diagram_.SelectNode(node, false);
        }
        if (CNeRecord* ne = App().FindNe(current)) {
            const ui::DiagramNode node = FindNeNode(current);
            if (node != 0 && !diagram_.IsNodeSelected(node))
                UpdateNode(*ne, kNodeSelected);
            if (node != 0)
                diagram_.EnsureVisible(node);
        }
    }
    // Runs backwards because removing a node shifts the indexes after it, and stops at 1 to keep
    // the corner.
    for (int i = diagram_.NodeCount() - 1; i >= 1; --i) {
        const ui::DiagramNode node = diagram_.NodeAt(i);
        CNeRecord* ne = NeOfNode(node);
        if (ne == nullptr || !IsNeShown(*ne)) {
            (void)diagram_.RemoveNode(node);
            continue;
        }
        const bool selected = diagram_.IsNodeSelected(node);
        CMainFrame* f = Frame();
        // Handled first, since UpdateNode also renews the icon and colours, which makes the checks
        // below needless for that node. Comparing the texts spares nodes whose name and address
        // are unchanged.
        if (relabelRequest_ && (diagram_.NodeText(node) != ne->name || diagram_.NodeTip(node) != ne->GetIpText()))
            UpdateNode(*ne, selected ? kNodeSelected : kNodeUnselected);
        else if (f != nullptr && diagram_.NodePicture(node) != f->GetNeIcon(ne, 0) + 1)
            SetNodeLook(node, *ne, selected);
        else if (f != nullptr && diagram_.NodeTextColor(node) != f->GetNeTextColor(ne))
            // An alarm can change the text colour without a new icon.
            SetNodeLook(node, *ne, selected);
    }
    // The new maximum is kept apart until the loop ends, because the list need not be in
    // generation order. With 5 as the old maximum and NEs of 9 and then 7, raising the member at
    // once would skip the second.
    std::uint32_t highest = highestGeneration_;
    for (CNeRecord* ne = App().FirstNe(); ne != nullptr; ne = ne->next) {
        if (ne->generation <= highestGeneration_)
            continue;
        highest = std::max(highest, ne->generation);
        const bool isViewNe = static_cast<int>(ne->neId) == GetNeId();
        if (IsNeShown(*ne) && ((ne->root.flags & kNodeFlagNewNe) != 0 || ne->moved != 0)) {
            UpdateNode(*ne, isViewNe && followFrame ? kNodeSelected : kNodeKeepLook);
            // Cleared only after the node has been brought up to date, so that the same news is
            // not applied twice.
            ne->root.flags &= ~kNodeFlagNewNe;
            ne->moved = 0;
        } else if (isViewNe && followFrame) {
            UpdateNode(*ne, kNodeSelected);
        }
    }
    highestGeneration_ = highest;
    rebuildRequest_ = relabelRequest_ = mapsRequest_ = 0;
}

// ---------------------------------------------------------------- the mouse

void CGeoView::MakeNeCurrent(std::uint32_t neId)
{
    // An id of 0 makes no NE current and turns the frame to the location's tabs.
    CMainFrame* frame = Frame();
    const CEntityRef ne(1);
    SetNeEntity(static_cast<int>(neId), &ne);
    if (frame == nullptr)
        return;
    frame->SetSelectedNe(neId, nullptr);
    frame->SetViewTabs(neId != 0 ? kSelNe : kSelLocation, kKeepRightView);
    // With the map as source, Refresh does not follow the frame. If it did, it would unselect
    // every node but the current NE's and undo a multiple selection.
    frame->SetSelectionSource(kViewMap);
}

void CGeoView::OnDiagramMouse(const ui::DiagramMouse& m)
{
    CMainFrame* frame = Frame();
    switch (m.kind) {
    case ui::DiagramMouse::Kind::Down: {
        // The view the person works in takes the frame's commands first.
        if (frame != nullptr)
            frame->SetActiveView(this);
        const bool modified = m.shift || m.control;
        if (m.button == 1) {
            // Which NE the click leaves current, judged on the selection
            // before the control changes it.
            const std::vector<ui::DiagramNode> selected = diagram_.SelectedNodes();
            ui::DiagramNode chosen = m.node;
            if (modified) {
                // A modified click toggles the node. With A, B and C selected in that order,
                // clicking C leaves B current, clicking A leaves C current; clicking the only
                // selected node leaves none. A click beside the nodes keeps the last selected one.
                const bool wasSelected = m.node != 0 && diagram_.IsNodeSelected(m.node);
                if (m.node == 0) {
                    chosen = selected.empty() ? 0 : selected.back();
                } else if (wasSelected) {
                    if (selected.size() < 2)
                        chosen = 0;
                    else if (diagram_.NodeData(selected.back()) == diagram_.NodeData(m.node))
                        chosen = selected[selected.size() - 2];
                    else
                        chosen = selected.back();
                }
            }
            const CNeRecord* ne = NeOfNode(chosen);
            MakeNeCurrent(ne != nullptr ? ne->neId : 0);
        } else if (m.button == 2) {
            // For the right button the selection is set here: a plain click replaces it, one with
            // Shift or Control adds the node to it.
            if (!modified)
                diagram_.ClearSelection();
            if (m.node != 0) {
                diagram_.SelectNode(m.node, true);
                if (const CNeRecord* ne = NeOfNode(m.node)) {
                    // Comes before the menu, because a command chosen there, such as OnFrameView,
                    // reads the current NE from the frame.
                    MakeNeCurrent(ne->neId);
                    (void)App().TrackModelMenu(kMenuMapNe, this, nullptr);
                }
            } else {
                MakeNeCurrent(0);
                // Fewer than two nodes means that only the hidden corner is left and there is no
                // NE to search for. The list ends with 0.
                const std::uint16_t noSearch[] = {ID_EDIT_FIND, 0};
                (void)App().TrackModelMenu(kMenuMap, this, diagram_.NodeCount() < 2 ? noSearch : nullptr);
            }
        }
        // Kept for the double click, which opens the rack view only if the press before it was a
        // plain left one. lastShift_ stands for Control as well.
        lastButton_ = m.button;
        lastShift_ = modified;
        break;
    }
    case ui::DiagramMouse::Kind::Up:
        // Changes the position in memory only; nothing is sent until OnSaveTopology, which reads
        // the nodes again itself.
        if (m.button == 1)
            if (CNeRecord* ne = NeOfNode(m.node))
                (void)UpdatePositionFromNode(*ne);
        break;
    case ui::DiagramMouse::Kind::DoubleClick:
        if (lastButton_ == 1 && !lastShift_)
            OnFrameView();
        break;
    case ui::DiagramMouse::Kind::Move:
        if (frame != nullptr && frame->IsLocationIndicatorOn() && App().GetActiveDialog() == nullptr) {
            // The reverse of NodeRectAt's conversion: with west_ -180 and px_ 2, a pointer at 380
            // in the diagram gives x 10.
            const ui::PointF at = diagram_.ClientToDiagram(m.point);
            frame->SetMapPosition(static_cast<float>(west_ + at.x / px_), static_cast<float>(north_ - at.y / py_),
                                  100);
            frame->SetSelectionSource(kViewMap);
        }
        break;
    }
}

// ---------------------------------------------------------------- commands

void CGeoView::OnFrameView()
{
    CMainFrame* frame = Frame();
    // A selected id without an NE behind it opens nothing.
    if (frame != nullptr && App().FindNe(frame->GetSelectedNe()) != nullptr)
        frame->SetViewTabs(kSelNe, kViewRack);
}

void CGeoView::OnSaveTopology()
{
    // Moving an NE changes the NE record on the server: the right to modify
    // NEs comes first, before any position is taken from a node.
    const Right modifyNes{PrivilegeFunction::Nes, access::kModify};
    if (!CCommandRunner({.right = modifyNes}, 0).May())
        return;
    // The NEs are taken by id, in name order, and found again for each
    // request: the wait window of one request lets notifications delete
    // NEs meanwhile.
    std::vector<std::uint32_t> ids;
    for (const CNeRecord* ne = App().FirstNe(); ne != nullptr; ne = ne->next)
        ids.push_back(ne->neId);
    for (const std::uint32_t id : ids) {
        CNeRecord* ne = App().FindNe(id);
        // The result is 1 only for a shown NE whose node has left its drawn position, so the
        // others cause no request.
        if (ne == nullptr || UpdatePositionFromNode(*ne) != 1)
            continue;
        // The whole record goes back with the new position; the drivers blank
        // the FTP password and the community in every copy they log.
        NeWireRecord r{};
        r.neId = ne->neId;
        r.state = static_cast<std::uint32_t>(ne->state);
        CopyCut(r.name, ne->name);
        CopyCut(r.ftpUser, ne->ftpUser);
        CopyCut(r.ftpPassword, ne->ftpPassword);
        r.locationId = static_cast<std::uint32_t>(ne->locationId);
        r.model = ne->root.GetDetectedType();
        // The addresses are copied at the full length of the NE's arrays, so the record's arrays
        // must not be shorter.
        std::copy(std::begin(ne->ip), std::end(ne->ip), r.address);
        r.port = ne->port;
        std::copy(std::begin(ne->ip2), std::end(ne->ip2), r.address2);
        std::copy(std::begin(ne->ip3), std::end(ne->ip3), r.address3);
        CopyCut(r.community, ne->community);
        r.snmpVersion = static_cast<std::uint32_t>(ne->snmpVersion);
        r.mapX = ne->mapX;
        r.mapY = ne->mapY;
        // autoSync travels in this field. Left out, it would go as 0 whatever the NE's setting,
        // since the record starts zeroed.
        r.reserved120 = static_cast<std::uint32_t>(ne->autoSync);
        // The same check as the frame's commands, right before the request:
        // the NE still there and the right still held. A refusal or the
        // driver's failure (its message shown) keeps the other NEs where
        // they were.
        const CCommandRunner save({.right = modifyNes, .needsNe = true, .failureTitle = IDS_FAIL_UPDATE}, id);
        if (save.Send(kTableNes, r) != 0)
            return;
    }
}

// Drags do not touch the drawn positions, so the nodes go back to them without a request to the
// server.
void CGeoView::OnRestoreTopology() { RebuildNodes(kDrawnPosition); }

void CGeoView::OnExportTopology()
{
    const std::optional<std::string> chosen = AskPictureFile(LastExportFile(), kExportFilter, kExportExtension, this);
    if (!chosen)
        return;
    const ui::Image picture = diagram_.Render();
    std::string bytes;
    // The picture is encoded in memory first, so one that cannot be encoded leaves the chosen file
    // untouched. A failure at any stage ends in the same message.
    if (picture.IsNull() || !picture.EncodeForFile(*chosen, bytes) ||
        !WriteFileReplacing(*chosen, bytes, FileReaders::Everyone))
        ReportPictureNotWritten(*chosen);
}

void CGeoView::OnSearchNe()
{
    // The dialog works on a copy of the last search, so Cancel leaves that search as it was for
    // OnFindNext.
    CGeoSearchDlg dlg;
    dlg.options = search_;
    if (dlg.DoModal() != ui::IDOK)
        return;
    search_ = dlg.options;
    searchPending_ = 0;
    SearchNode();
}

void CGeoView::OnFindNext()
{
    // While no search has been confirmed there is nothing to repeat, so the dialog opens instead.
    if (searchPending_) {
        OnSearchNe();
        return;
    }
    // Later searches go on from the selected NE.
    search_.fromBeginning = 0;
    SearchNode();
}

void CGeoView::SearchNode()
{
    const auto fold = [this](const std::string& s) { return search_.matchCase == 1 ? s : UpperText(s); };
    const std::string pattern = fold(search_.text);
    // Index 1 skips the corner. If the selected node is at 3, the search starts at 4; there is no
    // wrap to the beginning, so from the last node it ends with the message that nothing was
    // found.
    int start = 1;
    const std::vector<ui::DiagramNode> selected = diagram_.SelectedNodes();
    if (search_.fromBeginning == 0 && !selected.empty()) {
        const std::string key = diagram_.NodeKey(selected.back());
        for (int i = 1; i < diagram_.NodeCount(); ++i)
            if (diagram_.NodeKey(diagram_.NodeAt(i)) == key)
                start = i + 1;
    }
    for (int i = start; i < diagram_.NodeCount(); ++i) {
        const ui::DiagramNode node = diagram_.NodeAt(i);
        const std::string text = fold(diagram_.NodeText(node));
        // An empty pattern is contained in every text, so without the whole-name option it matches
        // the first node looked at.
        const bool match = search_.fullName == 1 ? text == pattern : text.find(pattern) != std::string::npos;
        const CNeRecord* ne = match ? NeOfNode(node) : nullptr;
        if (ne == nullptr)
            continue;
        const CEntityRef entity(1);
        SetNeEntity(static_cast<int>(ne->neId), &entity);
        if (CMainFrame* frame = Frame()) {
            frame->SetSelectedNe(ne->neId, nullptr);
            frame->SetViewTabs(kSelNe, kKeepRightView);
            // The refresh selects the node as it does for another view's choice.
            frame->SetSelectionSource(0);
            // The node selected here is also where the next OnFindNext starts.
            Refresh();
            // Given back to the map, so that later refreshes leave the selection made in it alone.
            frame->SetSelectionSource(kViewMap);
        }
        return;
    }
    (void)ShowErrorMessage(IDS_ERR_NOT_FOUND);
}

void CGeoView::OnEditButton()
{
    // With several nodes selected the last one is edited; with none, an edit under way is ended.
    const std::vector<ui::DiagramNode> selected = diagram_.SelectedNodes();
    if (selected.empty())
        diagram_.EndTextEdit();
    else
        diagram_.BeginTextEdit(selected.back());
}

} // namespace ovram
