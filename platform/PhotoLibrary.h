#pragma once

#include "Error.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

// Raw values as the phone numbers them.
enum class PhotoAuthorizationStatus {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorized = 3,
    limited = 4,
};

// The user's photo library on the desktop: a "Brisvale" folder in the Pictures folder. Access is
// asked for in the app's own prompt; a grant is remembered in the user defaults, a refusal holds
// for the save that asked, and the next save asks again (no system settings exist here in which
// the person could change their mind). Every saved image becomes a new JPEG file there; nothing
// already in the folder is replaced.
class PhotoLibrary {
public:
    using AuthorizationHandler = std::function<void(PhotoAuthorizationStatus status)>;
    // A person's grant is remembered for every later request. An answer given in the person's
    // place (a scripted run) settles the requests waiting for it only: the stored answer stays as
    // it was, so the next request asks again.
    enum class AnswerScope { remembered, waitingRequestsOnly };
    using PromptAnswer = std::function<void(PhotoAuthorizationStatus status, AnswerScope scope)>;
    // Shows the access question and later calls the answer function once, on the GUI thread,
    // with the user's choice; notDetermined when the prompt was closed without one.
    using AccessPrompt = std::function<void(PromptAnswer answer)>;
    using ChangeCompletion = std::function<void(bool success, std::optional<Error> error)>;

    static inline const QString errorDomain = QStringLiteral("PhotoLibraryError");

    // `folder` is where saved images go; `prompt` is called on the GUI thread.
    PhotoLibrary(UserDefaults &defaults, QString folder, AccessPrompt prompt);
    ~PhotoLibrary();
    PhotoLibrary(const PhotoLibrary &) = delete;
    PhotoLibrary &operator=(const PhotoLibrary &) = delete;

    // The "Brisvale" folder inside the user's Pictures folder.
    static QString defaultFolder();

    QString folder() const { return m_folder; }
    // authorized once access was granted, otherwise notDetermined.
    PhotoAuthorizationStatus authorizationStatus() const;

    // Called on the GUI thread. Answers at once when access was granted before, or asks the user
    // first; requests made while the prompt is up share its answer. The handler runs on a
    // background thread.
    void requestAuthorization(AuthorizationHandler handler);

    // Writes `image` as a new JPEG file in the folder, on a background thread, where the
    // completion then runs: success, or failure with the error.
    void addImage(const QImage &image, ChangeCompletion completion);

private:
    struct PendingRequests;

    UserDefaults &m_defaults;
    QString m_folder;
    AccessPrompt m_prompt;
    std::shared_ptr<PendingRequests> m_pending;
};
