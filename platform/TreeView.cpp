// Tree views: items in a hierarchy, each with a handle, data and an image.

#include <QTreeWidget>

#include "platform/ImageList.h"
#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::FromQString;
using detail::ToQString;

namespace detail {

QWidget* MakeTreeWidget(Window::Impl& d, QWidget* parent)
{
    std::weak_ptr<int> alive = d.token;
    Window::Impl* dp = &d;
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setRootIsDecorated(true);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [dp, alive](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (alive.expired())
                             return;
                         NotifyInfo n;
                         n.code = TVN_SELCHANGED;
                         n.treeItem = now ? now->data(0, kTreeIdRole).value<qulonglong>() : 0;
                         n.treeOldItem = before ? before->data(0, kTreeIdRole).value<qulonglong>() : 0;
                         n.param = now ? now->data(0, kDataRole).value<qlonglong>() : 0;
                         SendNotify(*dp, n);
                     });
    auto expanded = [dp, alive](QTreeWidgetItem* it) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = TVN_ITEMEXPANDED;
        n.treeItem = it->data(0, kTreeIdRole).value<qulonglong>();
        n.param = it->data(0, kDataRole).value<qlonglong>();
        SendNotify(*dp, n);
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, expanded);
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, expanded);
    return tree;
}

} // namespace detail

static QTreeWidgetItem* TreeItem(const Window::Impl& d, TreeView::Item item)
{
    auto it = d.treeItems.find(item);
    return it == d.treeItems.end() ? nullptr : it->second;
}

TreeView::Item TreeView::InsertItem(std::string_view text, Item parent, std::intptr_t data, int image)
{
    QTreeWidget* tree = TreeOf(impl());
    if (tree == nullptr)
        return 0;
    QTreeWidgetItem* parentItem = parent == kRoot ? nullptr : TreeItem(impl(), parent);
    if (parent != kRoot && parentItem == nullptr)
        return 0;
    const Item handle = impl().nextTreeId++;
    auto* it = new QTreeWidgetItem();
    it->setText(0, ToQString(text));
    it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    it->setData(0, kTreeIdRole, QVariant::fromValue<qulonglong>(handle));
    if (parentItem != nullptr)
        parentItem->addChild(it);
    else
        tree->addTopLevelItem(it);
    impl().treeItems[handle] = it;
    if (image >= 0)
        SetItemImage(handle, image);
    return handle;
}

static void ForgetTree(Window::Impl& d, QTreeWidgetItem* it)
{
    d.treeItems.erase(it->data(0, kTreeIdRole).value<qulonglong>());
    for (int i = 0; i < it->childCount(); ++i)
        ForgetTree(d, it->child(i));
}

bool TreeView::DeleteItem(Item item)
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (it == nullptr)
        return false;
    ForgetTree(impl(), it);
    delete it;
    return true;
}

void TreeView::DeleteAllItems()
{
    if (QTreeWidget* tree = TreeOf(impl())) {
        impl().treeItems.clear();
        tree->clear();
    }
}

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
    QIcon icon;
    if (impl().images != nullptr)
        if (const Image* picture = impl().images->At(image))
            icon = QIcon(QPixmap::fromImage(detail::ImageOf(*picture)));
    it->setIcon(0, icon);
    it->setData(0, kImageRole, image);
    return true;
}

static TreeView::Item HandleOf(QTreeWidgetItem* it)
{
    return it ? static_cast<TreeView::Item>(it->data(0, kTreeIdRole).value<qulonglong>()) : 0;
}

TreeView::Item TreeView::GetParentItem(Item item) const
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    return it ? HandleOf(it->parent()) : 0;
}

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
    if (parent != nullptr) {
        const int i = parent->indexOfChild(it);
        return i + 1 < parent->childCount() ? HandleOf(parent->child(i + 1)) : 0;
    }
    const int i = tree->indexOfTopLevelItem(it);
    return i + 1 < tree->topLevelItemCount() ? HandleOf(tree->topLevelItem(i + 1)) : 0;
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
    tree->setCurrentItem(it);
    return true;
}

bool TreeView::Expand(Item item, bool expand)
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    if (it == nullptr)
        return false;
    it->setExpanded(expand);
    return true;
}

bool TreeView::IsExpanded(Item item) const
{
    QTreeWidgetItem* it = TreeItem(impl(), item);
    return it != nullptr && it->isExpanded();
}

void TreeView::SetImageList(const ImageList* images) { impl().images = images; }

} // namespace ovram::ui
