#include "PhotoLibrary.h"

#include "ImageCoding.h"
#include "Queues.h"
#include "UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

const QString statusKey = QStringLiteral("PhotoLibraryAuthorizationStatus");
// The library keeps what it is given; the enlarged image should not lose detail on the way in.
constexpr double savedJpegQuality = 1.0;
// Enough for any number of saves within one second.
constexpr int maxNameAttempts = 1000;

enum ErrorCode { folderNotMade = 1, notEncoded = 2, notWritten = 3, noFreeName = 4 };

Error libraryError(ErrorCode code, const QString &description)
{
    return {PhotoLibrary::errorDomain, code, description};
}

// Writes the bytes under a temporary name first and then gives the file its real name with a hard
// link, which fails rather than replace a file already there, even one another save made a moment
// earlier. So a half-written picture never shows under a real name and no earlier one is lost.
std::optional<Error> writeNewFile(const QString &folder, const QImage &image)
{
    if (!QDir().mkpath(folder))
        return libraryError(folderNotMade, QStringLiteral("The folder ") + folder +
                                               QStringLiteral(" could not be made."));
    const QByteArray jpeg = ImageCoding::jpegData(image, savedJpegQuality);
    if (jpeg.isEmpty())
        return libraryError(notEncoded, QStringLiteral("The image could not be encoded."));
    QTemporaryFile file(folder + QStringLiteral("/.saving-XXXXXX.jpg"));
    if (!file.open() || file.write(jpeg) != jpeg.size() || !file.flush())
        return libraryError(notWritten, QStringLiteral("The image could not be written: ") +
                                            file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);

    const QByteArray written = QFile::encodeName(file.fileName());
    const QString stem =
        folder + QStringLiteral("/Brisvale ") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt) {
        const QString name = stem +
                             (attempt > 1 ? QStringLiteral(" (%1)").arg(attempt) : QString()) +
                             QStringLiteral(".jpg");
        if (::link(written.constData(), QFile::encodeName(name).constData()) == 0)
            return std::nullopt; // the temporary name goes with `file`
        if (errno != EEXIST)
            return libraryError(notWritten, QStringLiteral("The image could not be saved: ") +
                                                QString::fromLocal8Bit(std::strerror(errno)));
    }
    return libraryError(noFreeName, QStringLiteral("No free file name was left in ") + folder);
}

} // namespace

struct PhotoLibrary::PendingRequests {
    // Handlers waiting for the prompt's answer; touched on the GUI thread only.
    QList<AuthorizationHandler> handlers;
};

PhotoLibrary::PhotoLibrary(UserDefaults &defaults, QString folder, AccessPrompt prompt)
    : m_defaults(defaults), m_folder(std::move(folder)), m_prompt(std::move(prompt)),
      m_pending(std::make_shared<PendingRequests>())
{}

PhotoLibrary::~PhotoLibrary() = default;

QString PhotoLibrary::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
           QStringLiteral("/Brisvale");
}

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus() const
{
    // A refusal stored by an earlier version counts as no answer, so the question comes back.
    const std::optional<qint64> stored = m_defaults.integer(statusKey);
    return stored == qint64(PhotoAuthorizationStatus::authorized)
               ? PhotoAuthorizationStatus::authorized
               : PhotoAuthorizationStatus::notDetermined;
}

void PhotoLibrary::requestAuthorization(AuthorizationHandler handler)
{
    const PhotoAuthorizationStatus status = authorizationStatus();
    if (status == PhotoAuthorizationStatus::authorized) {
        BackgroundQueue::async([handler = std::move(handler), status] { handler(status); });
        return;
    }
    m_pending->handlers.append(std::move(handler));
    if (m_pending->handlers.size() > 1)
        return; // the prompt is already up
    // The prompt may answer after the library is gone; then nobody is left to tell.
    const std::weak_ptr<PendingRequests> pending = m_pending;
    m_prompt([this, pending](PhotoAuthorizationStatus answer, AnswerScope scope) {
        const std::shared_ptr<PendingRequests> waiting = pending.lock();
        if (!waiting)
            return;
        // On the desktop nothing outside the app could undo a remembered refusal, so only a
        // grant is kept; after a refusal the next save asks again.
        if (scope == AnswerScope::remembered && answer == PhotoAuthorizationStatus::authorized)
            m_defaults.setInteger(statusKey, qint64(answer));
        const QList<AuthorizationHandler> handlers = std::exchange(waiting->handlers, {});
        for (const AuthorizationHandler &each : handlers)
            BackgroundQueue::async([each, answer] { each(answer); });
    });
}

void PhotoLibrary::addImage(const QImage &image, ChangeCompletion completion)
{
    BackgroundQueue::async([folder = m_folder, image, completion = std::move(completion)] {
        const std::optional<Error> error = writeNewFile(folder, image);
        completion(!error, error);
    });
}
