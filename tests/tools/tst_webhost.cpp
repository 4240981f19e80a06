/*
 * Exercises WebHostServer, a local HTTPS server built from a certificate and key, through one
 * QNetworkAccessManager. Each case fetches an address with the get helper and checks the status,
 * content type and body. One shared server, started once in initTestCase, serves the page cases.
 * The language-list cases each start their own server with a chosen LanguageListAnswer and also
 * read back the request paths that server recorded. init clears the connection cache before every
 * case, and the last two cases check that the server fails for a client that does not trust its
 * certificate or speaks plain HTTP.
 */
#include "WebHostServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    std::unique_ptr<QNetworkReply> get(const QString &url, const QSslCertificate &trusted,
                                       int timeoutMs = 10'000)
    {
        QNetworkRequest request{QUrl(url)};
        // The transfer timeout ends a request to a silent server as cancelled;
        // canLeaveTheLanguageListUnanswered relies on this with 500 ms.
        request.setTransferTimeout(timeoutMs);
        // Starting from the default configuration keeps the system CAs and only adds the built
        // certificate, so a null certificate leaves the server untrusted.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (!trusted.isNull())
            tls.addCaCertificate(trusted);
        request.setSslConfiguration(tls);
        // The unique_ptr owns the reply, so it is deleted when the caller's variable leaves scope.
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        // The spy is made before waiting so a finished signal emitted inside the nested event loop
        // is recorded; an already finished reply skips the wait, which is fixed at 10 seconds
        // whatever timeoutMs is.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10'000);
        return reply;
    }

    // One manager serves every case; init clears its connection cache between them.
    QNetworkAccessManager m_network;

