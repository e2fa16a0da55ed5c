// Report lists: columns, rows with item data, images and check boxes, custom-drawn cells.

#include <QAbstractItemView>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <set>

#include "platform/ImageList.h"
#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::FromQString;
using detail::ToQString;

namespace {

unsigned CellState(QTreeWidget* tree, QTreeWidgetItem* item, bool checkBoxes)
{
    unsigned s = 0;
    if (item->isSelected())
        s |= CDIS_SELECTED;
    if (checkBoxes && item->checkState(0) == Qt::Checked)
        s |= CDIS_CHECKED;
    // The focused row only while the list itself has the focus.
    if (tree->currentItem() == item && (tree->hasFocus() || tree->window()->focusWidget() == tree))
        s |= CDIS_FOCUS;
    return s;
}

class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(Window::Impl& d, QTreeWidget* tree) : QStyledItemDelegate(tree), d_(d), tree_(tree), alive_(d.token) {}

    // Rows are as tall as a small picture with room around the text, as
    // report lists have them; owners draw marks inside a row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max({s.height(), 18, option.fontMetrics.height() + 6}));
        return s;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (alive_.expired())
            return;
        QTreeWidgetItem* item = tree_->itemFromIndex(index);
        if (item == nullptr)
            return;
        const int row = tree_->indexOfTopLevelItem(item);
        const int column = index.column();
        auto dc = detail::MakePaintContext(*painter, 96, 96);
        NotifyInfo n;
        n.code = NM_CUSTOMDRAW;
        n.drawStage = CDDS_SUBITEMPREPAINT;
        n.item = row;
        n.subItem = column;
        n.param = item->data(0, kDataRole).value<qlonglong>();
        n.dc = dc.get();
        n.rect = detail::FromQRect(option.rect);
        n.itemState = CellState(tree_, item, d_.checkBoxes);
        const bool selected = n.itemState & CDIS_SELECTED;
        n.textColor = selected ? detail::FromQColor(option.palette.highlightedText().color()) : 0;
        n.textBkColor = selected ? detail::FromQColor(option.palette.highlight().color()) : 0xFFFFFF;
        painter->save();
        const std::intptr_t answer = detail::SendNotify(d_, n);
        painter->restore();
        if (answer != CDRF_SKIPDEFAULT)
            DrawDefault(*dc, n, item, column);
        if (d_.gridLines) {
            painter->save();
            painter->setPen(QColor(208, 208, 208));
            const QRect r = option.rect;
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            painter->restore();
        }
    }

private:
    void DrawDefault(DeviceContext& dc, const NotifyInfo& n, QTreeWidgetItem* item, int column) const
    {
        Rect r = n.rect;
        dc.FillSolidRect(r, n.textBkColor);
        r.left += 2;
        if (column == 0 && d_.checkBoxes) {
            const bool checked = item->checkState(0) == Qt::Checked;
            Rect box{r.left + 1, r.top + (r.Height() - 13) / 2, r.left + 14, r.top + (r.Height() - 13) / 2 + 13};
            dc.SelectPen(Pen::Solid(0x808080));
            dc.SelectBrush(Brush::Solid(0xFFFFFF));
            dc.Rectangle(box);
            if (checked) {
                dc.SelectPen(Pen::Solid(0, 2));
                dc.MoveTo({box.left + 3, box.top + 6});
                dc.LineTo({box.left + 5, box.top + 9});
                dc.LineTo({box.left + 10, box.top + 3});
            }
            r.left += 18;
        }
        const int image = item->data(column, kImageRole).isValid() ? item->data(column, kImageRole).toInt() : -1;
        if (d_.images != nullptr && (column == 0 || d_.subItemImages)) {
            if (image >= 0)
                d_.images->Draw(dc, image, r.left, r.top + (r.Height() - d_.images->Height()) / 2);
            if (column == 0 || image >= 0)
                r.left += d_.images->Width() + 2;
        }
        r.right -= 2;
        const std::string text = FromQString(item->text(column));
        dc.SetTextColor(n.textColor);
        dc.SetBkMode(BkMode::Transparent);
        const int align = item->textAlignment(column);
        unsigned fmt = Dt::SingleLine | Dt::VCenter | Dt::EndEllipsis | Dt::NoPrefix;
        if (align & Qt::AlignRight)
            fmt |= Dt::Right;
        else if (align & Qt::AlignHCenter)
            fmt |= Dt::Center;
        dc.SelectFont(FontSpec{});
        dc.DrawText(text, r, fmt);
    }

    Window::Impl& d_;
    QTreeWidget* tree_;
    std::weak_ptr<int> alive_;
};

