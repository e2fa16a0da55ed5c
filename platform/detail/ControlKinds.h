#pragma once
// Inside the platform layer only: what the files of the control kinds share
// with the factory that makes their widgets (platform/Controls.cpp).

#include <QRect>
#include <QWidget>

#include "platform/detail/WindowImpl.h"

class QObject;
class QTreeView;
class QTreeWidget;
class QValidator;

namespace ovram::ui {
class Chart;
class ChartGrid;
}

namespace ovram::ui {

constexpr int kDataRole = Qt::UserRole;          // item data
constexpr int kImageRole = Qt::UserRole + 1;     // image number of a cell
constexpr int kIndentRole = Qt::UserRole + 2;    // row indent
constexpr int kTreeIdRole = Qt::UserRole + 3;    // tree item handle

// The control's widget when index names one of its items, else nullptr: the
// item calls of the list-like controls ignore an index out of range.
template <class W>
W* WithItem(W* w, int index)
{
    return w != nullptr && index >= 0 && index < w->count() ? w : nullptr;
}

// The widget of a tree control.
QTreeWidget* TreeOf(const Window::Impl& d);
// The widget of a report list.
QTreeView* ReportListOf(const Window::Impl& d);

namespace detail {

// Focus changes of the widget become the setCode and killCode commands.
void SendFocusCommands(Window::Impl& d, QWidget* w, int setCode, int killCode);

// The widgets of the kinds with behaviour of their own, for the factory.
QWidget* MakeComboWidget(Window::Impl& d, const ControlTemplate& t, QWidget* parent);
QWidget* MakeListWidget(Window::Impl& d, const ControlTemplate& t, QWidget* parent);
QWidget* MakeTreeWidget(Window::Impl& d, QWidget* parent);
QWidget* MakeSpinWidget(Window::Impl& d, const ControlTemplate& t, const QRect& px, QWidget* parent,
                        Window* previous);
QWidget* MakeChartWidget(Chart& control, QWidget* parent);
QWidget* MakeDateTimeWidget(Window::Impl& d, const ControlTemplate& t, QWidget* parent);
QWidget* MakeChartGridWidget(ChartGrid& control, QWidget* parent);

// What an edit takes: only the digits 0 to 9 (a number edit), or up to four
// groups of at most three of them between dots (an address edit). Anything
// else typed is refused; what is taken may be empty.
QValidator* NewDigitsValidator(QObject* parent);
QValidator* NewDottedAddressValidator(QObject* parent);

// The user pressing an arrow of a spin control: UDN_DELTAPOS may refuse the step.
void SpinStep(SpinControl& spin, int delta);

} // namespace detail

} // namespace ovram::ui
