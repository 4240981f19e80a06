// The result screen's memory and time to show with a tenfold pair beside a twofold one. The
// pictures are made the way the app stores them (quality-1.0 JPEGs, the enlarged one under its
// ".png" name) by a process of their own, and every showing runs in a fresh process, so a peak
// is that of the screen alone, never of the making or of an earlier showing.

#include "Documents.h"
#include "ImagePairModel.h"
#include "Report.h"
#include "ResidentMemory.h"
#include "ResultScreenWindow.h"
#include "SyntheticPhoto.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int photoWidth = 1024;
constexpr int photoHeight = 768;

struct Case {
    const char *name;
    const char *description;
    int originalScale; // 1: the picked photo; else it is as large as an enlarged image
    int upscaledScale;
};

const Case cases[] = {
    {"2x", "2x pair (1024 x 768 + 2048 x 1536)", 1, 2},
    {"10x", "10x pair (1024 x 768 + 10240 x 7680)", 1, 10},
    {"10x10x", "two 10240 x 7680 pictures", 10, 10},
};

bool writeJpeg(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(100);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

QImage enlargedPhoto(int scale)
{
    const QImage photo = makeSyntheticPhoto(photoWidth, photoHeight);
    if (scale == 1)
        return photo;
    return photo.scaled(photoWidth * scale, photoHeight * scale, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

int makePictures()
{
    const QString documents = Documents::directory();
    std::map<int, QImage> enlarged;
    for (const Case &each : cases) {
        for (int scale : {each.originalScale, each.upscaledScale}) {
            if (!enlarged.contains(scale))
                enlarged.emplace(scale, enlargedPhoto(scale));
        }
        const QString stem = documents + QLatin1Char('/') + QLatin1String(each.name);
        // The picked photo is mirrored so the two sides of the divider differ.
        if (!writeJpeg(enlarged.at(each.originalScale).mirrored(true, false),
                       stem + QStringLiteral("_original.jpg")) ||
            !writeJpeg(enlarged.at(each.upscaledScale), stem + QStringLiteral("_upscaled.png")))
            return 2;
    }
    return 0;
}

// Shows the pair `stem` in a phone-sized window and prints the milliseconds from showing the
// window to the first frame with both pictures, and the process's peak resident MiB.
int showPair(const QString &stem)
{
    const QString documents = Documents::directory();
    const ImagePairModel pair{
        stem, documents + QLatin1Char('/') + stem + QStringLiteral("_original.jpg"),
        documents + QLatin1Char('/') + stem + QStringLiteral("_upscaled.png"), Timestamp{0}};
    ResultScreenWindow screen(pair);
    if (screen.root() == nullptr)
        return 2;
    QQuickWindow &window = screen.window();

    int swapped = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++swapped; });
    QElapsedTimer showing;
    showing.start();
    window.show();
    if (!waitUntil([&] { return screen.picturesReady(); }, 120000)) {
        std::fprintf(stderr, "the result screen did not show both pictures\n");
        return 1;
    }
    const int before = swapped;
    if (!waitUntil([&] { return swapped > before; }, 5000))
        return 1;
    const qint64 shownMs = showing.elapsed();
    // Anything still settling after the first frame counts towards the peak too.
    waitUntil([] { return false; }, 500);
    std::printf("%lld %.1f\n", static_cast<long long>(shownMs), peakResidentMiB());
    return 0;
}

struct Showing {
    double milliseconds = 0;
    double peakMiB = 0;
};

// Runs this program again with `arguments`, its data home in `dataHome`.
void startAgain(QProcess &process, const QString &dataHome, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
}

std::optional<Showing> runShowing(const QString &dataHome, const char *stem)
{
    QProcess process;
    startAgain(process, dataHome, {QStringLiteral("--show"), QString::fromLatin1(stem)});
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        return std::nullopt;
    // The app's objects print console lines of their own before the figures.
    const QList<QByteArray> words =
        process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (words.size() != 2)
        return std::nullopt;
    return Showing{words[0].toDouble(), words[1].toDouble()};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 2 && arguments[1] == QStringLiteral("--make"))
        return makePictures();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--show"))
        return showPair(arguments[2]);

    int rounds = 5;
    const qsizetype roundsAt = arguments.indexOf(QStringLiteral("--rounds"));
    if (roundsAt > 0 && roundsAt + 1 < arguments.size())
        rounds = std::max(1, arguments[roundsAt + 1].toInt());

    QTemporaryDir dataHome;
    std::printf("Making the pictures in a process of their own ...\n");
    std::fflush(stdout);
    QProcess making;
    startAgain(making, dataHome.path(), {QStringLiteral("--make")});
    if (!making.waitForFinished(600000) || making.exitCode() != 0) {
        std::fprintf(stderr, "the pictures could not be made\n");
        return 2;
    }
    std::map<std::string, std::vector<Showing>> showings;
    for (int round = 0; round < rounds; ++round) {
        for (const Case &each : cases) {
            const std::optional<Showing> showing = runShowing(dataHome.path(), each.name);
            if (!showing) {
                std::fprintf(stderr, "showing %s failed\n", each.name);
                return 1;
            }
            showings[each.name].push_back(*showing);
        }
    }
    std::printf("Result screen, 390 x 844 window, %d fresh processes per pair (medians):\n",
                rounds);
    std::map<std::string, Showing> medians;
    for (const Case &each : cases) {
        QList<double> times;
        QList<double> peaks;
        for (const Showing &showing : showings[each.name]) {
            times.push_back(showing.milliseconds);
            peaks.push_back(showing.peakMiB);
        }
        medians[each.name] = {median(times), median(peaks)};
        std::printf("  %-38s to show %6.0f ms (%.0f-%.0f), peak resident %6.1f MiB (%.1f-%.1f)\n",
                    each.description, median(times), *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), median(peaks),
                    *std::min_element(peaks.begin(), peaks.end()),
                    *std::max_element(peaks.begin(), peaks.end()));
    }
    const double peakRatio = medians["10x"].peakMiB / medians["2x"].peakMiB;
    std::printf("Peak resident, 10x pair / 2x pair: %.2f (goal: at most 1.2)\n", peakRatio);
    std::printf("Peak resident, two 10x pictures / 2x pair: %.2f\n",
                medians["10x10x"].peakMiB / medians["2x"].peakMiB);
    std::printf("%s\n", peakRatio <= 1.2 ? "PASS" : "FAIL");
    return peakRatio <= 1.2 ? 0 : 1;
}
