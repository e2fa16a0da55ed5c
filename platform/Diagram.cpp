/*
 * Shows a scrollable, zoomable diagram of boxes joined by lines, whose boxes the mouse selects and
 * drags. The records in State are the truth and the Qt scene mirrors them: a method changes a
 * record, then Sync, SyncLinks or UpdateExtent carries the change over if a window exists. Nodes
 * and links can therefore be made before Create and survive DestroyWindow. Mouse events enter
 * through the view and reach the owner's handler before they change the selection or move nodes.
 * View, scene and items hold weak references to State, since Qt may delete them later than the
 * control.
 */
#include "platform/Diagram.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "platform/Dialog.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

using detail::ToQColor;
using detail::ToQString;

namespace {

// Pictures stand 16 x 16 above the node's text.
constexpr int kPictureSize = 16;
// Percent. A floor above zero keeps the view's scale invertible, which mapping client points back
// to the diagram needs.
constexpr int kMinZoom = 10;

} // namespace

// What the control's state holds is named outside the file's anonymous
// namespace: the state belongs to a class every file sees, and its members'
// types must not be this file's alone.
namespace diagram_parts {

class NodeItem;

// One node as the control remembers it, with or without a window. Records move in memory when the
// vector holding them grows or loses an element, so code that keeps a node for later keeps its id,
// not a pointer.
struct NodeRec {
    DiagramNode id = 0;
    std::string key;
    std::string text;
    std::string tip;
    // One-based index into State::pictures; 0, or a number past the end, draws no picture.
    int picture = 0;
    Color textColor = 0;
    Color fillColor = 0xFFFFFF;
    std::intptr_t data = 0;
    bool hidden = false;
    // Mirrors membership in State::selection. Change it through State::Select, which keeps the two
    // in step.
    bool selected = false;
    // In diagram coordinates, so zoom and scrolling leave it unchanged.
    RectF rect;
    NodeItem* item = nullptr; // owned by the scene
};

struct LinkRec {
    DiagramLink id = 0;
    DiagramNode from = 0;
    DiagramNode to = 0;
    QGraphicsLineItem* item = nullptr; // owned by the scene
};

} // namespace diagram_parts

using diagram_parts::LinkRec;
using diagram_parts::NodeItem;
using diagram_parts::NodeRec;

namespace {

QRectF ToQRectF(const RectF& r) { return QRectF(r.left, r.top, r.width, r.height); }

// Half-open like the pixel rectangles: with left 10 and width 20, x = 10 is inside and x = 30 is
// not, so boxes that touch never both claim a point on their shared edge.
bool Contains(const RectF& r, double x, double y)
{
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

} // namespace

// Held by the Diagram through a shared_ptr, with weak references in the Qt objects. An event
// handler that locks one keeps the state alive until it returns, even if the owner's callback
// destroys the control.
struct Diagram::State {
    // A plain pointer that does not keep the control alive: after calling the owner's handler,
    // check the liveness token before going through it.
    Diagram* self = nullptr;
    // QPointers, because the host widget deletes its children by itself; these then turn null and
    // the methods fall back to working on the records alone.
    QPointer<QGraphicsView> view;
    QPointer<QGraphicsScene> scene;
    std::vector<NodeRec> nodes;
    std::vector<LinkRec> links;
    // Ids in the order they were selected, the latest last, without duplicates.
    std::vector<DiagramNode> selection;
    std::vector<QImage> pictures;
    QImage background;
    QColor backColor = Qt::white;
    QFont font;
    int zoom = 100;
    // Ids only count up and are not reused after a removal. They start at 1, which leaves 0 free
    // to mean no node.
    DiagramNode nextNode = 1;
    DiagramLink nextLink = 1;
    DiagramNode underMouse = 0;
    Diagram::MouseHandler handler;
    bool dragging = false;
    // Where the last drag step ended, in scene coordinates; each move applies just the difference
    // from it.
    QPointF dragLast;
    QPointer<QLineEdit> editor;

    // Linear search, null for an unknown id or 0. The pointer is good only until a node is added
    // or removed.
    NodeRec* Find(DiagramNode id)
    {
        for (NodeRec& n : nodes)
            if (n.id == id)
                return &n;
        return nullptr;
    }
    // Casting const away is sound because the other overload only reads.
    const NodeRec* Find(DiagramNode id) const { return const_cast<State*>(this)->Find(id); }

