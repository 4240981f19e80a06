/*
 * Runs the Google and Apple sign-ins that the onboarding page starts, as detached coroutines that
 * call back into the handler when the provider answers. Each outcome lands in the process-wide
 * SignInValues and is mirrored into the user defaults by store. When a name and an email are
 * known, it is also written to the users collection under the email. The Apple path goes from
 * authorization to credential state and then to finishAppleSignIn on the main queue, and it looks
 * the person up by Apple identifier when the email is missing. Page hosts travel as
 * PageHostReference, so alerts and the launch-screen click are skipped once the page is gone.
 */
#include "SignUpHandler.h"

#include "AppInfo.h"
#include "Bundle.h"
#include "Console.h"
#include "FirestoreTaskHandler.h"
#include "Queues.h"
#include "SignInPageHost.h"
#include "TextHelpers.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <qcoro/qcorotask.h>

namespace {

// Clicking this button in the page moves the onboarding on; clickLaunchScreenButton injects it.
const QString launchScreenButtonClick =
    QStringLiteral("document.querySelector(\"#launchScreenBtn\").click()");
// The user-document field that holds the Apple identifier; finishAppleSignIn writes it and
// queryUserDocuments matches on it.
const QString uniqueIdField = QStringLiteral("uniqueId");
// Joins the given and family name, and is also the filler for a field that a stored document
// lacks.
const QString oneSpace = QStringLiteral(" ");

// How the phone platform describes an optional text and a dictionary of texts on the console.
// The credential's texts come from the provider's answer, so they are escaped to stay on their
// line.
QString describe(const std::optional<QString> &text)
{
    return text ? QStringLiteral("Optional(\"") + Console::escaped(*text) + QStringLiteral("\")")
                : QStringLiteral("nil");
}

// Lists only the parts that are present, each followed by a space: a given name "Ann" alone prints
// Optional(givenName: Ann ).
QString describe(const std::optional<PersonNameComponents> &name)
{
    if (!name)
        return QStringLiteral("nil");
    QString components;
    if (name->givenName)
        components += QStringLiteral("givenName: ") + Console::escaped(*name->givenName) + u' ';
    if (name->familyName)
        components += QStringLiteral("familyName: ") + Console::escaped(*name->familyName) + u' ';
    return QStringLiteral("Optional(") + components + u')';
}

// Keys come out in QMap's sorted order and values go through QVariant::toString, so {"b": 2, "a":
// "x"} prints ["a": "x", "b": "2"].
QString describe(const QVariantMap &fields)
{
    if (fields.isEmpty())
        return QStringLiteral("[:]");
    QStringList pairs;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        pairs << u'"' + field.key() + QStringLiteral("\": \"") + field.value().toString() + u'"';
    return u'[' + pairs.join(QStringLiteral(", ")) + u']';
}

// The flows run on after the call that started them has returned; none of them is awaited.

QCoro::Task<> signInWithGoogle(SignUpHandler *handler, GoogleSignIn &google)
{
    // The handler pointer is used after the suspension, so the handler must still exist when the
    // provider answers.
    const auto signedIn = co_await google.signIn();
    if (const auto *error = std::get_if<Error>(&signedIn))
        handler->finishSignInWithGoogle(std::nullopt, *error);
    else
        handler->finishSignInWithGoogle(std::get<GoogleUser>(signedIn), std::nullopt);
}

QCoro::Task<> signInWithApple(SignUpHandler *handler, AppleIDProvider &apple,
                              PageHostReference host)
{
    const auto authorized = co_await apple.authorize();
    if (const auto *error = std::get_if<Error>(&authorized))
        handler->authorizationDidFail(*error);
    else
        handler->authorizationDidComplete(std::get<AppleIDCredential>(authorized), host);
}

// Parameters are taken by value because the coroutine resumes after the caller's frame has
// returned, and a reference into that frame would dangle.
QCoro::Task<> askCredentialState(SignUpHandler *handler, AppleIDProvider &apple,
                                 AppleIDCredential credential, PageHostReference host)
{
    const AppleIDCredentialState state = co_await apple.credentialState(credential.user);
    handler->handleAppleCredentialState(state, credential, host);
}

QCoro::Task<> queryUserDocuments(SignUpHandler *handler, DocumentDatabase &database,
                                 QStringList collection, QString appleUserId,
                                 PageHostReference host)
{
    const QCoro::Task<std::variant<QList<StoredDocument>, Error>> querying =
        database.documentsWhere(collection, uniqueIdField, appleUserId);
    // The host is passed on so that even a failed query can still click the page's launch-screen
    // button.
    handler->handleUserDocuments(host, co_await querying);
}

} // namespace

