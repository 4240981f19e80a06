#pragma once

#include "AppleIDProvider.h"
#include "DocumentDatabase.h"
#include "Error.h"
#include "GoogleSignIn.h"

#include <QPointer>

#include <optional>

class Bundle;
class FirestoreTaskHandler;
class SignInPageHost;
class UserDefaults;

// The signed-in person, kept from a sign-in to the end of the process; each sign-in overwrites
// what it sets. Touched on the GUI thread only.
struct SignInValues {
    std::optional<QString> userId; // the Google account's
    std::optional<QString> appleUserId;
    std::optional<QString> userName;
    std::optional<QString> userEmail;
    std::optional<QString> userImage;

    static SignInValues &process();
};

// A page host as a sign-in holds it: usable only while it lives.
class PageHostReference {
public:
    explicit PageHostReference(SignInPageHost &host);
    SignInPageHost *get() const; // none once the host is gone

private:
    SignInPageHost *m_host;
    QPointer<QObject> m_presenter;
};

// Google and Apple sign-in, started from the onboarding page. Both keep the person in
// SignInValues and the user defaults and write the user document; after an Apple sign-in the page
// is moved on by a click on its launch-screen button. The handler outlives the flows it starts.
class SignUpHandler {
public:
    static SignUpHandler &shared();

    SignUpHandler(GoogleSignIn &google, AppleIDProvider &apple, FirestoreTaskHandler &documents,
                  UserDefaults &defaults, const Bundle &bundle);

    void startSignInWithGoogle(SignInPageHost &presenting);
    void finishSignInWithGoogle(const std::optional<GoogleUser> &user,
                                const std::optional<Error> &error);
    void startSignInWithApple(SignInPageHost &presenting);

    // The Apple authorization's outcome and the steps after it, in their order.
    void authorizationDidComplete(const AppleIDCredential &credential, PageHostReference host);
    void authorizationDidFail(const Error &error);
    void checkAppleCredentialState(const AppleIDCredential &credential, PageHostReference host);
    void handleAppleCredentialState(AppleIDCredentialState state,
                                    const AppleIDCredential &credential, PageHostReference host);
    void finishAppleSignIn(PageHostReference host);
    void handleUserDocuments(PageHostReference host,
                             const std::variant<QList<StoredDocument>, Error> &documents);

private:
    void showAlert(PageHostReference host, const QString &message);
    void clickLaunchScreenButton(PageHostReference host);
    void store(const QString &key, const std::optional<QString> &value);

    GoogleSignIn &m_google;
    AppleIDProvider &m_apple;
    FirestoreTaskHandler &m_documents;
    UserDefaults &m_defaults;
    const Bundle &m_bundle;
};