    void Sync(NodeRec& n);
    void SyncLinks();
    QRectF SceneExtent() const;
    void UpdateExtent();
    void MoveSelectedBy(QPointF delta);
    void Select(NodeRec& n, bool on);
};

namespace diagram_parts {

// The items, the scene and the view read the control's state while it
// lives; the window may outlast the control until the event loop deletes it.
using StateRef = std::weak_ptr<Diagram::State>;

// Draws one node. It holds the id and looks the record up on each call, so it survives the vector
// moving its records and draws nothing once the node or the control is gone.
class NodeItem : public QGraphicsItem {
public:
    NodeItem(StateRef state, DiagramNode id) : state_(std::move(state)), id_(id) {}

    QRectF boundingRect() const override
    {
        const auto s = state_.lock();
        const NodeRec* n = s != nullptr ? s->Find(id_) : nullptr;
        // Local coordinates: the item's position carries the node's left and top, so the box
        // starts at (0, 0). One unit is added on each side for what the outline may cover.
        return n != nullptr ? QRectF(0, 0, n->rect.width, n->rect.height).adjusted(-1, -1, 1, 1) : QRectF();
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const auto state = state_.lock();
        const NodeRec* n = state != nullptr ? state->Find(id_) : nullptr;
        if (n == nullptr)
            return;
        const Diagram::State& s = *state;
        const QRectF r(0, 0, n->rect.width, n->rect.height);
        p->fillRect(r, ToQColor(n->fillColor));
        if (n->picture > 0 && n->picture <= static_cast<int>(s.pictures.size())) {
            const QImage& picture = s.pictures[static_cast<std::size_t>(n->picture - 1)];
            // Centred across the box at its top edge: in a box 100 wide it starts at (100 - 16) /
            // 2 = 42.
            p->drawImage(QRectF((r.width() - kPictureSize) / 2, 0, kPictureSize, kPictureSize), picture);
        }
        p->setFont(s.font);
        p->setPen(ToQColor(n->textColor));
        // The text gets what lies below the picture strip, whether or not a picture is set: a box
        // 40 high leaves 24. In a box lower than 16 that height is 0, and TextDontClip still lets
        // the text show.
        p->drawText(QRectF(0, kPictureSize, r.width(), std::max(0.0, r.height() - kPictureSize)),
                    Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, ToQString(n->text));
        if (n->selected) {
            // A pen of width 0 is cosmetic in Qt: the dashes stay one pixel wide at any zoom.
            p->setPen(QPen(Qt::black, 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

    // prepareGeometryChange is protected in QGraphicsItem; this opens it to State::Sync.
    void Changed() { prepareGeometryChange(); }

private:
    StateRef state_;
    DiagramNode id_;
};

} // namespace diagram_parts

using diagram_parts::StateRef;

namespace {

class DiagramScene : public QGraphicsScene {
public:
    DiagramScene(StateRef state, QObject* parent) : QGraphicsScene(parent), state_(std::move(state)) {}

protected:
    void drawBackground(QPainter* p, const QRectF& rect) override
    {
        const auto s = state_.lock();
        if (s == nullptr)
            return;
        // Colour and picture are painted in scene coordinates, so the picture's corner stays at
        // the diagram's origin and it scrolls and zooms with the nodes.
        p->fillRect(rect, s->backColor);
        if (!s->background.isNull())
            p->drawImage(QPointF(0, 0), s->background);
    }

private:
    StateRef state_;
};

// Turns Qt's mouse events into reports to the owner, followed by the control's own selecting and
// dragging.
class DiagramView : public QGraphicsView {
public:
    DiagramView(StateRef state, std::weak_ptr<int> alive, QWidget* parent)
        : QGraphicsView(parent), state_(std::move(state)), alive_(std::move(alive))
    {
        setFrameShape(QFrame::NoFrame);
        // A diagram smaller than the window sits in the top left corner instead of Qt's default
        // centre.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setMouseTracking(true);
        // The viewport is the widget that receives the mouse, so it needs tracking too, or moves
        // without a pressed button would not be reported.
        viewport()->setMouseTracking(true);
        // Without this a change of zoom would also scroll, since Qt by default keeps the view's
        // centre in place.
        setTransformationAnchor(QGraphicsView::NoAnchor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        const auto s = state_.lock();
        if (s == nullptr)
            return;
        const DiagramMouse m = Report(*s, e, DiagramMouse::Kind::Down);
        // The owner may have let the control go meanwhile.
        if (alive_.expired() || m.button != 1)
            return;
        // Looked up only after the handler ran, because the handler may have removed the node. Id
        // 0, for empty ground, finds nothing.
        NodeRec* n = s->Find(m.node);
        if (n != nullptr) {
            if (m.shift || m.control) {
                // With Shift or Control a press toggles this node and leaves the others as they
                // are.
                s->Select(*n, !n->selected);
            } else if (!n->selected) {
                // A plain press on an unselected node makes it the whole selection. On one already
                // selected nothing changes, so that a group can be dragged by any of its members.
                s->self->ClearSelection();
                s->Select(*n, true);
            }
            // A press that has just deselected the node must not start dragging the rest.
            s->dragging = n->selected;
            s->dragLast = mapToScene(e->position().toPoint());
        } else if (!m.shift && !m.control) {
            s->self->ClearSelection();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const auto s = state_.lock();
        if (s == nullptr)
            return;
        Report(*s, e, DiagramMouse::Kind::Move);
        if (alive_.expired() || !s->dragging || !(e->buttons() & Qt::LeftButton))
            return;
        const QPointF at = mapToScene(e->position().toPoint());
        s->MoveSelectedBy(at - s->dragLast);
        s->dragLast = at;
        QGraphicsView::mouseMoveEvent(e); // tooltips and hover
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const auto s = state_.lock();
        if (s == nullptr)
            return;
        Report(*s, e, DiagramMouse::Kind::Up);
        if (alive_.expired())
            return;
        // MoveSelectedBy leaves the scene rectangle alone, so the scroll range catches up once,
        // when the drag ends.
        if (s->dragging)
            s->UpdateExtent();
        s->dragging = false;
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Reported only; selecting and dragging belong to the single press.
        if (const auto s = state_.lock())
            Report(*s, e, DiagramMouse::Kind::DoubleClick);
    }

private:
    DiagramMouse Report(Diagram::State& s, QMouseEvent* e, DiagramMouse::Kind kind)
    {
        DiagramMouse m;
        m.kind = kind;
        const Qt::MouseButton b = e->button();
        // Left is 1, right is 2 and everything else 0. Moves give 0 as well, because Qt names no
        // button in a move event even while one is held.
        m.button = b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 0;
        m.shift = e->modifiers() & Qt::ShiftModifier;
        m.control = e->modifiers() & Qt::ControlModifier;
        const QPoint at = e->position().toPoint();
        m.point = {at.x(), at.y()};
        m.node = s.self->NodeAtPoint(m.point);
        // Set before the handler is called, so that NodeUnderMouse already agrees with the report
        // inside it.
        s.underMouse = m.node;
        if (s.handler) {
            // A copy: the handler may replace itself.
            const Diagram::MouseHandler handler = s.handler;
            handler(m);
        }
        // The caller's locked pointer keeps the state valid up to this point, but the control
        // itself may be gone.
        return m;
    }

    StateRef state_;
    std::weak_ptr<int> alive_;
};

} // namespace

// Carries position, visibility and tip to the item, whichever of them changed. Text, colours,
// picture and selection are not copied: the item reads them from the record when it paints, so the
// update at the end is enough.
void Diagram::State::Sync(NodeRec& n)
{
    // Once the window is gone its items are too; the records live on.
    if (n.item == nullptr || scene == nullptr)
        return;
    n.item->Changed();
    n.item->setPos(n.rect.left, n.rect.top);
    n.item->setVisible(!n.hidden);
    n.item->setToolTip(ToQString(n.tip));
    n.item->update();
}

void Diagram::State::SyncLinks()
{
    if (scene == nullptr)
        return;
    for (LinkRec& l : links) {
        const NodeRec* a = Find(l.from);
        const NodeRec* b = Find(l.to);
        if (l.item == nullptr || a == nullptr || b == nullptr)
            continue;
        // Lines run from centre to centre: a box with left 10 and width 40 is met at x = 30. They
        // lie under the nodes, so the boxes cover their ends.
        l.item->setLine(a->rect.left + a->rect.width / 2, a->rect.top + a->rect.height / 2,
                        b->rect.left + b->rect.width / 2, b->rect.top + b->rect.height / 2);
    }
}

QRectF Diagram::State::SceneExtent() const
{
    // From the origin (the picture's corner) whatever lies there.
    double left = 0, top = 0, right = background.width(), bottom = background.height();
    for (const NodeRec& n : nodes) {
        left = std::min(left, n.rect.left);
        top = std::min(top, n.rect.top);
        right = std::max(right, n.rect.left + n.rect.width);
        bottom = std::max(bottom, n.rect.top + n.rect.height);
    }
    return QRectF(left, top, right - left, bottom - top);
}

void Diagram::State::UpdateExtent()
{
    if (scene != nullptr)
        scene->setSceneRect(SceneExtent());
}

void Diagram::State::MoveSelectedBy(QPointF delta)
{
    for (DiagramNode id : selection) {
        if (NodeRec* n = Find(id)) {
            n->rect.left += delta.x();
            n->rect.top += delta.y();
            Sync(*n);
        }
    }
    // Once after the loop, when both ends of each link have their final place.
    SyncLinks();
}

void Diagram::State::Select(NodeRec& n, bool on)
{
    if (n.selected == on)
        return;
    n.selected = on;
    // Erasing before adding keeps ids unique and puts a newly selected node last.
    std::erase(selection, n.id);
    if (on)
        selection.push_back(n.id);
    Sync(n);
}

Diagram::Diagram() : s_(std::make_shared<State>())
{
    s_->self = this;
    s_->font = detail::DialogFont();
}

Diagram::~Diagram()
{
    // The widget goes first: its items read the state.
    EndTextEdit();
    // Null after DestroyWindow, and deleting null does nothing.
    delete impl().widget.data();
}

// Detaches the window but keeps nodes, links, selection and look, so that Create can build a new
// one from them.
void Diagram::DestroyWindow()
{
    QWidget* w = impl().widget;
    if (w == nullptr)
        return;
    EndTextEdit();
    // The items belong to the scene and die with it, so the records must forget them before that.
    for (NodeRec& n : s_->nodes)
        n.item = nullptr;
    for (LinkRec& l : s_->links)
        l.item = nullptr;
    // Cleared by hand: the QPointers turn null only at the real deletion, which is put off below,
    // and until then methods would still work on the dying window.
    s_->view = nullptr;
    s_->scene = nullptr;
    s_->dragging = false;
    w->hide();
    impl().widget = nullptr;
    // Later: this may run inside one of the window's own mouse handlers.
    w->deleteLater();
}

// False without a parent window or when this control already has one. The view belongs to the host
// widget and the scene to the view, so deleting the view frees the scene and its items.
bool Diagram::Create(Dialog& parent, int id, const Rect& rect)
{
    QWidget* host = parent.impl().widget;
    if (host == nullptr || Exists())
        return false;
    auto* view = new DiagramView(s_, impl().token, host);
    auto* scene = new DiagramScene(s_, view);
    scene->setFont(s_->font);
    view->setScene(scene);
    s_->view = view;
    s_->scene = scene;
    detail::Attach(*this, view);
    impl().id = id;
    impl().owner = &parent;
    impl().parent = &parent;
    view->setFont(s_->font);
    view->setGeometry(detail::ToQRect(rect));
    // Under the dialog's own controls, which may stand on the diagram.
    view->lower();
    view->hide();
    // Builds items for the records that exist already, added before the first window or kept from
    // an earlier one.
    for (NodeRec& n : s_->nodes) {
        n.item = new NodeItem(s_, n.id);
        n.item->setZValue(static_cast<double>(n.id));
        scene->addItem(n.item);
        s_->Sync(n);
    }
    for (LinkRec& l : s_->links) {
        l.item = scene->addLine(QLineF(), QPen(Qt::black, 0));
        l.item->setZValue(-1);
    }
    s_->SyncLinks();
    // The new view starts unscaled, so the remembered zoom is applied again.
    SetZoom(s_->zoom);
    s_->UpdateExtent();
    return true;
}

// ---------------------------------------------------------------- nodes

DiagramNode Diagram::AddNode(const RectF& rect)
{
    NodeRec n;
    n.id = s_->nextNode++;
    n.rect = rect;
    if (s_->scene != nullptr) {
        n.item = new NodeItem(s_, n.id);
        // Later nodes lie over earlier ones, as the hit test finds them.
        n.item->setZValue(static_cast<double>(n.id));
        s_->scene->addItem(n.item);
    }
    // The item finds its record by id, so Sync has to wait until the record is in the list.
    s_->nodes.push_back(n);
    s_->Sync(s_->nodes.back());
    s_->UpdateExtent();
    return n.id;
}

bool Diagram::RemoveNode(DiagramNode node)
{
    auto it = std::find_if(s_->nodes.begin(), s_->nodes.end(), [node](const NodeRec& n) { return n.id == node; });
    if (it == s_->nodes.end())
        return false;
    // The node's links go with it, so no link is left naming a node that does not exist.
    std::erase_if(s_->links, [&](LinkRec& l) {
        if (l.from != node && l.to != node)
            return false;
        // With the scene gone its items have been deleted already, and the stored pointer must not
        // be touched. Deleting an item also takes it out of its scene.
        if (s_->scene != nullptr)
            delete l.item;
        return true;
    });
    if (s_->scene != nullptr)
        delete it->item;
    std::erase(s_->selection, node);
    if (s_->underMouse == node)
        s_->underMouse = 0;
    s_->nodes.erase(it);
    s_->UpdateExtent();
    return true;
}

int Diagram::NodeCount() const { return static_cast<int>(s_->nodes.size()); }

DiagramNode Diagram::NodeAt(int index) const
{
    // Positions follow the order of adding and close up when a node is removed, so an index is no
    // lasting name for a node; the id is.
    return index >= 0 && index < NodeCount() ? s_->nodes[static_cast<std::size_t>(index)].id : 0;
}

DiagramNode Diagram::FindNode(std::string_view key) const
{
    // Keys need not be unique: the node added first wins.
    for (const NodeRec& n : s_->nodes)
        if (n.key == key)
            return n.id;
    return 0;
}

bool Diagram::HasNode(DiagramNode node) const { return s_->Find(node) != nullptr; }

namespace {

// Changes one field of a node and redraws it; nothing for an unknown node.
template <class Change>
void ChangeNode(Diagram::State& s, DiagramNode node, Change change)
{
    if (NodeRec* n = s.Find(node)) {
        change(*n);
        s.Sync(*n);
    }
}

// Reads one field, or gives `absent` for an unknown node. The result type is taken from `absent`,
// so strings come back as copies that stay valid when the node changes.
template <class Read, class T>
T ReadNode(const Diagram::State& s, DiagramNode node, Read read, T absent)
{
    const NodeRec* n = s.Find(node);
    return n != nullptr ? read(*n) : absent;
}

} // namespace

void Diagram::SetNodeKey(DiagramNode node, std::string_view key)
{
    ChangeNode(*s_, node, [&](NodeRec& n) { n.key = key; });
}
std::string Diagram::NodeKey(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.key; }, std::string());
}
void Diagram::SetNodeText(DiagramNode node, std::string_view text)
{
    ChangeNode(*s_, node, [&](NodeRec& n) { n.text = text; });
}
std::string Diagram::NodeText(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.text; }, std::string());
}
void Diagram::SetNodeTip(DiagramNode node, std::string_view tip)
{
    ChangeNode(*s_, node, [&](NodeRec& n) { n.tip = tip; });
}
std::string Diagram::NodeTip(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.tip; }, std::string());
}
void Diagram::SetNodePicture(DiagramNode node, int picture)
{
    ChangeNode(*s_, node, [&](NodeRec& n) { n.picture = picture; });
}
int Diagram::NodePicture(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.picture; }, 0);
}
void Diagram::SetNodeColors(DiagramNode node, Color text, Color fill)
{
    ChangeNode(*s_, node, [&](NodeRec& n) {
        n.textColor = text;
        n.fillColor = fill;
    });
}
Color Diagram::NodeTextColor(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.textColor; }, Color{0});
}
Color Diagram::NodeFillColor(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.fillColor; }, Color{0});
}
void Diagram::SetNodeData(DiagramNode node, std::intptr_t data)
{
    ChangeNode(*s_, node, [&](NodeRec& n) { n.data = data; });
}
std::intptr_t Diagram::NodeData(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.data; }, std::intptr_t{0});
}
void Diagram::SetNodeHidden(DiagramNode node, bool hidden)
{
    ChangeNode(*s_, node, [&](NodeRec& n) { n.hidden = hidden; });
}
bool Diagram::IsNodeHidden(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.hidden; }, false);
}
void Diagram::SetNodeRect(DiagramNode node, const RectF& rect)
{
    // ChangeNode updates just the node's own item; its lines and the scroll range depend on the
    // rectangle as well and follow in the next two calls.
    ChangeNode(*s_, node, [&](NodeRec& n) { n.rect = rect; });
    s_->SyncLinks();
    s_->UpdateExtent();
}
RectF Diagram::NodeRect(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.rect; }, RectF{});
}

