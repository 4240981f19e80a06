#pragma once

#include "ImageUpscalerService.h"
#include "PhotoLibrary.h"

#include <QUrl>

#include <optional>

// Where a scripted run (the screen tests, the end-to-end run) stands in for the person at the
// screen and for the configured service. Test and development builds (BRISVALE_TEST_SEAMS) read
// these environment variables each time the question comes up:
//
//   BRISVALE_PICK_FILE=<path>         the photo picker takes this file without showing its
//                                     dialog; set but empty, the picker is cancelled.
//   BRISVALE_PHOTO_ACCESS=<status>    the photo-library access question is answered with this
//                                     status without being shown, and the answer is not
//                                     remembered: authorized, denied, restricted, limited or
//                                     notDetermined.
//   BRISVALE_UPSCALE_HOST=<address>   AppData talks to the upscale service at this base address
//                                     ("http://127.0.0.1:PORT") instead of the configured one.
//   BRISVALE_UPSCALE_TIMEOUT_MS=<ms>  and gives up on it after this time without a byte moving.
//   BRISVALE_DATABASE_ADDRESS=<address>  the sign-in writes to this document database
//                                     ("http://127.0.0.1:PORT/NAME") instead of the configured one.
//   BRISVALE_IDENTITY_PROVIDER_ADDRESS=<address>  and signs in at this identity provider
//                                     ("http://127.0.0.1:PORT"): every configured endpoint keeps
//                                     its path on this scheme, host and port.
//
// A release build compiles NoTestSeams.cpp instead, which answers nothing and names only the
// configured services, so no variable can send uploads elsewhere or answer for the person.
namespace TestSeams {

// None when no file is scripted; an empty URL for a cancel.
std::optional<QUrl> photoPickerAnswer();

// None when no answer is scripted or the variable names no status.
std::optional<PhotoAuthorizationStatus> photoAccessAnswer();

// The service AppData talks to.
UpscaleEndpoint upscaleEndpoint();

// The sign-in's services moved elsewhere; none for the configured ones.
std::optional<QUrl> documentDatabaseAddress();
std::optional<QUrl> identityProviderAddress();

} // namespace TestSeams
