#include "DocumentDatabase.h"

#include "ServiceAddresses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Enough for a write that races a few others on one document; a document that changes more
// often than this is a fault somewhere else, reported rather than chased for ever.
constexpr int writeAttempts = 8;
// Queries look for one user's documents; no match may be cut off.
constexpr int queryLimit = 1'000'000;

// JSON both ways, and the name and password of the database's address. Qt would send those only
// after a challenge, which CouchDB does not make: it answers 401 and nothing more.
QList<QPair<QByteArray, QByteArray>> requestHeaders(const QUrl &address)
{
    QList<QPair<QByteArray, QByteArray>> headers{
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
    if (!address.userName().isEmpty()) {
        const QString credentials =
            address.userName(QUrl::FullyDecoded) + u':' + address.password(QUrl::FullyDecoded);
        headers.append({QByteArrayLiteral("Authorization"),
                        QByteArrayLiteral("Basic ") + credentials.toUtf8().toBase64()});
    }
    return headers;
}

Error databaseError(DocumentDatabase::ErrorCode code, const QString &description)
{
    return Error{QString::fromLatin1(DocumentDatabase::errorDomain), code, description};
}

// The server's own words for a refused request, which never hold the database's address.
Error refusal(const HttpAnswer &answer)
{
    if (answer.error)
        return *answer.error;
    const QJsonObject body = QJsonDocument::fromJson(answer.body.value_or(QByteArray())).object();
    const QString reason = body.value(QStringLiteral("reason")).toString();
    return databaseError(DocumentDatabase::refused,
                         QStringLiteral("The database refused the request (status %1)%2")
                             .arg(answer.status)
                             .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

// A 404 says which is missing: the document ("missing", or "deleted" once it was removed) or
// the database itself (CouchDB's "Database does not exist.", pouchdb-server's "no_db_file").
bool isMissingDocument(const HttpAnswer &answer)
{
    if (answer.error || answer.status != 404)
        return false;
    const QString reason = QJsonDocument::fromJson(answer.body.value_or(QByteArray()))
                               .object()
                               .value(QStringLiteral("reason"))
                               .toString();
    return reason == QLatin1String("missing") || reason == QLatin1String("deleted");
}

bool isMissingDatabase(const HttpAnswer &answer)
{
    return !answer.error && answer.status == 404 && !isMissingDocument(answer);
}

QByteArray json(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

} // namespace

DocumentDatabase::DocumentDatabase(QUrl databaseAddress)
    : m_address(databaseAddress.adjusted(QUrl::RemoveUserInfo)),
      m_headers(requestHeaders(databaseAddress))
{}

DocumentDatabase &DocumentDatabase::defaultDatabase()
{
    static DocumentDatabase database(ServiceAddresses::documentDatabase());
    return database;
}

QUrl DocumentDatabase::addressOf(const QString &relativePath) const
{
    // The path words of a document id may hold "/", "@" and any other character: each is
    // percent-encoded, so "/" stays inside the one id.
    return QUrl(m_address.toString(QUrl::FullyEncoded) + u'/' + relativePath, QUrl::StrictMode);
}

QCoro::Task<std::optional<Error>> DocumentDatabase::ensureDatabase()
{
    if (m_databaseReady)
        co_return std::nullopt;
    const QCoro::Task<HttpAnswer> creating = m_http.send("PUT", m_address, {}, m_headers);
    const HttpAnswer answer = co_await creating;
    // 412: it exists already.
    if (answer.error || (answer.status != 201 && answer.status != 202 && answer.status != 412))
        co_return refusal(answer);
    m_databaseReady = true;
    co_return std::nullopt;
}

QCoro::Task<DocumentDatabase::Read> DocumentDatabase::read(QString id)
{
    const QCoro::Task<HttpAnswer> reading = m_http.send(
        "GET", addressOf(QString::fromLatin1(QUrl::toPercentEncoding(id))), {}, m_headers);
    const HttpAnswer answer = co_await reading;
    if (isMissingDocument(answer))
        co_return Read{};
    if (answer.error || answer.status != 200)
        co_return Read{refusal(answer), std::nullopt, isMissingDatabase(answer)};
    const QJsonDocument document = QJsonDocument::fromJson(answer.body.value_or(QByteArray()));
    if (!document.isObject())
        co_return Read{databaseError(unreadableAnswer,
                                     QStringLiteral("The database answered with no document")),
                       std::nullopt};
    co_return Read{std::nullopt, document.object().toVariantMap()};
}

QCoro::Task<DocumentDatabase::Written> DocumentDatabase::write(QString id, QVariantMap document)
{
    const QCoro::Task<HttpAnswer> writing =
        m_http.send("PUT", addressOf(QString::fromLatin1(QUrl::toPercentEncoding(id))),
                    json(document), m_headers);
    const HttpAnswer answer = co_await writing;
    if (!answer.error && answer.status == 409)
        co_return Written{std::nullopt, true};
    if (answer.error || (answer.status != 201 && answer.status != 202))
        co_return Written{refusal(answer), false, isMissingDatabase(answer)};
    co_return Written{};
}

void DocumentDatabase::forgetDatabase()
{
    m_databaseReady = false;
    m_indexedFields.clear();
}

QCoro::Task<std::optional<Error>> DocumentDatabase::readChangeWrite(QString id, Change change)
{
    // A database deleted while the app runs is made again, as on first use, and the write tried
    // once more; a second "no such database" is an error like any other.
    for (bool again = false;; again = true) {
        const QCoro::Task<Outcome> trying = readChangeWriteOnce(id, change);
        const Outcome outcome = co_await trying;
        if (!outcome.databaseMissing || again)
            co_return outcome.error;
        forgetDatabase();
    }
}

QCoro::Task<DocumentDatabase::Outcome> DocumentDatabase::readChangeWriteOnce(QString id,
                                                                             Change change)
{
    const QCoro::Task<std::optional<Error>> preparing = ensureDatabase();
    if (auto error = co_await preparing)
        co_return Outcome{error};
    for (int attempt = 0; attempt < writeAttempts; ++attempt) {
        const QCoro::Task<Read> reading = read(id);
        const Read stored = co_await reading;
        if (stored.error)
            co_return Outcome{stored.error, stored.databaseMissing};
        auto changed = change(stored.document);
        if (auto *error = std::get_if<Error>(&changed))
            co_return Outcome{*error};
        QVariantMap document = std::get<QVariantMap>(std::move(changed));
        // The revision that was read: a write over anything newer is a conflict.
        if (stored.document)
            document.insert(QStringLiteral("_rev"), stored.document->value(QStringLiteral("_rev")));
        else
            document.remove(QStringLiteral("_rev"));
        const QCoro::Task<Written> writing = write(id, std::move(document));
        const Written written = co_await writing;
        if (!written.conflicted)
            co_return Outcome{written.error, written.databaseMissing};
    }
    co_return Outcome{databaseError(keptChanging, QStringLiteral("The document kept changing"))};
}

QCoro::Task<std::optional<Error>> DocumentDatabase::updateDocument(QStringList path,
                                                                   QVariantMap fields)
{
    const QString id = path.join(u'/');
    const QCoro::Task<std::optional<Error>> updating = readChangeWrite(
        id, [&id, &fields](std::optional<QVariantMap> stored) -> std::variant<QVariantMap, Error> {
            if (!stored)
                return databaseError(documentNotFound,
                                     QStringLiteral("No document to update at ") + id);
            for (auto field = fields.cbegin(); field != fields.cend(); ++field)
                stored->insert(field.key(), field.value());
            return *stored;
        });
    co_return co_await updating;
}

QCoro::Task<std::optional<Error>> DocumentDatabase::setDocument(QStringList path, QVariantMap data)
{
    const QCoro::Task<std::optional<Error>> setting = readChangeWrite(
        path.join(u'/'),
        [&data](std::optional<QVariantMap>) -> std::variant<QVariantMap, Error> { return data; });
    co_return co_await setting;
}

QCoro::Task<DocumentDatabase::Outcome> DocumentDatabase::ensureIndex(QString field)
{
    if (m_indexedFields.contains(field))
        co_return Outcome{};
    const QJsonObject index{
        {QStringLiteral("index"), QJsonObject{{QStringLiteral("fields"), QJsonArray{field}}}}};
    const QCoro::Task<HttpAnswer> indexing =
        m_http.send("POST", addressOf(QStringLiteral("_index")),
                    QJsonDocument(index).toJson(QJsonDocument::Compact), m_headers);
    const HttpAnswer answer = co_await indexing;
    if (answer.error || answer.status != 200)
        co_return Outcome{refusal(answer), isMissingDatabase(answer)};
    m_indexedFields.append(field);
    co_return Outcome{};
}

QCoro::Task<std::variant<QList<StoredDocument>, Error>>
DocumentDatabase::documentsWhere(QStringList collectionPath, QString field, QString value)
{
    // As for a write: a database deleted meanwhile is made again, and the query asked once more.
    for (bool again = false;; again = true) {
        const QCoro::Task<Found> finding = findOnce(collectionPath, field, value);
        Found found = co_await finding;
        if (!found.databaseMissing || again)
            co_return std::move(found.result);
        forgetDatabase();
    }
}

QCoro::Task<DocumentDatabase::Found> DocumentDatabase::findOnce(QStringList collectionPath,
                                                                QString field, QString value)
{
    const QCoro::Task<std::optional<Error>> preparing = ensureDatabase();
    if (auto error = co_await preparing)
        co_return Found{*error};
    const QCoro::Task<Outcome> indexing = ensureIndex(field);
    if (const Outcome indexed = co_await indexing; indexed.error)
        co_return Found{*indexed.error, indexed.databaseMissing};

    // The collection's documents are the ids that start with its path and a "/".
    const QString prefix = collectionPath.join(u'/') + u'/';
    QJsonObject idRange;
    idRange.insert(QStringLiteral("$gt"), prefix);
    idRange.insert(QStringLiteral("$lt"), QString(prefix + QChar(0xFFFF)));
    QJsonObject selector;
    selector.insert(QStringLiteral("_id"), idRange);
    selector.insert(field, value);
    QJsonObject query;
    query.insert(QStringLiteral("selector"), selector);
    query.insert(QStringLiteral("limit"), queryLimit);
    const QCoro::Task<HttpAnswer> finding =
        m_http.send("POST", addressOf(QStringLiteral("_find")),
                    QJsonDocument(query).toJson(QJsonDocument::Compact), m_headers);
    const HttpAnswer answer = co_await finding;
    if (answer.error || answer.status != 200)
        co_return Found{refusal(answer), isMissingDatabase(answer)};
    const QJsonValue docs = QJsonDocument::fromJson(answer.body.value_or(QByteArray()))
                                .object()
                                .value(QStringLiteral("docs"));
    if (!docs.isArray())
        co_return Found{databaseError(unreadableAnswer,
                                      QStringLiteral("The database answered with no documents"))};

    QList<StoredDocument> found;
    for (const QJsonValue &entry : docs.toArray()) {
        QVariantMap data = entry.toObject().toVariantMap();
        const QString id = data.value(QStringLiteral("_id")).toString();
        const QString documentId = id.mid(prefix.size());
        // A document of a collection further down is not one of this collection's.
        if (!id.startsWith(prefix) || documentId.contains(u'/'))
            continue;
        for (auto key = data.begin(); key != data.end();)
            key = key.key().startsWith(u'_') ? data.erase(key) : std::next(key);
        found.append({documentId, data});
    }
    co_return Found{found};
}
