// The controls: Qt widgets behind the classic control kinds, and the bridges
// from their signals to commands and notifications of the owner dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "platform/ImageList.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

using detail::FromQString;
using detail::ToQString;

namespace {

constexpr int kDataRole = Qt::UserRole;          // item data
constexpr int kImageRole = Qt::UserRole + 1;     // image number of a cell
constexpr int kIndentRole = Qt::UserRole + 2;    // row indent
constexpr int kTreeIdRole = Qt::UserRole + 3;    // tree item handle

// Focus changes of edits and combo boxes become commands.
class FocusFilter : public QObject {
public:
    FocusFilter(Window::Impl& d, int setCode, int killCode, QObject* parent)
        : QObject(parent), d_(d), set_(setCode), kill_(killCode), alive_(d.token) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!alive_.expired()) {
            if (e->type() == QEvent::FocusIn)
                detail::SendCommand(d_, set_);
            else if (e->type() == QEvent::FocusOut)
                detail::SendCommand(d_, kill_);
        }
        return QObject::eventFilter(o, e);
    }

private:
    Window::Impl& d_;
    int set_;
    int kill_;
    std::weak_ptr<int> alive_;
};

// ------------------------------------------------------------------ combo

class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(Window::Impl& d, QWidget* parent) : QComboBox(parent), d_(d), alive_(d.token) {}
    void showPopup() override
    {
        if (!alive_.expired())
            detail::SendCommand(d_, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (!alive_.expired())
            detail::SendCommand(d_, CBN_CLOSEUP);
    }

private:
    Window::Impl& d_;
    std::weak_ptr<int> alive_;
};

// ------------------------------------------------------------------ list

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
QTreeWidget* TreeOf(const Window::Impl& d) { return qobject_cast<QTreeWidget*>(d.widget.data()); }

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

// ------------------------------------------------------------------ spin

class SpinWidget : public QWidget {
public:
    SpinWidget(Window::Impl& d, QWidget* parent, bool horizontal) : QWidget(parent)
    {
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
        up->setAutoRepeat(true);
        down->setAutoRepeat(true);
        QBoxLayout* box = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(this));
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        box->addWidget(up);
        box->addWidget(down);
        Window::Impl* dp = &d;
        std::weak_ptr<int> alive = d.token;
        QObject::connect(up, &QToolButton::clicked, this, [dp, alive] {
            if (!alive.expired())
                static_cast<SpinControl*>(dp->self)->Step(dp->lower <= dp->upper ? 1 : -1);
        });
        QObject::connect(down, &QToolButton::clicked, this, [dp, alive] {
            if (!alive.expired())
                static_cast<SpinControl*>(dp->self)->Step(dp->lower <= dp->upper ? -1 : 1);
        });
    }
};

// ------------------------------------------------------------------ helpers

Qt::Alignment StaticAlign(std::uint32_t s)
{
    if (s & style::kCenter)
        return Qt::AlignHCenter | Qt::AlignTop;
    if (s & style::kRight)
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

QString MnemonicText(const std::string& text) { return ToQString(text); }

} // namespace

// ------------------------------------------------------------------ factory

namespace {
// Statics, group boxes and other controls without operations of their own.
struct PlainWindow : Window {};
} // namespace