private slots:
    // The shared server must be listening before any case reads m_server.host(); a zero result
    // from listen fails the whole run here.
    void initTestCase() { QVERIFY(m_server.listen() != 0); }

    // A fresh connection for every case, so no TLS session of an earlier case is reused.
    void init() { m_network.clearConnectionCache(); }

    // Each row gives the path with its query, the expected title, and the class the page markup
    // must carry; appending &dark to the query selects the dark row.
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
        // A path with no query at all still yields the light page.
        QTest::newRow("privacy without a query")
            << u"/wellness/privacy.php"_s << QByteArray("Privacy Policy") << QByteArray("light");
    }

    // Expects a 200 text/html answer whose title and appearance class match the row, with no "{{"
    // left, so no template placeholder stayed unfilled.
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

    // An address outside the served pages, here faq.php beside terms and privacy, must get 404.
    void answersOtherAddressesWithNotFound()
    {
        const auto reply = get(u"https://"_s + m_server.host() + u"/wellness/faq.php"_s,
                               WebHostServer::builtCertificate());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    // Each row pairs the server's chosen behaviour with the status, exact content type and shape
    // the body must parse into; "none" means the body is not JSON at all.
    void servesTheLanguageList_data()
    {
        QTest::addColumn<LanguageListAnswer>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("shape"); // what the JSON holds, or "none"

        QTest::newRow("normal") << LanguageListAnswer::Normal << 200
                                << QByteArray("application/json") << u"list"_s;
        QTest::newRow("status 500")
            << LanguageListAnswer::Status500 << 500 << QByteArray("text/plain") << u"none"_s;
        QTest::newRow("not JSON") << LanguageListAnswer::NotJson << 200 << QByteArray("text/html")
                                  << u"none"_s;
        QTest::newRow("JSON array")
            << LanguageListAnswer::JsonArray << 200 << QByteArray("application/json") << u"array"_s;
        QTest::newRow("no languages") << LanguageListAnswer::NoLanguages << 200
                                      << QByteArray("application/json") << u"no languages"_s;
        QTest::newRow("languages of another shape")
            << LanguageListAnswer::LanguagesOtherShape << 200 << QByteArray("application/json")
            << u"languages object"_s;
        QTest::newRow("odd values")
            << LanguageListAnswer::OddValues << 200 << QByteArray("application/json") << u"list"_s;
        QTest::newRow("very large")
            << LanguageListAnswer::Huge << 200 << QByteArray("application/json") << u"list"_s;
    }

    void servesTheLanguageList()
    {
        QFETCH(LanguageListAnswer, answer);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, shape);
        // A server of its own per row, since the answer is fixed when the server is built.
        WebHostServer server(WebHostServer::builtCertificate(), WebHostServer::builtKey(), answer);
        QVERIFY(server.listen() != 0);
        // The path repeats appname and iOS; it is compared verbatim with languageListRequests, so
        // the server must record the path unchanged, duplicates included.
        const QString path = u"/VTR/grid.php?appname=a&lang=en&iOS&appname=a&type=isLang"
                             "&page=isLang&versioncode=1&iOS"_s;

        const auto reply =
            get(u"https://"_s + server.host() + path, WebHostServer::builtCertificate());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), contentType);
        QCOMPARE(server.languageListRequests(), QStringList{path});
        const QByteArray body = reply->readAll();
        const QJsonDocument json = QJsonDocument::fromJson(body);
        // Read before the shape checks; for an array or unparsed document json.object() is empty,
        // so languages is undefined there.
        const QJsonValue languages = json.object().value(u"languages"_s);
        if (shape == u"none"_s) {
            QVERIFY(json.isNull());
        } else if (shape == u"array"_s) {
            QVERIFY(json.isArray());
        } else if (shape == u"no languages"_s) {
            QVERIFY(json.isObject());
            QVERIFY(languages.isUndefined());
        } else if (shape == u"languages object"_s) {
            QVERIFY(languages.isObject());
        } else {
            QVERIFY(languages.isArray());
        }
        // Only the normal list must hold at least 12 entries, each code taken from a language
        // object's "code" field, including these five.
        if (answer == LanguageListAnswer::Normal) {
            QStringList codes;
            for (const QJsonValue &language : languages.toArray())
                codes.append(language.toObject().value(u"code"_s).toString());
            QVERIFY(codes.size() >= 12);
            for (const QString &code : {u"zh-CN"_s, u"iw"_s, u"en"_s, u"ja"_s, u"pt-BR"_s})
                QVERIFY2(codes.contains(code), qPrintable(code));
        }
        // The huge answer must deliver at least 10,000,000 bytes within the 10-second transfer
        // timeout.
        if (answer == LanguageListAnswer::Huge)
            QVERIFY(body.size() >= 10'000'000);
    }

    // With NoAnswer the server takes the request but never replies; the 500 ms transfer timeout
    // cancels it, and the request is still counted once.
    void canLeaveTheLanguageListUnanswered()
    {
        WebHostServer server(WebHostServer::builtCertificate(), WebHostServer::builtKey(),
                             LanguageListAnswer::NoAnswer);
        QVERIFY(server.listen() != 0);
        const auto reply = get(u"https://"_s + server.host() + u"/VTR/grid.php?iOS"_s,
                               WebHostServer::builtCertificate(), 500);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QCOMPARE(server.languageListRequests().size(), 1);
    }

    // fromString yields something testable as a bool that is false for an unknown word; spellings
    // joins the accepted spellings with ", ", and all nine must be accepted.
    void readsTheLanguageListSwitches()
    {
        QCOMPARE(LanguageList::fromString(u"odd-values"), LanguageListAnswer::OddValues);
        QCOMPARE(LanguageList::fromString(u"no-answer"), LanguageListAnswer::NoAnswer);
        QVERIFY(!LanguageList::fromString(u"sometimes"));
        const QStringList spellings = LanguageList::spellings().split(u", "_s);
        QCOMPARE(spellings.size(), 9);
        for (const QString &spelling : spellings)
            QVERIFY2(LanguageList::fromString(spelling), qPrintable(spelling));
    }

    // A null certificate adds nothing to the default CAs, so the handshake must fail and no body
    // arrive.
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
