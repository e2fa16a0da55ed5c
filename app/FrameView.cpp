/*
 * Draws one NE as nested skins into an off-screen picture, finds the entity under a point of that
 * picture, and exports it as a bitmap. Refresh settles the mode, then Redraw renders into
 * picture_; painting only copies that picture and lays the focus frame and the port tip over it,
 * so a pointer move needs no new rendering. DrawEntity, HitTest and GetEntityRect walk the same
 * tree with the same choice and fit of skins, and must be changed together or the pointer stops
 * matching the drawing. A move over a new entity makes it the frame's selection, and a selection
 * made elsewhere comes back through FollowFrameSelection.
 */
#include "app/FrameView.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "app/GeoView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/EntityModel.h"
#include "core/FileAccess.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/PathUtil.h"
#include "core/SkinFile.h"
#include "core/SkinRender.h"
#include "kit/MessageOps.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "res/ids/Menus.h"
#include "res/ids/RackMap.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Levels below the NE: shelf, slot, port, sub-port.
constexpr int kMaxSteps = 5;
// Depth counts the entity itself, as DrawEntity draws no children at depth 1: 5 from the NE
// reaches the sub-port, and a shelf, one level lower, needs 4.
constexpr int kNeDepth = 5;
constexpr int kShelfDepth = 4;

constexpr const char* kExportFilter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
constexpr const char* kExportExtension = "bmp";

// The tip over a port.
constexpr ui::Color kTipBackColor = ui::Rgb(255, 255, 192);
constexpr int kTipOffsetX = 5;
constexpr int kTipOffsetY = 18;
constexpr int kTipMargin = 3;
constexpr int kTipFontPoints = 9;
constexpr const char* kTipFontFace = "Courier New";

// The name of the file last exported, for the next export's dialog.
std::string& LastExportFile()
{
    // A function-local static: one name for the whole process, shared by all views of this class.
    static std::string name;
    return name;
}

// May be null, so callers test it before use.
CMainFrame* Frame() { return CMainFrame::Current(); }

bool IsSlotOrPort(int level) { return level == kLevelSlot || level == kLevelPort; }

// The left and top edges belong to the area, the right and bottom ones do not, so a point on the
// border of two touching rectangles falls in just one of them.
bool Inside(const SkinArea& a, ui::Point p) { return p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom; }

// The entity below base named by 1-based positions.
EntityAddress Extend(const EntityAddress& base, const std::vector<int>& path)
{
    // Works on a copy of the levels, with count as the next free place: base 1.2 and path {3, 1}
    // give 1.2.3.1. Positions beyond the fifth level are dropped.
    std::uint8_t levels[5] = {base.Level(1), base.Level(2), base.Level(3), base.Level(4), base.Level(5)};
    int count = base.count;
    for (int value : path) {
        if (count >= 5)
            break;
        levels[count++] = static_cast<std::uint8_t>(value);
    }
    // Levels from count on go in as 0, whatever the base held there.
    EntityAddress a = MakeEntityAddress(levels[0], count >= 2 ? levels[1] : 0, count >= 3 ? levels[2] : 0,
                                        count >= 4 ? levels[3] : 0, count >= 5 ? levels[4] : 0);
    return a;
}

// The first levels of an address.
EntityAddress Cut(EntityAddress a, int levels)
{
    // The address came by value, so the caller's own stays whole; one that is short enough already
    // is returned unchanged.
    while (a.count > levels)
        a = a.Parent();
    return a;
}

// An address counts as below itself. Only the levels top has are compared: 1.2.3 is below 1.2, and
// 1.3.1 is not.
bool IsBelow(const EntityAddress& address, const EntityAddress& top)
{
    if (address.count < top.count)
        return false;
    for (int level = 1; level <= top.count; ++level)
        if (address.Level(level) != top.Level(level))
            return false;
    return true;
}

// ---- the bitmap file ---------------------------------------------------------

#pragma pack(push, 1)
struct BitmapFileHeader {
    std::uint16_t type;      // +0 "BM"
    std::uint32_t size;      // +2 the whole file
    std::uint16_t reserved1; // +6
    std::uint16_t reserved2; // +8
    std::uint32_t offBits;   // +10 where the pixels start
};
struct BitmapInfoHeader {
    std::uint32_t size;          // +0 40
    std::int32_t width;          // +4
    std::int32_t height;         // +8 positive: the bottom row first
    std::uint16_t planes;        // +12 1
    std::uint16_t bitCount;      // +14
    std::uint32_t compression;   // +16 0: none
    std::uint32_t sizeImage;     // +20
    std::int32_t xPelsPerMeter;  // +24
    std::int32_t yPelsPerMeter;  // +28
    std::uint32_t clrUsed;       // +32
    std::uint32_t clrImportant;  // +36
};
#pragma pack(pop)
// These checks prove that the packing took effect: without it size would be aligned to +4 and the
// file header would grow to 16 bytes.
static_assert(sizeof(BitmapFileHeader) == 14);
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(offsetof(BitmapFileHeader, offBits) == 10);
static_assert(offsetof(BitmapInfoHeader, sizeImage) == 20);
static_assert(std::endian::native == std::endian::little, "the headers are written as they lie in memory");

