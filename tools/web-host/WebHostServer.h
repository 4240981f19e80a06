#pragma once

#include "LanguageList.h"

#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

// The app's web host on 127.0.0.1, over HTTPS only:
//   GET /wellness/terms.php    the terms of use
//   GET /wellness/privacy.php  the privacy policy
//   GET /VTR/grid.php          the language list (LanguageList.h), whatever the query
// A query with the key "dark" (the app adds "&dark" in the dark appearance) gives the dark page.
// Every other address answers 404.
class WebHostServer : public QObject {
    Q_OBJECT

public:
    WebHostServer(const QSslCertificate &certificate, const QSslKey &key,
                  LanguageListAnswer languageList = LanguageListAnswer::Normal,
                  QObject *parent = nullptr);
    ~WebHostServer() override;
    // The certificate and key that the build made (see tools/web-host/CMakeLists.txt).
    static QSslCertificate builtCertificate();
    static QSslKey builtKey();

    // Starts listening on 127.0.0.1; port 0 picks a free one. Returns the port in use, or 0 when
    // it cannot listen.
    quint16 listen(quint16 port = 0);
    // "127.0.0.1:PORT": a host text as the app's build values hold it, without a scheme.
    QString host() const;

    void setLanguageListAnswer(LanguageListAnswer answer) { m_languageList = answer; }
    // Answers the language-list requests held so far under NoAnswer with `answer` (not NoAnswer),
    // as a slow host does in the end; returns how many there were.
    int answerHeldLanguageLists(LanguageListAnswer answer);
    // The path and query of every language-list request so far, as they came on the wire.
    QStringList languageListRequests() const { return m_languageListRequests; }

private:
    void answerLanguageList(const QHttpServerRequest &request, QHttpServerResponder &responder);
    static void respond(LanguageListAnswer answer, QHttpServerResponder &responder);

    QHttpServer *m_http = nullptr;
    quint16 m_port = 0;
    LanguageListAnswer m_languageList;
    QStringList m_languageListRequests;
    // Requests that are never answered, held open until the server goes.
    std::vector<std::unique_ptr<QHttpServerResponder>> m_unanswered;
};