class ListWidget : public QTreeWidget {
public:
    ListWidget(Window::Impl& d, QWidget* parent) : QTreeWidget(parent), d_(d), alive_(d.token)
    {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setItemsExpandable(false);
        setAllColumnsShowFocus(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setContextMenuPolicy(Qt::CustomContextMenu);
        setItemDelegate(new ListDelegate(d, this));
        setHeader(detail::MakeListHeader(d, this));
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header()->setMinimumSectionSize(0);
        setColumnCount(0);
    }

    bool resizing = false; // a width set by the program

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!alive_.expired() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            NotifyInfo n;
            n.code = NM_RETURN;
            detail::SendNotify(d_, n);
            return;
        }
        QTreeWidget::keyPressEvent(e);
    }

private:
    Window::Impl& d_;
    std::weak_ptr<int> alive_;
};

ListWidget* ListOf(const Window::Impl& d) { return dynamic_cast<ListWidget*>(d.widget.data()); }

void ConnectList(Window::Impl& d, ListWidget* list)
{
    std::weak_ptr<int> alive = d.token;
    Window::Impl* dp = &d;
    auto cellAt = [list](const QPoint& viewportPos, NotifyInfo& n) {
        const QModelIndex idx = list->indexAt(viewportPos);
        n.point = {viewportPos.x(), viewportPos.y()};
        if (idx.isValid()) {
            n.item = list->indexOfTopLevelItem(list->itemFromIndex(idx));
            n.subItem = idx.column();
        }
    };
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [dp, alive, list](const QItemSelection& selected, const QItemSelection& deselected) {
                         if (alive.expired())
                             return;
                         std::set<int> off, on;
                         for (const QModelIndex& i : deselected.indexes())
                             off.insert(i.row());
                         for (const QModelIndex& i : selected.indexes())
                             on.insert(i.row());
                         for (int row : off) {
                             QTreeWidgetItem* it = list->topLevelItem(row);
                             if (it == nullptr || it->isSelected())
                                 continue;
                             NotifyInfo n;
                             n.code = LVN_ITEMCHANGED;
                             n.item = row;
                             n.subItem = 0;
                             n.oldState = LVIS_SELECTED;
                             n.newState = 0;
                             n.changed = LVIF_STATE;
                             n.param = it->data(0, kDataRole).value<qlonglong>();
                             detail::SendNotify(*dp, n);
                         }
                         for (int row : on) {
                             QTreeWidgetItem* it = list->topLevelItem(row);
                             if (it == nullptr || !it->isSelected())
                                 continue;
                             NotifyInfo n;
                             n.code = LVN_ITEMCHANGED;
                             n.item = row;
                             n.subItem = 0;
                             n.oldState = 0;
                             n.newState = LVIS_SELECTED;
                             n.changed = LVIF_STATE;
                             n.param = it->data(0, kDataRole).value<qlonglong>();
                             detail::SendNotify(*dp, n);
                         }
                     });
    QObject::connect(list, &QTreeWidget::itemChanged, list, [dp, alive, list](QTreeWidgetItem* it, int column) {
        if (alive.expired() || !dp->checkBoxes || column != 0)
            return;
        const bool checked = it->checkState(0) == Qt::Checked;
        const QVariant before = it->data(0, Qt::UserRole + 4);
        if (before.isValid() && before.toBool() == checked)
            return;
        {
            QuietScope quiet(*dp);
            const QSignalBlocker block(list);
            it->setData(0, Qt::UserRole + 4, checked);
        }
        NotifyInfo n;
        n.code = LVN_ITEMCHANGED;
        n.item = list->indexOfTopLevelItem(it);
        n.subItem = 0;
        n.oldState = checked ? LVIS_UNCHECKED : LVIS_CHECKED;
        n.newState = checked ? LVIS_CHECKED : LVIS_UNCHECKED;
        n.changed = LVIF_STATE;
        n.param = it->data(0, kDataRole).value<qlonglong>();
        detail::SendNotify(*dp, n);
    });
    QObject::connect(list, &QTreeWidget::clicked, list, [dp, alive, list, cellAt](const QModelIndex& idx) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = NM_CLICK;
        cellAt(list->visualRect(idx).center(), n);
        detail::SendNotify(*dp, n);
    });
    QObject::connect(list, &QTreeWidget::doubleClicked, list, [dp, alive, list, cellAt](const QModelIndex& idx) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = NM_DBLCLK;
        cellAt(list->visualRect(idx).center(), n);
        detail::SendNotify(*dp, n);
    });
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [dp, alive, cellAt](const QPoint& p) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = NM_RCLICK;
        cellAt(p, n);
        detail::SendNotify(*dp, n);
    });
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, list, [dp, alive](int column) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = HDN_ITEMCLICK;
        n.item = column;
        detail::SendNotify(*dp, n);
        NotifyInfo c;
        c.code = LVN_COLUMNCLICK;
        c.item = -1;
        c.subItem = column;
        detail::SendNotify(*dp, c);
    });
    QObject::connect(header, &QHeaderView::sectionResized, list,
                     [dp, alive, list](int column, int oldWidth, int newWidth) {
                         if (alive.expired() || list->resizing)
                             return;
                         NotifyInfo n;
                         n.code = HDN_ITEMCHANGING;
                         n.item = column;
                         n.pos = newWidth;
                         if (detail::SendNotify(*dp, n) != 0) {
                             list->resizing = true;
                             list->header()->resizeSection(column, oldWidth);
                             list->resizing = false;
                         }
                     });
}

} // namespace