namespace detail {

std::unique_ptr<Window> MakeControl(const ControlTemplate& t, const QRect& px, QWidget* parent, Dialog* owner,
                                    Window* previous)
{
    std::unique_ptr<Window> window;
    switch (t.kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: window = std::make_unique<Button>(); break;
    case ControlKind::Edit: window = std::make_unique<Edit>(); break;
    case ControlKind::ComboBox: window = std::make_unique<ComboBox>(); break;
    case ControlKind::ListView: window = std::make_unique<ListView>(); break;
    case ControlKind::TreeView: window = std::make_unique<TreeView>(); break;
    case ControlKind::Tab: window = std::make_unique<TabControl>(); break;
    case ControlKind::Spin: window = std::make_unique<SpinControl>(); break;
    case ControlKind::Progress: window = std::make_unique<ProgressControl>(); break;
    case ControlKind::Slider: window = std::make_unique<SliderControl>(); break;
    case ControlKind::DateTime: window = std::make_unique<DateTimeControl>(); break;
    case ControlKind::IpAddress: window = std::make_unique<IpAddressControl>(); break;
    case ControlKind::Picture: window = std::make_unique<PictureControl>(); break;
    default: window = std::make_unique<PlainWindow>(); break;
    }
    Window::Impl& d = window->impl();
    d.id = t.id;
    d.kind = t.kind;
    d.owner = owner;
    d.parent = owner;
    d.style = t.style;
    std::weak_ptr<int> alive = d.token;
    Window::Impl* dp = &d;
    QWidget* w = nullptr;

    switch (t.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(MnemonicText(t.text), parent);
        label->setAlignment(StaticAlign(t.style));
        label->setWordWrap(px.height() > 2 * QFontMetrics(DialogFont()).height());
        if (t.style & style::kSunken)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (t.style & style::kBorder)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        w = label;
        break;
    }
    case ControlKind::Picture: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (t.style & style::kSunken)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w = label;
        break;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(MnemonicText(t.text), parent);
        w = box;
        break;
    }
    case ControlKind::Button: {
        auto* b = new QPushButton(MnemonicText(t.text), parent);
        b->setAutoDefault(false);
        b->setDefault(t.style & style::kDefault);
        QObject::connect(b, &QPushButton::clicked, b, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, BN_CLICKED);
        });
        w = b;
        break;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(MnemonicText(t.text), parent);
        QObject::connect(b, &QCheckBox::clicked, b, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, BN_CLICKED);
        });
        w = b;
        break;
    }
    case ControlKind::RadioButton: {
        auto* b = new QRadioButton(MnemonicText(t.text), parent);
        b->setAutoExclusive(false);
        // Radio buttons of one group exclude each other: a group runs from a
        // button with the group flag (or the first after another kind of
        // control) to the next such start.
        QButtonGroup* group = nullptr;
        if (previous != nullptr && previous->Kind() == ControlKind::RadioButton && !(t.style & style::kGroup)) {
            auto* prev = qobject_cast<QRadioButton*>(previous->impl().widget.data());
            if (prev != nullptr)
                group = prev->group();
        }
        if (group == nullptr) {
            group = new QButtonGroup(parent);
            group->setExclusive(true);
        }
        group->addButton(b);
        QObject::connect(b, &QRadioButton::clicked, b, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, BN_CLICKED);
        });
        w = b;
        break;
    }
    case ControlKind::Edit: {
        if (t.style & style::kMultiLine) {
            auto* e = new QPlainTextEdit(ToQString(t.text), parent);
            e->setReadOnly(t.style & style::kReadOnly);
            e->setVerticalScrollBarPolicy((t.style & style::kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            e->setTabChangesFocus(true);
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [dp, alive] {
                if (!alive.expired())
                    SendCommand(*dp, EN_CHANGE);
            });
            e->installEventFilter(new FocusFilter(d, EN_SETFOCUS, EN_KILLFOCUS, e));
            w = e;
        } else {
            auto* e = new QLineEdit(ToQString(t.text), parent);
            e->setReadOnly(t.style & style::kReadOnly);
            if (t.style & style::kPassword)
                e->setEchoMode(QLineEdit::Password);
            if (t.style & style::kRight)
                e->setAlignment(Qt::AlignRight);
            if (t.limit > 0)
                e->setMaxLength(t.limit);
            if (t.style & style::kNumber) {
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
                d.digitsOnly = true;
            }
            QObject::connect(e, &QLineEdit::textChanged, e, [dp, alive] {
                if (!alive.expired())
                    SendCommand(*dp, EN_CHANGE);
            });
            e->installEventFilter(new FocusFilter(d, EN_SETFOCUS, EN_KILLFOCUS, e));
            w = e;
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto* c = new ComboWidget(d, parent);
        c->setEditable(t.style & style::kDropDown);
        c->setMaxVisibleItems(12);
        QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [dp, alive](int) {
            if (!alive.expired())
                SendCommand(*dp, CBN_SELCHANGE);
        });
        if (c->isEditable()) {
            QObject::connect(c, &QComboBox::editTextChanged, c, [dp, alive](const QString&) {
                if (!alive.expired())
                    SendCommand(*dp, CBN_EDITCHANGE);
            });
        }
        c->installEventFilter(new FocusFilter(d, CBN_SETFOCUS, CBN_KILLFOCUS, c));
        w = c;
        break;
    }
    case ControlKind::ListView: {
        auto* list = new ListWidget(d, parent);
        if (t.style & style::kSingleSel)
            list->setSelectionMode(QAbstractItemView::SingleSelection);
        if (t.style & style::kNoHeader)
            list->setHeaderHidden(true);
        d.checkBoxes = t.style & style::kCheckBoxes;
        ConnectList(d, list);
        if (t.style & style::kNoSortHeader)
            list->header()->setSectionsClickable(false);
        w = list;
        break;
    }
    case ControlKind::TreeView: {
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
        w = tree;
        break;
    }
    case ControlKind::Tab: {
        auto* bar = new QTabBar(parent);
        bar->setDrawBase(true);
        bar->setExpanding(false);
        auto chosen = [dp, alive](int index) {
            if (alive.expired() || dp->quiet > 0 || index < 0 || index == dp->tabSel)
                return;
            dp->tabSel = index;
            NotifyInfo n;
            n.code = TCN_SELCHANGE;
            n.item = index;
            SendNotify(*dp, n);
        };
        QObject::connect(bar, &QTabBar::currentChanged, bar, chosen);
        QObject::connect(bar, &QTabBar::tabBarClicked, bar, chosen);
        w = bar;
        break;
    }
    case ControlKind::Spin: {
        w = new SpinWidget(d, parent, !(t.style & style::kVertical) && px.width() > px.height());
        if ((t.style & style::kAutoBuddy) && previous != nullptr)
            d.buddy = previous;
        break;
    }
    case ControlKind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        w = p;
        break;
    }
    case ControlKind::Slider: {
        auto* s = new QSlider((t.style & style::kVertical) ? Qt::Vertical : Qt::Horizontal, parent);
        s->setRange(0, 100);
        w = s;
        break;
    }
    case ControlKind::DateTime: {
        auto* e = new QDateTimeEdit(parent);
        if (t.style & style::kTime) {
            e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        } else {
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setCalendarPopup(true);
        }
        e->setDateTime(QDateTime::currentDateTime());
        QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [dp, alive](const QDateTime&) {
            if (alive.expired())
                return;
            NotifyInfo n;
            n.code = DTN_DATETIMECHANGE;
            SendNotify(*dp, n);
        });
        w = e;
        break;
    }
    case ControlKind::IpAddress: {
        auto* e = new QLineEdit(parent);
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^([0-9]{0,3}\\.){0,3}[0-9]{0,3}$")), e));
        e->setPlaceholderText(QStringLiteral("   .   .   ."));
        QObject::connect(e, &QLineEdit::textChanged, e, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, EN_CHANGE);
        });
        e->installEventFilter(new FocusFilter(d, EN_SETFOCUS, EN_KILLFOCUS, e));
        w = e;
        break;
    }
    default: w = new QWidget(parent); break;
    }

    Attach(*window, w);
    QRect geometry = px;
    if (t.kind == ControlKind::ComboBox) {
        // A combo box's template height includes its dropped-down list.
        geometry.setHeight(std::min(px.height(), w->sizeHint().height()));
        d.dropHeight = px.height();
        const int rows = (px.height() - geometry.height()) / std::max(1, QFontMetrics(DialogFont()).height() + 2);
        static_cast<QComboBox*>(w)->setMaxVisibleItems(std::max(5, rows));
    }
    w->setGeometry(geometry);
    // A label's "&x" moves the focus to the control after it, as the key of a mnemonic.
    if (previous != nullptr && previous->Kind() == ControlKind::Static && t.kind != ControlKind::Static &&
        t.kind != ControlKind::GroupBox && t.kind != ControlKind::Picture) {
        if (auto* label = qobject_cast<QLabel*>(previous->impl().widget.data()))
            label->setBuddy(w);
    }
    if (t.style & style::kDisabled)
        w->setEnabled(false);
    w->setVisible(!(t.style & style::kHidden));
    if (t.kind == ControlKind::GroupBox)
        w->lower();
    if (t.kind == ControlKind::Picture && t.picture > 0)
        static_cast<PictureControl*>(window.get())->SetImage(LoadPicture(t.picture));
    return window;
}

} // namespace detail

