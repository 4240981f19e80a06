// How much CPU the upscale client spends on one round trip beyond the codec work it cannot avoid:
// decoding the enlarged JPEG and encoding it again at quality 1.0 for the documents directory.
// Everything else (the upload's encode, multipart, HTTP, JSON, files, history) is overhead, and
// it should stay within a fifth of that codec work.

#include "BrisvaleConfig.h"
#include "Console.h"
#include "CpuClock.h"
#include "HttpClient.h"
#include "ImageCoding.h"
#include "ImageUpscalerService.h"
#include "Report.h"
#include "SyntheticPhoto.h"
#include "UpscaleServerProcess.h"
#include "UserDefaults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>

namespace {

const QString apiKey = QStringLiteral("benchkey000000000000000000000000000000000000000001");
constexpr int photoWidth = 1024;
constexpr int photoHeight = 768;
constexpr double overheadTarget = 20.0; // percent of the codec work
constexpr double fileJpegQuality = 1.0;
const QString responsePrefix = QStringLiteral("Response: ");

QString joined(const QList<double> &values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(value, 'f', 0);
    return texts.join(QLatin1Char(' '));
}

struct Round {
    double cpuMs = 0;
    double systemMs = 0;
    double wallMs = 0;
    QUrl resultUrl; // where the service put the enlarged JPEG the client downloaded
    std::optional<QString> failure;
};

// One call of uploadImage to its very end: the await, the download, the completion and the
// history append after it. The clock is this process's CPU time, so the server's enlarging in
// its own process is left out while every client thread is counted.
Round runRound(ImageUpscalerService &service, const QImage &photo, const QString &scale)
{
    Round round;
    QMutex mutex;
    std::optional<UpscaleResult> result;
    std::atomic<bool> finished = false;
    // The service names the result's address only on its console; quiet console lines also keep
    // the terminal's cost out of the figures.
    Console::Sink previous = Console::setSink([&](const QString &line) {
        if (!line.startsWith(responsePrefix))
            return;
        const QJsonDocument answer =
            QJsonDocument::fromJson(line.mid(responsePrefix.size()).toUtf8());
        QMutexLocker locker(&mutex);
        round.resultUrl = QUrl(answer.object().value(QStringLiteral("result_url")).toString());
    });
    const auto completion = [&](const UpscaleResult &outcome) {
        {
            QMutexLocker locker(&mutex);
            result = outcome;
        }
        finished.store(true);
        // Wakes the GUI thread, which may be asleep waiting for events.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    };

    QElapsedTimer wall;
    wall.start();
    const double systemStart = CpuClock::systemMilliseconds();
    const double cpuStart = CpuClock::processMilliseconds();
    QCoro::Task<> upload = service.uploadImage(photo, scale, completion);
    QCoro::waitFor(upload);
    while (!finished.load())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The completion ran on the pool; the history append follows it there.
    QThreadPool::globalInstance()->waitForDone();
    round.cpuMs = CpuClock::processMilliseconds() - cpuStart;
    round.systemMs = CpuClock::systemMilliseconds() - systemStart;
    round.wallMs = double(wall.nsecsElapsed()) / 1e6;
    Console::setSink(std::move(previous));

    if (const Error *error = std::get_if<Error>(&*result)) {
        round.failure = error->localizedDescription;
        return round;
    }
    // A 10x result is a 14 MB file; left in place, every round would add another to the page
    // cache that the next round's writes compete with.
    const ImagePairModel &pair = std::get<ImagePairModel>(*result);
    QFile::remove(pair.originalImagePath);
    QFile::remove(pair.upscaledImagePath);
    if (!round.resultUrl.isValid())
        round.failure = QStringLiteral("the service's answer carried no result address");
    return round;
}

struct CodecRun {
    double cpuMs = 0;
    double systemMs = 0;
    bool ok = false;
};

// The codec work any client has to do with these bytes: decode them, then encode the picture
// once at quality 1.0.
CodecRun runCodec(const QByteArray &resultJpeg)
{
    CodecRun run;
    const double systemStart = CpuClock::systemMilliseconds();
    const double cpuStart = CpuClock::processMilliseconds();
    const std::optional<QImage> decoded = ImageCoding::decodeImage(resultJpeg);
    const QByteArray encoded =
        decoded ? ImageCoding::jpegData(*decoded, fileJpegQuality) : QByteArray();
    run.cpuMs = CpuClock::processMilliseconds() - cpuStart;
    run.systemMs = CpuClock::systemMilliseconds() - systemStart;
    run.ok = !encoded.isEmpty();
    return run;
}

double uploadEncodeCpuMs(const QImage &photo)
{
    const double cpuStart = CpuClock::processMilliseconds();
    const QByteArray encoded = ImageCoding::jpegData(photo, fileJpegQuality);
    const double cpu = CpuClock::processMilliseconds() - cpuStart;
    return encoded.isEmpty() ? 0 : cpu;
}

std::optional<QByteArray> fetch(const QUrl &url)
{
    HttpClient http;
    QCoro::Task<HttpAnswer> getting = http.get(url);
    const HttpAnswer answer = QCoro::waitFor(getting);
    if (answer.error || answer.status != 200 || !answer.body)
        return std::nullopt;
    return answer.body;
}

// Measures one scale; returns false when the overhead misses the target or a round failed.
bool benchmarkScale(ImageUpscalerService &service, const QImage &photo, int scale, int rounds)
{
    const QString scaleText = QString::number(scale);
    const Round warmUp = runRound(service, photo, scaleText);
    if (warmUp.failure) {
        say(QStringLiteral("%1x: warm-up round failed: %2").arg(scaleText, *warmUp.failure));
        return false;
    }
    // The service's encoder is deterministic, so every round downloads these same bytes.
    const std::optional<QByteArray> resultJpeg = fetch(warmUp.resultUrl);
    // Only the size is kept: holding a 10x picture's 300 MB through the rounds would change the
    // memory the rounds run in.
    const QSize resultSize = [&resultJpeg] {
        const std::optional<QImage> image =
            resultJpeg ? ImageCoding::decodeImage(*resultJpeg) : std::nullopt;
        return image ? image->size() : QSize();
    }();
    if (!resultSize.isValid()) {
        say(QStringLiteral("%1x: the enlarged image could not be fetched again").arg(scaleText));
        return false;
    }
    runCodec(*resultJpeg);

    // Rounds and codec runs alternate, so a busy spell on the machine weighs on both sides.
    QList<double> clientCpu, clientWall, codecCpu, uploadEncodeCpu;
    double clientSystem = 0, codecSystem = 0;
    bool codecOk = true;
    for (int i = 0; i < rounds; ++i) {
        const Round round = runRound(service, photo, scaleText);
        if (round.failure) {
            say(QStringLiteral("%1x: round %2 failed: %3")
                    .arg(scaleText)
                    .arg(i + 1)
                    .arg(*round.failure));
            return false;
        }
        clientCpu << round.cpuMs;
        clientWall << round.wallMs;
        clientSystem += round.systemMs;
        const CodecRun codecRun = runCodec(*resultJpeg);
        codecCpu << codecRun.cpuMs;
        codecSystem += codecRun.systemMs;
        codecOk = codecOk && codecRun.ok;
        uploadEncodeCpu << uploadEncodeCpuMs(photo);
    }
    if (!codecOk) {
        say(QStringLiteral("%1x: the enlarged image could not be coded").arg(scaleText));
        return false;
    }

    const double client = median(clientCpu);
    const double codec = median(codecCpu);
    const double overhead = (client - codec) / codec * 100;
    const bool pass = overhead <= overheadTarget;
    say(QStringLiteral("%1x  result %2 x %3, %4 MB JPEG")
            .arg(scaleText)
            .arg(resultSize.width())
            .arg(resultSize.height())
            .arg(double(resultJpeg->size()) / 1e6, 0, 'f', 1));
    const auto share = [](double part, const QList<double> &whole) {
        return part / std::accumulate(whole.begin(), whole.end(), 0.0) * 100;
    };
    say(QStringLiteral("    client CPU   %1 ms  (rounds: %2; kernel %3 %; wall %4 ms)")
            .arg(client, 0, 'f', 0)
            .arg(joined(clientCpu))
            .arg(share(clientSystem, clientCpu), 0, 'f', 0)
            .arg(median(clientWall), 0, 'f', 0));
    say(QStringLiteral("    codec CPU    %1 ms  (runs: %2; kernel %3 %)")
            .arg(codec, 0, 'f', 0)
            .arg(joined(codecCpu))
            .arg(share(codecSystem, codecCpu), 0, 'f', 0));
    // Noise on a shared machine only ever adds CPU time, so the best rounds are a useful second
    // opinion when the medians are disturbed.
    const double best = *std::min_element(clientCpu.begin(), clientCpu.end());
    const double bestCodec = *std::min_element(codecCpu.begin(), codecCpu.end());
    say(QStringLiteral("    overhead     %1 %  (client / codec = %2; best of rounds %3 %)  "
                       "target <= %4 %  %5")
            .arg(overhead, 0, 'f', 1)
            .arg(client / codec, 0, 'f', 3)
            .arg((best - bestCodec) / bestCodec * 100, 0, 'f', 1)
            .arg(overheadTarget, 0, 'f', 0)
            .arg(pass ? QStringLiteral("PASS") : QStringLiteral("FAIL")));
    // The upload's own encode is codec work too, though of other bytes; it is a fixed cost that
    // weighs most at small scales, so it is shown apart from the rest of the overhead.
    const double uploadEncode = median(uploadEncodeCpu);
    say(QStringLiteral("    of which     %1 ms (%2 % of codec) the upload's quality-1.0 encode of "
                       "the %3 x %4 photo; the rest %5 %")
            .arg(uploadEncode, 0, 'f', 1)
            .arg(uploadEncode / codec * 100, 0, 'f', 1)
            .arg(photoWidth)
            .arg(photoHeight)
            .arg((client - codec - uploadEncode) / codec * 100, 0, 'f', 1));
    return pass;
}

} // namespace

int main(int argc, char *argv[])
{
    // The documents directory and the history must not touch the user's own.
    QTemporaryDir dataHome;
    if (!dataHome.isValid()) {
        std::fprintf(stderr, "cannot make a temporary data folder\n");
        return 2;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(BrisvaleConfig::displayName));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Client CPU of one upscale round trip against the local service, next to "
                       "the codec work on the same bytes."));
    parser.addHelpOption();
    const QCommandLineOption roundsOption(QStringLiteral("rounds"),
                                          QStringLiteral("Measured rounds per scale (default 5)."),
                                          QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption scalesOption(QStringLiteral("scales"),
                                          QStringLiteral("Scales to measure (default 2,10)."),
                                          QStringLiteral("LIST"), QStringLiteral("2,10"));
    const QCommandLineOption serverOption(
        QStringLiteral("server"), QStringLiteral("The upscale server program to run."),
        QStringLiteral("PATH"), QStringLiteral(BRISVALE_UPSCALE_SERVER_PROGRAM));
    parser.addOptions({roundsOption, scalesOption, serverOption});
    parser.process(app);

    const int rounds = parser.value(roundsOption).toInt();
    QList<int> scales;
    for (const QString &text : parser.value(scalesOption).split(QLatin1Char(',')))
        scales << text.trimmed().toInt();
    if (rounds < 1 || scales.contains(0)) {
        std::fprintf(stderr, "--rounds needs a positive number, --scales a list like 2,10\n");
        return 2;
    }

    UpscaleServerProcess server(parser.value(serverOption), apiKey);
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 2;
    }
    UserDefaults defaults(dataHome.path() + QStringLiteral("/defaults.json"));
    // Generous: a slow machine may take a while to enlarge tenfold, and waiting costs no CPU.
    ImageUpscalerService service(
        defaults, UpscaleEndpoint{server.baseAddress(), apiKey, std::chrono::minutes(5)});
    const QImage photo = makeSyntheticPhoto(photoWidth, photoHeight);

    say(QStringLiteral("Upscale round trip of a %1 x %2 photo against %3 (its own process); "
                       "CPU time of this process, median of %4 rounds after a warm-up.")
            .arg(photoWidth)
            .arg(photoHeight)
            .arg(server.baseAddress().toString())
            .arg(rounds));
    bool allPass = true;
    for (const int scale : std::as_const(scales))
        allPass = benchmarkScale(service, photo, scale, rounds) && allPass;
    return allPass ? 0 : 1;
}