QTreeWidget* TreeOf(const Window::Impl& d) { return qobject_cast<QTreeWidget*>(d.widget.data()); }

namespace detail {

QWidget* MakeListWidget(Window::Impl& d, const ControlTemplate& t, QWidget* parent)
{
    auto* list = new ListWidget(d, parent);
    if (t.style & style::kSingleSel)
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    if (t.style & style::kNoHeader)
        list->setHeaderHidden(true);
    d.checkBoxes = t.style & style::kCheckBoxes;
    ConnectList(d, list);
    if (t.style & style::kNoSortHeader)
        list->header()->setSectionsClickable(false);
    return list;
}

} // namespace detail

int ListView::InsertColumn(int index, std::string_view title, int align, int width)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return -1;
    const int count = list->columnCount();
    if (index < 0 || index > count)
        index = count;
    QTreeWidgetItem* header = list->headerItem();
    // Columns shift right: move titles, widths and cell texts along.
    std::vector<QString> titles;
    std::vector<int> widths;
    for (int c = 0; c < count; ++c) {
        titles.push_back(header->text(c));
        widths.push_back(list->header()->sectionSize(c));
    }
    titles.insert(titles.begin() + index, ToQString(title));
    widths.insert(widths.begin() + index, width);
    impl().headerImages.insert(impl().headerImages.begin() + std::min<std::size_t>(index, impl().headerImages.size()), -1);
    impl().headerImageRight.insert(
        impl().headerImageRight.begin() + std::min<std::size_t>(index, impl().headerImageRight.size()), false);
    list->setColumnCount(count + 1);
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = list->topLevelItem(r);
        for (int c = count; c > index; --c) {
            it->setText(c, it->text(c - 1));
            it->setData(c, kImageRole, it->data(c - 1, kImageRole));
            it->setTextAlignment(c, Qt::Alignment(it->textAlignment(c - 1)));
        }
        it->setText(index, QString());
        it->setData(index, kImageRole, QVariant());
    }
    list->resizing = true;
    for (int c = 0; c <= count; ++c) {
        header->setText(c, titles[static_cast<std::size_t>(c)]);
        list->header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    }
    list->resizing = false;
    SetColumnAlign(index, align);
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        list->topLevelItem(r)->setTextAlignment(index, Qt::Alignment(header->textAlignment(index)));
    return index;
}

