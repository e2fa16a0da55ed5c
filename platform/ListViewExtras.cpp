// What report lists offer the window bases beyond the list control itself:
// the width the columns can fill, pictures for the headers alone, and a
// header that draws a column's picture on the right of its title.

#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <QTreeView>

#include "platform/Window.h"
#include "platform/detail/ControlKinds.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

namespace {

class ListHeader : public QHeaderView {
public:
    ListHeader(Window::Impl& d, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), d_(d), alive_(d.token) {}

    // What the section needs to show its title and picture as paintSection
    // draws them: the style's measure (bold, as a highlighted section is
    // drawn), and a picture on the right beside it.
    int TitleWidth(int logical) const
    {
        if (logical < 0 || logical >= count())
            return 0;
        int width = sectionSizeFromContents(logical).width();
        if (PictureOnRight(logical))
            width += kPictureSize + kPictureRoom;
        return width;
    }

    QString CutTitle(int logical) const
    {
        if (logical < 0 || logical >= count() || sectionSize(logical) >= TitleWidth(logical))
            return {};
        return model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    }

protected:
    bool viewportEvent(QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip)
            return QHeaderView::viewportEvent(e);
        auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = CutTitle(logicalIndexAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }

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
        const int size = kPictureSize;
        const QRect at(rect.right() - size - 3, rect.top() + (rect.height() - size) / 2, size, size);
        // The section's own painting leaves the painter clipped to nothing.
        painter->save();
        painter->setClipRect(rect);
        QStyleOptionHeader label;
        initStyleOption(&label);
        initStyleOptionForIndex(&label, logical);
        label.rect = rect.adjusted(0, 0, -(size + kPictureRoom), 0);
        style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
        const QIcon icon = model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull() && at.left() > rect.left())
            icon.paint(painter, at);
        painter->restore();
    }

private:
    static constexpr int kPictureSize = 16;
    static constexpr int kPictureRoom = 6; // beside a picture on the right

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

int ListView::GetColumnTitleWidth(int column) const
{
    QTreeView* list = ReportListOf(impl());
    const auto* header = list != nullptr ? dynamic_cast<const ListHeader*>(list->header()) : nullptr;
    return header != nullptr ? header->TitleWidth(column) : 0;
}

std::string ListView::GetColumnHeaderTip(int column) const
{
    QTreeView* list = ReportListOf(impl());
    const auto* header = list != nullptr ? dynamic_cast<const ListHeader*>(list->header()) : nullptr;
    return header != nullptr ? detail::FromQString(header->CutTitle(column)) : std::string();
}

void ListView::SetHeaderImageList(const ImageList* images) { impl().headerImageList = images; }

} // namespace ovram::ui
