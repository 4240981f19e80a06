/*
 * Test support for a database client. The peer starts an in-memory pouchdb-server on a free local
 * port and waits until it answers. DatabaseProxy is a local HTTP server placed between the client
 * and that database. It records each request as a method and path, can answer a set number of
 * document PUTs with a canned status and body, and forwards everything else. A forwarded request
 * is answered only when its upstream reply finishes, so its responder is kept until then.
 */
#include "DocumentDatabasePeer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

namespace {

// The OS picks the port. The probe closes when it goes out of scope, which frees the port for the
// server, and 0 is returned when listening fails.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Waits up to 2 s and aborts a reply still running; only a finished reply with no network or HTTP
// error counts as an answer.
bool answers(const QUrl &address)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(address));
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 2000))
        reply->abort();
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    delete reply;
    return ok;
}

// Turns the enum key into an HTTP verb, for example Put becomes "PUT".
QByteArray methodName(QHttpServerRequest::Method method)
{
    return QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method)))
        .toUpper();
}

} // namespace

DocumentDatabasePeer::DocumentDatabasePeer()
{
    const quint16 port = freePort();
    m_address = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    // When the process cannot start, the constructor returns at once and skips the wait.
    if (!m_peer.start(QStringLiteral("pouchdb-server"),
                      QStringLiteral(BRISVALE_NPM_PEERS "/node_modules/.bin/pouchdb-server"),
                      {QStringLiteral("--in-memory"), QStringLiteral("--host"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port),
                       QStringLiteral("-n")},
                      m_workingDirectory.path()))
        return;
    // It starts in about half a second.
    if (!QTest::qWaitFor([this] { return answers(m_address); }, 20000))
        m_peer.setError(QStringLiteral("pouchdb-server never answered on ") + m_address.toString());
}

DatabaseProxy::DatabaseProxy(QUrl target) : m_target(std::move(target)) {}

DatabaseProxy::~DatabaseProxy() = default;

// Port 0 lets the OS choose; the return value is the port in use, or 0 on failure.
quint16 DatabaseProxy::listen()
{
    return QAbstractHttpServer::listen(QHostAddress::LocalHost, 0);
}

// The next `times` document PUTs get this status and body instead of being forwarded; a count of 0
// or less answers none.
void DatabaseProxy::answerDocumentWrites(int times, int status, QByteArray body)
{
    m_writesToAnswer = times;
    m_status = status;
    m_body = std::move(body);
}

bool DatabaseProxy::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QByteArray method = methodName(request.method());
    const QString path = QString::fromLatin1(request.url().toEncoded(
        QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveQuery | QUrl::RemoveFragment));
    // Every request is logged before it is intercepted or forwarded, for example "PUT /db/doc".
    m_requests.append(QString::fromLatin1(method) + u' ' + path);
    auto responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));

    // "/database/document": a document's path has a second word.
    if (method == "PUT" && path.count(u'/') > 1 && m_writesToAnswer > 0) {
        --m_writesToAnswer;
        responder->write(m_body, "application/json", QHttpServerResponder::StatusCode(m_status));
        return true;
    }

    QUrl address = m_target;
    // Path and query are copied fully encoded and in strict mode, so escapes in document ids reach
    // the database unchanged.
    address.setPath(request.url().path(QUrl::FullyEncoded), QUrl::StrictMode);
    address.setQuery(request.url().query(QUrl::FullyEncoded), QUrl::StrictMode);
    QNetworkRequest forwarded(address);
    // What the database reads; the connection's own headers are the proxy's.
    for (const QByteArray name : {"Content-Type", "Accept", "Authorization"}) {
        if (const QByteArray value = request.value(name); !value.isEmpty())
            forwarded.setRawHeader(name, value);
    }
    QNetworkReply *reply = m_network.sendCustomRequest(forwarded, method, request.body());
    QHttpServerResponder *answering = responder.get();
    // The responder has to outlive this call until the upstream reply finishes, so the proxy keeps
    // ownership of it.
    m_waiting.push_back(std::move(responder));
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, answering] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answering->write(reply->readAll(),
                         reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                         QHttpServerResponder::StatusCode(status == 0 ? 502 : status));
        // Dropping the entry after writing destroys this responder.
        std::erase_if(m_waiting,
                      [answering](const auto &waiting) { return waiting.get() == answering; });
    });
    return true;
}

// Every request is handled in handleRequest, which always returns true.
void DatabaseProxy::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}
