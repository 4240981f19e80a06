/*
 * Tests the sharing helpers: the mailto address built for a text, the clipboard copy, and how URL
 * openers are installed and asked whether a scheme has a handler. The desktop check runs against
 * an XDG setup built in a temporary data home, reached through environment variables. The last
 * test relies on a RecordingUrlOpener taking the place of the desktop opener for as long as it
 * exists.
 */
#include "RecordingUrlOpener.h"
#include "ShareActivities.h"
#include "TestSupport.h"
#include "UrlOpening.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

class TestShareActivities : public QObject {
    Q_OBJECT

private slots:
    // The rows cover characters with a meaning in a URL query, plus CR LF, non-ASCII text with a
    // right-to-left mark, and an empty string; each must decode back unchanged.
    void mailBodyDecodesToTheText_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("the invitation") << QStringLiteral(
            "Download Brisvale app for free\n\nitms-apps://apps.apple.com/app/id");
        QTest::newRow("query delimiters") << QStringLiteral("a&body=b?c=d#e+f%20g;h/i:j@k,l\r\nm");
        QTest::newRow("beyond ASCII") << QStringLiteral("Télécharger 下载 ‏שלום");
        QTest::newRow("empty") << QString();
    }

    void mailBodyDecodesToTheText()
    {
        QFETCH(QString, text);
        const QUrl address = ShareActivities::mailAddress(text);
        QVERIFY(address.isValid());
        QCOMPARE(address.scheme(), QStringLiteral("mailto"));
        // There is no recipient: the path is empty and body is the only query item.
        QVERIFY(address.path().isEmpty());
        const QUrlQuery query(address);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), text);

        RecordingUrlOpener opener;
        // mail must open exactly the address that mailAddress built, once, through the opener it
        // is given.
        QVERIFY(ShareActivities::mail(text, opener));
        QCOMPARE(opener.opened, QList<QUrl>{address});
    }

    void copyPutsTheExactTextOnTheClipboard()
    {
        const QString text =
            QStringLiteral("Download Brisvale app for free\n\nitms-apps://apps.apple.com/app/id");
        ShareActivities::copy(text);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // The desktop's answer comes from its XDG database, here one in a temporary data home.
    void desktopNamesAHandlerOnlyWhenOneIsRegistered_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("canOpen");

        QTest::newRow("registered") << true << QStringLiteral("itms-apps") << true;
        QTest::newRow("another scheme registered") << true << QStringLiteral("itmss") << false;
        QTest::newRow("none") << false << QStringLiteral("itms-apps") << false;
    }

    void desktopNamesAHandlerOnlyWhenOneIsRegistered()
    {
        QFETCH(bool, registered);
        QFETCH(QString, scheme);
        QFETCH(bool, canOpen);
        // The check needs xdg-mime on PATH; without it the test fails with this message.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty(),
                 "xdg-mime is missing; scripts/install-dependencies.sh installs it");
        TemporaryDataHome home;
        // Both variables point inside the temporary home, so the machine's own mime settings take
        // no part in the answer.
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", QDir(home.path()).filePath(QStringLiteral("system")).toUtf8());
        if (registered) {
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral("applications")));
            QFile desktopFile(
                QDir(home.path()).filePath(QStringLiteral("applications/store.desktop")));
            QVERIFY(desktopFile.open(QIODevice::WriteOnly));
            // The entry declares a handler only for itms-apps, so the itmss row checks that a
            // similar scheme does not match.
            desktopFile.write("[Desktop Entry]\nType=Application\nName=Store\nExec=true %u\n"
                              "MimeType=x-scheme-handler/itms-apps;\n");
        }

        // Each row expects a definite answer from the optional, never an empty one.
        QCOMPARE(UrlOpening::desktopHasSchemeHandler(scheme), std::optional<bool>(canOpen));
        DesktopUrlOpener desktop;
        QCOMPARE(desktop.canOpenUrl(QUrl(scheme + QStringLiteral("://apps.apple.com/app/id"))),
                 canOpen);
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    void installedOpenerTakesTheAddresses()
    {
        // typeid of the returned reference gives its dynamic type, so this checks that the desktop
        // opener is installed before the scope and again after it.
        QCOMPARE(typeid(UrlOpening::opener()), typeid(DesktopUrlOpener));
        {
            // While it exists, this opener is the one that UrlOpening::opener() returns; once it
            // is destroyed at the brace, the desktop opener is back.
            RecordingUrlOpener recording;
            QCOMPARE(&UrlOpening::opener(), &recording);
        }
        QCOMPARE(typeid(UrlOpening::opener()), typeid(DesktopUrlOpener));
    }
};

QTEST_MAIN(TestShareActivities)
#include "tst_shareactivities.moc"
