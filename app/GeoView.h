#pragma once
// CGeoView: the map view. The map of the location that is current in the
// main frame (the root map when the location names none) is the background
// of a diagram with one node per NE of that location, placed at the NE's
// longitude and latitude and drawn with the NE's state icon and text colour.
// Clicking a node makes its NE the frame's current NE, a double click opens
// the rack view, the right button the NE's or the map's context menu.
// Dragged nodes move their NEs: "Save Topology" sends the new positions to
// the server, "Restore Topology" puts the nodes back where the server last
// placed them. The diagram can be exported as a picture, and NEs searched by
// name.
//
// Every refresh updates only the nodes whose NE changed; the diagram is
// built anew when the location tree, the map definitions or the location's
// map change.

#include <cstdint>
#include <memory>
#include <string>

#include "app/GeoSearchDlg.h"
#include "kit/KDialog.h"
#include "kit/KFormView.h"
#include "platform/Diagram.h"

namespace ovram {

class CMapRecord;
class CNeRecord;

class CGeoView : public CKFormView {
public:
    // Node modes of UpdateNode.
    enum NodeMode : int { kNodeUnselected = 0, kNodeSelected = 1, kNodeRemove = 2, kNodeKeepLook = 3 };
    // Where RebuildNodes places the nodes.
    enum PositionSource : int { kMapPosition = 0, kDrawnPosition = 1 };
    // Positions of the map submenus in the model menu.
    static constexpr int kMenuMapNe = 15;
    static constexpr int kMenuMap = 16;
    // A drag of this many pixels or fewer leaves the NE where it was.
    static constexpr int kDragTolerance = 2;

    // The settings read at first show.
    struct Settings {
        int includeSubLocations = 1;   // [MAP] INCLSUBNE
        int stopWhileModal = 0;        // [VIEW] DIALOGSTOPREFRESHGEO
        ui::Color backColor = 0xC0C0C0; // [MAP] BKCOLOR
        ui::FontSpec nodeFont;         // [MAP] NODEFONT, size and styles
        int editButton = 0;            // [MAP] EDITBUTTON
    };

    CGeoView();
    ~CGeoView() override;

    void OnFirstShowHook() override;
    // A new location brings its map and its NEs.
    void SetLocationId(int id) override;
    void Refresh() override;

    Settings& GetSettings() { return settings_; }
    ui::Diagram& GetDiagram() { return diagram_; }
    std::uint32_t GetMapId() const { return mapId_; }
    // Pixels per degree of the current map.
    double PixelsPerDegreeX() const { return px_; }
    double PixelsPerDegreeY() const { return py_; }
    // The node of an NE; 0 when it has none.
    ui::DiagramNode FindNeNode(std::uint32_t neId) const;
    // The NE's location is the view's, or (with sub-locations included) below it.
    bool IsNeShown(CNeRecord& ne);
    // After a drag: a node moved by more than the tolerance gives its NE a
    // new map position (1); otherwise nothing changes (0).
    int UpdatePositionFromNode(CNeRecord& ne);
    void RebuildNodes(PositionSource source);
    const GeoSearchOptions& GetSearchOptions() const { return search_; }

    // The commands of the view.
    void OnSaveTopology();
    void OnRestoreTopology();
    void OnExportTopology();
    void OnSearchNe();
    void OnFindNext();
    void OnFrameView();
    void OnEditButton();

protected:
    void OnSize(int width, int height) override;
    void OnDestroyHook() override;

private:
    void ChangeLocation(int id);
    void FitControl();
    void LoadBackground();
    // Makes the node of an NE up to date (or removes it, mode 2).
    void UpdateNode(CNeRecord& ne, int mode);
    void SetNodeLook(ui::DiagramNode node, CNeRecord& ne, bool selected);
    ui::RectF NodeRectAt(const std::string& text, float x, float y, bool clamp);
    void SearchNode();
    void MakeNeCurrent(std::uint32_t neId);
    void OnDiagramMouse(const ui::DiagramMouse& m);
    CNeRecord* NeOfNode(ui::DiagramNode node);
    bool MapChanged();

    Settings settings_;
    ui::Diagram diagram_;
    std::uint32_t highestGeneration_ = 0;
    int rebuildRequest_ = 0;
    int relabelRequest_ = 0;
    int mapsRequest_ = 0;
    int lastButton_ = 0;
    bool lastShift_ = false;
    GeoSearchOptions search_;
    int searchPending_ = 1;
    bool locationLoaded_ = false;

    // The current map: its id and bounds, the picture's size and scale, and
    // the definition it was loaded from (to notice when it is edited).
    std::uint32_t mapId_ = 0;
    float west_ = -180, east_ = 180, north_ = 90, south_ = -90;
    double px_ = 2, py_ = 2;
    std::string mapFile_;
    ui::Size pictureSize_{};
};

} // namespace ovram
