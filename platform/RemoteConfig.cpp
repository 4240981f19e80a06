/*
 * Keeps the remote configuration document, its ETag and the time of its fetch in the user
 * defaults, and holds the parsed object as the active values. fetchAndActivate decides whether the
 * stored copy is fresh enough; otherwise fetchDocument asks the server, sending the ETag so an
 * unchanged document comes back as 304, and stores what it gets. Its completion then reactivates
 * the stored document, so the active values always come from the defaults, never straight from the
 * answer. A failed fetch keeps the earlier document and values.
 */
#include "RemoteConfig.h"

#include "HttpClient.h"
#include "UserDefaults.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

const QString documentKey = QStringLiteral("remoteConfig.document");
const QString etagKey = QStringLiteral("remoteConfig.etag");
const QString fetchedAtKey = QStringLiteral("remoteConfig.fetchedAt");

// A document that does not parse or whose top level is not an object counts as none.
std::optional<QJsonObject> objectIn(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

Error configError(const QString &description)
{
    return {QString::fromLatin1(RemoteConfig::errorDomain), 0, description};
}

// Calls `done` exactly once on each path, after the stored values are written.
QCoro::Task<>
fetchDocument(HttpClient &http, UserDefaults &defaults, QUrl address,
              std::function<void(RemoteConfig::FetchStatus, std::optional<Error>)> done)
{
    using Status = RemoteConfig::FetchStatus;
    QList<QPair<QByteArray, QByteArray>> headers;
    const std::optional<QString> etag = defaults.string(etagKey);
    // The ETag is sent only while a document is stored, since a 304 would otherwise leave nothing
    // to use.
    if (etag && defaults.data(documentKey))
        headers.append({"If-None-Match", etag->toUtf8()});

    const QCoro::Task<HttpAnswer> fetching = http.get(address, headers);
    const HttpAnswer answer = co_await fetching;
    if (answer.error) {
        done(Status::Error, answer.error);
        co_return;
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Not modified: the stored document stays and only its fetch time is renewed, restarting the
    // minimum interval.
    if (answer.status == 304) {
        defaults.setInteger(fetchedAtKey, now);
        done(Status::UsedEarlierData, std::nullopt);
        co_return;
    }
    const QByteArray body = answer.body.value_or(QByteArray());
    // A 200 whose body is no JSON object fails as well, leaving the stored document as it was.
    if (answer.status != 200 || !objectIn(body)) {
        done(Status::Error,
             configError(QStringLiteral("The configuration service answered with status %1 "
                                        "and no usable document")
                             .arg(answer.status)));
        co_return;
    }
    const QString newEtag = QString::fromUtf8(answer.header("ETag"));
    // Document, fetch time and ETag are written together, so they always describe the same answer.
    defaults.update([&](QVariantMap &values) {
        values.insert(documentKey, body);
        values.insert(fetchedAtKey, now);
        // An answer without an ETag removes the old one, which belongs to a different document.
        if (newEtag.isEmpty())
            values.remove(etagKey);
        else
            values.insert(etagKey, newEtag);
    });
    done(Status::Fetched, std::nullopt);
}

} // namespace

// Loads the stored document at once, so values are there before any fetch.
RemoteConfig::RemoteConfig(UserDefaults &defaults)
    : m_defaults(defaults), m_http(std::make_unique<HttpClient>())
{
    activateStored();
}

RemoteConfig::~RemoteConfig() = default;

RemoteConfig &RemoteConfig::shared()
{
    static RemoteConfig config(UserDefaults::standard());
    return config;
}

void RemoteConfig::setDocumentAddress(const QUrl &address)
{
    m_address = address;
}

void RemoteConfig::activateStored()
{
    // Missing or unparsable stored data gives an empty object.
    m_active =
        objectIn(m_defaults.data(documentKey).value_or(QByteArray())).value_or(QJsonObject());
}

void RemoteConfig::fetchAndActivate(Completion completion)
{
    // A missing address fails at once, before this call returns.
    if (!m_address.isValid() || m_address.isEmpty()) {
        completion(FetchStatus::Error,
                   configError(QStringLiteral("The remote configuration has no address")));
        return;
    }
    const std::optional<qint64> fetchedAt = m_defaults.integer(fetchedAtKey);
    // A document fetched 3600 seconds ago, under the default 43200-second interval, is still used;
    // a negative age, from a clock set back, forces a fetch.
    const qint64 age = QDateTime::currentSecsSinceEpoch() - fetchedAt.value_or(0);
    if (fetchedAt && m_defaults.data(documentKey) && age >= 0 &&
        age < m_settings.minimumFetchInterval.count()) {
        activateStored();
        completion(FetchStatus::UsedEarlierData, std::nullopt);
        return;
    }
    fetchDocument(*m_http, m_defaults, m_address,
                  [this, completion](FetchStatus status, const std::optional<Error> &error) {
                      // After Fetched or UsedEarlierData the defaults hold the document to use;
                      // after an error the active values stay.
                      if (status != FetchStatus::Error)
                          activateStored();
                      completion(status, error);
                  });
}