// A function-local static, made on first use and shared by every sign-in until the process ends.
SignInValues &SignInValues::process()
{
    static SignInValues values;
    return values;
}

// The presenter is read once here; a host whose presenter is already null gives a reference that
// never hands the host back.
PageHostReference::PageHostReference(SignInPageHost &host)
    : m_host(&host), m_presenter(host.presenter())
{}

SignInPageHost *PageHostReference::get() const
{
    // m_host is a plain pointer, so it is handed out only while the guarded presenter object still
    // exists.
    return m_presenter ? m_host : nullptr;
}

SignUpHandler &SignUpHandler::shared()
{
    // Built once from the shared services and kept until exit, which is what lets detached flows
    // call back into it.
    static SignUpHandler handler(GoogleSignIn::sharedInstance(), AppleIDProvider::shared(),
                                 FirestoreTaskHandler::shared(), UserDefaults::standard(),
                                 Bundle::main());
    return handler;
}

SignUpHandler::SignUpHandler(GoogleSignIn &google, AppleIDProvider &apple,
                             FirestoreTaskHandler &documents, UserDefaults &defaults,
                             const Bundle &bundle)
    : m_google(google), m_apple(apple), m_documents(documents), m_defaults(defaults),
      m_bundle(bundle)
{}

void SignUpHandler::startSignInWithGoogle(SignInPageHost &)
{
    // The account is chosen in the person's browser, not over the page; the page is not told
    // anything afterwards.
    signInWithGoogle(this, m_google);
}

void SignUpHandler::finishSignInWithGoogle(const std::optional<GoogleUser> &user,
                                           const std::optional<Error> &error)
{
    // A missing user without an error prints the text "error". Nothing is stored then, so the
    // earlier person's values remain.
    if (error || !user) {
        Console::print(error ? error->localizedDescription : QStringLiteral("error"));
        return;
    }
    SignInValues &values = SignInValues::process();
    values.userId = user->userID;
    const std::optional<QUrl> image = user->profile ? user->profile->imageUrl(200) : std::nullopt;
    // Without a profile, the picture, name and email all become none, and store below removes
    // their keys.
    values.userImage = image ? std::optional(image->toString(QUrl::FullyEncoded)) : std::nullopt;
    values.userName = user->profile ? std::optional(user->profile->name) : std::nullopt;
    values.userEmail = user->profile ? std::optional(user->profile->email) : std::nullopt;

    store(UserDefaultsKeys::googleUserId, values.userId);
    store(UserDefaultsKeys::userImage, values.userImage);
    store(UserDefaultsKeys::userName, values.userName);
    store(UserDefaultsKeys::userEmail, values.userEmail);

    // Without a name or an email there is no document key, so the defaults are updated but the
    // users collection is not.
    if (!values.userName || !values.userEmail)
        return;
    // Fields stay texts: a missing picture or identifier is written empty, so an earlier picture
    // does not outlive the account's own.
    m_documents.updateDocument(CollectionKind::users, *values.userEmail,
                               {{QStringLiteral("userName"), *values.userName},
                                {QStringLiteral("userImage"), values.userImage.value_or(QString())},
                                {QStringLiteral("userEmail"), *values.userEmail},
                                {QStringLiteral("uniqueId_g"), values.userId.value_or(QString())}});
}

void SignUpHandler::startSignInWithApple(SignInPageHost &presenting)
{
    signInWithApple(this, m_apple, PageHostReference(presenting));
}

void SignUpHandler::authorizationDidComplete(const AppleIDCredential &credential,
                                             PageHostReference host)
{
    checkAppleCredentialState(credential, host);
}

void SignUpHandler::authorizationDidFail(const Error &error)
{
    Console::print(error.localizedDescription);
}

void SignUpHandler::checkAppleCredentialState(const AppleIDCredential &credential,
                                              PageHostReference host)
{
    askCredentialState(this, m_apple, credential, host);
}