bool ListView::DeleteColumn(int index)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || index < 0 || index >= list->columnCount())
        return false;
    const int count = list->columnCount();
    QTreeWidgetItem* header = list->headerItem();
    for (int r = -1; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = r < 0 ? header : list->topLevelItem(r);
        for (int c = index; c + 1 < count; ++c) {
            it->setText(c, it->text(c + 1));
            it->setData(c, kImageRole, it->data(c + 1, kImageRole));
            it->setTextAlignment(c, Qt::Alignment(it->textAlignment(c + 1)));
        }
    }
    std::vector<int> widths;
    for (int c = 0; c < count; ++c)
        if (c != index)
            widths.push_back(list->header()->sectionSize(c));
    if (index < static_cast<int>(impl().headerImages.size()))
        impl().headerImages.erase(impl().headerImages.begin() + index);
    if (index < static_cast<int>(impl().headerImageRight.size()))
        impl().headerImageRight.erase(impl().headerImageRight.begin() + index);
    list->setColumnCount(count - 1);
    list->resizing = true;
    for (int c = 0; c < count - 1; ++c)
        list->header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    list->resizing = false;
    return true;
}

int ListView::GetColumnCount() const
{
    ListWidget* list = ListOf(impl());
    return list ? list->columnCount() : 0;
}

int ListView::GetColumnWidth(int column) const
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || column < 0 || column >= list->columnCount())
        return 0;
    return list->header()->sectionSize(column);
}

void ListView::SetColumnWidth(int column, int width)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || column < 0 || column >= list->columnCount())
        return;
    list->resizing = true;
    list->header()->resizeSection(column, std::max(0, width));
    list->resizing = false;
}

std::string ListView::GetColumnTitle(int column) const
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || column < 0 || column >= list->columnCount())
        return {};
    return FromQString(list->headerItem()->text(column));
}

void ListView::SetColumnTitle(int column, std::string_view title)
{
    ListWidget* list = ListOf(impl());
    if (list != nullptr && column >= 0 && column < list->columnCount())
        list->headerItem()->setText(column, ToQString(title));
}

void ListView::SetColumnAlign(int column, int align)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || column < 0 || column >= list->columnCount())
        return;
    const Qt::Alignment a = align == kRight ? Qt::AlignRight : align == kCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    list->headerItem()->setTextAlignment(column, a | Qt::AlignVCenter);
}

void ListView::SetColumnImage(int column, int image, bool onRight)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || column < 0 || column >= list->columnCount())
        return;
    auto& images = impl().headerImages;
    auto& right = impl().headerImageRight;
    if (static_cast<int>(images.size()) < list->columnCount()) {
        images.resize(static_cast<std::size_t>(list->columnCount()), -1);
        right.resize(static_cast<std::size_t>(list->columnCount()), false);
    }
    images[static_cast<std::size_t>(column)] = image;
    right[static_cast<std::size_t>(column)] = onRight;
    QIcon icon;
    const ImageList* pictures = impl().headerImageList != nullptr ? impl().headerImageList : impl().images;
    if (pictures != nullptr && image >= 0) {
        if (const Image* picture = pictures->At(image))
            icon = QIcon(QPixmap::fromImage(detail::ImageOf(*picture)));
    }
    list->headerItem()->setIcon(column, icon);
}

