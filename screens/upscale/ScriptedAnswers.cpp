/*
 * Reads both scripted answers from the environment afresh on each call, turning the pick path into
 * a file URL and the access text into a status by its exact name.
 */
#include "ScriptedAnswers.h"

#include <QtGlobal>

#include <array>
#include <utility>

std::optional<QUrl> ScriptedAnswers::photoPickerAnswer()
{
    // Unset is checked apart from empty, since qEnvironmentVariable returns an empty string for
    // both and only the set-but-empty case means a cancel.
    if (!qEnvironmentVariableIsSet("BRISVALE_PICK_FILE"))
        return std::nullopt;
    const QString path = qEnvironmentVariable("BRISVALE_PICK_FILE");
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

std::optional<PhotoAuthorizationStatus> ScriptedAnswers::photoAccessAnswer()
{
    static constexpr std::array<std::pair<const char *, PhotoAuthorizationStatus>, 5> statuses = {{
        {"notDetermined", PhotoAuthorizationStatus::notDetermined},
        {"restricted", PhotoAuthorizationStatus::restricted},
        {"denied", PhotoAuthorizationStatus::denied},
        {"authorized", PhotoAuthorizationStatus::authorized},
        {"limited", PhotoAuthorizationStatus::limited},
    }};
    const QString answer = qEnvironmentVariable("BRISVALE_PHOTO_ACCESS");
    // The match is exact and case-sensitive: "Authorized" or a padded value yields none, as an
    // unset variable does.
    for (const auto &[name, status] : statuses)
        if (answer == QLatin1String(name))
            return status;
    return std::nullopt;
}
