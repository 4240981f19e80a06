/*
 * Tests FirestoreTaskHandler against a local DocumentDatabasePeer owned by the test object, with
 * each case using a database of its own under a numbered path. The handler builds collection paths
 * from the bundle identifier and the stored userEmail. It writes a document by updating it, or
 * creating it when it is missing, and prints either a success line or an "Error writing document:
 * " line. The failure cases route writes through a DatabaseProxy set to answer with a chosen
 * status, or stop a peer before writing, and then check that exactly one error line is printed and
 * that the stored document is untouched.
 */
#include "Bundle.h"
#include "DocumentDatabase.h"
#include "DocumentDatabasePeer.h"
#include "FirestoreTaskHandler.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
// The console line expected after each successful write.
const QString written = u"Document successfully written!"_s;
} // namespace

class TestFirestoreTaskHandler : public QObject {
    Q_OBJECT

    DocumentDatabasePeer m_peer;
    QTemporaryDir m_folder;
    // Incremented before use, so the first database is /case1 and no two cases share one.
    int m_databaseNumber = 0;

    // A database of its own for every case.
    DocumentDatabase freshDatabase()
    {
        return DocumentDatabase(
            QUrl(m_peer.address().toString() + u"/case%1"_s.arg(++m_databaseNumber)));
    }

    // Waits for the query to finish; an Error result becomes an empty list, so a failed query
    // shows up as a wrong count.
    QList<StoredDocument> where(DocumentDatabase &database, const QStringList &collection,
                                const QString &field, const QString &value)
    {
        auto found = QCoro::waitFor(database.documentsWhere(collection, field, value));
        return std::holds_alternative<Error>(found) ? QList<StoredDocument>()
                                                    : std::get<QList<StoredDocument>>(found);
    }

private slots:
    // Every other case needs the peer; on failure, the peer's own error text is shown.
    void initTestCase() { QVERIFY2(m_peer.isRunning(), qPrintable(m_peer.error())); }

    void collectionPaths_data()
    {
        QTest::addColumn<std::optional<QString>>("bundleIdentifier");
        QTest::addColumn<std::optional<QString>>("userEmail");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("favQuotes");

        QTest::newRow("bundle and e-mail")
            << std::optional(u"app.quellmark.main"_s) << std::optional(u"ana@example.com"_s)
            << QStringList{u"apps"_s, u"app.quellmark.main"_s, u"users"_s}
            << QStringList{u"apps"_s, u"app.quellmark.main"_s, u"users"_s, u"ana@example.com"_s,
                           u"fav_quotes"_s};
        // A missing identifier or e-mail is replaced by a single space in its path segment.
        QTest::newRow("no bundle identifier, no e-mail")
            << std::optional<QString>() << std::optional<QString>()
            << QStringList{u"apps"_s, u" "_s, u"users"_s}
            << QStringList{u"apps"_s, u" "_s, u"users"_s, u" "_s, u"fav_quotes"_s};
    }

    void collectionPaths()
    {
        QFETCH(std::optional<QString>, bundleIdentifier);
        QFETCH(std::optional<QString>, userEmail);
        // Each row uses its own defaults file named after its data tag, so one row's e-mail cannot
        // reach the other row.
        UserDefaults defaults(m_folder.filePath(QString::fromUtf8(QTest::currentDataTag())));
        if (userEmail)
            defaults.setString(u"userEmail"_s, *userEmail);
        DocumentDatabase database = freshDatabase();
        const Bundle bundle(bundleIdentifier, QVariantMap());
        FirestoreTaskHandler handler(database, bundle, defaults);
        // QTEST compares the result against the current row's column of that name.
        QTEST(handler.collectionReference(CollectionKind::users), "users");
        QTEST(handler.collectionReference(CollectionKind::favQuotes), "favQuotes");
    }

