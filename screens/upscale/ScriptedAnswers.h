#pragma once

#include "PhotoLibrary.h"

#include <QUrl>

#include <optional>

// Answers that a scripted run (the screen tests, the end-to-end run) gives in place of a person,
// read from the environment each time a question comes up:
//
//   BRISVALE_PICK_FILE=<path>       the photo picker takes this file without showing its dialog;
//                                   set but empty, the picker is cancelled.
//   BRISVALE_PHOTO_ACCESS=<status>  the photo-library access prompt is answered with this status
//                                   without being shown: authorized, denied, restricted,
//                                   limited or notDetermined.
//
// Unset, the app asks the person at the screen.
namespace ScriptedAnswers {

// None when BRISVALE_PICK_FILE is unset; an empty URL for a cancel.
std::optional<QUrl> photoPickerAnswer();

// None when BRISVALE_PHOTO_ACCESS is unset or names no status.
std::optional<PhotoAuthorizationStatus> photoAccessAnswer();

} // namespace ScriptedAnswers