// Stored low byte first, so the file starts with 0x42, 0x4D, the letters B and M.
constexpr std::uint16_t kBitmapType = 0x4D42; // "BM"
constexpr std::uint16_t kBitsPerPixel = 24;

// Writes both headers and then the rows. Returns false for an empty picture or at the first step
// that fails; Commit is reached only when every row has been appended.
bool WriteBitmapFile(const ui::Image& picture, const std::string& path)
{
    const int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0)
        return false;
    // Rows of three bytes a pixel, each padded to a multiple of four bytes.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3u + 3u) & ~3u;
    // A picture 5 wide and 2 high has rows of (15 + 3) & ~3 = 16 bytes, so 32 bytes of pixels and
    // a file of 14 + 40 + 32 = 86 bytes.
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(h);
    const std::uint32_t offset = sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader);
    const BitmapFileHeader file{kBitmapType, offset + imageBytes, 0, 0, offset};
    const BitmapInfoHeader info{sizeof(BitmapInfoHeader), w, h, 1, kBitsPerPixel, 0, imageBytes, 0, 0, 0, 0};
    CReplacingFile out(path, FileReaders::Everyone);
    if (!out.Open() || !out.Append(&file, sizeof file) || !out.Append(&info, sizeof info))
        return false;
    // One buffer serves all rows. The loop writes only the first w * 3 bytes, so the padding at
    // the end stays zero.
    std::string row(rowBytes, '\0');
    // From the last row up, because the positive height in the header promises that order;
    // counting upwards would turn the picture upside down.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const ui::Color c = picture.Pixel(x, y);
            // The format wants blue, green, red in that order.
            row[static_cast<std::size_t>(x) * 3] = static_cast<char>(ui::BlueOf(c));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(ui::GreenOf(c));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(ui::RedOf(c));
        }
        if (!out.Append(row.data(), row.size()))
            return false;
    }
    return out.Commit();
}

} // namespace

// ---------------------------------------------------------------- life

CFrameView::CFrameView() : CKFormView(IDD_FRAME_VIEW)
{
    SetViewCode(kViewRack);
    OnCommandId(ID_EXPORT, [this] { OnExportBitmap(); });
}

CFrameView::~CFrameView() = default;

// ---------------------------------------------------------------- following the frame

void CFrameView::OnFirstShowHook()
{
    // Read once here and kept, so a later change of the setting does not reach a view already
    // shown.
    stopWhileModal_ = static_cast<int>(ReadSetting(Setting::FrameStopWhileModal, ConfigFilePath()));
    FollowFrameSelection();
    // Claimed after the frame's selection has been taken over: from now on Refresh sees this view
    // as the source and does not follow the frame again.
    if (CMainFrame* frame = Frame())
        frame->SetSelectionSource(kViewRack);
    Refresh();
}

// Takes the user name, location, NE and shelf from the frame. It draws nothing; the callers go on
// to Redraw through Refresh.
void CFrameView::FollowFrameSelection()
{
    CMainFrame* frame = Frame();
    if (frame == nullptr)
        return;
    SetUserName(frame->GetUserName().c_str());
    CNeRecord* ne = App().FindNe(frame->GetSelectedNe());
    // Compared before SetNeEntity below, while the view still names the NE it showed before.
    if (static_cast<int>(frame->GetSelectedNe()) != GetNeId()) {
        // What the pointer rested on belonged to the NE shown before: the
        // same slot of the next NE is not highlighted until pointed at.
        hovered_ = EntityAddress{};
        focusShown_ = false;
        tipText_.clear();
    }
    // An NE that is gone empties the view: with id 0 FindViewNe gives null, and Redraw leaves a
    // white picture.
    if (ne == nullptr) {
        SetLocationId(0);
        const CEntityRef none;
        SetNeEntity(0, &none);
        return;
    }
    SetLocationId(static_cast<int>(frame->GetSelectedLocation()));
    // The current shelf counts only where the NE has several: an NE of one
    // shelf is shown whole whatever is current.
    const std::uint8_t shelf = ne->root.UsedChildren() > 1 ? frame->GetSelectedAddress().Level(kLevelShelf) : 0;
    // With three shelves and shelf 2 current the levels are 1, 2, 0, 0, 0; with a single shelf
    // they are 1, 0, 0, 0, 0.
    const EntityAddress address = MakeEntityAddress(1, shelf, 0, 0, 0);
    const CEntityRef entity(&address);
    SetNeEntity(static_cast<int>(ne->neId), &entity);
}

