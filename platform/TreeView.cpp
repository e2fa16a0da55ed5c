// Tree views: items in a hierarchy, each with a handle, data and a picture,
// drawn by the owner's colours, with clicks, keys and tips reported as the
// owner's notifications.

#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <array>

#include "platform/ImageList.h"
#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::FromQString;
using detail::ToQString;

namespace {

constexpr int kLabelPadding = 2; // around the text of a label, as the tree has always drawn it

// A null item gives 0, the value the getters below return for no item. Callers can so pass the
// result of parent(), currentItem() or itemBelow() without a check.
TreeView::Item HandleOf(const QTreeWidgetItem* it)
{
    return it ? static_cast<TreeView::Item>(it->data(0, kTreeIdRole).value<qulonglong>()) : 0;
}

// -1 stands for no picture. The role is missing when InsertItem got a negative image, and holds an
// invalid value after SetItemImage cleared it.
int ImageOf(const QTreeWidgetItem* it)
{
    const QVariant v = it->data(0, kImageRole);
    return v.isValid() ? v.toInt() : -1;
}

int DefaultItemHeight(const Window::Impl& d, const QFont& font)
{
    // Without pictures a row still leaves room for 16 pixels. A font 15 high gives max(15, 16) + 2
    // = 18; with pictures 32 high the row is 34.
    const int pictures = d.images != nullptr ? d.images->Height() : 16;
    return std::max(QFontMetrics(font).height(), pictures) + 2;
}

// The width of an item's picture and text as drawn.
int LabelWidth(const Window::Impl& d, const QTreeWidgetItem* it, const QFont& font)
{
    // Must add up the same pieces as TreeDelegate::paint, or tips and hit rectangles drift from
    // what is seen. With text 50 wide and pictures 16 wide: 4 + 50 + 16 + 2 = 72. The picture's
    // width counts even for an item that has none, because paint leaves the gap too.
    int w = 2 * kLabelPadding + QFontMetrics(font).horizontalAdvance(detail::Printable(it->text(0)));
    if (d.images != nullptr)
        w += d.images->Width() + kLabelPadding;
    return w;
}

// Virtual key codes of the keys a tree's owner may look at.
int VirtualKeyOf(const QKeyEvent& e)
{
    const int k = e.key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k; // Qt's codes of letters and digits are their upper-case characters
    // Relies on both sets of codes running without gaps: F5 is four past F1 in each.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    // Keys without a code still reach the owner, as TVN_KEYDOWN with key 0.
    default: return 0;
    }
}

class TreeWidget;

// Measures and paints the rows. Each row is first offered to the owner as NM_CUSTOMDRAW, with the
// colours it would get; the owner can change them or paint the row itself. The tree is the
// delegate's QObject parent and so deletes it.
class TreeDelegate : public QStyledItemDelegate {
public:
    TreeDelegate(Window::Impl& d, QTreeWidget* tree) : QStyledItemDelegate(tree), d_(d), tree_(tree), alive_(d.token) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTreeWidgetItem* it = tree_->itemFromIndex(index);
        // A height set through SetItemHeight wins; 0 means the height follows from the font and
        // the pictures.
        const int height = d_.treeItemHeight > 0 ? d_.treeItemHeight : DefaultItemHeight(d_, option.font);
        return {it != nullptr ? LabelWidth(d_, it, option.font) : 0, height};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // d_ refers into the window and is valid only while the window's token lives, so this test
        // comes before any use of it.
        if (alive_.expired())
            return;
        QTreeWidgetItem* it = tree_->itemFromIndex(index);
        if (it == nullptr)
            return;
        auto dc = detail::MakePaintContext(*painter, 96, 96);
        NotifyInfo n;
        n.code = NM_CUSTOMDRAW;
        n.drawStage = CDDS_ITEMPREPAINT;
        n.treeItem = HandleOf(it);
        n.param = it->data(0, kDataRole).value<qlonglong>();
        n.dc = dc.get();
        n.rect = detail::FromQRect(option.rect);
        // The tree runs without a Qt selection, so option.state would not tell; the current item
        // is the selected one.
        const bool selected = tree_->currentItem() == it;
        n.itemState = selected ? CDIS_SELECTED : 0;
        if (selected && tree_->hasFocus())
            n.itemState |= CDIS_FOCUS;
        // These are proposals. SendNotify takes n by reference, and the drawing below uses
        // whatever colours the owner left in it.
        n.textColor = selected ? detail::FromQColor(option.palette.highlightedText().color()) : 0;
        n.textBkColor =
            selected ? detail::FromQColor(option.palette.highlight().color()) : detail::FromQColor(option.palette.base().color());
        // The owner draws with this same painter. Saving and restoring keeps its pen, font or
        // clipping out of the default drawing and out of the next rows.
        painter->save();
        // With no owner, or while reports are muted, the answer is 0 and n comes back untouched,
        // so the row is drawn in the proposed colours.
        const std::intptr_t answer = detail::SendNotify(d_, n);
        painter->restore();
        if (answer == CDRF_SKIPDEFAULT)
            return;
        painter->save();
        painter->fillRect(option.rect, detail::ToQColor(n.textBkColor));
        int x = option.rect.left() + kLabelPadding;
        const int image = ImageOf(it);
        if (d_.images != nullptr) {
            // Centres the picture in the row: in a row 20 high, one 16 high starts 2 below the
            // top.
            if (image >= 0)
                d_.images->Draw(*dc, image, x, option.rect.top() + (option.rect.height() - d_.images->Height()) / 2);
            // Moves on even when the item has no picture, so that the texts of one level line up.
            x += d_.images->Width() + kLabelPadding;
        }
        painter->setFont(option.font);
        painter->setPen(detail::ToQColor(n.textColor));
        const QRect textRect(x, option.rect.top(), option.rect.right() - x, option.rect.height());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          detail::Printable(it->text(0)));
        painter->restore();
    }

