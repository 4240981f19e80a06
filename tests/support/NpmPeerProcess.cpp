/*
 * Starts an npm peer as a child process and ends it, first gently and then by force.
 */
#include "NpmPeerProcess.h"

NpmPeerProcess::~NpmPeerProcess()
{
    stop();
}

bool NpmPeerProcess::start(const QString &name, const QString &program,
                           const QStringList &arguments, const QString &workingDirectory)
{
    m_process.setWorkingDirectory(workingDirectory);
    // The peer's error output goes to the test's own, which leaves its standard output free for
    // the owner to read lines from.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    if (m_process.waitForStarted())
        return true;
    m_error = name + QStringLiteral(" did not start: ") + m_process.errorString();
    return false;
}

void NpmPeerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    if (m_ending == Ending::onTerminate)
        m_process.terminate();
    else
        m_process.closeWriteChannel();
    // A peer still running after five seconds is killed, and the wait after that uses QProcess's
    // default limit.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}