void CFrameView::Refresh()
{
    // With the setting on, an open modal dialog freezes the view: neither the mode nor the picture
    // is renewed.
    if (stopWhileModal_ && IsModalActive())
        return;
    // While this view is the source, the frame's selection is what the pointer rests on. Following
    // it would turn a view of several shelves into a view of the one pointed at.
    CMainFrame* frame = Frame();
    if (frame != nullptr && frame->GetSelectionSource() != kViewRack)
        FollowFrameSelection();
    // Mode 1 shows one shelf or a whole NE of at most one shelf in full; mode 0 shows several
    // shelves roughly. It has to be settled before Redraw, since the depth, the fit of the skins
    // and MaxSteps depend on it.
    const CNeRecord* ne = FindViewNe();
    if (ne == nullptr)
        detailMode_ = 0;
    else if (ne->root.UsedChildren() <= 1)
        detailMode_ = 1;
    else
        detailMode_ = GetEntity().Address().count >= kLevelShelf ? 1 : 0;
    // A minimized window keeps its old picture, though the mode above is already the new one.
    if (!IsMinimized())
        Redraw();
}

// Looks the record up by id on each call and keeps no pointer, so a record that has gone is met as
// null and not as a stale address.
CNeRecord* CFrameView::FindViewNe() const
{
    return GetNeId() != 0 ? App().FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
}

// Built on client_ as Redraw stored it, so hit tests measure against the size the picture was
// drawn for.
SkinArea CFrameView::ClientArea() const
{
    // The client rectangle, both edges counted as the skins count them: the
    // picture is one pixel wider and higher than the window.
    return SkinArea{0, 0, client_.right, client_.bottom};
}

// How many levels below the shown entity the pointer may tell apart. In mode 0 a rough level of 3
// allows 3 steps, and one of 7 is held to 5.
int CFrameView::MaxSteps() const
{
    return detailMode_ ? kMaxSteps : std::min<int>(kMaxSteps, App().Models().skinResources.roughLevel);
}

// ---------------------------------------------------------------- drawing

void CFrameView::Redraw()
{
    // Stored before drawing, because ClientArea reads it both for the drawing below and for later
    // hit tests.
    client_ = GetClientRect();
    auto picture = std::make_unique<ui::Image>(client_.Width() + 1, client_.Height() + 1, 0xFFFFFF);
    {
        // The inner block ends the device context before the finished picture changes owner.
        ui::DeviceContext dc(*picture);
        dc.SetBkMode(ui::BkMode::Transparent);
        CNeRecord* ne = FindViewNe();
        const EntityAddress& entity = GetEntity().Address();
        if (ne != nullptr) {
            // A missing node leaves the picture white. The parent's model is looked up here
            // because the top entity has no DrawEntity call above it to pass one down.
            CEntityNode* node = FindEntityByAddress(ne, entity);
            const CEntityNode* parent = node != nullptr ? node->GetParent() : nullptr;
            const CEntityModel* parentModel = parent != nullptr ? App().FindEntityModel(parent->GetDetectedType()) : nullptr;
            // Stays 0, and so nothing is drawn, when mode 1 meets an entity that is neither an NE
            // nor a shelf.
            int depth = 0;
            if (!detailMode_)
                depth = App().Models().skinResources.roughLevel;
            else if (entity.count == kLevelNe)
                depth = kNeDepth;
            else if (entity.count == kLevelShelf)
                // A shelf of an NE with several is drawn with every level below it.
                depth = kShelfDepth;
            if (node != nullptr && depth > 0)
                DrawEntity(*ne, Drawn{node, node->GetDetectedType(), node->GetProvisionedTypeRaw(), false}, dc,
                           ClientArea(), depth, parentModel);
        }
    }
    // Replaced only when complete, so painting meets either the old picture or the whole new one.
    picture_ = std::move(picture);

    // The frame and the tip were worked out for the old picture. They are derived again from
    // hovered_, which is not hit-tested anew: the same entity stays marked even if another now
    // lies under the pointer.
    focusShown_ = false;
    tipText_.clear();
    CNeRecord* ne = FindViewNe();
    if (ne != nullptr && FindEntityByAddress(ne, hovered_) != nullptr)
        UpdateHover(cursor_);
    Invalidate(false);
}

bool CFrameView::InService(const Drawn& e)
{
    // A copy of a void position is out of service, as the void position is.
    return !e.node->IsAbsent() && e.node->IsInService();
}

// Gives a copy the same codes a node has for itself. The node's own state fits its stored types
// and not the copy's, so it is derived again: equal types give 0, an empty plan 2, an empty type
// with a plan 3, and two different types 1. The equal case comes first so that empty against empty
// is 0.
int CFrameView::ProvisionState(const Drawn& e)
{
    if (!e.retyped)
        return e.node->GetProvisionState();
    if (e.type == e.planned)
        return 0;
    if (e.type != kTypeEmpty && e.planned == kTypeEmpty)
        return 2;
    if (e.type == kTypeEmpty)
        return 3;
    return 1;
}

