#pragma once
// CFrameView: the rack view, a live front panel of the NE that is current in
// the main frame. The NE's equipment tree is drawn from the skins of its
// entity models, each entity in the skin of its alarm state (alarms at or
// above the flash threshold blink with the frame's blink phase), with the
// overlays of redundancy, board indicators, alarm bits, missing, wrong,
// disabled and planned entities. The entity under the mouse becomes the
// frame's current entity, is outlined with the skin file's selection mark
// and, over a port, named in a tip; the right button opens its context menu;
// Export writes the panel as a bitmap file.
//
// An NE with one shelf is drawn in detail, every level down to the ports. An
// NE with several shelves is drawn to the skin file's rough depth while the
// NE itself is current, and the current shelf in detail once a shelf is.
//
// Every refresh draws the whole panel once into an off-screen picture; a
// repaint copies that picture and puts the focus frame and the tip on top.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/SkinLayout.h"
#include "kit/KFormView.h"

namespace ovram {

class CEntityModel;
class CEntityNode;
class CNeRecord;
struct AlarmSwitch;

// Whether an entity whose skin is of that severity and service-effect kind
// shows its normal skin in the second half of each blink period, under the
// [ALARM] FLASH setting: at or above its severity, or service-affecting.
bool BlinksToNormal(int severity, int kind, const AlarmSwitch& flash);
// The severity an entity's skin is drawn in: a port's own; the NE's, a
// shelf's and a card's the worst of theirs and everything in them.
int ShownSeverity(const CEntityNode& node);

class CFrameView : public CKFormView {
public:
    CFrameView();
    ~CFrameView() override;

    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    // Follows the frame's selection and draws the panel anew.
    void Refresh() override;

    // 1 detailed (every level), 0 rough (the skin file's rough depth).
    int GetDetailMode() const { return detailMode_; }
    const EntityAddress& GetHoveredAddress() const { return hovered_; }
    // The panel as last drawn; null before the first refresh.
    const ui::Image* GetPicture() const { return picture_.get(); }

    // The address of the entity under a point of the client area (the view's
    // own entity when the point lies on no entity below it).
    EntityAddress HitTest(ui::Point point);
    // Where an entity lies in the client area (edges included); empty when
    // it is not drawn.
    SkinArea GetEntityRect(const EntityAddress& address);

    // The entity submenu the context menu opens for an address (-1: none),
    // with the commands that are greyed.
    struct ContextMenuChoice {
        int position = -1;
        std::vector<std::uint16_t> grayed;
    };
    ContextMenuChoice ChooseContextMenu(const EntityAddress& address);

    // Writes the panel as an uncompressed 24-bit bitmap file; false when
    // nothing was drawn yet or the file cannot be written.
    [[nodiscard]] bool WritePicture(const std::string& path) const;

    // Positions of the entity submenus for an entity without a type.
    static constexpr int kMenuNe = 1;
    static constexpr int kMenuShelf = 2;
    static constexpr int kMenuSlot = 11;
    static constexpr int kMenuPort = 14;

protected:
    bool OnMouse(const ui::MouseEvent& event) override;
    void OnSize(int width, int height) override;

private:
    // One entity as it is drawn: the stored node, or a copy of it given the
    // type its parent's model names for a void or empty position.
    struct Drawn {
        CEntityNode* node = nullptr;
        std::uint32_t type = 0;
        std::uint32_t planned = 0;
        bool retyped = false;
    };
    struct Skin {
        int severity = 0;
        int kind = 0;
    };

    void FollowFrameSelection();
    void Redraw();
    void DrawEntity(CNeRecord& ne, const Drawn& e, ui::DeviceContext& dc, const SkinArea& target, int depth,
                    const CEntityModel* parentModel);
    Skin SelectSkin(const Drawn& e) const;
    static bool InService(const Drawn& e);
    static int ProvisionState(const Drawn& e);
    // The fitted area and scale of a node's skin inside target; false when
    // nothing would be drawn.
    bool FitNode(CEntityNode& node, const SkinArea& target, const CEntityModel** model, SkinArea* drawn,
                 float* sx, float* sy) const;
    // -2 no model or no child rectangle holds the point, -1 the point lies
    // outside the drawn area, else the child position (its area in childArea).
    int HitTestChild(CEntityNode& node, const SkinArea& area, ui::Point point, SkinArea* childArea) const;
    void UpdateHover(ui::Point point);
    void OnContextMenu();
    void OnExportBitmap();
    void DrawFocusFrame(ui::DeviceContext& dc) const;
    void DrawPortTip(ui::DeviceContext& dc) const;
    // The levels a walk below the view's entity may descend.
    int MaxSteps() const;
    CNeRecord* FindViewNe() const;
    SkinArea ClientArea() const;

    int detailMode_ = 0;
    EntityAddress hovered_{};
    ui::Point cursor_{};
    ui::Rect client_{};
    std::unique_ptr<ui::Image> picture_;
    int stopWhileModal_ = 0;
    // What the repaint puts over the picture.
    SkinArea focusArea_{};
    bool focusShown_ = false;
    std::string tipText_;
};

// Asks where a view's picture goes: a save dialog over owner with the filter
// and default extension, starting at lastName, which keeps the name chosen.
// Nothing when the person cancels.
std::optional<std::string> AskPictureFile(std::string& lastName, const char* filter, const char* extension,
                                          ui::Window* owner);
// Tells the person that the picture could not be written to path.
void ReportPictureNotWritten(const std::string& path);

// Registers the rack view (view code 2) and the map view (view code 3) with
// the main frame's view factory; the program calls it once at start-up.
void RegisterRackAndMapViews();

} // namespace ovram
