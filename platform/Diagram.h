#pragma once
// A small diagram control: nodes (a picture above a text, in a text and a
// fill colour, with a tooltip, a key and a number of the caller's) and links
// between them, on a background colour and picture, scrolled and zoomed. The
// person selects nodes with the left button (Shift or Ctrl adds or removes
// one) and drags the selected nodes; the control keeps the selection in the
// order the nodes were selected. Every mouse event is reported to the owner
// before the control acts on it, with the node it hit.
//
// Positions and sizes are diagram pixels: the background picture's pixels
// at zoom 100. The diagram extends over the background picture and every
// node, hidden ones included, so an invisible node can stretch the
// scrollable area. Node and link handles stay valid until removed; 0 is none.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Window.h"

namespace ovram::ui {

struct PointF {
    double x = 0;
    double y = 0;
};

struct RectF {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

using DiagramNode = std::uint32_t;
using DiagramLink = std::uint32_t;

// A mouse event over the control.
struct DiagramMouse {
    enum class Kind { Down, Up, Move, DoubleClick };
    Kind kind = Kind::Move;
    int button = 0;       // the button of a Down, Up or DoubleClick: 1 left, 2 right
    bool shift = false;
    bool control = false;
    Point point;          // the control's client coordinates
    DiagramNode node = 0; // the node under the mouse (0: none)
};

class Dialog;

class Diagram : public Window {
public:
    Diagram();
    ~Diagram() override;

    // Makes the control, hidden, inside a dialog and under the dialog's own
    // controls; rect in the dialog's client pixels.
    [[nodiscard]] bool Create(Dialog& parent, int id, const Rect& rect);
    // Takes the window away (it goes once the event loop runs); the nodes,
    // links and pictures stay for the next Create.
    void DestroyWindow();

    // ---- nodes, in the order they were added -----------------------------
    DiagramNode AddNode(const RectF& rect);
    bool RemoveNode(DiagramNode node);
    int NodeCount() const;
    // The node at a 0-based index; 0 outside the list.
    DiagramNode NodeAt(int index) const;
    // The first node with that key; 0 when none.
    DiagramNode FindNode(std::string_view key) const;
    bool HasNode(DiagramNode node) const;

    void SetNodeKey(DiagramNode node, std::string_view key);
    std::string NodeKey(DiagramNode node) const;
    void SetNodeText(DiagramNode node, std::string_view text);
    std::string NodeText(DiagramNode node) const;
    // Shown while the mouse rests on the node.
    void SetNodeTip(DiagramNode node, std::string_view tip);
    std::string NodeTip(DiagramNode node) const;
    // A picture of the list (AddPicture's number); 0 or a number beyond the list draws none.
    void SetNodePicture(DiagramNode node, int picture);
    int NodePicture(DiagramNode node) const;
    void SetNodeColors(DiagramNode node, Color text, Color fill);
    Color NodeTextColor(DiagramNode node) const;
    Color NodeFillColor(DiagramNode node) const;
    void SetNodeData(DiagramNode node, std::intptr_t data);
    std::intptr_t NodeData(DiagramNode node) const;
    void SetNodeHidden(DiagramNode node, bool hidden);
    bool IsNodeHidden(DiagramNode node) const;
    void SetNodeRect(DiagramNode node, const RectF& rect);
    RectF NodeRect(DiagramNode node) const;

    // ---- selection ---------------------------------------------------------
    void SelectNode(DiagramNode node, bool selected);
    bool IsNodeSelected(DiagramNode node) const;
    // The selected nodes, the most recently selected last.
    std::vector<DiagramNode> SelectedNodes() const;
    void ClearSelection();
    // Scrolls the node into the visible area.
    void EnsureVisible(DiagramNode node);

    // ---- links ---------------------------------------------------------------
    // A straight line between the centres of two nodes; 0 when either is unknown.
    DiagramLink AddLink(DiagramNode from, DiagramNode to);
    bool RemoveLink(DiagramLink link);
    int LinkCount() const;
    std::pair<DiagramNode, DiagramNode> LinkEnds(DiagramLink link) const;

    // ---- hit tests -----------------------------------------------------------
    // The topmost shown node at a point of the client area; 0 when none.
    DiagramNode NodeAtPoint(Point client) const;
    // The node the last mouse event hit (0: none).
    DiagramNode NodeUnderMouse() const;
    PointF ClientToDiagram(Point client) const;

    // ---- look ------------------------------------------------------------------
    void ClearPictures();
    // Adds a picture to the list; its number (1 for the first).
    int AddPicture(const Image& picture);
    int PictureCount() const;
    void SetBackgroundColor(Color color);
    Color BackgroundColor() const;
    // Drawn at the diagram's origin; a null image shows none.
    void SetBackgroundPicture(const Image& picture);
    Size BackgroundSize() const;
    // The font of the node texts (and of TextExtent).
    void SetNodeFont(const FontSpec& font);

    // ---- scrolling, zoom, picture ----------------------------------------------
    // The diagram point shown at the top left of the client area.
    PointF ScrollOffset() const;
    void ScrollTo(PointF diagramPoint);
    // Percent; at least 10.
    void SetZoom(int percent);
    int Zoom() const;
    // The whole diagram at zoom 100, background, links and nodes, as the
    // person sees them (selected nodes outlined).
    Image Render() const;
    // The size Render gives.
    Size Extent() const;

    // ---- the person ------------------------------------------------------------
    using MouseHandler = std::function<void(const DiagramMouse&)>;
    void SetMouseHandler(MouseHandler handler);
    // An edit box over the node's text: Enter takes the text, leaving the
    // box drops it.
    void BeginTextEdit(DiagramNode node);
    void EndTextEdit();
    bool IsEditingText() const;

    struct State;

private:
    // Shared with the window's parts, which may outlast the control briefly.
    std::shared_ptr<State> s_;
};

namespace test {

// Acts as the person's mouse on a diagram, at client points: a press, moves
// in steps to `to`, and a release (a click when from equals to).
void DragDiagram(Diagram& diagram, Point from, Point to, bool shift = false, bool control = false);
// A click (or a double click) with the left (1) or right (2) button.
void ClickDiagram(Diagram& diagram, Point at, int button = 1, bool doubleClick = false, bool shift = false,
                  bool control = false);
// The mouse moving over the diagram without a button.
void HoverDiagram(Diagram& diagram, Point at);

} // namespace test

} // namespace ovram::ui
