#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One of the npm peers of tools/npm-peers (installed by the setup script) in a process of its own,
// its errors on the test's own error output, stopped at the latest when this goes.
class NpmPeerProcess {
public:
    // How the peer is asked to end before it is killed.
    enum class Ending { onTerminate, onClosedInput };

    explicit NpmPeerProcess(Ending ending) : m_ending(ending) {}
    ~NpmPeerProcess();
    NpmPeerProcess(const NpmPeerProcess &) = delete;
    NpmPeerProcess &operator=(const NpmPeerProcess &) = delete;

    // Starts `program` in `workingDirectory`; false, with the error naming it `name`, when it
    // does not start.
    bool start(const QString &name, const QString &program, const QStringList &arguments,
               const QString &workingDirectory);

    // Whether it started and answered; when not, why not.
    bool isRunning() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    void setError(const QString &error) { m_error = error; }

    QProcess &process() { return m_process; }
    // Asks the peer to end, and kills it when it has not within five seconds.
    void stop();

private:
    Ending m_ending;
    QProcess m_process;
    QString m_error;
};