private:
    Window::Impl& d_;
    QTreeWidget* tree_;
    std::weak_ptr<int> alive_;
};

// Tells the owner about mouse, key and tip events before Qt acts on them. The owner may destroy
// the window while it handles a notification, so after each report that is followed by Qt's own
// handling alive_ is tested again.
class TreeWidget : public QTreeWidget {
public:
    TreeWidget(Window::Impl& d, QWidget* parent) : QTreeWidget(parent), d_(d), alive_(d.token)
    {
        setHeaderHidden(true);
        setColumnCount(1);
        setRootIsDecorated(true);
        // Qt may then measure one row and use its height for all, which holds because sizeHint
        // gives every row the same height.
        setUniformRowHeights(true);
        // The tree's one selected item is its current item, which the owner
        // paints; the style would paint the indentation in the selection
        // colour too.
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Right clicks then all arrive as mouse events, which mousePressEvent turns into
        // NM_RCLICK.
        setContextMenuPolicy(Qt::PreventContextMenu);
        setItemDelegate(new TreeDelegate(d, this));
    }

    // Geometry asked right after items changed: lay them out first.
    void Layout() { executeDelayedItemsLayout(); }

    // The item at a point of the viewport.
    QTreeWidgetItem* ItemAt(const QPoint& viewportPos)
    {
        Layout();
        // HitTest and HitTestCursor can pass any point. One beyond the viewport could otherwise
        // match a row that is scrolled out of view.
        return viewport()->rect().contains(viewportPos) ? itemAt(viewportPos) : nullptr;
    }

