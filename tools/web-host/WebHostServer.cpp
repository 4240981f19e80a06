#include "WebHostServer.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QSslConfiguration>
#include <QUrlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable resource gives an empty array, so a missing content file yields a
    // page with empty content rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One page: the shared frame (look, light or dark) around the named content.
QHttpServerResponse page(const QByteArray &title, const QString &content,
                         const QHttpServerRequest &request)
{
    // Only the key's presence counts: "?dark" and "?dark=0" both give the dark look.
    const bool dark = QUrlQuery(request.url()).hasQueryItem(u"dark"_s);
    QByteArray html = readAll(u":/web-host/page.html"_s);
    html.replace("{{appearance}}", dark ? "dark" : "light");
    html.replace("{{title}}", title);
    // The content goes in after the appearance and title are filled, so any "{{appearance}}" or
    // "{{title}}" text inside a content file stays as written.
    html.replace("{{content}}", readAll(u":/web-host/"_s + content));
    return QHttpServerResponse("text/html; charset=utf-8", html);
}

} // namespace

WebHostServer::WebHostServer(const QSslCertificate &certificate, const QSslKey &key,
                             LanguageListAnswer languageList, QObject *parent)
    : QObject(parent), m_http(new QHttpServer(this)), m_languageList(languageList)
{
    m_http->sslSetup(certificate, key);
    m_http->route(u"/wellness/terms.php"_s, QHttpServerRequest::Method::Get,
                  [](const QHttpServerRequest &request) {
                      return page("Terms of Use", u"terms.html"_s, request);
                  });
    m_http->route(u"/wellness/privacy.php"_s, QHttpServerRequest::Method::Get,
                  [](const QHttpServerRequest &request) {
                      return page("Privacy Policy", u"privacy.html"_s, request);
                  });
    m_http->route(u"/VTR/grid.php"_s, QHttpServerRequest::Method::Get,
                  [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                      answerLanguageList(request, responder);
                  });
}

WebHostServer::~WebHostServer() = default;

void WebHostServer::answerLanguageList(const QHttpServerRequest &request,
                                       QHttpServerResponder &responder)
{
    // Recorded before the mode is checked, so held requests are listed too; dropping scheme and
    // authority leaves the path and encoded query, e.g. "/VTR/grid.php?lang=en&dark".
    m_languageListRequests.append(
        QString::fromLatin1(request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
    if (m_languageList == LanguageListAnswer::NoAnswer) {
        // Moved to the heap so it outlives this callback; the connection stays open with no reply.
        m_unanswered.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        return;
    }
    respond(m_languageList, responder);
}

int WebHostServer::answerHeldLanguageLists(LanguageListAnswer answer)
{
    // Taking the list out first empties m_unanswered before any reply is written, so each held
    // responder is answered once and later NoAnswer requests start a fresh list.
    const auto held = std::exchange(m_unanswered, {});
    for (const std::unique_ptr<QHttpServerResponder> &responder : held)
        respond(answer, *responder);
    return int(held.size());
}

void WebHostServer::respond(LanguageListAnswer answer, QHttpServerResponder &responder)
{
    // Only Status500 and NotJson have bodies of their own; every other answer writes
    // LanguageList::jsonBody with the default status 200.
    switch (answer) {
    case LanguageListAnswer::Status500:
        responder.write("Internal Server Error", "text/plain",
                        QHttpServerResponder::StatusCode::InternalServerError);
        return;
    case LanguageListAnswer::NotJson:
        responder.write("<html>busy</html>", "text/html");
        return;
    default:
        responder.write(LanguageList::jsonBody(answer), "application/json");
        return;
    }
}

QSslCertificate WebHostServer::builtCertificate()
{
    // The path comes from a build definition; an unreadable file gives a null certificate.
    return QSslCertificate(readAll(QString::fromUtf8(BRISVALE_WEB_HOST_CERTIFICATE)));
}

QSslKey WebHostServer::builtKey()
{
    // Read as an RSA key in QSslKey's default PEM encoding.
    return QSslKey(readAll(QString::fromUtf8(BRISVALE_WEB_HOST_KEY)), QSsl::Rsa);
}

quint16 WebHostServer::listen(quint16 port)
{
    // Bound to the loopback address only; a failed listen stores 0, which host() then reports as
    // the port.
    m_port = m_http->listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString WebHostServer::host() const
{
    // Uses the port actually bound, so after listen(0) it gives the one the system picked.
    return u"127.0.0.1:%1"_s.arg(m_port);
}
