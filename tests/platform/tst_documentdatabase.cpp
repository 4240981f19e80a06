#include "DocumentDatabase.h"
#include "DocumentDatabasePeer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList users{u"apps"_s, u"app.quellmark.main"_s, u"users"_s};

QStringList inUsers(const QString &documentId)
{
    return QStringList(users) << documentId;
}

template <typename T> T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class TestDocumentDatabase : public QObject {
    Q_OBJECT

    DocumentDatabasePeer m_peer;
    std::unique_ptr<DocumentDatabase> m_database;
    int m_databaseNumber = 0;

    QList<StoredDocument> where(const QStringList &collection, const QString &field,
                                const QString &value)
    {
        auto found = await(m_database->documentsWhere(collection, field, value));
        if (auto *error = std::get_if<Error>(&found))
            qWarning() << error->localizedDescription;
        return std::get<QList<StoredDocument>>(found);
    }

    std::optional<QVariantMap> only(const QString &field, const QString &value)
    {
        const QList<StoredDocument> found = where(users, field, value);
        if (found.size() != 1)
            return std::nullopt;
        return found.first().data;
    }

private slots:
    void initTestCase() { QVERIFY2(m_peer.isRunning(), qPrintable(m_peer.error())); }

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
        QCOMPARE(where(users, u"userName"_s, u"Ana"_s).size(), 0);
    }

    void setCreatesThenUpdateChangesOnlyTheGivenFields()
    {
        const QStringList path = inUsers(u"ana@example.com"_s);
        QCOMPARE(await(m_database->setDocument(
                     path, {{u"userName"_s, u"Ana"_s}, {u"uniqueId"_s, u"apple-1"_s}})),
                 std::nullopt);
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
        for (const auto &[collection, id] :
             {std::pair{users, u"ana@example.com"_s}, std::pair{users, u"bo+1@example.com"_s},
              std::pair{otherApp, u"cy@example.com"_s}, std::pair{favourites, u"q1"_s}}) {
            QCOMPARE(await(m_database->setDocument(QStringList(collection) << id,
                                                   {{u"uniqueId"_s, u"apple-1"_s}})),
                     std::nullopt);
        }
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
        peer.stop();
        QVERIFY(await(database.setDocument(inUsers(u"ana@example.com"_s), {})));
        QVERIFY(await(database.updateDocument(inUsers(u"ana@example.com"_s), {})));
        auto found = await(database.documentsWhere(users, u"uniqueId"_s, u"x"_s));
        QVERIFY(std::holds_alternative<Error>(found));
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
        QNetworkReply *made = network.put(admin, QByteArrayLiteral("\"s3cret@home\""));
        QTRY_VERIFY(made->isFinished());
        QCOMPARE(made->error(), QNetworkReply::NoError);
        delete made;

        const QString host = peer.address().authority();
        DocumentDatabase keeper(QUrl(u"http://keeper:s3cret%40home@"_s + host + u"/kept"_s));
        QCOMPARE(await(keeper.setDocument(inUsers(u"ana@example.com"_s), {{u"a"_s, u"1"_s}})),
                 std::nullopt);
        QCOMPARE(await(keeper.updateDocument(inUsers(u"ana@example.com"_s), {{u"b"_s, u"2"_s}})),
                 std::nullopt);

        DocumentDatabase stranger(QUrl(u"http://keeper:wrong-secret@"_s + host + u"/other"_s));
        const std::optional<Error> refused =
            await(stranger.setDocument(inUsers(u"ana@example.com"_s), {}));
        QVERIFY(refused);
        QVERIFY2(!refused->localizedDescription.contains(u"wrong-secret"_s),
                 qPrintable(refused->localizedDescription));
    }
};

QTEST_GUILESS_MAIN(TestDocumentDatabase)
#include "tst_documentdatabase.moc"