    // The item's picture and text in viewport coordinates.
    QRect LabelRect(QTreeWidgetItem* it)
    {
        Layout();
        const QRect row = visualItemRect(it);
        // The row starts after the indentation and runs to the edge of the column; the label ends
        // with its text, or with the row if the text is longer.
        return {row.left(), row.top(), std::min(row.width(), LabelWidth(d_, it, font())), row.height()};
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton) {
            // The right button reports and leaves the selection to the owner.
            Report(NM_RCLICK, e->position().toPoint());
            e->accept();
            return;
        }
        // The owner hears of the click first, so a TVN_SELCHANGED caused by it comes after
        // NM_CLICK. If the owner closed the window meanwhile, the base handler must not run.
        if (e->button() == Qt::LeftButton && !Report(NM_CLICK, e->position().toPoint()))
            return;
        QTreeWidget::mousePressEvent(e);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Qt's own handling, which may open or close the item, follows the owner's.
        if (e->button() == Qt::LeftButton && !Report(NM_DBLCLK, e->position().toPoint()))
            return;
        QTreeWidget::mouseDoubleClickEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (alive_.expired())
            return;
        const int key = VirtualKeyOf(*e);
        if (key == VK_RETURN) {
            // The item reported is the one under the mouse pointer, if any, not the selected one;
            // GetSelectedItem gives that. Return is not passed on to Qt.
            Report(NM_RETURN, viewport()->mapFromGlobal(QCursor::pos()));
            return;
        }
        NotifyInfo n;
        n.code = TVN_KEYDOWN;
        n.key = key;
        detail::SendNotify(d_, n);
        // The owner sees the key first, then Qt handles it, so arrow keys move the selection after
        // TVN_KEYDOWN.
        if (!alive_.expired())
            QTreeWidget::keyPressEvent(e);
    }

    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && !alive_.expired()) {
            auto* help = static_cast<QHelpEvent*>(e);
            // With tips switched off no item is looked up, the text stays empty and any tip still
            // showing is hidden below.
            QTreeWidgetItem* it = d_.treeTips ? ItemAt(help->pos()) : nullptr;
            const QRect label = it != nullptr ? LabelRect(it) : QRect();
            NotifyInfo n;
            // Pointing at the empty part of a row beside its label asks for no tip.
            if (it != nullptr && label.contains(help->pos())) {
                n.code = TVN_GETINFOTIP;
                n.treeItem = HandleOf(it);
                n.param = it->data(0, kDataRole).value<qlonglong>();
                // The owner answers by filling n.text; leaving it empty means no tip.
                detail::SendNotify(d_, n);
            }
            if (n.text.empty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), ToQString(n.text), viewport(), label);
            // Marks the event as handled, so Qt does not go on to look for a tip of its own.
            return true;
        }
        return QTreeWidget::viewportEvent(e);
    }

private:
    // Sends a mouse or key notification with the item under the point; false
    // when the window went away meanwhile.
    bool Report(int code, const QPoint& viewportPos)
    {
        if (alive_.expired())
            return false;
        NotifyInfo n;
        n.code = code;
        // The owner gets the point in the coordinates HitTest takes, which count the tree's frame.
        // With a frame 1 pixel wide, viewport point (10, 5) is reported as (11, 6).
        const QPoint client = viewport()->mapTo(this, viewportPos);
        n.point = {client.x(), client.y()};
        // On empty space the report still goes out, with the item and its data left at their
        // defaults.
        if (QTreeWidgetItem* it = ItemAt(viewportPos)) {
            n.treeItem = HandleOf(it);
            n.param = it->data(0, kDataRole).value<qlonglong>();
        }
        detail::SendNotify(d_, n);
        return !alive_.expired();
    }

    Window::Impl& d_;
    std::weak_ptr<int> alive_;
};

// TreeWidget declares no Q_OBJECT, so qobject_cast could not tell it from a plain QTreeWidget.
// Null when the window has no widget or one of another type.
TreeWidget* TreeWidgetOf(const Window::Impl& d) { return dynamic_cast<TreeWidget*>(d.widget.data()); }

// The way from a handle to its item. Handles are numbers looked up in a map, not pointers, so one
// whose item was deleted yields null instead of a dangling pointer.
QTreeWidgetItem* TreeItem(const Window::Impl& d, TreeView::Item item)
{
    auto it = d.treeItems.find(item);
    return it == d.treeItems.end() ? nullptr : it->second;
}

// Shown: every parent expanded.
bool IsShown(const QTreeWidgetItem* it)
{
    // The item's own expansion does not matter, only that of the items above it: one collapsed
    // grandparent is enough to hide it.
    for (const QTreeWidgetItem* p = it->parent(); p != nullptr; p = p->parent())
        if (!p->isExpanded())
            return false;
    return !it->isHidden();
}

} // namespace

QTreeWidget* TreeOf(const Window::Impl& d) { return qobject_cast<QTreeWidget*>(d.widget.data()); }

