// The app's web host as a program, for running the app against it and for tests in other
// processes.

#include "BrisvaleConfig.h"
#include "WebHostServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"brisvale-web-host"_s);

    const QString configuredHost = QString::fromUtf8(BrisvaleConfig::webHost);
    const QString configuredPort = configuredHost.section(u':', -1);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"The app's web pages over HTTPS, on 127.0.0.1."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(
        u"port"_s, u"Port to listen on; 0 picks a free one. Default: %1."_s.arg(configuredPort),
        u"N"_s, configuredPort);
    const QCommandLineOption languageListOption(
        u"language-list"_s,
        u"How to answer the language list; MODE is one of: %1."_s.arg(LanguageList::spellings()),
        u"MODE"_s, u"normal"_s);
    parser.addOptions({portOption, languageListOption});
    // process() ends the program by itself on --help or an unknown option.
    parser.process(app);

    bool portOk = false;
    // The upper bound is checked because the quint16 cast below would wrap, e.g. 70000 would
    // become 4464.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "--port needs a number from 0 to 65535\n");
        return 2;
    }
    // Any text that is not one of the listed spellings gives no value, and the program exits with
    // status 2 like the other failures.
    const auto languageList = LanguageList::fromString(parser.value(languageListOption));
    if (!languageList) {
        std::fprintf(stderr, "unknown --language-list mode; use one of: %s\n",
                     qPrintable(LanguageList::spellings()));
        return 2;
    }
    WebHostServer server(WebHostServer::builtCertificate(), WebHostServer::builtKey(),
                         *languageList);
    // A result of 0 means the listen failed; a requested port of 0 returns the picked port, which
    // is never 0.
    if (server.listen(quint16(port)) == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 2;
    }
    // Callers that passed --port 0 read this line to learn the port, so it goes out at once.
    std::printf("listening on %s\n", qPrintable(server.host()));
    std::fflush(stdout);
    // The server lives on main's stack, so it keeps serving for the whole event loop.
    return app.exec();
}
