// What report lists offer the window bases beyond the list control itself:
// the width the columns can fill, pictures for the headers alone, and a
// header that draws a column's picture on the right of its title.

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>

#include "platform/Window.h"
#include "platform/detail/ControlKinds.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

namespace {

class ListHeader : public QHeaderView {
public:
    ListHeader(Window::Impl& d, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), d_(d), alive_(d.token) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logical) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logical);
        if (!PictureOnRight(logical))
            return;
        option->icon = QIcon(); // drawn by paintSection, after the title
        if (blankTitle_)
            option->text.clear();
    }

    // A section with its picture on the right: the section without its
    // title, then the title in what the picture leaves, then the picture.
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        if (!PictureOnRight(logical)) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        blankTitle_ = true;
        QHeaderView::paintSection(painter, rect, logical);
        blankTitle_ = false;
        const int size = 16;
        const QRect at(rect.right() - size - 3, rect.top() + (rect.height() - size) / 2, size, size);
        // The section's own painting leaves the painter clipped to nothing.
        painter->save();
        painter->setClipRect(rect);
        QStyleOptionHeader label;
        initStyleOption(&label);
        initStyleOptionForIndex(&label, logical);
        label.rect = rect.adjusted(0, 0, -(size + 6), 0);
        style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
        const QIcon icon = model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull() && at.left() > rect.left())
            icon.paint(painter, at);
        painter->restore();
    }

private:
    bool PictureOnRight(int logical) const
    {
        if (alive_.expired() || logical < 0)
            return false;
        const auto i = static_cast<std::size_t>(logical);
        return i < d_.headerImageRight.size() && d_.headerImageRight[i] && i < d_.headerImages.size() &&
               d_.headerImages[i] >= 0;
    }

    Window::Impl& d_;
    std::weak_ptr<int> alive_;
    mutable bool blankTitle_ = false;
};

} // namespace

namespace detail {
QHeaderView* MakeListHeader(Window::Impl& list, QWidget* parent) { return new ListHeader(list, parent); }
} // namespace detail

int ListView::GetClientWidth() const
{
    QTreeView* list = ReportListOf(impl());
    if (list == nullptr)
        return 0;
    // Scroll bars follow the rows only once the list has laid them out.
    list->doItemsLayout();
    return list->viewport()->width();
}

void ListView::SetHeaderImageList(const ImageList* images) { impl().headerImageList = images; }

} // namespace ovram::ui