// The first case that holds wins: disabled before suppressed, suppressed before severity and
// service effect.
CFrameView::Skin CFrameView::SelectSkin(const Drawn& e) const
{
    const CEntityNode* parent = e.node->GetParent();
    // Below an empty or out-of-service parent the child's own alarms do not count, and it gets the
    // default skin.
    if (parent != nullptr && (parent->IsEmpty() || !parent->IsInService()))
        return {};
    // The catalog holds a bit number and not a mask: 4 stands for 0x10.
    const std::uint32_t disabled = 1u << App().Models().disableAlarm;
    Skin skin;
    if (e.node->GetAlarmBits() & disabled)
        skin = {0, CModelSkins::kKindDisabled};
    else if (e.node->IsSuppressed())
        skin = {};
    else
        skin = {ShownSeverity(*e.node), e.node->GetServiceEffect()};
    // In the lit half of the blink a flashing entity takes the default skin, so redrawing at each
    // change makes it alternate with its alarm skin.
    const CMainFrame* frame = Frame();
    if (frame != nullptr && frame->IsBlinkOn() && BlinksToNormal(skin.severity, skin.kind, App().GetSettings().flash))
        skin = {};
    return skin;
}

int ShownSeverity(const CEntityNode& node)
{
    // The NE's SYS and a card's ALM indicator stand for everything in them:
    // an alarm of a port lights its card, a card's lights the NE.
    constexpr int kSlotLevel = 3;
    // Ports and deeper levels return this alone; a slot, a shelf or the NE returns the worse of it
    // and the cached worst below.
    const int own = node.GetSeverity();
    if (node.GetLevel() > kSlotLevel)
        return own;
    const int worst = node.GetCachedWorstSeverity();
    return CompareSeverity(worst, own) > 0 ? worst : own;
}

// Either ground is enough. A flash severity of 0 switches the first off, and an entity of severity
// 0 never flashes by it; the second counts only when serviceAffecting is set.
bool BlinksToNormal(int severity, int kind, const AlarmSwitch& flash)
{
    const bool bySeverity = flash.severity != 0 && severity != 0 && CompareSeverity(severity, flash.severity) >= 0;
    const bool byEffect = flash.serviceAffecting != 0 && CompareServiceEffect(kind, 1) >= 0;
    return bySeverity || byEffect;
}

// Repeats for one stored node the choice and fit DrawEntity makes, and hands back model, drawn
// area and scale. The outputs may be used only when it returns true.
bool CFrameView::FitNode(CEntityNode& node, const SkinArea& target, const CEntityModel** model,
                         SkinArea* drawn, float* sx, float* sy) const
{
    *model = App().FindEntityModel(node.GetDetectedType());
    if (*model == nullptr)
        return false;
    const Skin s = SelectSkin(Drawn{&node, node.GetDetectedType(), node.GetProvisionedTypeRaw(), false});
    const CEntitySkin* skin = SelectModelSkin((*model)->skins, s.severity, s.kind);
    if (skin == nullptr || skin->width <= 0 || skin->height <= 0)
        return false;
    *drawn = FitSkinArea(skin->fit, skin->width, skin->height, target, detailMode_ == 0);
    if (drawn->IsEmpty())
        return false;
    *sx = static_cast<float>(drawn->Width()) / static_cast<float>(skin->width);
    *sy = static_cast<float>(drawn->Height()) / static_cast<float>(skin->height);
    return *sx != 0 && *sy != 0;
}

