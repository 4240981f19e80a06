// The local upscale service as a program, for running the app against it and for tests in other
// processes.

#include "BrisvaleConfig.h"
#include "UpscaleServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Prints the message to stderr and gives exit status 2, which main returns for every bad option
// and for a failed listen.
int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"brisvale-upscale-server"_s);

    const QString configuredHost = QString::fromLatin1(BrisvaleConfig::upscaleHost);
    // The port written in the build's configured host address becomes the default, or 8765 when
    // that address names none.
    const int configuredPort = QUrl(configuredHost).port(8765);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Local stand-in for the upscaling service, on 127.0.0.1."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(
        u"port"_s, u"Port to listen on; 0 picks a free one. Default: %1."_s.arg(configuredPort),
        u"N"_s, QString::number(configuredPort));
    const QCommandLineOption apiKeyOption(
        u"api-key"_s, u"API key that uploads must carry. Default: the build's key."_s, u"K"_s,
        QString::fromLatin1(BrisvaleConfig::upscaleApiKey));
    const QCommandLineOption misbehaveOption(
        u"misbehave"_s,
        u"Answer badly on purpose; MODE is one of: %1."_s.arg(Misbehaviour::spellings()), u"MODE"_s,
        u"none"_s);
    parser.addOptions({portOption, apiKeyOption, misbehaveOption});
    // process() ends the program itself for --help and for unknown options.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The range is checked before the cast to quint16, which would otherwise wrap 70000 to 4464.
    // toUInt already refuses negative and non-numeric text.
    if (!portOk || port > 65535)
        return fail(u"--port needs a number from 0 to 65535"_s);
    const auto misbehaviour = Misbehaviour::fromString(parser.value(misbehaveOption));
    if (!misbehaviour)
        return fail(u"unknown --misbehave mode; use one of: %1"_s.arg(Misbehaviour::spellings()));

    // Only the key and the misbehaviour come from the command line; the remote configuration keeps
    // its default document.
    UpscaleServer server({parser.value(apiKeyOption), *misbehaviour});
    if (server.listen(quint16(port)) == 0)
        return fail(u"cannot listen on 127.0.0.1:%1: %2"_s.arg(port).arg(server.errorString()));
    // Callers that passed --port 0 read this line to learn the port, so it goes out at once.
    std::printf("listening on %s\n", qPrintable(server.baseAddress()));
    std::fflush(stdout);
    return app.exec();
}
