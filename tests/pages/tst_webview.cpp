/*
 * Loads pages into a WebEngine view inside a QML scene and checks which addresses it accepts,
 * which certificates it trusts and what it prints to the console for each navigation. Two HTTPS
 * hosts serve the same pages: one with the build's pinned certificate, one with a certificate read
 * from FOREIGN_CERTIFICATE_DIR. LocalPages serves small link pages over plain HTTP. The scene is
 * made once in initTestCase, so every case shares one view; show() sets the scene's address
 * property and waits for a finished load of that exact URL, while ConsoleCapture collects the
 * lines printed meanwhile.
 */
#include "LocalPages.h"
#include "PageScript.h"
#include "TestSupport.h"
#include "WebHostServer.h"

#include "WebPagesSetup.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebEngineCore/qwebengineloadinginfo.h>

#include <algorithm>

#include <memory>

Q_IMPORT_QML_PLUGIN(Brisvale_PageScenesPlugin)

using namespace Qt::StringLiterals;

namespace {

const QString sparkles = u"\u2728"_s;

} // namespace

class TestWebView : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    // Its port is picked at listen(), and host() gives the "host:port" form that the cases put
    // into their addresses.
    WebHostServer m_webHost{WebHostServer::builtCertificate(), WebHostServer::builtKey()};
    // The same pages under a certificate that this build does not pin.
    WebHostServer m_foreignHost{
        QSslCertificate::fromPath(QStringLiteral(FOREIGN_CERTIFICATE_DIR "/selfsigned-cert.pem"))
            .value(0),
        [] {
            QFile key(QStringLiteral(FOREIGN_CERTIFICATE_DIR "/selfsigned-key.pem"));
            // A key file that cannot be opened yields a null QSslKey rather than an exception; the
            // PEM text is read as an RSA key.
            return key.open(QIODevice::ReadOnly) ? QSslKey(key.readAll(), QSsl::Rsa) : QSslKey();
        }()};
    // Serves the pages given to add(path, html), and builds an address for any host name through
    // address(host, path).
    LocalPages m_links;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_scene;

    // Looked up by object name on every call, so it is null if the scene has no item named
    // webEngineView.
    QObject *view() const { return m_scene->findChild<QObject *>(u"webEngineView"_s); }

    // Shows `address` and waits until the view has finished loading it, or `timeout` has passed.
    bool show(const QString &address, int timeout = 20'000)
    {
        // The spy is made before the address changes so that a loadingChanged emitted right after
        // the change is not missed.
        QSignalSpy loads(view(), SIGNAL(loadingChanged(QWebEngineLoadingInfo)));
        m_scene->setProperty("address", address);
        return QTest::qWaitFor(
            [&] {
                // Any recorded load counts, not only the last one. A failed load also ends the
                // wait, so a refused certificate still lets show() return true.
                return std::any_of(loads.cbegin(), loads.cend(), [&](const QList<QVariant> &load) {
                    // The type has no default value, so it is read in place.
                    const auto &info =
                        *static_cast<const QWebEngineLoadingInfo *>(load.at(0).constData());
                    return info.url() == QUrl(address) &&
                           info.status() != QWebEngineLoadingInfo::LoadStartedStatus;
                });
            },
            timeout);
    }

    // Clicks the element with this id in the shown page, as a person's click arrives.
    int m_rows = 0;

    bool click(const QString &id) { return PageScript(view()).click(u"#"_s + id); }

public:
    // Before the application object, as WebEngine requires.
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void initTestCase()
    {
        // listen() answers the port, and zero is taken as failure to bind.
        QVERIFY(m_webHost.listen() != 0);
        QVERIFY(m_links.isListening());
        // 'same' navigates in place, and 'blank' asks for a new window;
        // followsEveryLinkWithAnAddressOnce expects both to end in this view.
        m_links.add(
            u"/links"_s,
            "<html><body><a id='same' href='/plain'>same</a>"
            "<a id='blank' target='_blank' href='/plain?from=blank'>blank</a></body></html>");
        m_links.add(u"/plain"_s, "<html><title>plain</title></html>");
        QVERIFY(m_foreignHost.listen() != 0);
        m_engine.addImportPath(u"qrc:/"_s);
        QQmlComponent component(&m_engine,
                                QUrl(u"qrc:/Brisvale/PageScenes/scenes/WebViewScene.qml"_s));
        // m_scene owns the item; setParentItem only places it visually under the window's content
        // item.
        m_scene.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_scene, qPrintable(component.errorString()));
        m_window.resize(390, 844);
        m_scene->setParentItem(m_window.contentItem());
        m_scene->setSize(QSizeF(390, 844));
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void loadsThePinnedWebHostAndPrintsOneLinePerNavigation()
    {
        ConsoleCapture console;
        const QString terms =
            u"https://"_s + m_webHost.host() + u"/wellness/terms.php?lang=en&iOS"_s;
        QVERIFY(show(terms));
        QCOMPARE(view()->property("title").toString(), u"Terms of Use"_s);
        // Exactly one line, the `sparkles` prefix followed by the full address, means that one
        // navigation printed once.
        QCOMPARE(console.lines(), QStringList{sparkles + terms});
    }

    void refusesAnyOtherCertificateOrHost_data()
    {
        QTest::addColumn<bool>("pinnedCertificate");
        QTest::addColumn<QString>("host");

        QTest::newRow("a certificate that the build does not pin") << false << u"127.0.0.1"_s;
        // The pinned certificate is made for 127.0.0.1 alone.
        QTest::newRow("the pinned certificate at another name") << true << u"localhost"_s;
    }

    void refusesAnyOtherCertificateOrHost()
    {
        QFETCH(bool, pinnedCertificate);
        QFETCH(QString, host);
        ConsoleCapture console;
        const QString port =
            (pinnedCertificate ? m_webHost : m_foreignHost).host().section(u':', 1);
        const QString terms = u"https://%1:%2/wellness/terms.php"_s.arg(host, port);
        QVERIFY(show(terms));
        // The console still records the attempt, so only the title shows that the terms page was
        // not displayed.
        QVERIFY(view()->property("title").toString() != u"Terms of Use"_s);
        QCOMPARE(console.lines(), QStringList{sparkles + terms});
    }

    void loadsNothingForATextThatIsNoAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("a space in the host") << u"http://exa mple.com/"_s;
        QTest::newRow("no scheme") << u"example.com/terms"_s;
        QTest::newRow("a bad percent sequence") << u"http://example.com/%zz"_s;
    }

    void loadsNothingForATextThatIsNoAddress()
    {
        // A page of its own for every row, so that the address always changes.
        const QString shown = m_links.address(u"127.0.0.1"_s, u"/plain?row=%1"_s.arg(++m_rows));
        // m_rows grows by one for each row, e.g. the third row shows /plain?row=3, so show()
        // always meets a new URL and gets a fresh load signal.
        QVERIFY(show(shown));
        ConsoleCapture console;
        QFETCH(QString, text);
        m_scene->setProperty("address", text);
        // No load signal is expected for an address the view rejects, so the case waits a fixed
        // 300 ms and then checks that the url and the console are unchanged.
        QTest::qWait(300);
        QCOMPARE(view()->property("url").toUrl(), QUrl(shown));
        QCOMPARE(console.lines(), QStringList());
    }

    void followsEveryLinkWithAnAddressOnce_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("same host") << u"127.0.0.1"_s;
        QTest::newRow("another host") << u"localhost"_s;
    }

    void followsEveryLinkWithAnAddressOnce()
    {
        QFETCH(QString, host);
        const QString links = m_links.address(host, u"/links"_s);
        for (const QString &id : {u"same"_s, u"blank"_s}) {
            // Shown afresh for every link: the address changes, so the view loads it again.
            QVERIFY(show(links + u"?before="_s + id));
            // Captured only after show(), so that the lines counted are those caused by the
            // click's navigation.
            ConsoleCapture console;
            QVERIFY(click(id));
            QTRY_COMPARE(view()->property("title").toString(), u"plain"_s);
            // The 'blank' link's target becomes this view's url, the same as the in-place link.
            const QString target =
                m_links.address(host, id == u"same"_s ? u"/plain"_s : u"/plain?from=blank"_s);
            QCOMPARE(view()->property("url").toUrl(), QUrl(target));
            QCOMPARE(console.lines(), QStringList{sparkles + target});
        }
    }
};

QTEST_MAIN(TestWebView)
#include "tst_webview.moc"
