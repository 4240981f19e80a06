// The result screen's divider dragged across a pair of 10240 × 7680 pictures, in a real window
// of the phone's size: how long each step of the drag takes to reach the screen, and whether the
// documents directory is touched while the finger moves (it must not be).

#include "ComparisonSlider.h"
#include "Documents.h"
#include "ImagePairModel.h"
#include "Report.h"
#include "ResultScreenWindow.h"
#include "SyntheticPhoto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int pictureWidth = 10240;
constexpr int pictureHeight = 7680;
// With the sine's period of 150 steps, 600 steps make four full sweeps to and fro.
constexpr int dragSteps = 600;
// One frame at 60 Hz, in milliseconds.
constexpr double displayFrame = 1000.0 / 60;

// Counts every open and read of a file in one folder.
class FileAccessWatch {
public:
    // The descriptor is non-blocking, so take() returns once the queue is empty; if inotify_init1
    // fails, m_fd is -1, the watch fails too and isWatching() reports false.
    explicit FileAccessWatch(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK)),
          m_watch(
              inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS))
    {}
    // Closing the inotify descriptor also drops its watch.
    ~FileAccessWatch() { ::close(m_fd); }
    FileAccessWatch(const FileAccessWatch &) = delete;
    FileAccessWatch &operator=(const FileAccessWatch &) = delete;

    bool isWatching() const { return m_fd >= 0 && m_watch >= 0; }

    // Events since the last call.
    int take()
    {
        int events = 0;
        // Aligned so the start of each event can be read as an inotify_event.
        alignas(inotify_event) char buffer[16384];
        // Reads until read() returns 0 or -1, which on this non-blocking descriptor means nothing
        // is left to read.
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                ++events;
                // Each event is its header followed by len bytes of file name, so the next one
                // starts after both.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return events;
    }

private:
    int m_fd;
    int m_watch;
};