// ---------------------------------------------------------------- selection

void Diagram::SelectNode(DiagramNode node, bool selected)
{
    if (NodeRec* n = s_->Find(node))
        s_->Select(*n, selected);
}

bool Diagram::IsNodeSelected(DiagramNode node) const
{
    return ReadNode(*s_, node, [](const NodeRec& n) { return n.selected; }, false);
}

std::vector<DiagramNode> Diagram::SelectedNodes() const { return s_->selection; }

void Diagram::ClearSelection()
{
    // A copy, because each SelectNode call erases from the list being walked.
    const std::vector<DiagramNode> selected = s_->selection;
    for (DiagramNode id : selected)
        SelectNode(id, false);
}

void Diagram::EnsureVisible(DiagramNode node)
{
    const NodeRec* n = s_->Find(node);
    // Margins of 0 scroll no further than needed to bring the node in.
    if (n != nullptr && s_->view != nullptr)
        s_->view->ensureVisible(ToQRectF(n->rect), 0, 0);
}

// ---------------------------------------------------------------- links

DiagramLink Diagram::AddLink(DiagramNode from, DiagramNode to)
{
    // Both ends must exist; 0 says that no link was made. A second link between the same nodes, or
    // one from a node to itself, is accepted.
    if (!HasNode(from) || !HasNode(to))
        return 0;
    LinkRec l;
    l.id = s_->nextLink++;
    l.from = from;
    l.to = to;
    if (s_->scene != nullptr) {
        l.item = s_->scene->addLine(QLineF(), QPen(Qt::black, 0));
        l.item->setZValue(-1); // under every node
    }
    s_->links.push_back(l);
    // The line was created empty and gets its ends from the node rectangles here.
    s_->SyncLinks();
    return l.id;
}

