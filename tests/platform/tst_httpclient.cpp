/*
 * Runs HttpClient against two local servers: an HTTPS web host with a built certificate and key,
 * and a plain HTTP server whose only routes answer with 302 Found redirects. initTestCase must
 * start both and register the redirect routes before any test runs. Each data-driven test then
 * fetches once directly and once through a redirect, and checks either a 200 answer with the terms
 * page or an SSL handshake failure with no body.
 */
#include "HttpClient.h"
#include "WebHostServer.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QNetworkReply>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

// The client takes the local web host's pinned certificate on every road to it: asked for it
// directly, and sent on to it from a plain address, which Qt follows on the same reply. At any
// other name the same certificate is refused.
class TestHttpClient : public QObject {
    Q_OBJECT

    WebHostServer m_webHost{WebHostServer::builtCertificate(), WebHostServer::builtKey()};
    // Serves only the two redirect routes set up in initTestCase; m_plainPort stays 0 until its
    // listen succeeds.
    QHttpServer m_plainHost;
    quint16 m_plainPort = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_webHost.listen() != 0);
        const QString terms = u"https://"_s + m_webHost.host() + u"/wellness/terms.php"_s;
        // section(u':', 1) takes the part of host() after the colon, the port, so this target
        // differs from terms only in the name.
        const QString elsewhere =
            u"https://localhost:%1/wellness/terms.php"_s.arg(m_webHost.host().section(u':', 1));
        for (const auto &[path, target] :
             {std::pair{u"/moved"_s, terms}, std::pair{u"/moved-elsewhere"_s, elsewhere}}) {
            // The lambda captures target by value because the pair it comes from lives only as
            // long as the loop.
            m_plainHost.route(path, [target] {
                QHttpServerResponse moved(QHttpServerResponder::StatusCode::Found);
                moved.setHeader("Location", target.toUtf8());
                return moved;
            });
        }
        // listen returns 0 on failure, and a failed QVERIFY in initTestCase stops every test in
        // the class.
        m_plainPort = m_plainHost.listen(QHostAddress::LocalHost);
        QVERIFY(m_plainPort != 0);
    }

    void reachesThePinnedHost_data()
    {
        QTest::addColumn<bool>("sentOn");

        QTest::newRow("asked for directly") << false;
        QTest::newRow("sent on from a plain address") << true;
    }

    void reachesThePinnedHost()
    {
        QFETCH(bool, sentOn);
        HttpClient client;
        const QUrl url(sentOn ? u"http://127.0.0.1:%1/moved"_s.arg(m_plainPort)
                              : u"https://"_s + m_webHost.host() + u"/wellness/terms.php"_s);
        // waitFor runs an event loop until the client's coroutine finishes, so the redirect is
        // followed before the answer is read.
        const HttpAnswer answer = QCoro::waitFor(client.get(url));
        QVERIFY2(!answer.error,
                 qPrintable(answer.error ? answer.error->localizedDescription : QString()));
        QCOMPARE(answer.status, 200);
        // value_or turns a missing body into an empty array, so the check fails instead of reading
        // an empty optional.
        QVERIFY(answer.body.value_or(QByteArray()).contains("Terms of Use"));
    }

    // "localhost" is this machine too, but the certificate is made for 127.0.0.1 only.
    void refusesThePinnedCertificateAtAnotherName_data()
    {
        QTest::addColumn<bool>("sentOn");

        QTest::newRow("asked for directly") << false;
        QTest::newRow("sent on from a plain address") << true;
    }

    void refusesThePinnedCertificateAtAnotherName()
    {
        QFETCH(bool, sentOn);
        HttpClient client;
        const QUrl url(sentOn ? u"http://127.0.0.1:%1/moved-elsewhere"_s.arg(m_plainPort)
                              : u"https://localhost:%1/wellness/terms.php"_s.arg(
                                    m_webHost.host().section(u':', 1)));
        const HttpAnswer answer = QCoro::waitFor(client.get(url));
        QVERIFY(answer.error);
        QCOMPARE(answer.error->code, int(QNetworkReply::SslHandshakeFailedError));
        // A refused handshake must leave the body empty, not merely an error beside it.
        QCOMPARE(answer.body, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
