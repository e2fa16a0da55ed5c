/*
 * Puts Qt's application object and event loop behind plain functions. Functions that need the
 * window system call InitGui first, so they work in any order; quitting, posting and the thread
 * test do not create the application. ProcessEvents is built on WaitForEvents, which sleeps until
 * an event or its own timer arrives. The idle handler and the function key hook are single slots
 * of the process, and setting one replaces the one before.
 */
#include "platform/Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "platform/Messages.h"
#include "platform/detail/QtBridge.h"

namespace ovram::ui {

void InitGui() { detail::EnsureGuiApplication(); }

int RunEventLoop()
{
    InitGui();
    return QApplication::exec();
}

Rect ScreenWorkArea()
{
    InitGui();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect r = screen->availableGeometry();
    // Right and bottom lie one past the last pixel: a 1920 wide area at 0 gives 1920, where
    // QRect::right() would say 1919.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QuitEventLoop(int code)
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::exit(code);
}

void ProcessEvents(int milliseconds)
{
    InitGui();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (milliseconds <= 0)
        return;
    // WaitForEvents returns after the first events, so the time left is asked again each round: an
    // event after 30 of 100 ms leaves a wait of 70.
    QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    for (qint64 left = deadline.remainingTime(); left > 0; left = deadline.remainingTime())
        WaitForEvents(int(left));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void WaitForEvents(int milliseconds)
{
    InitGui();
    QCoreApplication::sendPostedEvents();
    // The bound is a timer of its own: its firing is an event that ends the
    // sleep when nothing else came.
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    bound.start(std::max(0, milliseconds));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void SetIdleHandler(std::function<void()> handler)
{
    InitGui();
    static QMetaObject::Connection connection;
    static std::function<void()> current;
    current = std::move(handler);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread());
    if (dispatcher == nullptr)
        return;
    // Without this, each new handler would add a connection and the current one would run several
    // times per idle moment.
    QObject::disconnect(connection);
    if (current)
        connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
            if (current)
                current();
        });
}

void PostToGuiThread(std::function<void()> fn)
{
    // Needs the application object to exist. The call is queued even when made on the
    // user-interface thread, so fn does not run inside it.
    QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}

bool IsGuiThread() { return qApp != nullptr && QThread::currentThread() == qApp->thread(); }

namespace {

// Sees every key release of the program. An event that no widget takes
// travels up the widget tree and passes here once per widget: it is
// reported once.
class FunctionKeyFilter : public QObject {
public:
    std::function<void(int)> hook;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && hook) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F24 && event != last_) {
                last_ = event;
                // Both key ranges run without gaps, so F5 becomes VK_F1 + 4.
                hook(VK_F1 + (key->key() - Qt::Key_F1));
            }
        } else if (event->type() == QEvent::KeyPress) {
            // A later event can lie at the same address as the one remembered. Forgetting it at
            // each key press keeps a new release from being taken for the old one.
            last_ = nullptr;
        }
        // The event is not consumed; the focus window still gets the key.
        return QObject::eventFilter(watched, event);
    }

private:
    const QEvent* last_ = nullptr;
};

} // namespace

void SetFunctionKeyReleaseHook(std::function<void(int virtualKey)> hook)
{
    InitGui();
    static FunctionKeyFilter* filter = nullptr;
    // The filter is installed once and belongs to the application; later calls change its hook
    // only.
    if (filter == nullptr) {
        filter = new FunctionKeyFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    filter->hook = std::move(hook);
}

bool HasRealDisplay()
{
    InitGui();
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace ovram::ui