bool Diagram::RemoveLink(DiagramLink link)
{
    return std::erase_if(s_->links, [&](LinkRec& l) {
               if (l.id != link)
                   return false;
               if (s_->scene != nullptr)
                   delete l.item;
               return true;
           }) > 0;
}

int Diagram::LinkCount() const { return static_cast<int>(s_->links.size()); }

std::pair<DiagramNode, DiagramNode> Diagram::LinkEnds(DiagramLink link) const
{
    for (const LinkRec& l : s_->links)
        if (l.id == link)
            return {l.from, l.to};
    // No node has id 0, so this pair cannot be mistaken for a real link.
    return {0, 0};
}

// ---------------------------------------------------------------- hit tests

PointF Diagram::ClientToDiagram(Point client) const
{
    // Without a window there is no scroll or zoom to undo, so the point passes through unchanged.
    if (s_->view == nullptr)
        return {static_cast<double>(client.x), static_cast<double>(client.y)};
    const QPointF p = s_->view->mapToScene(QPoint(client.x, client.y));
    return {p.x(), p.y()};
}

DiagramNode Diagram::NodeAtPoint(Point client) const
{
    const PointF p = ClientToDiagram(client);
    // Backwards, so that the node drawn on top wins: the list is in id order and the items are
    // stacked by id.
    for (auto it = s_->nodes.rbegin(); it != s_->nodes.rend(); ++it)
        if (!it->hidden && Contains(it->rect, p.x, p.y))
            return it->id;
    return 0;
}

