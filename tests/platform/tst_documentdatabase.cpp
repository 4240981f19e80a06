/*
 * Drives DocumentDatabase, a coroutine client of a document store, against a DocumentDatabasePeer
 * server that the test starts. init() gives each case a fresh database name (case1, case2, and so
 * on), which the client is expected to create on first use. Writes answer an optional Error, and
 * queries answer a variant of the documents or an Error; await() runs each task to its end. Cases
 * that need TLS, or a record of the requests sent, go through a DatabaseProxy. signWithWebHostKey
 * uses the openssl program to make the certificates for the pinning rows.
 */
#include "DocumentDatabase.h"
#include "DocumentDatabasePeer.h"
#include "TestSupport.h"
#include "WebHostServer.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// The users collection as path segments; a document path is this list followed by the document id,
// as inUsers builds it.
const QStringList users{u"apps"_s, u"app.quellmark.main"_s, u"users"_s};

QStringList inUsers(const QString &documentId)
{
    return QStringList(users) << documentId;
}

// QCoro::waitFor runs an event loop until the task finishes, so network replies still arrive while
// the test blocks here.
template <typename T> T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

// A certificate made for `name` and signed with the local web host's key (as its issuer), as
// whoever holds that key could make one; its own key lies beside it as "<stem>-key.pem".
bool signWithWebHostKey(const QTemporaryDir &folder, const QString &stem, const QString &name)
{
    // The pinned certificate and key go to files because the openssl command reads its CA from
    // disk.
    const QString webHost =
        writeFile(folder, u"web-host.pem"_s, WebHostServer::builtCertificate().toPem());
    const QString webHostKey =
        writeFile(folder, u"web-host-key.pem"_s, WebHostServer::builtKey().toPem());
    const QString request = folder.filePath(stem + u"-request.pem"_s);
    const QString alternative = (name.front().isDigit() ? u"IP:"_s : u"DNS:"_s) + name;
    // First a new key and a signing request, then a certificate issued from that request with the
    // web host's certificate as CA, with its extensions copied so that the alternative name is
    // kept.
    const QList<QStringList> steps{
        {u"req"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-subj"_s, u"/CN="_s + name,
         u"-addext"_s, u"subjectAltName="_s + alternative, u"-keyout"_s,
         folder.filePath(stem + u"-key.pem"_s), u"-out"_s, request},
        {u"x509"_s, u"-req"_s, u"-in"_s, request, u"-CA"_s, webHost, u"-CAkey"_s, webHostKey,
         u"-set_serial"_s, u"2"_s, u"-days"_s, u"30"_s, u"-copy_extensions"_s, u"copy"_s, u"-out"_s,
         folder.filePath(stem + u".pem"_s)}};
    for (const QStringList &arguments : steps) {
        QProcess openssl;
        openssl.start(u"openssl"_s, arguments);
        // Taking more than 30 s, or a nonzero exit, stops the steps and logs openssl's error text.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            qWarning().noquote() << openssl.readAllStandardError();
            return false;
        }
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDocumentDatabase : public QObject {
    Q_OBJECT

    DocumentDatabasePeer m_peer;
    // Replaced in init() for each case, which ends the previous case's client.
    std::unique_ptr<DocumentDatabase> m_database;
    int m_databaseNumber = 0;
    QTemporaryDir m_certificates;

    // The address of this case's database on the peer, as a client outside the app reaches it.
    QString caseDatabase() const
    {
        // m_databaseNumber was already incremented in init(), so this names the current client's
        // database.
        return m_peer.address().toString() + u"/case%1"_s.arg(m_databaseNumber);
    }

    // Deletes this case's database at the peer, as its keeper might while the app runs.
    void deleteCaseDatabase()
    {
        QNetworkAccessManager network;
        // The unique_ptr frees the reply on every return, including an early return from a failing
        // QTRY.
        std::unique_ptr<QNetworkReply> deleted(
            network.deleteResource(QNetworkRequest(QUrl(caseDatabase()))));
        QTRY_VERIFY(deleted->isFinished());
        QCOMPARE(deleted->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }

    QList<StoredDocument> where(const QStringList &collection, const QString &field,
                                const QString &value)
    {
        auto found = await(m_database->documentsWhere(collection, field, value));
        // The Error is logged first, because std::get then throws std::bad_variant_access.
        if (auto *error = std::get_if<Error>(&found))
            qWarning() << error->localizedDescription;
        return std::get<QList<StoredDocument>>(found);
    }

    std::optional<QVariantMap> only(const QString &field, const QString &value)
    {
        const QList<StoredDocument> found = where(users, field, value);
        // Both zero and several matches give nullopt, so a comparison with an expected map also
        // fails when there are duplicates.
        if (found.size() != 1)
            return std::nullopt;
        return found.first().data;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_peer.isRunning(), qPrintable(m_peer.error()));
        QVERIFY(signWithWebHostKey(m_certificates, u"localhost"_s, u"localhost"_s));
        QVERIFY(signWithWebHostKey(m_certificates, u"loopback"_s, u"127.0.0.1"_s));
    }

    // A database of its own for every case, made by the client on first use.
    void init()
    {
        m_database = std::make_unique<DocumentDatabase>(
            QUrl(m_peer.address().toString() + u"/case%1"_s.arg(++m_databaseNumber)));
    }

    void updateFailsForAMissingDocumentAndWritesNothing()
    {
        const auto error = await(
            m_database->updateDocument(inUsers(u"ana@example.com"_s), {{u"userName"_s, u"Ana"_s}}));
        QVERIFY(error);
        QCOMPARE(error->code, int(DocumentDatabase::documentNotFound));
        // The query shows that the failed update created no document.
        QCOMPARE(where(users, u"userName"_s, u"Ana"_s).size(), 0);
    }

    void setCreatesThenUpdateChangesOnlyTheGivenFields()
    {
        const QStringList path = inUsers(u"ana@example.com"_s);
        QCOMPARE(await(m_database->setDocument(
                     path, {{u"userName"_s, u"Ana"_s}, {u"uniqueId"_s, u"apple-1"_s}})),
                 std::nullopt);
        // An update merges: uniqueId from the earlier set stays, userName is overwritten and
        // uniqueId_g is added.
        QCOMPARE(await(m_database->updateDocument(
                     path, {{u"userName"_s, u"Ana B."_s}, {u"uniqueId_g"_s, u"g-7"_s}})),
                 std::nullopt);
        const QVariantMap expected{{u"userName"_s, u"Ana B."_s},
                                   {u"uniqueId"_s, u"apple-1"_s},
                                   {u"uniqueId_g"_s, u"g-7"_s}};
        QCOMPARE(only(u"uniqueId"_s, u"apple-1"_s), expected);
    }

    void setReplacesTheWholeDocument()
    {
        const QStringList path = inUsers(u"ana@example.com"_s);
        QCOMPARE(await(m_database->setDocument(
                     path, {{u"userName"_s, u"Ana"_s}, {u"uniqueId"_s, u"apple-1"_s}})),
                 std::nullopt);
        // A second set replaces the document, so uniqueId is gone afterwards.
        QCOMPARE(await(m_database->setDocument(path, {{u"userName"_s, u"Ana"_s}})), std::nullopt);
        QCOMPARE(only(u"userName"_s, u"Ana"_s), (QVariantMap{{u"userName"_s, u"Ana"_s}}));
    }

    // Two updates of one document at the same time: the one that meets a conflict reads the
    // other's write and merges again, so neither field is lost.
    void overlappingUpdatesLoseNothing()
    {
        const QStringList path = inUsers(u"ana@example.com"_s);
        QCOMPARE(await(m_database->setDocument(path, {{u"userEmail"_s, u"ana@example.com"_s}})),
                 std::nullopt);
        // Both tasks are made before either is awaited, so their requests overlap at the server.
        auto first = m_database->updateDocument(path, {{u"userName"_s, u"Ana"_s}});
        auto second = m_database->updateDocument(path, {{u"userImage"_s, u"https://p/1"_s}});
        QCOMPARE(await(std::move(first)), std::nullopt);
        QCOMPARE(await(std::move(second)), std::nullopt);
        const QVariantMap expected{{u"userEmail"_s, u"ana@example.com"_s},
                                   {u"userName"_s, u"Ana"_s},
                                   {u"userImage"_s, u"https://p/1"_s}};
        QCOMPARE(only(u"userEmail"_s, u"ana@example.com"_s), expected);
    }

    void queryFindsOnlyTheCollectionsOwnDocuments()
    {
        const QStringList otherApp{u"apps"_s, u"another.app"_s, u"users"_s};
        const QStringList favourites = inUsers(u"ana@example.com"_s) << u"fav_quotes"_s;
        // Four documents share uniqueId apple-1: two in users, one in another app's users and one
        // in a fav_quotes collection under ana. Only the first two may match.
        for (const auto &[collection, id] :
             {std::pair{users, u"ana@example.com"_s}, std::pair{users, u"bo+1@example.com"_s},
              std::pair{otherApp, u"cy@example.com"_s}, std::pair{favourites, u"q1"_s}}) {
            QCOMPARE(await(m_database->setDocument(QStringList(collection) << id,
                                                   {{u"uniqueId"_s, u"apple-1"_s}})),
                     std::nullopt);
        }
        // A different value, so di must not match the apple-1 query.
        QCOMPARE(await(m_database->setDocument(inUsers(u"di@example.com"_s),
                                               {{u"uniqueId"_s, u"apple-2"_s}})),
                 std::nullopt);

        const QList<StoredDocument> found = where(users, u"uniqueId"_s, u"apple-1"_s);
        QStringList ids;
        for (const StoredDocument &document : found) {
            ids << document.documentId;
            // Fields only: the store's own bookkeeping stays out.
            QCOMPARE(document.data, (QVariantMap{{u"uniqueId"_s, u"apple-1"_s}}));
        }
        ids.sort();
        QCOMPARE(ids, (QStringList{u"ana@example.com"_s, u"bo+1@example.com"_s}));
        QCOMPARE(where(users, u"uniqueId"_s, u"nobody"_s).size(), 0);
    }

    void aQueryIsNotCutOffAtTheServersDefaultLimit()
    {
        // Thirty documents with one shared value; the query must return every one of them.
        for (int i = 0; i < 30; ++i)
            QCOMPARE(await(m_database->setDocument(inUsers(u"user%1@example.com"_s.arg(i)),
                                                   {{u"uniqueId"_s, u"shared"_s}})),
                     std::nullopt);
        QCOMPARE(where(users, u"uniqueId"_s, u"shared"_s).size(), 30);
    }

    void aDatabaseThatIsDownGivesAnErrorForEveryCall()
    {
        DocumentDatabasePeer peer;
        QVERIFY(peer.isRunning());
        DocumentDatabase database(QUrl(peer.address().toString() + u"/down"_s));
        // The peer stops after the client is made, so each call meets a server that is gone.
        peer.stop();
        // QVERIFY on the optional passes only when an Error is present.
        QVERIFY(await(database.setDocument(inUsers(u"ana@example.com"_s), {})));
        QVERIFY(await(database.updateDocument(inUsers(u"ana@example.com"_s), {})));
        auto found = await(database.documentsWhere(users, u"uniqueId"_s, u"x"_s));
        QVERIFY(std::holds_alternative<Error>(found));
    }

    // The database behind TLS, with the certificate of each row: only the local web host's own
    // certificate, at the address it is made for, is taken without an authority.
    void onlyThePinnedCertificateAtItsOwnHostIsTaken_data()
    {
        QTest::addColumn<QString>("certificate"); // a file stem in m_certificates; none: the pin
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("taken");

        QTest::newRow("the pinned certificate at its own address")
            << QString() << u"127.0.0.1"_s << true;
        QTest::newRow("the pinned certificate at another name of the same machine")
            << QString() << u"localhost"_s << false;
        QTest::newRow("another name's certificate signed with the web host's key")
            << u"localhost"_s << u"localhost"_s << false;
        QTest::newRow("a certificate for the same address signed with the web host's key")
            << u"loopback"_s << u"127.0.0.1"_s << false;
    }

    void onlyThePinnedCertificateAtItsOwnHostIsTaken()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, host);
        QFETCH(bool, taken);
        // The proxy takes TLS with the row's certificate and forwards to the plain peer, recording
        // every request it passes on.
        DatabaseProxy proxy(m_peer.address());
        if (certificate.isEmpty()) {
            proxy.sslSetup(WebHostServer::builtCertificate(), WebHostServer::builtKey());
        } else {
            proxy.sslSetup(
                QSslCertificate(readFile(m_certificates.filePath(certificate + u".pem"_s))),
                QSslKey(readFile(m_certificates.filePath(certificate + u"-key.pem"_s)), QSsl::Rsa));
        }
        const quint16 port = proxy.listen();
        QVERIFY(port != 0);
        // It uses this case's database number, so the check through m_database looks in the same
        // database.
        DocumentDatabase overTls(
            QUrl(u"https://%1:%2/case%3"_s.arg(host).arg(port).arg(m_databaseNumber)));

        const std::optional<Error> error =
            await(overTls.setDocument(inUsers(u"ana@example.com"_s), {{u"uniqueId"_s, u"a-1"_s}}));
        // !error is true on success, and it must equal the row's expectation.
        QCOMPARE(!error, taken);
        if (!taken)
            QVERIFY(proxy.requests().isEmpty());
        // Read straight from the peer.
        QCOMPARE(where(users, u"uniqueId"_s, u"a-1"_s).size(), taken ? 1 : 0);
    }

    // A database deleted while the app runs is made again by the next call, which then does its
    // work once.
    void aDeletedDatabaseIsMadeAgain_data()
    {
        QTest::addColumn<bool>("query");
        QTest::addColumn<QStringList>("afterDeletion"); // what the call asks, in order

        const QString document = u"/apps%2Fapp.quellmark.main%2Fusers%2Fana%40example.com"_s;
        // A write: GET finds the database gone, PUT remakes it, then the write runs again as a GET
        // and a PUT of the document.
        QTest::newRow("a write") << false
                                 << QStringList{u"GET "_s + document, u"PUT "_s,
                                                u"GET "_s + document, u"PUT "_s + document};
        // A query: _find fails, PUT remakes the database, the index is made again, and _find runs
        // once more.
        QTest::newRow("a query") << true
                                 << QStringList{u"POST /_find"_s, u"PUT "_s, u"POST /_index"_s,
                                                u"POST /_find"_s};
    }

    void aDeletedDatabaseIsMadeAgain()
    {
        QFETCH(bool, query);
        QFETCH(QStringList, afterDeletion);
        DatabaseProxy proxy(m_peer.address());
        const quint16 port = proxy.listen();
        QVERIFY(port != 0);
        const QString name = u"/case%1"_s.arg(m_databaseNumber);
        DocumentDatabase database(QUrl(u"http://127.0.0.1:%1"_s.arg(port) + name));
        const QStringList path = inUsers(u"ana@example.com"_s);
        QCOMPARE(await(database.setDocument(path, {{u"uniqueId"_s, u"a-1"_s}})), std::nullopt);
        auto before = await(database.documentsWhere(users, u"uniqueId"_s, u"a-1"_s));
        QCOMPARE(std::get<QList<StoredDocument>>(before).size(), 1);
        deleteCaseDatabase();
        // Requests made before the deletion are counted, so that only the ones after it are
        // compared.
        const qsizetype asked = proxy.requests().size();

        if (query) {
            auto found = await(database.documentsWhere(users, u"uniqueId"_s, u"a-1"_s));
            QVERIFY(std::holds_alternative<QList<StoredDocument>>(found));
            // The remade database is empty, so the query succeeds with no documents.
            QCOMPARE(std::get<QList<StoredDocument>>(found).size(), 0);
        } else {
            QCOMPARE(await(database.setDocument(path, {{u"uniqueId"_s, u"a-2"_s}})), std::nullopt);
            QCOMPARE(only(u"uniqueId"_s, u"a-2"_s), (QVariantMap{{u"uniqueId"_s, u"a-2"_s}}));
        }
        QStringList expected;
        for (const QString &request : afterDeletion)
            expected << request.section(u' ', 0, 0) + u' ' + name + request.section(u' ', 1);
        QCOMPARE(proxy.requests().mid(asked), expected);
    }

    // A server with an administrator lets only them make databases. The name and password in
    // the address go with every request, and no error tells the password.
    void credentialsInTheAddressAreSentAndNeverTold()
    {
        DocumentDatabasePeer peer;
        QVERIFY(peer.isRunning());
        QNetworkAccessManager network;
        QNetworkRequest admin(QUrl(peer.address().toString() + u"/_config/admins/keeper"_s));
        admin.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        // The JSON string is the administrator's password; in the addresses below its @ is
        // percent-encoded as %40.
        QNetworkReply *made = network.put(admin, QByteArrayLiteral("\"s3cret@home\""));
        QTRY_VERIFY(made->isFinished());
        QCOMPARE(made->error(), QNetworkReply::NoError);
        delete made;

        // authority() holds the host and port, and the credentials are put in front of it.
        const QString host = peer.address().authority();
        DocumentDatabase keeper(QUrl(u"http://keeper:s3cret%40home@"_s + host + u"/kept"_s));
        QCOMPARE(await(keeper.setDocument(inUsers(u"ana@example.com"_s), {{u"a"_s, u"1"_s}})),
                 std::nullopt);
        QCOMPARE(await(keeper.updateDocument(inUsers(u"ana@example.com"_s), {{u"b"_s, u"2"_s}})),
                 std::nullopt);

        // A wrong password, for a database that does not yet exist, must make creating it fail.
        DocumentDatabase stranger(QUrl(u"http://keeper:wrong-secret@"_s + host + u"/other"_s));
        const std::optional<Error> refused =
            await(stranger.setDocument(inUsers(u"ana@example.com"_s), {}));
        QVERIFY(refused);
        // The error's text must not contain the password from the address.
        QVERIFY2(!refused->localizedDescription.contains(u"wrong-secret"_s),
                 qPrintable(refused->localizedDescription));
    }
};

QTEST_GUILESS_MAIN(TestDocumentDatabase)
#include "tst_documentdatabase.moc"