bool writePicture(const QImage &image, const QString &path, const char *format, int quality)
{
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

// Qt gives the button that changed for a press or release and none for a move; `buttons` is what
// is held. sendEvent delivers at once, so the caller can time the handling around it.
void sendMouse(QQuickWindow &window, QEvent::Type type, QPointF point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, point, window.mapToGlobal(point),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before the application exists, so that Qt's data locations resolve inside the temporary
    // directory for this run.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QGuiApplication app(argc, argv);

    std::printf("Making two %d x %d pictures ...\n", pictureWidth, pictureHeight);
    // Generated at a quarter of each side, 2560 x 1920, and scaled up four times, which is far
    // cheaper than computing every full-size pixel.
    const QImage enlarged =
        makeSyntheticPhoto(pictureWidth / 4, pictureHeight / 4)
            .scaled(pictureWidth, pictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString stem = QStringLiteral("bench");
    const ImagePairModel pair{stem, Documents::filePath(stem + QStringLiteral("_original.jpg")),
                              Documents::filePath(stem + QStringLiteral("_upscaled.png")),
                              Timestamp{0}};
    // Quality 90 makes the PNG writer compress lightly, which is all this needs.
    if (!writePicture(enlarged.mirrored(true, false), pair.originalImagePath, "jpeg", 90) ||
        !writePicture(enlarged, pair.upscaledImagePath, "png", 90))
        return 2;

    // The watch starts after the pictures are written, so writing them is not counted.
    FileAccessWatch files(Documents::directory());
    if (!files.isWatching()) {
        std::fprintf(stderr, "cannot watch %s\n", qPrintable(Documents::directory()));
        return 2;
    }

    ResultScreenWindow screen(pair);
    QQuickItem *root = screen.root();
    if (root == nullptr)
        return 2;
    QQuickWindow &window = screen.window();

    // With a direct connection the lambda runs on the thread that emits frameSwapped, which may be
    // the render thread, so the vector is only touched under the mutex.
    QMutex swapMutex;
    std::vector<qint64> swaps;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            QMutexLocker locker(&swapMutex);
            swaps.push_back(clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    const auto swapCount = [&] {
        QMutexLocker locker(&swapMutex);
        return swaps.size();
    };

    QElapsedTimer appearing;
    appearing.start();
    window.show();
    QObject *state = root->findChild<QObject *>(QStringLiteral("resultState"));
    auto *slider = root->findChild<ComparisonSlider *>(QStringLiteral("slider"));
    if (state == nullptr || slider == nullptr ||
        !waitUntil([&] { return screen.picturesReady(); }, 120000)) {
        std::fprintf(stderr, "the result screen did not show both pictures\n");
        return 1;
    }
    // Time from show() until both pictures are decoded on their items, allowed up to 120 s.
    const qint64 appearMs = appearing.elapsed();
    const int readsWhileAppearing = files.take();

    auto *area = root->findChild<QQuickItem *>(QStringLiteral("comparisonArea"));
    auto *handle = root->findChild<QQuickItem *>(QStringLiteral("handle"));
    const QPointF grip = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    const QPointF areaLeft = area->mapToScene(QPointF(0, 0));
    // Lets 300 ms of pending work run, then throws away the file events it caused, so that the
    // drag starts from a clean count.
    waitUntil([] { return false; }, 300);
    files.take();

    // The finger takes the divider past the drag's 10-point start distance, then sweeps to and
    // fro across the area, one step per frame.
    QList<double> stepTimes;
    QList<double> handlingTimes;
    int dividerMisses = 0;
    // Returns milliseconds from sending the move to the latest swap once at least one new frame
    // has swapped, or -1 after 2 s without one; the GUI-thread handling time is recorded as well.
    const auto moveTo = [&](qreal x) {
        const std::size_t before = swapCount();
        const qint64 sent = clock.nsecsElapsed();
        sendMouse(window, QEvent::MouseMove, QPointF(areaLeft.x() + x, grip.y()), Qt::LeftButton);
        handlingTimes.push_back(double(clock.nsecsElapsed() - sent) / 1e6);
        if (!waitUntil([&] { return swapCount() > before; }, 2000))
            return -1.0;
        QMutexLocker locker(&swapMutex);
        return double(swaps.back() - sent) / 1e6;
    };
    sendMouse(window, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    // If this first move draws no frame, the drag never began and the steps would measure nothing.
    if (moveTo(area->width() / 2 - 12) < 0) {
        std::fprintf(stderr, "the divider did not follow the finger\n");
        return 1;
    }
    for (int step = 1; step <= dragSteps; ++step) {
        const double phase = std::sin(2 * std::numbers::pi * step / 150.0);
        // x swings around the area's middle less 12 by 0.4 of its width; for a width of 390 that
        // runs from 27 to 339.
        const qreal x = area->width() / 2 - 12 + phase * area->width() * 0.4;
        const double milliseconds = moveTo(x);
        if (milliseconds < 0) {
            std::fprintf(stderr, "no frame after step %d\n", step);
            return 1;
        }
        stepTimes.push_back(milliseconds);
        // A step counts as a miss when the slider's location is more than 0.01 points away from
        // the finger's x.
        if (std::abs(slider->location().x() - x) > 0.01)
            ++dividerMisses;
    }
    sendMouse(window, QEvent::MouseButtonRelease,
              QPointF(areaLeft.x() + area->width() / 2, grip.y()), Qt::NoButton);
    const int readsWhileDragging = files.take();

    // Steps slower than one 60 Hz frame, 16.67 ms.
    const auto over = std::count_if(stepTimes.begin(), stepTimes.end(),
                                    [](double ms) { return ms > displayFrame; });
    std::printf("Pictures: two %d x %d (original JPEG, enlarged PNG)\n", pictureWidth,
                pictureHeight);
    std::printf("Appearing (read, decode, scale to the area): %lld ms, %d file events\n", appearMs,
                readsWhileAppearing);
    std::printf("Drag: %d steps, each from the finger's move to the frame on screen\n", dragSteps);
    std::printf("  median %.2f ms, 95th %.2f ms, 99th %.2f ms, worst %.2f ms\n",
                percentile(stepTimes, 0.5), percentile(stepTimes, 0.95),
                percentile(stepTimes, 0.99), percentile(stepTimes, 1.0));
    std::printf("  of it on the GUI thread, the move itself (slider, bindings): median %.3f ms, "
                "worst %.3f ms\n",
                percentile(handlingTimes, 0.5), percentile(handlingTimes, 1.0));
    std::printf("  steps over one 60 Hz frame (%.1f ms): %lld\n", displayFrame,
                static_cast<long long>(over));
    std::printf("  divider behind the finger: %d steps\n", dividerMisses);
    std::printf("  file events in the documents directory: %d\n", readsWhileDragging);
    // Passing needs all three: no file events while dragging, no misses, and a 95th percentile
    // within one frame.
    const bool met = readsWhileDragging == 0 && dividerMisses == 0 &&
                     percentile(stepTimes, 0.95) <= displayFrame;
    std::printf("%s\n", met ? "PASS" : "FAIL");
    return met ? 0 : 1;
}