DiagramNode Diagram::NodeUnderMouse() const { return s_->underMouse; }

// ---------------------------------------------------------------- look

void Diagram::ClearPictures()
{
    // Nodes keep their picture numbers. They draw no picture until AddPicture fills that place
    // again.
    s_->pictures.clear();
    if (s_->scene != nullptr)
        s_->scene->update();
}

int Diagram::AddPicture(const Image& picture)
{
    s_->pictures.push_back(detail::ImageOf(picture));
    // The size after adding is the new picture's one-based number: the first one gets 1.
    return static_cast<int>(s_->pictures.size());
}

int Diagram::PictureCount() const { return static_cast<int>(s_->pictures.size()); }

void Diagram::SetBackgroundColor(Color color)
{
    s_->backColor = ToQColor(color);
    if (s_->scene != nullptr)
        s_->scene->update();
}

Color Diagram::BackgroundColor() const { return detail::FromQColor(s_->backColor); }

void Diagram::SetBackgroundPicture(const Image& picture)
{
    s_->background = picture.IsNull() ? QImage() : detail::ImageOf(picture);
    // The picture counts towards the extent, so setting or removing it changes the scroll range.
    s_->UpdateExtent();
    if (s_->scene != nullptr)
        s_->scene->update();
}

Size Diagram::BackgroundSize() const { return {s_->background.width(), s_->background.height()}; }