// ------------------------------------------------------------------ Button

int Button::GetCheck() const
{
    auto* b = qobject_cast<QAbstractButton*>(impl().widget.data());
    return b != nullptr && b->isChecked() ? 1 : 0;
}

void Button::SetCheck(int check)
{
    auto* b = qobject_cast<QAbstractButton*>(impl().widget.data());
    if (b == nullptr || !b->isCheckable())
        return;
    QButtonGroup* group = b->group();
    if (group != nullptr && check == 0 && b->isChecked()) {
        // An exclusive group never lets its last button go: step out of it.
        group->setExclusive(false);
        b->setChecked(false);
        group->setExclusive(true);
        return;
    }
    b->setChecked(check != 0);
}

void Button::Click()
{
    auto* b = qobject_cast<QAbstractButton*>(impl().widget.data());
    if (b != nullptr && b->isEnabled())
        b->click();
}

void Button::SetDefault(bool isDefault)
{
    if (auto* b = qobject_cast<QPushButton*>(impl().widget.data()))
        b->setDefault(isDefault);
}

// ------------------------------------------------------------------ Edit

void Edit::SetLimitText(int maxChars)
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data()))
        e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

int Edit::GetLimitText() const
{
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    return e != nullptr && e->maxLength() != 32767 ? e->maxLength() : 0;
}