    // A first write creates the document; a later one changes only its own fields and keeps
    // what another sign-in wrote.
    void updatesElseCreates()
    {
        ConsoleCapture console;
        UserDefaults defaults(m_folder.filePath(u"updates"_s));
        DocumentDatabase database = freshDatabase();
        const Bundle bundle(u"app.quellmark.main"_s, QVariantMap());
        FirestoreTaskHandler handler(database, bundle, defaults);
        const QStringList users = handler.collectionReference(CollectionKind::users);

        handler.updateDocument(CollectionKind::users, u"ana@example.com"_s,
                               {{u"userName"_s, u"Ana"_s},
                                {u"userEmail"_s, u"ana@example.com"_s},
                                {u"uniqueId"_s, u"apple-1"_s}});
        // The write finishes after updateDocument returns, so the case waits for its console line
        // before going on.
        QTRY_COMPARE(console.lines(), QStringList{written});
        handler.updateDocument(CollectionKind::users, u"ana@example.com"_s,
                               {{u"userName"_s, u"Ana B."_s},
                                {u"userEmail"_s, u"ana@example.com"_s},
                                {u"userImage"_s, u"https://pictures.example/ana=s200"_s},
                                {u"uniqueId_g"_s, u"g-7"_s}});
        QTRY_COMPARE(console.lines(), (QStringList{written, written}));

        // The merged document, stored under the e-mail as its id, keeps uniqueId from the first
        // write, takes the new userName and adds userImage and uniqueId_g from the second.
        const QList<StoredDocument> found = where(database, users, u"uniqueId"_s, u"apple-1"_s);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().documentId, u"ana@example.com"_s);
        QCOMPARE(found.first().data,
                 (QVariantMap{{u"userName"_s, u"Ana B."_s},
                              {u"userEmail"_s, u"ana@example.com"_s},
                              {u"userImage"_s, u"https://pictures.example/ana=s200"_s},
                              {u"uniqueId_g"_s, u"g-7"_s},
                              {u"uniqueId"_s, u"apple-1"_s}}));
    }

    void aBundleWithoutIdentifierWritesUnderOneSpace()
    {
        ConsoleCapture console;
        UserDefaults defaults(m_folder.filePath(u"space"_s));
        DocumentDatabase database = freshDatabase();
        const Bundle bundle(std::nullopt, QVariantMap());
        FirestoreTaskHandler handler(database, bundle, defaults);
        handler.updateDocument(CollectionKind::users, u"ana@example.com"_s,
                               {{u"uniqueId"_s, u"apple-1"_s}});
        QTRY_COMPARE(console.lines(), QStringList{written});
        // A query on the path with the single-space segment finds the document.
        QCOMPARE(
            where(database, {u"apps"_s, u" "_s, u"users"_s}, u"uniqueId"_s, u"apple-1"_s).size(),
            1);
    }

    // The update fails for another reason than a missing document: nothing replaces the
    // stored document, which keeps every field, and the failure is printed.
    void aFailedUpdateKeepsEveryField_data()
    {
        // Each row makes the proxy answer `times` document writes with `status` and `body`; the
        // conflict row is meant to fail every attempt.
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("one server error")
            << 1 << 500 << QByteArray(R"({"error":"unknown_error","reason":"passing fault"})");
        QTest::newRow("a conflict at every attempt")
            << 8 << 409
            << QByteArray(R"({"error":"conflict","reason":"Document update conflict."})");
    }

    void aFailedUpdateKeepsEveryField()
    {
        QFETCH(int, times);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        DatabaseProxy proxy(m_peer.address());
        const quint16 port = proxy.listen();
        // A port of 0 means the proxy is not listening, so the case stops there.
        QVERIFY(port != 0);
        DocumentDatabase database(
            QUrl(u"http://127.0.0.1:%1/case%2"_s.arg(port).arg(++m_databaseNumber)));
        UserDefaults defaults(m_folder.filePath(QString::fromUtf8(QTest::currentDataTag())));
        const Bundle bundle(u"app.quellmark.main"_s, QVariantMap());
        FirestoreTaskHandler handler(database, bundle, defaults);
        const QStringList users = handler.collectionReference(CollectionKind::users);
        const QVariantMap stored{{u"userName"_s, u"Ana"_s},
                                 {u"userEmail"_s, u"ana@example.com"_s},
                                 {u"uniqueId"_s, u"apple-1"_s},
                                 {u"plan"_s, u"yearly"_s},
                                 {u"favorites"_s, u"q1,q7"_s}};
        // Written straight to the database, before the proxy is set to fail, and including plan
        // and favorites, which the update does not send, so any replacement of the document would
        // lose them.
        QCOMPARE(QCoro::waitFor(
                     database.setDocument(QStringList(users) << u"ana@example.com"_s, stored)),
                 std::nullopt);

        // Started after the direct write, so only lines from the update are counted.
        ConsoleCapture console;
        proxy.answerDocumentWrites(times, status, body);
        handler.updateDocument(CollectionKind::users, u"ana@example.com"_s,
                               {{u"userName"_s, u"Ana B."_s},
                                {u"userEmail"_s, u"ana@example.com"_s},
                                {u"userImage"_s, u"https://pictures.example/ana=s200"_s},
                                {u"uniqueId_g"_s, u"g-7"_s}});
        QTRY_COMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().startsWith(u"Error writing document: "_s),
                 qPrintable(console.lines().first()));
        // After 200 ms there is still one line, so no later step printed again.
        QTest::qWait(200);
        QCOMPARE(console.lines().size(), 1);
        const QList<StoredDocument> found = where(database, users, u"uniqueId"_s, u"apple-1"_s);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().data, stored);
    }

    // The database is pointed at a peer that is then stopped, so the write fails. The single error
    // line must carry text after its prefix.
    void aFailedSetIsPrintedAndDropped()
    {
        ConsoleCapture console;
        UserDefaults defaults(m_folder.filePath(u"down"_s));
        DocumentDatabasePeer peer;
        QVERIFY(peer.isRunning());
        DocumentDatabase database(QUrl(peer.address().toString() + u"/down"_s));
        peer.stop();
        const Bundle bundle(u"app.quellmark.main"_s, QVariantMap());
        FirestoreTaskHandler handler(database, bundle, defaults);
        handler.updateDocument(CollectionKind::users, u"ana@example.com"_s,
                               {{u"userName"_s, u"Ana"_s}});
        QTRY_COMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().startsWith(u"Error writing document: "_s),
                 qPrintable(console.lines().first()));
        QVERIFY(console.lines().first().size() > u"Error writing document: "_s.size());
        QTest::qWait(200);
        QCOMPARE(console.lines().size(), 1);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestFirestoreTaskHandler)
#include "tst_firestoretaskhandler.moc"