void Diagram::SetNodeFont(const FontSpec& font)
{
    SetFont(font);
    s_->font = detail::ToQFont(font);
    if (s_->scene != nullptr)
        s_->scene->setFont(s_->font);
}

// ---------------------------------------------------------------- scrolling, zoom, picture

PointF Diagram::ScrollOffset() const { return ClientToDiagram({0, 0}); }

void Diagram::ScrollTo(PointF p)
{
    if (s_->view == nullptr)
        return;
    const double scale = s_->zoom / 100.0;
    const QRectF extent = s_->SceneExtent();
    s_->view->horizontalScrollBar()->setValue(static_cast<int>(std::lround((p.x - extent.left()) * scale)));
    s_->view->verticalScrollBar()->setValue(static_cast<int>(std::lround((p.y - extent.top()) * scale)));
}

void Diagram::SetZoom(int percent)
{
    // Kept without a window too, for Create to apply. A request for 5 becomes 10, a scale of 0.1;
    // 150 gives 1.5. There is no upper limit.
    s_->zoom = std::max(kMinZoom, percent);
    if (s_->view != nullptr)
        s_->view->setTransform(QTransform::fromScale(s_->zoom / 100.0, s_->zoom / 100.0));
}

int Diagram::Zoom() const { return s_->zoom; }