int ListView::GetColumnImage(int column) const
{
    const auto& images = impl().headerImages;
    return column >= 0 && column < static_cast<int>(images.size()) ? images[static_cast<std::size_t>(column)] : -1;
}

bool ListView::IsColumnImageOnRight(int column) const
{
    const auto& right = impl().headerImageRight;
    return column >= 0 && column < static_cast<int>(right.size()) && right[static_cast<std::size_t>(column)];
}

int ListView::InsertItem(int index, std::string_view text, int image)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return -1;
    const int count = list->topLevelItemCount();
    if (index < 0 || index > count)
        index = count;
    auto* it = new QTreeWidgetItem();
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
                 (impl().checkBoxes ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    it->setText(0, ToQString(text));
    it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(0));
    if (image >= 0)
        it->setData(0, kImageRole, image);
    for (int c = 0; c < list->columnCount(); ++c)
        it->setTextAlignment(c, Qt::Alignment(list->headerItem()->textAlignment(c)));
    {
        QuietScope quiet(impl());
        if (impl().checkBoxes) {
            it->setCheckState(0, Qt::Unchecked);
            it->setData(0, Qt::UserRole + 4, false);
        }
        list->insertTopLevelItem(index, it);
    }
    return index;
}

bool ListView::DeleteItem(int index)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || index < 0 || index >= list->topLevelItemCount())
        return false;
    QuietScope quiet(impl());
    delete list->takeTopLevelItem(index);
    return true;
}

void ListView::DeleteAllItems()
{
    if (ListWidget* list = ListOf(impl())) {
        QuietScope quiet(impl());
        list->clear();
    }
}

int ListView::GetItemCount() const
{
    ListWidget* list = ListOf(impl());
    return list ? list->topLevelItemCount() : 0;
}

static QTreeWidgetItem* Row(const Window::Impl& d, int item)
{
    ListWidget* list = ListOf(d);
    if (list == nullptr || item < 0 || item >= list->topLevelItemCount())
        return nullptr;
    return list->topLevelItem(item);
}

bool ListView::SetItemText(int item, int column, std::string_view text)
{
    QTreeWidgetItem* it = Row(impl(), item);
    if (it == nullptr || column < 0 || column >= GetColumnCount())
        return false;
    QuietScope quiet(impl());
    it->setText(column, ToQString(text));
    return true;
}

std::string ListView::GetItemText(int item, int column) const
{
    QTreeWidgetItem* it = Row(impl(), item);
    if (it == nullptr || column < 0 || column >= GetColumnCount())
        return {};
    return FromQString(it->text(column));
}

bool ListView::SetItemData(int item, std::intptr_t data)
{
    QTreeWidgetItem* it = Row(impl(), item);
    if (it == nullptr)
        return false;
    QuietScope quiet(impl());
    it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    return true;
}

std::intptr_t ListView::GetItemData(int item) const
{
    QTreeWidgetItem* it = Row(impl(), item);
    return it ? static_cast<std::intptr_t>(it->data(0, kDataRole).value<qlonglong>()) : 0;
}

bool ListView::SetItemImage(int item, int column, int image)
{
    QTreeWidgetItem* it = Row(impl(), item);
    if (it == nullptr || column < 0 || column >= std::max(1, GetColumnCount()))
        return false;
    QuietScope quiet(impl());
    it->setData(column, kImageRole, image);
    return true;
}

int ListView::GetItemImage(int item, int column) const
{
    QTreeWidgetItem* it = Row(impl(), item);
    if (it == nullptr)
        return -1;
    const QVariant v = it->data(column, kImageRole);
    return v.isValid() ? v.toInt() : -1;
}

void ListView::SetItemIndent(int item, int indent)
{
    if (QTreeWidgetItem* it = Row(impl(), item)) {
        QuietScope quiet(impl());
        it->setData(0, kIndentRole, indent);
    }
}

int ListView::GetItemIndent(int item) const
{
    QTreeWidgetItem* it = Row(impl(), item);
    return it ? it->data(0, kIndentRole).toInt() : 0;
}

