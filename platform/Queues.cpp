#include "Queues.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

void MainQueue::async(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void MainQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    // The timer must be started on the GUI thread, whatever thread asks for it.
    async([delay, work = std::move(work)]() mutable {
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(work));
    });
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
