#include "TestSeams.h"

// A release build: the person at the screen answers every question, and AppData talks to the
// configured service only.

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
