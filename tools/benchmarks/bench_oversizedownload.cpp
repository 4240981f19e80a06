// How much memory the upscale client takes while a service sends a result far larger than any
// image: the body goes to a temporary file in the documents directory and the download stops once
// it passes the largest decodable result, so the process's resident memory stays flat however
// much comes, and the file goes again.

#include "Console.h"
#include "Documents.h"
#include "ImageUpscalerService.h"
#include "Report.h"
#include "ResidentMemory.h"
#include "SyntheticPhoto.h"
#include "UpscaleServerProcess.h"
#include "UserDefaults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString apiKey = QStringLiteral("benchkey000000000000000000000000000000000000000001");
// What the client may hold besides its resting memory while the body streams through.
constexpr double flatTargetMiB = 64;

// The download's file has no name while it is written, so the bytes it took are counted as what
// this process wrote (its own request and console lines are a few hundred bytes).
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

qint64 filesLeft()
{
    return QDir(Documents::directory())
        .entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)
        .size();
}

QString mib(double value)
{
    return QString::number(value, 'f', 0) + QStringLiteral(" MiB");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Memory of the upscale client while a service sends an endless result."));
    parser.addHelpOption();
    const QCommandLineOption serverOption(
        QStringLiteral("server"), QStringLiteral("The upscale server program."),
        QStringLiteral("PATH"), QStringLiteral(BRISVALE_UPSCALE_SERVER_PROGRAM));
    parser.addOption(serverOption);
    parser.process(app);

    QTemporaryDir home;
    if (!home.isValid())
        return say(QStringLiteral("no temporary folder")), 2;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    UpscaleServerProcess server(parser.value(serverOption), apiKey,
                                {QStringLiteral("--misbehave"), QStringLiteral("oversize-result")});
    if (!server.start())
        return say(server.errorString()), 2;
    Console::setSink([](const QString &) {});

    UserDefaults defaults(home.filePath(QStringLiteral("defaults.dat")));
    ImageUpscalerService service(defaults, UpscaleEndpoint{server.baseAddress(), apiKey});
    const qint64 limit = UpscaleEndpoint::largestDecodableBody;
    const QImage photo = makeSyntheticPhoto(64, 48);

    if (!resetPeakResident())
        return say(QStringLiteral("the kernel does not reset the peak (/proc/self/clear_refs)")), 2;
    const double restingMiB = residentMiB();
    const qint64 writtenBefore = bytesWritten();

    std::optional<UpscaleResult> result;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    const QCoro::Task<> uploading =
        service.uploadImage(photo, QStringLiteral("2"), [&](const UpscaleResult &outcome) {
            result = outcome;
            loop.quit();
        });
    loop.exec();
    const double seconds = double(clock.elapsed()) / 1000;
    const qint64 stored = bytesWritten() - writtenBefore;
    const double peakMiB = peakResidentMiB();

    const auto *error = std::get_if<Error>(&*result);
    const bool downloadFailed = error != nullptr &&
                                error->domain == ImageUpscalerService::errorDomain &&
                                error->code == ImageUpscalerService::DownloadFailed;
    const qint64 left = filesLeft();
    say(QStringLiteral("limit %1 bytes; %2 bytes went to the file; %3 s (%4 MiB/s)")
            .arg(limit)
            .arg(stored)
            .arg(seconds, 0, 'f', 1)
            .arg(double(stored) / (1 << 20) / seconds, 0, 'f', 0));
    say(QStringLiteral("resident: %1 before, %2 after, peak %3 (+%4; target +%5 at most)")
            .arg(mib(restingMiB), mib(residentMiB()), mib(peakMiB), mib(peakMiB - restingMiB),
                 mib(flatTargetMiB)));
    say(QStringLiteral("outcome: %1; files left: %2")
            .arg(error ? error->localizedDescription : QStringLiteral("success"))
            .arg(left));
    // The body must really have streamed to the limit, or the figures say nothing.
    const bool pass =
        downloadFailed && left == 0 && stored > limit / 2 && peakMiB - restingMiB <= flatTargetMiB;
    say(pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    return pass ? 0 : 1;
}