namespace detail {

QWidget* MakeTreeWidget(Window::Impl& d, QWidget* parent)
{
    // The handlers keep a bare pointer to the window's data and test this token before using it,
    // since the widget may still raise signals after the window has gone.
    std::weak_ptr<int> alive = d.token;
    Window::Impl* dp = &d;
    auto* tree = new TreeWidget(d, parent);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [dp, alive](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (alive.expired())
                             return;
                         NotifyInfo n;
                         n.code = TVN_SELCHANGED;
                         // Either item may be null, when nothing is selected now or nothing was
                         // before; the handle is then 0.
                         n.treeItem = HandleOf(now);
                         n.treeOldItem = HandleOf(before);
                         n.param = now ? now->data(0, kDataRole).value<qlonglong>() : 0;
                         SendNotify(*dp, n);
                     });
    // Serves both opening and closing, and nothing set here says which it was; the owner can ask
    // IsExpanded.
    auto expanded = [dp, alive](QTreeWidgetItem* it) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = TVN_ITEMEXPANDED;
        n.treeItem = HandleOf(it);
        n.param = it->data(0, kDataRole).value<qlonglong>();
        SendNotify(*dp, n);
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, expanded);
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, expanded);
    return tree;
}

} // namespace detail

TreeView::Item TreeView::InsertItem(std::string_view text, Item parent, std::intptr_t data, int image)
{
    QTreeWidget* tree = TreeOf(impl());
    if (tree == nullptr)
        return 0;
    // kRoot puts the item at the top level. Any other handle has to be known, and an unknown one
    // is refused before anything is allocated or a handle used up.
    QTreeWidgetItem* parentItem = parent == kRoot ? nullptr : TreeItem(impl(), parent);
    if (parent != kRoot && parentItem == nullptr)
        return 0;
    // Handles count upwards and are not given back by DeleteItem or DeleteAllItems, so an old
    // handle does not come to mean a newer item.
    const Item handle = impl().nextTreeId++;
    auto* it = new QTreeWidgetItem();
    it->setText(0, ToQString(text));
    it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    // The handle is kept on the item as well as in the map below, because Qt's signals deliver
    // items and the owner expects handles. Both must stay in step.
    it->setData(0, kTreeIdRole, QVariant::fromValue<qulonglong>(handle));
    if (image >= 0)
        it->setData(0, kImageRole, image);
    // From here the tree owns the item. Text, data and handle are already set, so whatever runs
    // while it is added finds them complete.
    if (parentItem != nullptr)
        parentItem->addChild(it);
    else
        tree->addTopLevelItem(it);
    impl().treeItems[handle] = it;
    return handle;
}

// Drops the handles of an item and everything below it. Deleting a QTreeWidgetItem deletes its
// children too, so a handle left in the map would point at freed memory. It reads the items, so it
// has to run before the delete.
static void ForgetTree(Window::Impl& d, QTreeWidgetItem* it)
{
    d.treeItems.erase(HandleOf(it));
    for (int i = 0; i < it->childCount(); ++i)
        ForgetTree(d, it->child(i));
}

// Deleting is the program's doing: the selection it moves is not reported.
bool TreeView::DeleteItem(Item item)
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (it == nullptr)
        return false;
    // Stays in force until the function returns, so it covers the delete, during which Qt picks
    // another current item.
    QuietScope quiet(impl());
    ForgetTree(impl(), it);
    // The item's destructor takes it out of its parent or tree.
    delete it;
    return true;
}

void TreeView::DeleteAllItems()
{
    if (QTreeWidget* tree = TreeOf(impl())) {
        QuietScope quiet(impl());
        // The map goes first: a lookup made while the tree is being emptied then finds nothing
        // instead of an item already freed.
        impl().treeItems.clear();
        tree->clear();
    }
}

// Counts the items of all levels, those under collapsed parents included.
int TreeView::GetCount() const { return static_cast<int>(impl().treeItems.size()); }

std::string TreeView::GetItemText(Item item) const
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    return it ? FromQString(it->text(0)) : std::string();
}

bool TreeView::SetItemText(Item item, std::string_view text)
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (it == nullptr)
        return false;
    it->setText(0, ToQString(text));
    return true;
}

std::intptr_t TreeView::GetItemData(Item item) const
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    return it ? static_cast<std::intptr_t>(it->data(0, kDataRole).value<qlonglong>()) : 0;
}

bool TreeView::SetItemData(Item item, std::intptr_t data)
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (it == nullptr)
        return false;
    it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    return true;
}

bool TreeView::SetItemImage(Item item, int image)
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (it == nullptr)
        return false;
    if (image >= 0)
        it->setData(0, kImageRole, image);
    else
        it->setData(0, kImageRole, QVariant());
    return true;
}