void SignUpHandler::handleAppleCredentialState(AppleIDCredentialState state,
                                               const AppleIDCredential &credential,
                                               PageHostReference host)
{
    switch (state) {
    case AppleIDCredentialState::authorized: {
        Console::print(QStringLiteral("User id is ") + Console::escaped(credential.user) +
                       QStringLiteral(" \n Full Name is ") + describe(credential.fullName) +
                       QStringLiteral(" \n Email id is ") + describe(credential.email));
        SignInValues &values = SignInValues::process();
        values.appleUserId = credential.user;
        store(UserDefaultsKeys::appleUserId, values.appleUserId);
        // The image is dropped so that no earlier picture is tied to the Apple account;
        // finishAppleSignIn then removes its key unless a stored document supplies one.
        values.userImage.reset();
        const PersonNameComponents name = credential.fullName.value_or(PersonNameComponents{});
        // This is always a text: with no name parts it is a single space, and "Ann" with no family
        // name gives "Ann ". So in finishAppleSignIn only the email decides between writing the
        // document and querying for it.
        values.userName =
            name.givenName.value_or(QString()) + oneSpace + name.familyName.value_or(QString());
        values.userEmail = credential.email;
        // The host is copied into the task so that the later click still checks whether the page
        // lives.
        MainQueue::async([this, host] { finishAppleSignIn(host); });
        break;
    }
    case AppleIDCredentialState::revoked:
        showAlert(host, QStringLiteral("The Apple ID credential is revoked."));
        break;
    case AppleIDCredentialState::notFound:
        showAlert(host, QStringLiteral("Login In failed. Please try again"));
        break;
    // A transferred credential ends the flow quietly, with no alert, no stored values and no
    // launch-screen click.
    case AppleIDCredentialState::transferred:
        break;
    }
}

void SignUpHandler::finishAppleSignIn(PageHostReference host)
{
    const SignInValues &values = SignInValues::process();
    if (values.userName && values.userEmail) {
        store(UserDefaultsKeys::userImage, values.userImage);
        store(UserDefaultsKeys::userName, values.userName);
        store(UserDefaultsKeys::userEmail, values.userEmail);
        m_documents.updateDocument(CollectionKind::users, *values.userEmail,
                                   {{QStringLiteral("userName"), *values.userName},
                                    {QStringLiteral("userEmail"), *values.userEmail},
                                    {uniqueIdField, values.appleUserId.value_or(QString())}});
    } else {
        // Without an email, the earlier document is looked up by Apple identifier; a missing
        // identifier is queried as an empty text.
        queryUserDocuments(this, m_documents.database(),
                           m_documents.collectionReference(CollectionKind::users),
                           values.appleUserId.value_or(QString()), host);
    }
    // The click happens right away, without waiting for the query, so the page moves on whichever
    // branch ran.
    clickLaunchScreenButton(host);
}

void SignUpHandler::handleUserDocuments(PageHostReference host,
                                        const std::variant<QList<StoredDocument>, Error> &documents)
{
    // A failed query still moves the page on, and nothing in SignInValues or the defaults changes.
    if (const auto *error = std::get_if<Error>(&documents)) {
        clickLaunchScreenButton(host);
        Console::print(QStringLiteral("Error getting documents: ") + error->localizedDescription);
        return;
    }
    SignInValues &values = SignInValues::process();
    // Documents are applied in turn, each overwriting the values and the defaults, so the last
    // document with a text field wins; no documents leaves both unchanged.
    for (const StoredDocument &document : std::get<QList<StoredDocument>>(documents)) {
        Console::print(document.documentId + QStringLiteral(" => ") + describe(document.data));
        // A text field replaces the value. Otherwise an existing value stays and a missing one
        // becomes a single space, so a numeric userImage with no image yet gives " ".
        const auto take = [&document](const QString &field, std::optional<QString> &value) {
            const QVariant stored = document.data.value(field);
            if (stored.typeId() == QMetaType::QString)
                value = stored.toString();
            else if (!value)
                value = oneSpace;
        };
        take(QStringLiteral("userImage"), values.userImage);
        take(QStringLiteral("userName"), values.userName);
        take(QStringLiteral("userEmail"), values.userEmail);
        store(UserDefaultsKeys::userImage, values.userImage);
        store(UserDefaultsKeys::userName, values.userName);
        store(UserDefaultsKeys::userEmail, values.userEmail);
    }
}

void SignUpHandler::showAlert(PageHostReference host, const QString &message)
{
    // The title is read now from the bundle and defaults; only the showing waits for the main
    // queue.
    const QString title = AppInfo(m_bundle, m_defaults).appDisplayName();
    MainQueue::async([host, title, message] {
        // Checked inside the task because the page may close between the call and the task's run.
        SignInPageHost *presenting = host.get();
        if (!presenting) {
            Console::print(QStringLiteral("Alert not shown, its page is closed: ") + message);
            return;
        }
        presenting->presentAlert(title, localizedText(message),
                                 localizedText(QStringLiteral("OK")));
    });
}

void SignUpHandler::clickLaunchScreenButton(PageHostReference host)
{
    // Both the page host and its web view must still exist; otherwise nothing happens.
    if (SignInPageHost *page = host.get(); page && page->hasPageWebView())
        page->injectJavaScript(launchScreenButtonClick);
}

void SignUpHandler::store(const QString &key, const std::optional<QString> &value)
{
    // A none removes the key, so a value from an earlier sign-in does not stay under it.
    if (value)
        m_defaults.setString(key, *value);
    else
        m_defaults.remove(key);
}
