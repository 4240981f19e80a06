/*
 * Starts the built server program as a child process and checks how it reads its command line. A
 * good run passes port 0, a key and the not-json misbehaviour, reads the address from the first
 * line the program prints, and then uploads once with a wrong key and once with the right one. Bad
 * arguments must end the program normally with exit code 2, a message on standard error and
 * nothing on standard output.
 */
#include "LoopbackClient.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A macro that must be defined when this file is compiled.
const QString program = QStringLiteral(UPSCALE_SERVER_PROGRAM);

} // namespace

class TestUpscaleServerCommandLine : public QObject {
    Q_OBJECT

private slots:
    void servesWithTheGivenKeyAndMisbehaviour();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

void TestUpscaleServerCommandLine::servesWithTheGivenKeyAndMisbehaviour()
{
    QProcess server;
    // Port 0 lets the system pick a free port, which the program then reports.
    server.start(program, {u"--port"_s, u"0"_s, u"--api-key"_s, u"cli-key"_s, u"--misbehave"_s,
                           u"not-json"_s});
    QVERIFY(server.waitForStarted());
    QVERIFY(server.waitForReadyRead(10'000));
    const QString line = QString::fromUtf8(server.readLine()).trimmed();
    const auto match =
        QRegularExpression(u"^listening on (http://127\\.0\\.0\\.1:[1-9][0-9]*)$"_s).match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    const QString baseAddress = match.captured(1);

    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(Qt::red);
    LoopbackClient client;
    const ServerAnswer wrongKey =
        client.upload(baseAddress, appQuery(u"2"_s, u"other-key"_s), appUpload(jpegOf(photo), "2"));
    const ServerAnswer rightKey =
        client.upload(baseAddress, appQuery(u"2"_s, u"cli-key"_s), appUpload(jpegOf(photo), "2"));

    // The process is stopped before the checks, because a failing QCOMPARE returns at once.
    server.terminate();
    server.waitForFinished();
    QCOMPARE(wrongKey.status, 401);
    QCOMPARE(rightKey.status, 200);
    // not-json changes only the body of an accepted upload; a wrong key is still refused with 401.
    QCOMPARE(rightKey.body, "<html>busy</html>"_ba);
}

void TestUpscaleServerCommandLine::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown misbehaviour") << QStringList{u"--misbehave"_s, u"sometimes"_s};
    QTest::newRow("delay without number") << QStringList{u"--misbehave"_s, u"delay=soon"_s};
    QTest::newRow("port out of range") << QStringList{u"--port"_s, u"65536"_s};
    QTest::newRow("port not a number") << QStringList{u"--port"_s, u"http"_s};
}

void TestUpscaleServerCommandLine::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QProcess server;

    server.start(program, arguments);

    QVERIFY(server.waitForFinished(10'000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    // A normal exit with code 2 tells an argument error apart from a crash.
    QCOMPARE(server.exitCode(), 2);
    QVERIFY(server.readAllStandardOutput().isEmpty());
    QVERIFY(!server.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestUpscaleServerCommandLine)
#include "tst_upscaleservercommandline.moc"
