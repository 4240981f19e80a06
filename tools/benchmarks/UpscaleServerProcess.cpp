/*
 * Runs the upscale program as a child process with port 0 and the key, then learns where it
 * listens from its first stdout line, which must be "listening on " followed by a URL. start()
 * fills baseAddress() only when it returns true; each failure leaves its reason in m_error
 * instead. The destructor asks a running child to end and kills it if it is still there five
 * seconds later.
 */
#include "UpscaleServerProcess.h"

#include <QDeadlineTimer>

namespace {

const QByteArray listeningPrefix = QByteArrayLiteral("listening on ");
// The same limit applies twice in start(), once to the process starting and once more to the
// address line arriving.
constexpr int startTimeoutMs = 30'000;

} // namespace

UpscaleServerProcess::UpscaleServerProcess(QString program, QString apiKey, QStringList arguments)
    : m_program(std::move(program)), m_apiKey(std::move(apiKey)), m_arguments(std::move(arguments))
{
    // The server's complaints are worth seeing; its stdout carries only the address line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

UpscaleServerProcess::~UpscaleServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Five seconds' grace after terminate(); only then is the child killed outright.
    if (!m_process.waitForFinished(5'000)) {
        m_process.kill();
        m_process.waitForFinished(5'000);
    }
}

bool UpscaleServerProcess::start()
{
    // The fixed port and key arguments come first, so that extra arguments cannot displace them.
    m_process.start(m_program, QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                           QStringLiteral("--api-key"), m_apiKey} +
                                   m_arguments);
    if (!m_process.waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("cannot start ") + m_program + QStringLiteral(": ") +
                  m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(startTimeoutMs);
    // Waits until a whole line is buffered, giving up once the deadline passes, the child stops
    // running, or no more output arrives in the time left.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running ||
            !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            m_error = m_program + QStringLiteral(" did not say where it listens");
            return false;
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith(listeningPrefix)) {
        m_error =
            QStringLiteral("unexpected first line from the server: ") + QString::fromUtf8(line);
        return false;
    }
    m_baseAddress = QUrl(QString::fromUtf8(line.mid(listeningPrefix.size())), QUrl::StrictMode);
    if (!m_baseAddress.isValid()) {
        m_error = QStringLiteral("the server's address is no URL: ") + QString::fromUtf8(line);
        return false;
    }
    return true;
}