// Draws one entity into target and then its children by recursion. Each layer covers the one
// before: shapes, board indicators, alarms, state marks, children, and last the hatching of a
// silent NE.
void CFrameView::DrawEntity(CNeRecord& ne, const Drawn& e, ui::DeviceContext& dc, const SkinArea& target, int depth,
                            const CEntityModel* parentModel)
{
    if (e.node == nullptr || depth == 0 || target.IsEmpty())
        return;
    // An absent position is drawn only as a copy, with the type its parent's model names for it.
    if (!e.retyped && e.node->IsAbsent())
        return;
    // While the location tree is being rebuilt the NE may be going.
    if (!App().IsDirectControl() && App().locationTreeChanged != 0)
        return;
    if (App().IsExitAllowed())
        return;
    // With the NE in state 1 or 3 only the NE and its shelves are drawn.
    const int rootState = ne.root.GetProvisionState();
    if (IsSlotOrPort(e.node->GetLevel()) && (rootState == 1 || rootState == 3))
        return;
    const CEntityModel* model = App().FindEntityModel(e.type);
    if (model == nullptr)
        return;

    // An NE out of service (one that stopped answering) has no alarm state
    // to show: it is drawn as a disabled NE, its SYS indicator dark, rather
    // than in the severity it had when it went silent.
    const bool neOutOfService = e.node == &ne.root && ne.state == 0 && !e.node->IsInService();
    const Skin s = neOutOfService ? Skin{0, CModelSkins::kKindDisabled} : SelectSkin(e);
    const CEntitySkin* skin = SelectModelSkin(model->skins, s.severity, s.kind);
    if (skin == nullptr)
        return;
    // The last argument must be the same here and in FitNode, or the hit areas move away from the
    // drawing.
    const SkinArea drawn = FitSkinArea(skin->fit, skin->width, skin->height, target, detailMode_ == 0);
    if (drawn.IsEmpty() || skin->width <= 0 || skin->height <= 0)
        return;
    // A skin 400 wide drawn 100 wide gives 0.25; the shapes and the child rectangles are both
    // scaled by it.
    const float sx = static_cast<float>(drawn.Width()) / static_cast<float>(skin->width);
    const float sy = static_cast<float>(drawn.Height()) / static_cast<float>(skin->height);
    if (sx == 0 || sy == 0)
        return;
    const std::int32_t step = e.node->GetPosition();
    const auto component = [&](std::uint8_t number) { DrawSkinComponent(*skin, number, dc, drawn, sx, sy, step); };
    for (std::uint8_t i = 0; i < skin->GetShapeCount(); ++i)
        component(i);

    const CModelCatalog& catalog = App().Models();
    const std::uint32_t bits = e.node->GetAlarmBits();
    const std::uint32_t disabled = 1u << catalog.disableAlarm;
    const bool inService = InService(e);
    // The board indicators belong to cards in service only. The level tested is that of the model
    // drawn, which for a copy is not the node's own model.
    if (inService && model->level == kLevelSlot) {
        const std::uint32_t indicators = e.node->flags & kNodeBoardBits;
        if (indicators & 0x1)
            component(kComponentVtp);
        if (indicators & 0x2)
            component(kComponentVcm);
        // Only a position the parent's model calls redundant shows a role: standby when the
        // standby bit is set, otherwise active. Other cards show neither.
        if (parentModel != nullptr && parentModel->IsChildRedundant(e.node->GetPosition()))
            component((bits & (1u << catalog.standbyAlarm)) ? kComponentStandby : kComponentActive);
        if (indicators & 0x4)
            component(kComponentTag);
        if (indicators & 0x8)
            component(kComponentUtg);
    }
    // Each set bit k draws the component k places after the first alarm: bits 0x5 draw the first
    // and the third.
    if (inService)
        for (int k = 0; k < 32; ++k)
            if (bits & (1u << k))
                component(static_cast<std::uint8_t>(kComponentAlarm0 + k));
    // At most one of these marks is drawn, and disabled hides the provision state.
    const int provision = ProvisionState(e);
    if (bits & disabled)
        component(kComponentDisable);
    else if (provision == 2)
        component(kComponentMiss);
    else if (provision == 1 || provision == 3)
        component(kComponentWrong);
    // The plan component goes over what was drawn so far, so the miss mark of the NE and the
    // disabled mark are drawn a second time to lie on top.
    if (ne.state == 1) {
        component(kComponentPlan);
        if (e.node == &ne.root && provision == 2)
            component(kComponentMiss);
        if (bits & disabled)
            component(kComponentDisable);
    }

    if (depth <= 1)
        return;
    // The children are drawn as copies: a void or empty position, or a slot or
    // port below an entity out of service, shows the model its parent names
    // for the position, and the stored tree stays as it is.
    const auto sameUnlessOwn = [](std::uint32_t own) {
        // With no planned type of its own the copy counts as planned just as it is drawn, so
        // ProvisionState gives 0 and no mark appears. A planned type of its own is kept and shows
        // up as a mismatch.
        return own == kTypeEmpty || own == kTypeUnknown ? kTypeSameAsDetected : own;
    };
    // The index is both the number of the rectangle and the child's place, so rectangle 0 belongs
    // to position 1 of an address.
    for (std::uint8_t i = 0; i < skin->GetRectCount(); ++i) {
        CEntityNode* child = e.node->GetChildSlot(i);
        if (child == nullptr)
            continue;
        Drawn c{child, child->GetDetectedType(), child->GetProvisionedTypeRaw(), false};
        if (child->IsAbsent()) {
            // Marked as a copy, or the absence test at the top of the recursive call would drop
            // it.
            c = {child, model->GetChildVoid(i), sameUnlessOwn(child->GetProvisionedTypeRaw()), true};
        } else if (child->IsEmpty()) {
            c = {child, model->GetChildEmpty(i), sameUnlessOwn(child->GetProvisionedTypeRaw()), true};
        } else if (IsSlotOrPort(child->GetLevel()) && !inService) {
            // The planned type is left out on purpose here: a card shown empty because its parent
            // is out of service gets no wrong mark.
            c = {child, model->GetChildEmpty(i), kTypeSameAsDetected, true};
        }
        if (c.planned == kTypeSameAsDetected)
            c.planned = c.type;
        // This entity's model goes down as the parent's model, which the child needs for the
        // redundancy test.
        DrawEntity(ne, c, dc, MapSkinRect(*skin->GetRect(i), drawn, sx, sy, i), depth - 1, model);
    }
    // It is hatched over all it holds, as a disabled entity is: its cards,
    // drawn empty meanwhile, would otherwise read as an NE without cards.
    if (neOutOfService)
        component(kComponentDisable);
}