unsigned ListView::GetItemState(int item, unsigned mask) const
{
    QTreeWidgetItem* it = Row(impl(), item);
    if (it == nullptr)
        return 0;
    unsigned s = 0;
    if (it->isSelected())
        s |= LVIS_SELECTED;
    if (ListOf(impl())->currentItem() == it)
        s |= LVIS_FOCUSED;
    if (impl().checkBoxes)
        s |= it->checkState(0) == Qt::Checked ? LVIS_CHECKED : LVIS_UNCHECKED;
    return s & mask;
}

void ListView::SetItemState(int item, unsigned state, unsigned mask)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return;
    const int first = item < 0 ? 0 : item;
    const int last = item < 0 ? list->topLevelItemCount() - 1 : item;
    for (int r = first; r <= last; ++r) {
        QTreeWidgetItem* it = Row(impl(), r);
        if (it == nullptr)
            continue;
        if (mask & LVIS_FOCUSED) {
            if (state & LVIS_FOCUSED)
                list->selectionModel()->setCurrentIndex(list->indexFromItem(it), QItemSelectionModel::NoUpdate);
        }
        if (mask & LVIS_SELECTED)
            it->setSelected(state & LVIS_SELECTED);
        if ((mask & LVIS_STATEIMAGEMASK) && impl().checkBoxes)
            it->setCheckState(0, (state & LVIS_STATEIMAGEMASK) == LVIS_CHECKED ? Qt::Checked : Qt::Unchecked);
    }
}

int ListView::GetNextItem(int start, unsigned flags) const
{
    const int count = GetItemCount();
    for (int r = std::max(0, start + 1); r < count; ++r) {
        if (flags == LVNI_ALL)
            return r;
        const unsigned s = GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED);
        if (((flags & LVNI_SELECTED) && (s & LVIS_SELECTED)) || ((flags & LVNI_FOCUSED) && (s & LVIS_FOCUSED)))
            return r;
    }
    return -1;
}

int ListView::GetSelectedCount() const
{
    int n = 0;
    for (int r = 0; r < GetItemCount(); ++r)
        if (GetItemState(r, LVIS_SELECTED))
            ++n;
    return n;
}

