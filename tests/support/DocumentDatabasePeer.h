#pragma once

#include "NpmPeerProcess.h"

#include <QAbstractHttpServer>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <vector>

class QHttpServerResponder;

// A real CouchDB-protocol server (pouchdb-server, installed from tools/npm-peers by the setup
// script) on a free port of 127.0.0.1, keeping its data in memory, for as long as this lives.
class DocumentDatabasePeer {
public:
    DocumentDatabasePeer();
    DocumentDatabasePeer(const DocumentDatabasePeer &) = delete;
    DocumentDatabasePeer &operator=(const DocumentDatabasePeer &) = delete;

    // Whether it answers; when not, why not.
    bool isRunning() const { return m_peer.isRunning(); }
    QString error() const { return m_peer.error(); }

    // "http://127.0.0.1:PORT"; a database's address is this, "/" and its name.
    QUrl address() const { return m_address; }
    // Stops the server, as a database that goes down does.
    void stop() { m_peer.stop(); }

private:
    QTemporaryDir m_workingDirectory; // it writes its config and log here
    NpmPeerProcess m_peer{NpmPeerProcess::Ending::onTerminate};
    QUrl m_address;
};

// Stands between a client and a peer on loopback, as the network would: every request goes on to
// `target` and its answer comes back, over plain HTTP, or over TLS once sslSetup() has given it a
// certificate. It can answer writes of documents itself instead, as a server that fails for a
// moment does, and it records what it was asked.
class DatabaseProxy : public QAbstractHttpServer {
public:
    explicit DatabaseProxy(QUrl target);
    ~DatabaseProxy() override;

    // Listens on 127.0.0.1; returns the port, or 0.
    quint16 listen();

    // The next `times` PUTs of a document (not of the database itself) get `status` and `body`
    // from the proxy, and never reach the peer.
    void answerDocumentWrites(int times, int status, QByteArray body);

    // Each request so far, as "METHOD /path", the path as it came on the wire.
    QStringList requests() const { return m_requests; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QUrl m_target;
    QNetworkAccessManager m_network;
    QStringList m_requests;
    int m_writesToAnswer = 0;
    int m_status = 0;
    QByteArray m_body;
    // Answers under way, each until the peer's answer comes.
    std::vector<std::unique_ptr<QHttpServerResponder>> m_waiting;
};