// There is no picture until the first Redraw. The tip is painted last so that the focus frame
// cannot cross it.
void CFrameView::OnDrawHook(ui::DeviceContext& dc)
{
    if (picture_ != nullptr)
        dc.BitBlt(0, 0, picture_->Width(), picture_->Height(), *picture_, 0, 0);
    DrawFocusFrame(dc);
    DrawPortTip(dc);
}

// Sizes that come before the first show draw nothing here, as no NE has been taken over yet;
// OnFirstShowHook makes the first picture through Refresh.
void CFrameView::OnSize(int width, int height)
{
    CKFormView::OnSize(width, height);
    // A panel drawn for another size would show cut or with white margins.
    if (IsFirstShowDone() && !IsMinimized())
        Redraw();
}

void CFrameView::DrawFocusFrame(ui::DeviceContext& dc) const
{
    const CMainFrame* frame = Frame();
    if (!focusShown_ || frame == nullptr || !frame->IsFocusFrameOn())
        return;
    // A copy, because its points are overwritten below while the mark in the catalog is shared.
    CSkinShape mark = App().Models().skinResources.selectedMark;
    if (mark.type != kShapeRL)
        return;
    // The frame lies outside the entity by its own thickness, at least 1: an area 10, 10, 50, 30
    // with size 2 gives 8, 8, 52, 32.
    const int t = std::max(1, mark.size);
    mark.points = {focusArea_.left - t, focusArea_.top - t, focusArea_.right + t, focusArea_.bottom + t};
    DrawSkinShape(&mark, &dc);
}

void CFrameView::DrawPortTip(ui::DeviceContext& dc) const
{
    if (tipText_.empty())
        return;
    dc.SaveState();
    // Selected before the text is measured, since the extent depends on the font.
    dc.SelectFont(ui::FontSpec::Points(kTipFontFace, kTipFontPoints));
    const ui::Size extent = dc.TextExtent(tipText_);
    // With the pointer at 100, 50 and a text of 80 by 14 the box is 105, 68, 185, 82, and 102, 65,
    // 188, 85 with the margin.
    ui::Rect box{cursor_.x + kTipOffsetX, cursor_.y + kTipOffsetY, cursor_.x + kTipOffsetX + extent.cx,
                 cursor_.y + kTipOffsetY + extent.cy};
    box.Inflate(kTipMargin, kTipMargin);
    dc.SelectPen(ui::Pen::Solid(0, 0));
    dc.SelectBrush(ui::Brush::Solid(kTipBackColor));
    dc.Rectangle(box);
    dc.SetTextColor(0);
    dc.SetBkMode(ui::BkMode::Transparent);
    // NoPrefix keeps an ampersand in a name from being taken as an underline mark.
    dc.DrawText(tipText_, box, ui::Dt::Center | ui::Dt::VCenter | ui::Dt::SingleLine | ui::Dt::NoPrefix);
    dc.RestoreState();
}

// ---------------------------------------------------------------- hit tests

int CFrameView::HitTestChild(CEntityNode& node, const SkinArea& area, ui::Point point, SkinArea* childArea) const
{
    // An answer of 0 or more is the index of the child hit, and only then is childArea set. -1
    // means the point lies outside the node's drawing; -2 means the node itself is the deepest
    // entity found, as it is when it has no model.
    if (App().FindEntityModel(node.GetDetectedType()) == nullptr)
        return -2;
    const CEntityModel* model = nullptr;
    SkinArea drawn;
    float sx = 0, sy = 0;
    if (!FitNode(node, area, &model, &drawn, &sx, &sy) || !Inside(drawn, point))
        return -1;
    // Cannot be null below: FitNode has just made the same choice and refused a null skin.
    const Skin s = SelectSkin(Drawn{&node, node.GetDetectedType(), node.GetProvisionedTypeRaw(), false});
    const CEntitySkin* skin = SelectModelSkin(model->skins, s.severity, s.kind);
    for (std::uint8_t i = 0; i < skin->GetRectCount(); ++i) {
        if (node.GetChildSlot(i) == nullptr)
            continue;
        const SkinArea child = MapSkinRect(*skin->GetRect(i), drawn, sx, sy, i);
        if (Inside(child, point)) {
            *childArea = child;
            return i;
        }
    }
    return -2;
}