void Edit::SetReadOnly(bool readOnly)
{
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(readOnly);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setReadOnly(readOnly);
}

bool Edit::IsReadOnly() const
{
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->isReadOnly();
    return false;
}

void Edit::SetPassword(bool password)
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data()))
        e->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

bool Edit::IsPassword() const
{
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    return e != nullptr && e->echoMode() == QLineEdit::Password;
}

void Edit::SetDigitsOnly(bool digitsOnly)
{
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    if (e == nullptr)
        return;
    impl().digitsOnly = digitsOnly;
    e->setValidator(digitsOnly ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e)
                               : nullptr);
}

void Edit::SetSel(int start, int end)
{
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const int len = static_cast<int>(e->text().size());
        start = std::clamp(start, 0, len);
        end = end < 0 ? len : std::clamp(end, 0, len);
        e->setSelection(start, end - start);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c = p->textCursor();
        const int len = static_cast<int>(p->toPlainText().size());
        c.setPosition(std::clamp(start, 0, len));
        c.setPosition(end < 0 ? len : std::clamp(end, 0, len), QTextCursor::KeepAnchor);
        p->setTextCursor(c);
    }
}

void Edit::GetSel(int& start, int& end) const
{
    start = end = 0;
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = start + static_cast<int>(e->selectedText().size());
        } else {
            start = end = e->cursorPosition();
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        start = p->textCursor().selectionStart();
        end = p->textCursor().selectionEnd();
    }
}

void Edit::TypeText(std::string_view text)
{
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setFocus();
        e->selectAll();
        e->insert(ToQString(text)); // goes through the validator and the limit, as typing does
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(ToQString(text));
    }
}

// ------------------------------------------------------------------ ComboBox

// The control's widget when index names one of its items, else nullptr: the
// item calls of the list-like controls ignore an index out of range.
template <class W>
static W* WithItem(W* w, int index)
{
    return w != nullptr && index >= 0 && index < w->count() ? w : nullptr;
}

static QComboBox* ComboOf(const Window& w) { return qobject_cast<QComboBox*>(w.impl().widget.data()); }

int ComboBox::AddString(std::string_view text)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr)
        return -1;
    QuietScope quiet(impl());
    const QString s = ToQString(text);
    int index = c->count();
    if (impl().style & style::kSort) {
        index = 0;
        while (index < c->count() && QString::compare(c->itemText(index), s, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    c->insertItem(index, s, QVariant::fromValue<uint>(0));
    if (c->count() == 1 && !c->isEditable())
        c->setCurrentIndex(-1); // a new combo shows no choice until one is made
    return index;
}

int ComboBox::InsertString(int index, std::string_view text)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr || index > c->count())
        return -1;
    QuietScope quiet(impl());
    if (index < 0)
        index = c->count();
    const int current = c->currentIndex();
    c->insertItem(index, ToQString(text), QVariant::fromValue<uint>(0));
    if (current < 0)
        c->setCurrentIndex(-1);
    return index;
}

