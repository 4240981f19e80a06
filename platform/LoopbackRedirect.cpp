#include "LoopbackRedirect.h"

#include "Console.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Form-encoded texts carry spaces as "+". A name given twice makes the query unreadable: which of
// its values the provider meant cannot be told.
std::optional<QVariantMap> parametersOf(const QUrl &url)
{
    QVariantMap parameters;
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    // Plus signs become spaces before percent-decoding, so an encoded %2B still decodes to a
    // literal plus: a+b%2Bc gives a b+c. Empty pieces from && are skipped.
    for (QByteArray pair : query.split('&')) {
        if (pair.isEmpty())
            continue;
        pair.replace('+', ' ');
        const qsizetype equals = pair.indexOf('=');
        // A pair with no = has equals at -1, so left takes the whole pair as the name and the
        // value is a null string.
        const QString name = QUrl::fromPercentEncoding(pair.left(equals));
        const QString value =
            equals < 0 ? QString() : QUrl::fromPercentEncoding(pair.mid(equals + 1));
        // For a=1&a=2 the whole query is rejected rather than either value kept.
        if (parameters.contains(name))
            return std::nullopt;
        parameters.insert(name, value);
    }
    return parameters;
}

void ignoredAnswer(const QVariantMap &parameters)
{
    const QString error = parameters.value(QStringLiteral("error")).toString();
    QString line = QStringLiteral("The sign-in ignored an answer that is not its own");
    if (!error.isEmpty()) {
        line += QStringLiteral(": ") + Console::escaped(error);
        const QString description =
            parameters.value(QStringLiteral("error_description")).toString();
        if (!description.isEmpty())
            line += QStringLiteral(" (") + Console::escaped(description) + u')';
    }
    Console::print(line);
}

} // namespace

LoopbackRedirect::LoopbackRedirect(QString state, QByteArray answeredPage, QObject *parent)
    : QAbstractHttpServer(parent), m_state(std::move(state)),
      m_answeredPage(std::move(answeredPage))
{}

bool LoopbackRedirect::listen(quint16 port)
{
    // Loopback only: a listener on every interface would take answers from the network.
    auto *server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return false;
    }
    // When port 0 was asked for, this is the port the system picked, which address() then reports.
    m_port = server->serverPort();
    bind(server);
    return true;
}

QUrl LoopbackRedirect::address() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

void LoopbackRedirect::close()
{
    for (QTcpServer *server : servers())
        server->close();
}

bool LoopbackRedirect::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const std::optional<QVariantMap> parameters = parametersOf(request.url());
    const bool isTheAnswer = !m_answered && request.method() == QHttpServerRequest::Method::Get &&
                             parameters &&
                             parameters->value(QStringLiteral("state")).toString() == m_state;
    // Returning false makes the server fall back to missingHandler, which answers 404. Requests
    // with no code, error or state get that answer without a console line.
    if (!isTheAnswer) {
        if (parameters && (parameters->contains(QStringLiteral("code")) ||
                           parameters->contains(QStringLiteral("error")) ||
                           parameters->contains(QStringLiteral("state"))))
            ignoredAnswer(*parameters);
        return false;
    }
    m_answered = true;
    close();
    makeResponder(request, socket).write(m_answeredPage, "text/plain; charset=utf-8");
    // The listener goes with the attempt, and its connections with it: the page leaves now.
    socket->flush();
    // Emitted last, after the page has been flushed, so whatever the receiver then does with this
    // object comes after the browser has its answer.
    emit answered(*parameters);
    return true;
}

void LoopbackRedirect::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // A connection that has gone takes no answer; writing to it would only make warnings.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    makeResponder(request, socket)
        .write(QByteArrayLiteral("This is not the answer of a sign-in that is running."),
               "text/plain; charset=utf-8", QHttpServerResponder::StatusCode::NotFound);
}