// Goes down from the shown entity one child at a time, collecting positions in path. If the NE or
// the entity cannot be found, the shown address itself is the answer.
EntityAddress CFrameView::HitTest(ui::Point point)
{
    const EntityAddress& entity = GetEntity().Address();
    CNeRecord* ne = FindViewNe();
    CEntityNode* node = ne != nullptr ? FindEntityByAddress(ne, entity) : nullptr;
    if (node == nullptr)
        return entity;
    const int rootState = ne->root.GetProvisionState();
    const int maxSteps = MaxSteps();
    std::vector<int> path;
    SkinArea area = ClientArea();
    for (;;) {
        // Below an NE that is not as planned nothing deeper than a shelf is told apart.
        if (rootState != 0 && node->GetLevel() == kLevelShelf)
            break;
        SkinArea childArea;
        const int hit = HitTestChild(*node, area, point, &childArea);
        if (hit == -2)
            break;
        if (hit == -1) {
            // In the margin of a child's rectangle, outside its drawing: the parent's.
            if (path.empty())
                return entity;
            // With path {2, 5} and the point in the margin of 5, the answer ends at 2.
            path.pop_back();
            break;
        }
        CEntityNode* child = node->GetChildSlot(static_cast<std::uint8_t>(hit));
        // Such a position may be drawn as a copy, but pointing at it gives the parent.
        if (child == nullptr || child->IsAbsent() || (!node->IsInService() && IsSlotOrPort(child->GetLevel())))
            break;
        // Child indexes start at 0, the positions of an address at 1.
        path.push_back(hit + 1);
        node = child;
        area = childArea;
        if (static_cast<int>(path.size()) >= maxSteps)
            break;
    }
    EntityAddress result = Extend(entity, path);
    if (!detailMode_) {
        // Rough level 3 from the NE draws NE, shelf and slot, yet three steps could reach a port.
        // The cut to 1 - 1 + 3 = 3 levels keeps the answer to what is drawn.
        const int levels = entity.count - 1 + App().Models().skinResources.roughLevel;
        if (levels <= kMaxSteps)
            result = Cut(result, levels);
    }
    return result;
}

// The reverse of HitTest: follows the address downwards and maps one child rectangle inside the
// other. The shown entity itself gets the whole client area; an address outside it, or one that
// cannot be fitted, gets an empty area.
SkinArea CFrameView::GetEntityRect(const EntityAddress& address)
{
    const EntityAddress& entity = GetEntity().Address();
    CNeRecord* ne = FindViewNe();
    if (ne == nullptr || !IsBelow(address, entity))
        return SkinArea{};
    CEntityNode* node = FindEntityByAddress(ne, entity);
    SkinArea area = ClientArea();
    int level = entity.count;
    for (int steps = 0; level < address.count; ++steps) {
        if (node == nullptr || steps >= MaxSteps())
            return SkinArea{};
        const CEntityModel* model = nullptr;
        SkinArea drawn;
        float sx = 0, sy = 0;
        if (!FitNode(*node, area, &model, &drawn, &sx, &sy))
            return SkinArea{};
        const Skin s = SelectSkin(Drawn{node, node->GetDetectedType(), node->GetProvisionedTypeRaw(), false});
        const CEntitySkin* skin = SelectModelSkin(model->skins, s.severity, s.kind);
        // A level of 0 becomes -1 and is refused.
        const int position = address.Level(level + 1) - 1;
        if (position < 0 || position >= skin->GetRectCount())
            return SkinArea{};
        area = MapSkinRect(*skin->GetRect(static_cast<std::uint8_t>(position)), drawn, sx, sy, position);
        // May become null at the last level, where the rectangle alone is enough; the test at the
        // top of the loop catches it if another level follows.
        node = node->GetChildSlot(static_cast<std::uint8_t>(position));
        ++level;
    }
    return area;
}

// ---------------------------------------------------------------- the mouse

bool CFrameView::OnMouse(const ui::MouseEvent& event)
{
    switch (event.kind) {
    case ui::MouseEvent::Kind::Move:
        // Moves are ignored before the first show and while a dialog is active, so the selection
        // does not change behind the dialog.
        if (IsFirstShowDone() && App().GetActiveDialog() == nullptr) {
            cursor_ = event.point;
            const EntityAddress address = HitTest(event.point);
            CMainFrame* frame = Frame();
            const bool ours = frame != nullptr && frame->GetSelectionSource() == kViewRack;
            // Nothing is sent or repainted while the pointer stays on one entity. If another view
            // was the source, the same entity is sent again so that this view takes the selection
            // back.
            if (ours && EntityAddressToIndex(&address) == EntityAddressToIndex(&hovered_))
                return true;
            hovered_ = address;
            if (frame != nullptr) {
                frame->SetSelectedNe(static_cast<std::uint32_t>(GetNeId()), &hovered_);
                frame->SetSelectionSource(kViewRack);
            }
            UpdateHover(event.point);
            Invalidate(false);
        }
        return true;
    case ui::MouseEvent::Kind::LeftDown:
    case ui::MouseEvent::Kind::RightDown:
        // The view the person works in takes the frame's commands first (Export).
        if (CMainFrame* frame = Frame())
            frame->SetActiveView(this);
        return false;
    case ui::MouseEvent::Kind::ContextMenu:
        if (CMainFrame* frame = Frame())
            frame->SetActiveView(this);
        OnContextMenu();
        return true;
    default:
        return false;
    }
}

