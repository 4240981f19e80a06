// Sixty radio buttons of the widget kit flipping together, in a real window of the phone's size:
// how long each frame of their 0.2 s animation takes, and how much of it the GUI thread spends
// handing the frame to the scene graph. The knobs grow by a scale transform and the borders fade
// by opacity, so no frame should draw a picture anew.

#include "RadioButton.h"
#include "Report.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_WidgetsPlugin)

namespace {

constexpr int rounds = 40;
// One frame at 60 Hz, in milliseconds.
constexpr double displayFrame = 1000.0 / 60;

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(390, 844);
    window.setColor(Qt::white);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(
        &engine,
        QUrl(QStringLiteral("qrc:/Brisvale/RadioButtonsBenchmark/scenes/RadioButtonsScene.qml")));
    auto *grid = qobject_cast<QQuickItem *>(component.create());
    if (grid == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    grid->setParentItem(window.contentItem());
    window.show();
    wait(500);

    std::vector<RadioButton *> buttons;
    for (QQuickItem *child : grid->childItems())
        if (auto *button = qobject_cast<RadioButton *>(child))
            buttons.push_back(button);

    // Frame intervals while an animation runs, and the GUI thread's time blocked in each sync.
    QList<double> intervals;
    QList<double> syncs;
    QElapsedTimer clock;
    clock.start();
    bool animating = false;
    qint64 lastSwap = 0;
    qint64 syncStart = 0;
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&] { syncStart = clock.nsecsElapsed(); }, Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window,
        [&] {
            if (animating)
                syncs.push_back(double(clock.nsecsElapsed() - syncStart) / 1e6);
        },
        Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (animating && lastSwap != 0)
            intervals.push_back(double(now - lastSwap) / 1e6);
        lastSwap = now;
    });

    for (int round = 0; round < rounds; ++round) {
        lastSwap = 0;
        animating = true;
        for (RadioButton *button : buttons)
            button->setStatus(!button->status());
        wait(RadioButton::animationMilliseconds + 50);
        animating = false;
        wait(100);
    }

    const double p95 = percentile(intervals, 0.95);
    std::printf("%zu radio buttons, %d flips, %lld animated frames\n", buttons.size(), rounds,
                static_cast<long long>(intervals.size()));
    std::printf("frame interval: median %.1f ms, 95th %.1f ms, worst %.1f ms\n", median(intervals),
                p95, percentile(intervals, 1.0));
    std::printf("GUI thread in sync: median %.3f ms, 95th %.3f ms, worst %.3f ms\n",
                percentile(syncs, 0.5), percentile(syncs, 0.95), percentile(syncs, 1.0));
    return p95 <= displayFrame ? 0 : 1;
}
