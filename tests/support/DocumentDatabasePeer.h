#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

// A real CouchDB-protocol server (pouchdb-server, installed from tools/npm-peers by the setup
// script) on a free port of 127.0.0.1, keeping its data in memory, for as long as this lives.
class DocumentDatabasePeer {
public:
    DocumentDatabasePeer();
    ~DocumentDatabasePeer();
    DocumentDatabasePeer(const DocumentDatabasePeer &) = delete;
    DocumentDatabasePeer &operator=(const DocumentDatabasePeer &) = delete;

    // Whether it answers; when not, why not.
    bool isRunning() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // "http://127.0.0.1:PORT"; a database's address is this, "/" and its name.
    QUrl address() const { return m_address; }
    // Stops the server, as a database that goes down does.
    void stop();

private:
    QTemporaryDir m_workingDirectory; // it writes its config and log here
    QProcess m_process;
    QUrl m_address;
    QString m_error;
};