int ComboBox::DeleteString(int index)
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    if (c == nullptr)
        return -1;
    QuietScope quiet(impl());
    c->removeItem(index);
    return c->count();
}

void ComboBox::ResetContent()
{
    if (QComboBox* c = ComboOf(*this)) {
        QuietScope quiet(impl());
        c->clear();
        if (c->isEditable())
            c->setEditText(QString());
    }
}

int ComboBox::GetCount() const
{
    QComboBox* c = ComboOf(*this);
    return c ? c->count() : 0;
}

int ComboBox::GetCurSel() const
{
    QComboBox* c = ComboOf(*this);
    return c ? c->currentIndex() : -1;
}

int ComboBox::SetCurSel(int index)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr)
        return -1;
    QuietScope quiet(impl());
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return -1;
    }
    c->setCurrentIndex(index);
    return index;
}

std::string ComboBox::GetLBText(int index) const
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    return c ? FromQString(c->itemText(index)) : std::string();
}

bool ComboBox::SetItemData(int index, std::uint32_t data)
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    if (c == nullptr)
        return false;
    c->setItemData(index, QVariant::fromValue<uint>(data));
    return true;
}

std::uint32_t ComboBox::GetItemData(int index) const
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    if (c == nullptr)
        return 0;
    return c->itemData(index).value<uint>();
}

int ComboBox::FindStringExact(int startAfter, std::string_view text) const
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr)
        return -1;
    const QString s = ToQString(text);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        if (QString::compare(c->itemText(i), s, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ComboBox::FindItemData(std::uint32_t data) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemData(i) == data)
            return i;
    return -1;
}

int ComboBox::SelectString(int startAfter, std::string_view prefix)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr || c->count() == 0)
        return -1;
    const QString s = ToQString(prefix);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        if (c->itemText(i).startsWith(s, Qt::CaseInsensitive))
            return SetCurSel(i);
    }
    return -1;
}

void ComboBox::ChooseItem(int index)
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    if (c == nullptr || !c->isEnabled())
        return;
    {
        QuietScope quiet(impl());
        c->setCurrentIndex(index);
    }
    detail::SendCommand(impl(), CBN_SELCHANGE);
}

bool ComboBox::IsDroppedDown() const
{
    QComboBox* c = ComboOf(*this);
    return c != nullptr && c->view() != nullptr && c->view()->isVisible();
}

void ComboBox::ShowDropDown(bool show)
{
    if (QComboBox* c = ComboOf(*this)) {
        if (show)
            c->showPopup();
        else
            c->hidePopup();
    }
}

// ------------------------------------------------------------------ ListView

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
    std::vector<QTreeWidgetItem*> rows;
    std::vector<bool> selected;
    while (list->topLevelItemCount() > 0) {
        QTreeWidgetItem* it = list->topLevelItem(0);
        it->setData(0, Qt::UserRole + 5, it->isSelected());
        rows.push_back(list->takeTopLevelItem(0));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compare(static_cast<std::intptr_t>(a->data(0, kDataRole).value<qlonglong>()),
                       static_cast<std::intptr_t>(b->data(0, kDataRole).value<qlonglong>())) < 0;
    });
    for (QTreeWidgetItem* it : rows)
        list->addTopLevelItem(it);
    const QSignalBlocker block(list->selectionModel());
    for (QTreeWidgetItem* it : rows)
        it->setSelected(it->data(0, Qt::UserRole + 5).toBool());
    if (current != nullptr)
        list->selectionModel()->setCurrentIndex(list->indexFromItem(current), QItemSelectionModel::NoUpdate);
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

void ListView::ClickCell(int item, int column, bool right, bool dbl)
{
    ListWidget* list = ListOf(impl());
    QTreeWidgetItem* it = Row(impl(), item);
    if (list == nullptr || it == nullptr || !list->isEnabled())
        return;
    SelectItem(item);
    const QRect r = list->visualRect(list->indexFromItem(it, std::max(0, column)));
    NotifyInfo n;
    n.code = right ? NM_RCLICK : NM_CLICK;
    n.item = item;
    n.subItem = column;
    n.point = {r.center().x(), r.center().y()};
    detail::SendNotify(impl(), n);
    if (dbl && !right) {
        n.code = NM_DBLCLK;
        detail::SendNotify(impl(), n);
    }
}

