/*
 * Reads each answer from the environment at the moment it is asked for, so a scripted run can
 * change a variable between questions. A value that is unset or can't be read falls back to no
 * answer or to the configured endpoint.
 */
#include "TestSeams.h"

#include <QtGlobal>

#include <array>
#include <utility>

std::optional<QUrl> TestSeams::photoPickerAnswer()
{
    // Checked apart from the value, because set but empty means a cancel while unset means nothing
    // is scripted.
    if (!qEnvironmentVariableIsSet("BRISVALE_PICK_FILE"))
        return std::nullopt;
    const QString path = qEnvironmentVariable("BRISVALE_PICK_FILE");
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

std::optional<PhotoAuthorizationStatus> TestSeams::photoAccessAnswer()
{
    static constexpr std::array<std::pair<const char *, PhotoAuthorizationStatus>, 5> statuses = {{
        {"notDetermined", PhotoAuthorizationStatus::notDetermined},
        {"restricted", PhotoAuthorizationStatus::restricted},
        {"denied", PhotoAuthorizationStatus::denied},
        {"authorized", PhotoAuthorizationStatus::authorized},
        {"limited", PhotoAuthorizationStatus::limited},
    }};
    // An unset variable reads as empty and matches no name; the comparison is case-sensitive.
    const QString answer = qEnvironmentVariable("BRISVALE_PHOTO_ACCESS");
    for (const auto &[name, status] : statuses)
        if (answer == QLatin1String(name))
            return status;
    return std::nullopt;
}

UpscaleEndpoint TestSeams::upscaleEndpoint()
{
    UpscaleEndpoint endpoint = UpscaleEndpoint::configured();
    const QString host = qEnvironmentVariable("BRISVALE_UPSCALE_HOST");
    if (!host.isEmpty())
        endpoint.baseAddress = QUrl(host);
    bool isNumber = false;
    const int timeoutMs = qEnvironmentVariableIntValue("BRISVALE_UPSCALE_TIMEOUT_MS", &isNumber);
    // A zero, negative or non-numeric timeout keeps the configured one.
    if (isNumber && timeoutMs > 0)
        endpoint.timeout = std::chrono::milliseconds(timeoutMs);
    return endpoint;
}

namespace {

std::optional<QUrl> addressIn(const char *variable)
{
    const QUrl address(qEnvironmentVariable(variable));
    // An empty variable, or one that QUrl can't parse, gives none, so the sign-in keeps its
    // configured services.
    return address.isValid() && !address.isEmpty() ? std::optional(address) : std::nullopt;
}

} // namespace

std::optional<QUrl> TestSeams::documentDatabaseAddress()
{
    return addressIn("BRISVALE_DATABASE_ADDRESS");
}

std::optional<QUrl> TestSeams::identityProviderAddress()
{
    return addressIn("BRISVALE_IDENTITY_PROVIDER_ADDRESS");
}
