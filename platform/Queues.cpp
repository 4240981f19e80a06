#include "Queues.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {

QObject *mainContext(const QObject *context)
{
    return const_cast<QObject *>(context != nullptr ? context : QCoreApplication::instance());
}

} // namespace

void MainQueue::async(std::function<void()> work, const QObject *context)
{
    // Posting to an object of the GUI thread runs the call there; Qt drops it with the object.
    QMetaObject::invokeMethod(mainContext(context), std::move(work), Qt::QueuedConnection);
}

void MainQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work,
                           const QObject *context)
{
    // The timer must be started on the GUI thread, whatever thread asks for it.
    QObject *target = mainContext(context);
    async(
        [delay, target, work = std::move(work)]() mutable {
            QTimer::singleShot(delay, target, std::move(work));
        },
        target);
}

bool MainQueue::isCurrent()
{
    const auto *app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void BackgroundQueue::async(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}
