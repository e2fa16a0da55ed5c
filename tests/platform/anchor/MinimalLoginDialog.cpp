// The start-up benchmark's anchor: the login dialog's controls on a bare
// dialog of the toolkit, with nothing of the client behind them. Started
// from exec like the client and watched the same way: the first paint of
// the dialog writes "drawn Login" to the descriptor OVRAM_REPORT_DRAWN_FD
// names, as the next posted event after the paint, so that both programs
// stop their clock at the same point. What the client takes beyond this
// program is what it does before its first paint that a dialog alone does
// not.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

int DrawnReportFd()
{
    const char* text = std::getenv("OVRAM_REPORT_DRAWN_FD");
    if (text == nullptr || *text == '\0')
        return -1;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && n > 2 && n < 1024 ? static_cast<int>(n) : -1;
}

class LoginDialog : public QDialog {
public:
    LoginDialog()
    {
        setWindowTitle(QStringLiteral("Login"));
        // The template's dialog units in pixels as the client has them: the
        // window layer's font maps them, and the dialog then shows the
        // sample working directory's dialog font (Arial, 8 points, bold),
        // every place grown by how much wider that font is than Arial's
        // plain 8 points.
        QFont layout(QStringLiteral("DejaVu Sans"));
        layout.setPixelSize(11);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(10);
        font.setBold(true);
        setFont(font);
        const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ");
        const QFontMetrics plain(QFont(QStringLiteral("Arial"), 8));
        const QFontMetrics bold(font);
        const double grow = std::max(1.0, double(bold.horizontalAdvance(sample)) / plain.horizontalAdvance(sample));
        const QFontMetrics m(layout);
        const double ux = m.averageCharWidth() / 4.0 * grow;
        const double uy = m.height() / 8.0;
        const auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
            w->setGeometry(int(x * ux), int(y * uy), int(cx * ux), int(cy * uy));
        };
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.fillRect(4, 12, 24, 10, QColor(0x80, 0x80, 0x80));
            p.fillRect(10, 4, 12, 8, QColor(0xC0, 0xA0, 0x20));
        }
        auto* icon = new QLabel(this);
        icon->setPixmap(picture);
        place(icon, 8, 8, 32, 32);
        const char* labels[] = {"Server IP", "Server Port", "User", "Password"};
        for (int i = 0; i < 4; ++i)
            place(new QLabel(QString::fromLatin1(labels[i]), this), 48, 10 + 16 * i, 56, 8);
        auto* address = new QLineEdit(this);
        address->setInputMask(QStringLiteral("000.000.000.000;_"));
        place(address, 106, 8, 100, 12);
        auto* port = new QLineEdit(this);
        port->setMaxLength(5);
        place(port, 106, 24, 40, 12);
        place(new QLineEdit(this), 106, 40, 100, 12);
        auto* password = new QLineEdit(this);
        password->setEchoMode(QLineEdit::Password);
        place(password, 106, 56, 100, 12);
        place(new QCheckBox(QStringLiteral("Control the NE directly"), this), 106, 72, 100, 10);
        auto* login = new QPushButton(QStringLiteral("&Login"), this);
        login->setDefault(true);
        place(login, 100, 86, 50, 14);
        place(new QPushButton(QStringLiteral("E&xit"), this), 156, 86, 50, 14);
        setFixedSize(int(214 * ux), int(104 * uy));
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QDialog::paintEvent(e);
        if (reported_)
            return;
        reported_ = true;
        if (const int fd = DrawnReportFd(); fd >= 0)
            QMetaObject::invokeMethod(
                this, [fd] { (void)!::write(fd, "drawn Login\n", 12); }, Qt::QueuedConnection);
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LoginDialog dialog;
    dialog.show();
    return QApplication::exec();
}