void ListView::ClickHeader(int column)
{
    ListWidget* list = ListOf(impl());
    if (list != nullptr && column >= 0 && column < list->columnCount() && list->header()->sectionsClickable())
        emit list->header()->sectionClicked(column);
}

void ListView::PressEnter()
{
    NotifyInfo n;
    n.code = NM_RETURN;
    detail::SendNotify(impl(), n);
}

void ListView::DragColumnWidth(int column, int width)
{
    ListWidget* list = ListOf(impl());
    if (list != nullptr && column >= 0 && column < list->columnCount())
        list->header()->resizeSection(column, std::max(0, width));
}

// ------------------------------------------------------------------ TreeView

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

// ------------------------------------------------------------------ TabControl

static QTabBar* TabsOf(const Window& w) { return qobject_cast<QTabBar*>(w.impl().widget.data()); }

int TabControl::InsertItem(int index, std::string_view text, std::intptr_t param)
{
    QTabBar* bar = TabsOf(*this);
    if (bar == nullptr)
        return -1;
    QuietScope quiet(impl());
    if (index < 0 || index > bar->count())
        index = bar->count();
    index = bar->insertTab(index, ToQString(text));
    bar->setTabData(index, QVariant::fromValue<qlonglong>(param));
    if (impl().tabSel >= index)
        ++impl().tabSel;
    if (impl().tabSel >= 0)
        bar->setCurrentIndex(impl().tabSel);
    return index;
}

bool TabControl::DeleteItem(int index)
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return false;
    QuietScope quiet(impl());
    bar->removeTab(index);
    if (impl().tabSel == index)
        impl().tabSel = -1;
    else if (impl().tabSel > index)
        --impl().tabSel;
    return true;
}

void TabControl::DeleteAllItems()
{
    while (GetItemCount() > 0)
        DeleteItem(GetItemCount() - 1);
}

int TabControl::GetItemCount() const
{
    QTabBar* bar = TabsOf(*this);
    return bar ? bar->count() : 0;
}

std::string TabControl::GetItemText(int index) const
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    return bar ? FromQString(bar->tabText(index)) : std::string();
}

bool TabControl::SetItemText(int index, std::string_view text)
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return false;
    bar->setTabText(index, ToQString(text));
    return true;
}

std::intptr_t TabControl::GetItemParam(int index) const
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return 0;
    return static_cast<std::intptr_t>(bar->tabData(index).value<qlonglong>());
}

bool TabControl::SetItemParam(int index, std::intptr_t param)
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return false;
    bar->setTabData(index, QVariant::fromValue<qlonglong>(param));
    return true;
}

int TabControl::GetCurSel() const { return TabsOf(*this) ? impl().tabSel : -1; }

int TabControl::SetCurSel(int index)
{
    QTabBar* bar = TabsOf(*this);
    if (bar == nullptr)
        return -1;
    const int before = impl().tabSel;
    QuietScope quiet(impl());
    if (index < 0 || index >= bar->count()) {
        impl().tabSel = -1;
        return before;
    }
    impl().tabSel = index;
    bar->setCurrentIndex(index);
    return before;
}

void TabControl::ChooseTab(int index)
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr || index == impl().tabSel)
        return;
    {
        QuietScope quiet(impl());
        bar->setCurrentIndex(index);
    }
    impl().tabSel = index;
    NotifyInfo n;
    n.code = TCN_SELCHANGE;
    n.item = index;
    detail::SendNotify(impl(), n);
}

Rect TabControl::GetItemRect(int index) const
{
    QTabBar* bar = TabsOf(*this);
    if (bar == nullptr)
        return {};
    if (index < 0 || index >= bar->count())
        return Rect{0, 0, bar->width(), bar->sizeHint().height()};
    return detail::FromQRect(bar->tabRect(index));
}

// ------------------------------------------------------------------ SpinControl

void SpinControl::SetRange(int lower, int upper)
{
    impl().lower = lower;
    impl().upper = upper;
}

void SpinControl::GetRange(int& lower, int& upper) const
{
    lower = impl().lower;
    upper = impl().upper;
}

void SpinControl::SetPos(int pos)
{
    Impl& d = impl();
    const int lo = std::min(d.lower, d.upper), hi = std::max(d.lower, d.upper);
    d.pos = std::clamp(pos, lo, hi);
    if (d.buddy != nullptr && (d.style & style::kSetBuddyInt))
        d.buddy->SetText(std::to_string(d.pos));
}