void ListView::SelectItem(int item)
{
    ListWidget* list = ListOf(impl());
    QTreeWidgetItem* it = Row(impl(), item);
    if (list == nullptr || it == nullptr)
        return;
    list->selectionModel()->setCurrentIndex(list->indexFromItem(it),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ListView::GetCheck(int item) const { return GetItemState(item, LVIS_STATEIMAGEMASK) == LVIS_CHECKED; }

void ListView::SetCheck(int item, bool checked)
{
    SetItemState(item, checked ? LVIS_CHECKED : LVIS_UNCHECKED, LVIS_STATEIMAGEMASK);
}

int ListView::FindItemData(std::intptr_t data, int startAfter) const
{
    for (int r = std::max(0, startAfter + 1); r < GetItemCount(); ++r)
        if (GetItemData(r) == data)
            return r;
    return -1;
}

void ListView::SetFullRowSelect(bool on)
{
    if (ListWidget* list = ListOf(impl()))
        list->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void ListView::SetGridLines(bool on)
{
    impl().gridLines = on;
    Invalidate();
}

void ListView::SetCheckBoxes(bool on)
{
    ListWidget* list = ListOf(impl());
    impl().checkBoxes = on;
    if (list == nullptr)
        return;
    QuietScope quiet(impl());
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = list->topLevelItem(r);
        it->setFlags(on ? it->flags() | Qt::ItemIsUserCheckable : it->flags() & ~Qt::ItemIsUserCheckable);
        if (on && !it->data(0, Qt::CheckStateRole).isValid()) {
            it->setCheckState(0, Qt::Unchecked);
            it->setData(0, Qt::UserRole + 4, false);
        }
    }
}

bool ListView::HasCheckBoxes() const { return impl().checkBoxes; }
void ListView::SetSubItemImages(bool on) { impl().subItemImages = on; }
bool ListView::HasSubItemImages() const { return impl().subItemImages; }

void ListView::SetSingleSelection(bool on)
{
    if (ListWidget* list = ListOf(impl()))
        list->setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

bool ListView::HasSortHeader() const
{
    ListWidget* list = ListOf(impl());
    return list != nullptr && list->header()->sectionsClickable();
}

void ListView::SetImageList(const ImageList* images)
{
    impl().images = images;
    if (ListWidget* list = ListOf(impl())) {
        if (images != nullptr)
            list->setIconSize(QSize(images->Width(), images->Height()));
        list->viewport()->update();
    }
}

const ImageList* ListView::GetImageList() const { return impl().images; }

void ListView::SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !compare)
        return;
    QuietScope quiet(impl());
    QTreeWidgetItem* current = list->currentItem();
    // The rows leave and come back all at once: one by one, each move costs
    // the model and the view a pass over every row after it.
    struct Row {
        std::intptr_t data;
        bool selected;
        QTreeWidgetItem* item;
    };
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(list->topLevelItemCount()));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = list->topLevelItem(i);
        rows.push_back({static_cast<std::intptr_t>(it->data(0, kDataRole).value<qlonglong>()), it->isSelected(), it});
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return compare(a.data, b.data) < 0; });
    (void)list->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& r : rows)
        sorted.append(r.item);
    list->addTopLevelItems(sorted);
    // The tree widget marks its items from the selection model's signal; the
    // owner hears nothing (the list is quiet meanwhile).
    QItemSelection selection;
    int currentRow = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].item == current)
            currentRow = static_cast<int>(i);
        if (!rows[i].selected)
            continue;
        const QModelIndex at = list->model()->index(static_cast<int>(i), 0);
        selection.select(at, at);
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (currentRow >= 0)
        list->selectionModel()->setCurrentIndex(list->model()->index(currentRow, 0), QItemSelectionModel::NoUpdate);
}

int ListView::GetTopIndex() const
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return 0;
    QTreeWidgetItem* it = list->itemAt(2, 2);
    return it ? list->indexOfTopLevelItem(it) : 0;
}

int ListView::GetCountPerPage() const
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return 0;
    int rowHeight = list->sizeHintForRow(0);
    if (rowHeight <= 0)
        rowHeight = QFontMetrics(list->font()).height() + 4;
    return std::max(1, list->viewport()->height() / rowHeight);
}

void ListView::EnsureVisible(int item)
{
    if (QTreeWidgetItem* it = Row(impl(), item))
        ListOf(impl())->scrollToItem(it);
}

Rect ListView::GetItemRect(int item, int column) const
{
    ListWidget* list = ListOf(impl());
    QTreeWidgetItem* it = Row(impl(), item);
    if (list == nullptr || it == nullptr)
        return {};
    if (column < 0) {
        QRect r = list->visualItemRect(it);
        r.setLeft(-list->header()->offset());
        r.setWidth(list->header()->length());
        return detail::FromQRect(r);
    }
    return detail::FromQRect(list->visualRect(list->indexFromItem(it, column)));
}

void ListView::SubItemHitTest(Point p, int& item, int& column) const
{
    item = column = -1;
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return;
    const QModelIndex idx = list->indexAt(QPoint(p.x, p.y));
    if (!idx.isValid())
        return;
    item = list->indexOfTopLevelItem(list->itemFromIndex(idx));
    column = idx.column();
}

void ListView::HitTestCursor(int& item, int& column) const
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr) {
        item = column = -1;
        return;
    }
    const QPoint p = list->viewport()->mapFromGlobal(QCursor::pos());
    SubItemHitTest({p.x(), p.y()}, item, column);
}

Rect ListView::GetHeaderRect() const
{
    ListWidget* list = ListOf(impl());
    return list ? detail::FromQRect(list->header()->geometry()) : Rect{};
}

} // namespace ovram::ui
