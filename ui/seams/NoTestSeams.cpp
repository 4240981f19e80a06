#include "TestSeams.h"

// A release build: the person at the screen answers every question, and AppData and the sign-in
// talk to the configured services only.

std::optional<QUrl> TestSeams::photoPickerAnswer()
{
    return std::nullopt;
}

std::optional<PhotoAuthorizationStatus> TestSeams::photoAccessAnswer()
{
    return std::nullopt;
}

UpscaleEndpoint TestSeams::upscaleEndpoint()
{
    return UpscaleEndpoint::configured();
}

std::optional<QUrl> TestSeams::documentDatabaseAddress()
{
    return std::nullopt;
}

std::optional<QUrl> TestSeams::identityProviderAddress()
{
    return std::nullopt;
}
