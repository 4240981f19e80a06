#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

// The local upscale service as a child process on a free port. A child rather than an in-process
// server, so that the CPU it spends enlarging is not charged to the client being measured.
class UpscaleServerProcess {
public:
    // `arguments` go to the program after the port and the key, e.g. a misbehaviour.
    UpscaleServerProcess(QString program, QString apiKey, QStringList arguments = {});
    ~UpscaleServerProcess();
    UpscaleServerProcess(const UpscaleServerProcess &) = delete;
    UpscaleServerProcess &operator=(const UpscaleServerProcess &) = delete;

    // Starts the program and waits for the address it listens on; false, with errorString()
    // telling why, when it does not come up.
    bool start();
    QUrl baseAddress() const { return m_baseAddress; }
    QString errorString() const { return m_error; }

private:
    QString m_program;
    QString m_apiKey;
    QStringList m_arguments;
    QProcess m_process;
    QUrl m_baseAddress;
    QString m_error;
};
