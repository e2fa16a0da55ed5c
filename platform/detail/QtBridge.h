#pragma once
// Inside the platform layer only: how its public types map onto Qt.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"

namespace ovram::ui::detail {

// Creates the process's application object on first use (the GUI thread is
// the thread that calls this first).
void EnsureGuiApplication();

inline QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline Color FromQRgb(QRgb v) { return Rgb(qRed(v), qGreen(v), qBlue(v)); }
inline Color FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }
inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
inline QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQString(const QString& s) { return s.toStdString(); }
// A text shown as one line of a list or tree: a control character a peer's
// text carries (a line feed, a tab, an escape) is shown as a blank rather
// than breaking the row or drawing as garbage. The text kept stays as it came.
inline QString Printable(QString text)
{
    for (QChar& ch : text)
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    return text;
}

QFont ToQFont(const FontSpec& spec);
// The face used for dialogs and for FontSpec's empty face.
QFont DialogFont();

QImage& ImageOf(Image& image);
const QImage& ImageOf(const Image& image);
Image FromQImage(const QImage& image);

} // namespace ovram::ui::detail

namespace ovram::ui {

struct Image::Impl {
    QImage image;
};

struct DeviceContext::Impl {
    struct State {
        Pen pen;
        Brush brush;
        FontSpec font;
        Color textColor = 0;
        Color bkColor = 0xFFFFFF;
        BkMode bkMode = BkMode::Opaque;
        Point origin;
        Point current;
    };
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> owned;
    QImage* image = nullptr; // memory contexts: the picture drawn into
    int dpiX = 96;
    int dpiY = 96;
    State state;
    std::vector<State> saved;
};

namespace detail {
// A context over a painter the caller owns (a window while it paints).
std::unique_ptr<DeviceContext> MakePaintContext(QPainter& painter, int dpiX, int dpiY);
}

} // namespace ovram::ui
