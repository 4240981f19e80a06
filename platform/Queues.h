#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <chrono>
#include <functional>

// The GUI thread's event loop plays the main queue; the global thread pool plays the
// background queues.
namespace MainQueue {

// Runs `work` on the GUI thread on a later turn of its event loop, from any thread; dropped when
// `context` (the application by default) is gone by then.
void async(std::function<void()> work, const QObject *context = nullptr);

// Runs `work` on the GUI thread once `delay` has passed, from any thread; dropped when `context`
// is gone by then.
void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work,
                const QObject *context = nullptr);

bool isCurrent();

} // namespace MainQueue

namespace BackgroundQueue {

void async(std::function<void()> work);

} // namespace BackgroundQueue

// Calls `done` with the future's result on `context`'s thread once it is ready, and never once
// `context` is gone. (Qt 6.4's QFuture::then(context, ...) asserts when the context dies first.)
template <typename T, typename Done>
void whenFinished(const QFuture<T> &future, QObject *context, Done done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)]() mutable {
                         done(watcher->result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(future);
}