Size Diagram::Extent() const
{
    const QRectF e = s_->SceneExtent();
    // Rounds outwards so that partly covered pixels count: from -0.5 to 100.2 becomes -1 to 101, a
    // width of 102.
    return {static_cast<int>(std::ceil(e.right())) - static_cast<int>(std::floor(e.left())),
            static_cast<int>(std::ceil(e.bottom())) - static_cast<int>(std::floor(e.top()))};
}

Image Diagram::Render() const
{
    const Size size = Extent();
    // A null image without a window, since the scene does the drawing, or when the diagram has no
    // area.
    if (s_->scene == nullptr || size.cx <= 0 || size.cy <= 0)
        return Image();
    const QRectF e = s_->SceneExtent();
    QImage picture(size.cx, size.cy, QImage::Format_RGB32);
    picture.fill(s_->backColor);
    {
        QPainter p(&picture);
        // Source and target have the same size, so the picture comes out at 100 percent whatever
        // the view's zoom. The source starts at the rounded-down corner, matching Extent. The
        // painter's block ends before the picture is converted, because painting must be finished
        // by then.
        s_->scene->render(&p, QRectF(0, 0, size.cx, size.cy),
                          QRectF(std::floor(e.left()), std::floor(e.top()), size.cx, size.cy));
    }
    return detail::FromQImage(picture);
}

// ---------------------------------------------------------------- the person

void Diagram::SetMouseHandler(MouseHandler handler) { s_->handler = std::move(handler); }

