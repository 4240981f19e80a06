#include "DocumentDatabasePeer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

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

} // namespace

DocumentDatabasePeer::DocumentDatabasePeer()
{
    const quint16 port = freePort();
    m_address = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    m_process.setWorkingDirectory(m_workingDirectory.path());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(BRISVALE_NPM_PEERS "/node_modules/.bin/pouchdb-server"),
                    {QStringLiteral("--in-memory"), QStringLiteral("--host"),
                     QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port),
                     QStringLiteral("-n")});
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("pouchdb-server did not start: ") + m_process.errorString();
        return;
    }
    // It starts in about half a second.
    if (!QTest::qWaitFor([this] { return answers(m_address); }, 20000))
        m_error = QStringLiteral("pouchdb-server never answered on ") + m_address.toString();
}

DocumentDatabasePeer::~DocumentDatabasePeer()
{
    stop();
}

void DocumentDatabasePeer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}
