#include "OAuthAuthorization.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QUrl signInPage(u"http://127.0.0.1:9/authorize?client_id=brisvale&state=a%2Bb"_s);

// A program in `folder` that runs `body` with /bin/sh; PATH holds nothing else, so the script
// uses only the shell's own commands.
void writeScript(const QString &folder, const QString &name, const QByteArray &body)
{
    QFile script(folder + u'/' + name);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body + '\n');
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// The desktop's browser as the sign-in opens it, in a desktop made up for the test: PATH names
// only a folder of stand-ins that write down the address they were given, so no real browser can
// start. Qt keeps the first opener it finds for the rest of the process; every stand-in writes
// down the same way, so each row asks only whether the address reached one.
class TestDesktopBrowser : public QObject {
    Q_OBJECT

    QTemporaryDir m_desktop;
    QByteArray m_path;
    int m_row = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_desktop.isValid());
        m_path = qgetenv("PATH");
        writeScript(m_desktop.path(), u"browser"_s, "printf '%s\\n' \"$1\" >> \"$OPENED\"");
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    void opensOnlyWhereTheDesktopHasABrowser_data()
    {
        QTest::addColumn<bool>("xdgUtils");
        QTest::addColumn<QByteArray>("schemeHandler");
        QTest::addColumn<bool>("browserVariable");
        QTest::addColumn<bool>("opened");

        QTest::newRow("nothing to open it") << false << QByteArray() << false << false;
        QTest::newRow("xdg-utils without a handler or a fallback")
            << true << QByteArray() << false << false;
        QTest::newRow("BROWSER without xdg-utils") << false << QByteArray() << true << true;
        QTest::newRow("xdg-utils without a handler, BROWSER as fallback")
            << true << QByteArray() << true << true;
        QTest::newRow("xdg-utils with a handler")
            << true << QByteArray("browser.desktop") << false << true;
    }

    void opensOnlyWhereTheDesktopHasABrowser()
    {
        QFETCH(bool, xdgUtils);
        QFETCH(QByteArray, schemeHandler);
        QFETCH(bool, browserVariable);
        QFETCH(bool, opened);

        const QString bin = m_desktop.path() + u"/bin%1"_s.arg(++m_row);
        QVERIFY(QDir().mkpath(bin));
        if (xdgUtils) {
            writeScript(bin, u"xdg-mime"_s, "printf '%s' '" + schemeHandler + "'");
            writeScript(bin, u"xdg-open"_s,
                        "exec " + m_desktop.path().toLocal8Bit() + "/browser \"$1\"");
        }
        qputenv("PATH", bin.toLocal8Bit());
        qunsetenv("DEFAULT_BROWSER");
        if (browserVariable)
            qputenv("BROWSER", (m_desktop.path() + u"/browser"_s).toLocal8Bit());
        else
            qunsetenv("BROWSER");
        const QString record = m_desktop.path() + u"/opened%1"_s.arg(m_row);
        qputenv("OPENED", record.toLocal8Bit());

        QCOMPARE(openInDesktopBrowser(signInPage), opened);
        if (opened) {
            QFile written(record);
            QTRY_VERIFY(written.exists() && written.size() > 0);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll().trimmed(), signInPage.toEncoded());
        }
    }
};

QTEST_MAIN(TestDesktopBrowser)
#include "tst_desktopbrowser.moc"
