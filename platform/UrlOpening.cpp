/*
 * Opens URLs through one process-wide opener: an installed one when set, otherwise the desktop's.
 * Whether a scheme can be opened is asked of the xdg-mime database, since the desktop services
 * themselves cannot tell.
 */
#include "UrlOpening.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>

namespace {

// Atomic, so any thread may install or read the opener.
std::atomic<UrlOpener *> installedOpener{nullptr};

} // namespace

bool DesktopUrlOpener::canOpenUrl(const QUrl &url)
{
    // An unknown answer counts as not openable.
    return UrlOpening::desktopHasSchemeHandler(url.scheme()).value_or(false);
}

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace UrlOpening {

UrlOpener &opener()
{
    // Used whenever no opener is installed.
    static DesktopUrlOpener desktop;
    UrlOpener *installed = installedOpener.load();
    return installed != nullptr ? *installed : desktop;
}

UrlOpener *setOpener(UrlOpener *opener)
{
    // Returns the opener it replaces; installing nullptr goes back to the desktop one.
    return installedOpener.exchange(opener);
}

std::optional<bool> desktopHasSchemeHandler(const QString &scheme)
{
    // QDesktopServices answers true even when xdg-open then finds nothing to run, so the
    // database is asked first.
    if (scheme.isEmpty())
        return false;
    // Without xdg-mime the answer is unknown rather than false.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    // Blocks the calling thread for up to 3 seconds; a time-out, crash or failing exit gives no
    // answer.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0)
        return std::nullopt;
    // xdg-mime prints the handler's name, so any output means one is registered.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace UrlOpening