int TreeView::GetItemImage(Item item) const
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    return it ? ImageOf(it) : -1;
}

TreeView::Item TreeView::GetParentItem(Item item) const
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    // A top-level item has no parent in Qt, so the answer is 0.
    return it ? HandleOf(it->parent()) : 0;
}

// Gives the first child, or the first top-level item for kRoot; 0 for an item without children or
// an unknown handle. GetNextSiblingItem carries the walk on from there.
TreeView::Item TreeView::GetChildItem(Item item) const
{
    QTreeWidget* tree = TreeOf(impl());
    if (tree == nullptr)
        return 0;
    if (item == kRoot)
        return tree->topLevelItemCount() > 0 ? HandleOf(tree->topLevelItem(0)) : 0;
    QTreeWidgetItem* it = TreeItem(impl(), item);
    return it && it->childCount() > 0 ? HandleOf(it->child(0)) : 0;
}

TreeView::Item TreeView::GetNextSiblingItem(Item item) const
{
    QTreeWidget* tree = TreeOf(impl());
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (tree == nullptr || it == nullptr)
        return 0;
    QTreeWidgetItem* parent = it->parent();
    // Top-level items have no parent(), yet they are children of this hidden root, so the code
    // below serves both cases.
    if (parent == nullptr)
        parent = tree->invisibleRootItem();
    // Finding an item's place among its siblings is a search through them,
    // so a walk over k siblings would cost k * k / 2. The places returned
    // last are tried first (a few, for walks nested in walks), and a walk
    // costs one step per sibling.
    struct Place {
        const QTreeWidgetItem* item = nullptr; // compared, never followed
        int index = -1;
    };
    static thread_local std::array<Place, 8> recent;
    static thread_local std::size_t next = 0;
    // For siblings A, B, C: asked about A, the search finds place 0 and B is noted at 1. Asked
    // about B, the note gives 1 at once and is changed to C at 2. An address may belong to a newer
    // item by now and places shift with inserts and deletes, so a note counts only if that child
    // of this parent is still the item.
    auto known = std::find_if(recent.begin(), recent.end(),
                              [&](const Place& p) { return p.item == it && parent->child(p.index) == it; });
    int i = known != recent.end() ? known->index : parent->indexOfChild(it);
    if (++i >= parent->childCount())
        return 0;
    // A walk keeps reusing its own note. Only a new walk takes another slot, in turn, so up to
    // eight nested walks do not push each other out.
    Place& slot = known != recent.end() ? *known : recent[next++ % recent.size()];
    slot = {parent->child(i), i};
    return HandleOf(parent->child(i));
}

TreeView::Item TreeView::GetSelectedItem() const
{
    QTreeWidget* tree = TreeOf(impl());
    return tree ? HandleOf(tree->currentItem()) : 0;
}

bool TreeView::SelectItem(Item item)
{
    QTreeWidget* tree = TreeOf(impl());
    if (tree == nullptr)
        return false;
    QTreeWidgetItem* it = item == kRoot ? nullptr : TreeItem(impl(), item);
    if (item != kRoot && it == nullptr)
        return false;
    // kRoot arrives here as null and clears the selection. Unlike deleting, this is not muted: a
    // changed selection is reported as TVN_SELCHANGED before the call returns, so a handler that
    // selects again re-enters here.
    tree->setCurrentItem(it);
    // The highlight is drawn from the current item, so the rows that lost and gained it are
    // painted anew.
    tree->viewport()->update();
    return true;
}

bool TreeView::Expand(Item item, bool expand)
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (it == nullptr)
        return false;
    // Nothing mutes the reports here, so the owner can receive TVN_ITEMEXPANDED during this call.
    it->setExpanded(expand);
    return true;
}

bool TreeView::IsExpanded(Item item) const
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    return it != nullptr && it->isExpanded();
}

void TreeView::SetImageList(const ImageList* images)
{
    // Only the pointer is kept, and every measuring and painting reads it, so the list has to
    // outlive its use by the tree. Null means no pictures.
    impl().images = images;
    if (QTreeWidget* tree = TreeOf(impl())) {
        // The pictures' size enters both the row height and the label width, so the old layout no
        // longer fits.
        tree->doItemsLayout();
        tree->viewport()->update();
    }
}

