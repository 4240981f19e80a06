#pragma once

#include "Error.h"
#include "HttpClient.h"

#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <variant>

// One document as a query finds it: its identifier (the last word of its path) and its fields,
// without the store's own bookkeeping.
struct StoredDocument {
    QString documentId;
    QVariantMap data;
};

// The cloud document database, spoken to through the CouchDB HTTP API (Apache CouchDB, or any
// server that speaks it). The app addresses documents by path words that alternate collection
// and document ("apps" / bundle identifier / "users" / e-mail address). CouchDB has no
// collections and refuses database names with dots or capitals, so every document lives in one
// database, under the identifier made of its path words joined by "/".
class DocumentDatabase {
public:
    static constexpr const char *errorDomain = "DocumentDatabase";
    enum ErrorCode { documentNotFound = 1, refused = 2, unreadableAnswer = 3, keptChanging = 4 };

    // `databaseAddress` names the database itself, e.g. "http://127.0.0.1:5984/brisvale"; the
    // database is made on first use when it does not exist yet, and again, once per call, when
    // it has been deleted since. A name and password in it go with every request and nowhere
    // else.
    explicit DocumentDatabase(QUrl databaseAddress);

    // The database of the build's configuration.
    static DocumentDatabase &defaultDatabase();

    // Changes only the given fields of an existing document and keeps the others; fails with
    // documentNotFound when there is no such document, and with another error, leaving the
    // document as it was, for any other failure. A write by someone else in between is read and
    // merged again.
    QCoro::Task<std::optional<Error>> updateDocument(QStringList path, QVariantMap fields);
    // Creates the document, or replaces its whole content.
    QCoro::Task<std::optional<Error>> setDocument(QStringList path, QVariantMap data);
    // The documents directly in the collection at `collectionPath` whose `field` equals `value`.
    QCoro::Task<std::variant<QList<StoredDocument>, Error>>
    documentsWhere(QStringList collectionPath, QString field, QString value);

private:
    // `databaseMissing`: the error says that the database itself is gone.
    struct Read {
        std::optional<Error> error;
        std::optional<QVariantMap> document; // none when there is no such document
        bool databaseMissing = false;
    };
    struct Written {
        std::optional<Error> error;
        bool conflicted = false; // someone wrote in between: read again
        bool databaseMissing = false;
    };
    struct Outcome {
        std::optional<Error> error;
        bool databaseMissing = false;
    };
    struct Found {
        std::variant<QList<StoredDocument>, Error> result;
        bool databaseMissing = false;
    };
    // Read, change, write, until the write meets no conflict; `change` gets the stored document
    // (none when there is none) and gives what to write, or an error.
    using Change = std::function<std::variant<QVariantMap, Error>(std::optional<QVariantMap>)>;

    QCoro::Task<std::optional<Error>> readChangeWrite(QString id, Change change);
    QCoro::Task<Outcome> readChangeWriteOnce(QString id, Change change);
    QCoro::Task<Found> findOnce(QStringList collectionPath, QString field, QString value);
    // The next call makes the database (and the query's indexes) again.
    void forgetDatabase();
    QCoro::Task<std::optional<Error>> ensureDatabase();
    QCoro::Task<Outcome> ensureIndex(QString field);
    QCoro::Task<Read> read(QString id);
    QCoro::Task<Written> write(QString id, QVariantMap document);
    QUrl addressOf(const QString &relativePath) const;

    QUrl m_address; // without the name and password
    QList<QPair<QByteArray, QByteArray>> m_headers;
    HttpClient m_http;
    bool m_databaseReady = false;
    QStringList m_indexedFields;
};