void Diagram::BeginTextEdit(DiagramNode node)
{
    // One field at a time: a field still open elsewhere closes and its text is dropped.
    EndTextEdit();
    const NodeRec* n = s_->Find(node);
    if (n == nullptr || s_->view == nullptr)
        return;
    auto* editor = new QLineEdit(ToQString(n->text), s_->view->viewport());
    editor->setFont(s_->font);
    const QRect at = s_->view->mapFromScene(ToQRectF(n->rect)).boundingRect();
    // The field leaves the picture strip free and is at least 60 pixels wide, so a node 30 pixels
    // wide can still be edited comfortably.
    editor->setGeometry(at.left(), at.top() + kPictureSize, std::max(at.width(), 60), at.height() - kPictureSize + 4);
    s_->editor = editor;
    std::weak_ptr<int> alive = impl().token;
    // Return is what stores the text. The editor is passed as context, so the connection ends with
    // it; the token guards against the control having gone first. If the node was removed
    // meanwhile, SetNodeText does nothing.
    QObject::connect(editor, &QLineEdit::returnPressed, editor, [this, alive, node, editor] {
        if (alive.expired())
            return;
        SetNodeText(node, detail::FromQString(editor->text()));
        EndTextEdit();
    });
    // Qt also emits this when the field loses focus, which closes it without storing. After Return
    // it arrives second and finds the edit already ended.
    QObject::connect(editor, &QLineEdit::editingFinished, editor, [this, alive] {
        if (!alive.expired())
            EndTextEdit();
    });
    editor->show();
    editor->setFocus();
}

void Diagram::EndTextEdit()
{
    if (s_->editor != nullptr) {
        QLineEdit* editor = s_->editor;
        // Forgotten before hiding, because hiding a focused field can emit editingFinished, which
        // calls this method again; that call then finds nothing to do.
        s_->editor = nullptr;
        editor->hide();
        // Deferred, since this can run inside one of the editor's own signals.
        editor->deleteLater();
    }
}

bool Diagram::IsEditingText() const { return s_->editor != nullptr; }

// ---------------------------------------------------------------- test driver

namespace test {

namespace {

// Delivers the event synchronously, so its effects are complete on return. The window is fetched
// anew for each event; if a handler destroyed it, the remaining events do nothing.
void SendMouse(Diagram& diagram, QEvent::Type type, Point at, Qt::MouseButton button, Qt::MouseButtons buttons,
               bool shift, bool control)
{
    auto* view = qobject_cast<QGraphicsView*>(diagram.impl().widget.data());
    if (view == nullptr)
        return;
    Qt::KeyboardModifiers mods;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (control)
        mods |= Qt::ControlModifier;
    const QPointF local(at.x, at.y);
    QMouseEvent e(type, local, view->viewport()->mapToGlobal(local), button, buttons, mods);
    // Sent to the viewport, as Qt does with real input; the view's handlers receive it from there.
    QApplication::sendEvent(view->viewport(), &e);
}

Qt::MouseButton ButtonOf(int button) { return button == 2 ? Qt::RightButton : Qt::LeftButton; }

} // namespace

// Press, four moves and release with the left button.
void DragDiagram(Diagram& diagram, Point from, Point to, bool shift, bool control)
{
    SendMouse(diagram, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, shift, control);
    constexpr int kSteps = 4;
    // Equal points send no moves, so the result is a plain click.
    for (int i = 1; i <= kSteps && !(from == to); ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from 10 to
        // 20 the steps are 12, 15, 17 and 20.
        const Point p{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps};
        // A move names no button as its cause but lists the left one as held, which the view's
        // drag check looks at.
        SendMouse(diagram, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, shift, control);
    }
    SendMouse(diagram, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, shift, control);
}

void ClickDiagram(Diagram& diagram, Point at, int button, bool doubleClick, bool shift, bool control)
{
    const Qt::MouseButton b = ButtonOf(button);
    SendMouse(diagram, QEvent::MouseButtonPress, at, b, b, shift, control);
    SendMouse(diagram, QEvent::MouseButtonRelease, at, b, Qt::NoButton, shift, control);
    if (doubleClick) {
        // In Qt the second press of a double click arrives as this event instead of a press, so
        // the handler sees Down, Up, DoubleClick, Up.
        SendMouse(diagram, QEvent::MouseButtonDblClick, at, b, b, shift, control);
        SendMouse(diagram, QEvent::MouseButtonRelease, at, b, Qt::NoButton, shift, control);
    }
}

void HoverDiagram(Diagram& diagram, Point at)
{
    // No button is held, so this reports a move and updates the node under the mouse without
    // dragging.
    SendMouse(diagram, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, false, false);
}

} // namespace test

} // namespace ovram::ui