// Derives the focus area and the tip from hovered_, which the caller must have set. Both are
// cleared first, so an entity that no longer exists leaves neither behind.
void CFrameView::UpdateHover(ui::Point point)
{
    cursor_ = point;
    focusShown_ = false;
    tipText_.clear();
    CNeRecord* ne = FindViewNe();
    if (ne == nullptr || FindEntityByAddress(ne, hovered_) == nullptr)
        return;
    focusArea_ = GetEntityRect(hovered_);
    focusShown_ = !focusArea_.IsEmpty();
    const CMainFrame* frame = Frame();
    if (frame != nullptr && frame->IsPortTipOn() && App().GetActiveDialog() == nullptr &&
        hovered_.count == kLevelPort)
        tipText_ = App().FormatEntityLevel(ne, hovered_);
}

// A known type takes its menu from the model, an empty or unknown one from its level in the
// address. A negative position means no menu.
CFrameView::ContextMenuChoice CFrameView::ChooseContextMenu(const EntityAddress& address)
{
    ContextMenuChoice choice;
    CNeRecord* ne = FindViewNe();
    if (ne == nullptr)
        return choice;
    const std::uint32_t type = GetEntityTypeByAddress(ne, address);
    if (type == kTypeEmpty || type == kTypeUnknown) {
        // Indexed by the number of levels: 3 gives the slot menu. Entry 0 only fills the place, as
        // the test below lets 1 to 4 through.
        static constexpr int kByLevel[] = {-1, kMenuNe, kMenuShelf, kMenuSlot, kMenuPort};
        if (address.count >= kLevelNe && address.count <= kLevelPort)
            choice.position = kByLevel[address.count];
        return choice;
    }
    const CEntityModel* model = App().FindEntityModel(type);
    if (model == nullptr)
        return choice;
    choice.position = model->menuClass;
    const CEntityNode* node = FindEntityByAddress(ne, address);
    // Reset and inventory are grayed for an entity that is missing or out of service.
    if (node == nullptr || !node->IsInService())
        choice.grayed = {ID_RESET, ID_INVENTORY};
    return choice;
}

void CFrameView::OnContextMenu()
{
    // Uses the entity of the last pointer move, not the place of the menu event.
    ContextMenuChoice choice = ChooseContextMenu(hovered_);
    if (choice.position < 0)
        return;
    // The 0 ends the list. It has to be added before data() is taken, since push_back may move the
    // buffer.
    choice.grayed.push_back(0);
    (void)App().TrackModelMenu(choice.position, this, choice.grayed.data());
}

// ---------------------------------------------------------------- export

bool CFrameView::WritePicture(const std::string& path) const
{
    // False until something has been drawn. The focus frame and the tip are painted on the window
    // only, so they are not in the file.
    return picture_ != nullptr && WriteBitmapFile(*picture_, path);
}

void CFrameView::OnExportBitmap()
{
    const std::optional<std::string> chosen = AskPictureFile(LastExportFile(), kExportFilter, kExportExtension, this);
    if (chosen && picture_ != nullptr && !WritePicture(*chosen))
        ReportPictureNotWritten(*chosen);
}

// lastName goes in as the proposed name and comes out as the chosen one; a cancelled dialog leaves
// it alone and gives nullopt.
std::optional<std::string> AskPictureFile(std::string& lastName, const char* filter, const char* extension,
                                          ui::Window* owner)
{
    ui::FileDialogRequest request;
    request.open = false;
    request.filter = filter;
    request.defaultExtension = extension;
    request.fileName = lastName;
    request.overwritePrompt = true;
    std::optional<std::string> chosen = ui::RunFileDialog(request, owner);
    if (chosen)
        lastName = *chosen;
    return chosen;
}

void ReportPictureNotWritten(const std::string& path)
{
    // A picture that could not be written is said so, not passed over.
    (void)ShowErrorMessageText((ui::LoadString(IDS_FAIL_OPEN_FILE) + ": " + path).c_str());
}

// ---------------------------------------------------------------- registration

void RegisterRackAndMapViews()
{
    // Registers makers and not views: each call of one builds a new view that its caller owns.
    CMainFrame::RegisterView(kViewRack, [] { return std::make_unique<CFrameView>(); });
    CMainFrame::RegisterView(kViewMap, [] { return std::make_unique<CGeoView>(); });
}

} // namespace ovram
