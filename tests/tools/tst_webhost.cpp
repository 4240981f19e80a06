#include "WebHostServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestWebHost : public QObject {
    Q_OBJECT

    WebHostServer m_server{WebHostServer::builtCertificate(), WebHostServer::builtKey()};

    // Fetches `url` trusting `trusted` (nothing extra when null); returns the finished reply.
    std::unique_ptr<QNetworkReply> get(const QString &url, const QSslCertificate &trusted)
    {
        QNetworkRequest request{QUrl(url)};
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (!trusted.isNull())
            tls.addCaCertificate(trusted);
        request.setSslConfiguration(tls);
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10'000);
        return reply;
    }

    QNetworkAccessManager m_network;

private slots:
    void initTestCase() { QVERIFY(m_server.listen() != 0); }

    // A fresh connection for every case, so no TLS session of an earlier case is reused.
    void init() { m_network.clearConnectionCache(); }

    void servesItsPagesInBothAppearances_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("appearance");

        const QByteArray query = "?appname=Brisvale&apptitle=Brisvale&loadcount=1&lang=en&iOS";
        QTest::newRow("terms, light") << u"/wellness/terms.php"_s + QString::fromUtf8(query)
                                      << QByteArray("Terms of Use") << QByteArray("light");
        QTest::newRow("terms, dark")
            << u"/wellness/terms.php"_s + QString::fromUtf8(query) + u"&dark"_s
            << QByteArray("Terms of Use") << QByteArray("dark");
        QTest::newRow("privacy, light") << u"/wellness/privacy.php"_s + QString::fromUtf8(query)
                                        << QByteArray("Privacy Policy") << QByteArray("light");
        QTest::newRow("privacy, dark")
            << u"/wellness/privacy.php"_s + QString::fromUtf8(query) + u"&dark"_s
            << QByteArray("Privacy Policy") << QByteArray("dark");
        QTest::newRow("privacy without a query")
            << u"/wellness/privacy.php"_s << QByteArray("Privacy Policy") << QByteArray("light");
    }

    void servesItsPagesInBothAppearances()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, appearance);

        const auto reply =
            get(u"https://"_s + m_server.host() + path, WebHostServer::builtCertificate());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader)
                    .toString()
                    .startsWith(u"text/html"_s));
        const QByteArray html = reply->readAll();
        QVERIFY(html.contains(QByteArray("<title>" + title + "</title>")));
        QVERIFY(html.contains(QByteArray("class=\"" + appearance + "\"")));
        QVERIFY(!html.contains("{{"));
    }

    void answersOtherAddressesWithNotFound()
    {
        const auto reply = get(u"https://"_s + m_server.host() + u"/wellness/faq.php"_s,
                               WebHostServer::builtCertificate());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    void isRefusedByAClientThatDoesNotTrustItsCertificate()
    {
        const auto reply =
            get(u"https://"_s + m_server.host() + u"/wellness/terms.php"_s, QSslCertificate());
        QVERIFY2(reply->error() != QNetworkReply::NoError, "an unknown certificate was accepted");
        QVERIFY(reply->readAll().isEmpty());
    }

    void speaksNoPlainHttp()
    {
        const auto reply =
            get(u"http://"_s + m_server.host() + u"/wellness/terms.php"_s, QSslCertificate());
        QVERIFY(reply->error() != QNetworkReply::NoError);
    }
};

QTEST_GUILESS_MAIN(TestWebHost)
#include "tst_webhost.moc"
