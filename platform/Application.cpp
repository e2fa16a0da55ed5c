#include "platform/Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "platform/detail/QtBridge.h"

namespace ovram::ui {

void InitGui() { detail::EnsureGuiApplication(); }

int RunEventLoop()
{
    InitGui();
    return QApplication::exec();
}

void QuitEventLoop(int code)
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::exit(code);
}

void ProcessEvents(int milliseconds)
{
    InitGui();
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (milliseconds > 0)
            QThread::msleep(1);
    } while (timer.elapsed() < milliseconds);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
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
    QObject::disconnect(connection);
    if (current)
        connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
            if (current)
                current();
        });
}

void PostToGuiThread(std::function<void()> fn)
{
    QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}

bool HasRealDisplay()
{
    InitGui();
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace ovram::ui