int SpinControl::GetPos() const
{
    const Impl& d = impl();
    if (d.buddy != nullptr && (d.style & style::kSetBuddyInt)) {
        bool ok = false;
        const int v = ToQString(d.buddy->GetText()).trimmed().toInt(&ok);
        if (ok)
            return v;
    }
    return d.pos;
}

void SpinControl::SetBuddy(Window* buddy) { impl().buddy = buddy; }
Window* SpinControl::GetBuddy() const { return impl().buddy; }

void SpinControl::Step(int delta)
{
    Impl& d = impl();
    if (!d.widget || !d.widget->isEnabled())
        return;
    NotifyInfo n;
    n.code = UDN_DELTAPOS;
    n.pos = GetPos();
    n.delta = delta;
    if (detail::SendNotify(d, n) != 0)
        return; // refused
    SetPos(n.pos + delta);
}

// ------------------------------------------------------------------ progress, slider

void ProgressControl::SetRange(int lower, int upper)
{
    if (auto* p = qobject_cast<QProgressBar*>(impl().widget.data()))
        p->setRange(lower, upper);
}

void ProgressControl::SetPos(int pos)
{
    if (auto* p = qobject_cast<QProgressBar*>(impl().widget.data()))
        p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
}

int ProgressControl::GetPos() const
{
    auto* p = qobject_cast<QProgressBar*>(impl().widget.data());
    return p ? p->value() : 0;
}

void SliderControl::SetRange(int lower, int upper)
{
    if (auto* s = qobject_cast<QSlider*>(impl().widget.data()))
        s->setRange(lower, upper);
}

void SliderControl::SetPos(int pos)
{
    if (auto* s = qobject_cast<QSlider*>(impl().widget.data()))
        s->setValue(pos);
}

int SliderControl::GetPos() const
{
    auto* s = qobject_cast<QSlider*>(impl().widget.data());
    return s ? s->value() : 0;
}

// ------------------------------------------------------------------ DateTimeControl

static QDateTime ToQDateTime(const DateTime& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

DateTime DateTimeControl::GetTime() const
{
    auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data());
    if (e == nullptr)
        return {};
    const QDateTime v = e->dateTime();
    return DateTime{v.date().year(), v.date().month(), v.date().day(), v.time().hour(), v.time().minute(),
                    v.time().second()};
}

void DateTimeControl::SetTime(const DateTime& t)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->setDateTime(ToQDateTime(t));
    }
}

void DateTimeControl::SetFormat(std::string_view format)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data()))
        e->setDisplayFormat(ToQString(format));
}

void DateTimeControl::ChangeTime(const DateTime& t)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data()))
        e->setDateTime(ToQDateTime(t));
}

// ------------------------------------------------------------------ IpAddressControl

void IpAddressControl::SetAddress(std::uint32_t a)
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->setText(QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF));
    }
}

int IpAddressControl::GetAddress(std::uint32_t& address) const
{
    address = 0;
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    if (e == nullptr)
        return 0;
    const QStringList parts = e->text().split(QLatin1Char('.'));
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        int v = 0;
        if (i < parts.size() && !parts[i].trimmed().isEmpty()) {
            bool ok = false;
            v = parts[i].trimmed().toInt(&ok);
            if (ok) {
                ++filled;
                v = std::clamp(v, 0, 255); // a field above 255 reads as 255
            } else {
                v = 0;
            }
        }
        address = (address << 8) | static_cast<std::uint32_t>(v);
    }
    return filled;
}

bool IpAddressControl::IsBlank() const
{
    std::uint32_t a = 0;
    return GetAddress(a) == 0;
}

void IpAddressControl::ClearAddress()
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->clear();
    }
}

// ------------------------------------------------------------------ PictureControl

void PictureControl::SetImage(const Image& image)
{
    impl().picture = image;
    if (auto* label = qobject_cast<QLabel*>(impl().widget.data()))
        label->setPixmap(image.IsNull() ? QPixmap() : QPixmap::fromImage(detail::ImageOf(image)));
}

Image PictureControl::GetImage() const { return impl().picture; }

} // namespace ovram::ui