const ImageList* TreeView::GetImageList() const { return impl().images; }

void TreeView::SetItemHeight(int pixels)
{
    // Zero or a negative number returns to the height taken from font and pictures.
    impl().treeItemHeight = std::max(0, pixels);
    if (QTreeWidget* tree = TreeOf(impl()))
        tree->doItemsLayout();
}

int TreeView::GetItemHeight() const
{
    if (impl().treeItemHeight > 0)
        return impl().treeItemHeight;
    QTreeWidget* tree = TreeOf(impl());
    return DefaultItemHeight(impl(), tree != nullptr ? tree->font() : QFont());
}

void TreeView::EnableToolTips(bool on) { impl().treeTips = on; }

void TreeView::EnsureVisible(Item item)
{
    QTreeWidget* tree = TreeOf(impl());
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (tree == nullptr || it == nullptr)
        return;
    // Opens the parents but not the item itself; the owner can receive TVN_ITEMEXPANDED for those
    // that were closed.
    for (QTreeWidgetItem* p = it->parent(); p != nullptr; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(it);
}

TreeView::Item TreeView::GetFirstVisibleItem() const
{
    TreeWidget* tree = TreeWidgetOf(impl());
    if (tree == nullptr)
        return 0;
    tree->Layout();
    // A point just inside the top left corner lies in the topmost row, however far the tree is
    // scrolled. If no row is found there the first top-level item stands in, and 0 for an empty
    // tree.
    if (QTreeWidgetItem* it = tree->itemAt(QPoint(1, 1)))
        return HandleOf(it);
    return tree->topLevelItemCount() > 0 ? HandleOf(tree->topLevelItem(0)) : 0;
}

TreeView::Item TreeView::GetNextVisibleItem(Item item) const
{
    QTreeWidget* tree = TreeOf(impl());
    QTreeWidgetItem* it = TreeItem(impl(), item);
    // Follows the rows as drawn: into the children of an open item, past those of a closed one.
    // The row may be scrolled out of view. After the last row the answer is 0.
    return tree != nullptr && it != nullptr ? HandleOf(tree->itemBelow(it)) : 0;
}

int TreeView::GetVisibleCount() const
{
    QTreeWidget* tree = TreeOf(impl());
    if (tree == nullptr)
        return 0;
    // Counts whole rows that fit, not rows that exist: a viewport 205 high with rows of 20 gives
    // 10, even in an empty tree.
    return tree->viewport()->height() / std::max(1, GetItemHeight());
}

Rect TreeView::GetItemRect(Item item, bool labelOnly) const
{
    TreeWidget* tree = TreeWidgetOf(impl());
    QTreeWidgetItem* it = TreeItem(impl(), item);
    // An item under a closed parent has no row, so the rectangle is empty.
    if (tree == nullptr || it == nullptr || !IsShown(it))
        return {};
    tree->Layout();
    QRect r = labelOnly ? tree->LabelRect(it) : tree->visualItemRect(it);
    if (!labelOnly)
        r.setLeft(0);
    r.translate(tree->viewport()->mapTo(tree, QPoint(0, 0)));
    return detail::FromQRect(r);
}

TreeView::Item TreeView::HitTest(Point client) const
{
    TreeWidget* tree = TreeWidgetOf(impl());
    if (tree == nullptr)
        return 0;
    // The point counts from the tree's outer corner, frame included, while items are found by
    // viewport position. Empty space gives 0.
    return HandleOf(tree->ItemAt(tree->viewport()->mapFrom(tree, QPoint(client.x, client.y))));
}

TreeView::Item TreeView::HitTestCursor() const
{
    TreeWidget* tree = TreeWidgetOf(impl());
    if (tree == nullptr || !tree->isVisible())
        return 0;
    return HandleOf(tree->ItemAt(tree->viewport()->mapFromGlobal(QCursor::pos())));
}

void TreeView::MoveCursorTo(Item item)
{
    TreeWidget* tree = TreeWidgetOf(impl());
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (tree == nullptr || it == nullptr)
        return;
    // Moves the real mouse pointer to the middle of the label. It does not scroll, so an item out
    // of view needs EnsureVisible first.
    QCursor::setPos(tree->viewport()->mapToGlobal(tree->LabelRect(it).center()));
}

} // namespace ovram::ui
