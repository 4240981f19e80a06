/*
 * Holds the app's observable state for the screens and drives one image upscale from start to
 * result. The constructor decides onboarding from the stored preferences. startUpscale hands the
 * image and the chosen scale to the upscaler service, and its completion reports back through
 * handleUpscaleResult, which ends the loading state and either sets the result pair or shows a
 * delayed alert. Every setter goes through publish, and the screen-facing accessors turn optionals
 * and lists into variants.
 */
#include "AppData.h"

#include "AppInfo.h"
#include "Console.h"
#include "OptionalVariant.h"
#include "PercentEncoding.h"
#include "Queues.h"
#include "TextHelpers.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

namespace {

// Runs `work` on the GUI thread on a later turn while `appData` lives. From another thread the
// AppData may go at any moment, so it is looked at on the GUI thread only, where it is destroyed.
void whileAlive(const QPointer<AppData> &appData, std::function<void(AppData &)> work)
{
    // The pointer is checked inside the queued call rather than before queuing, because only on
    // the GUI thread can it not change between check and use.
    MainQueue::async([appData, work = std::move(work)] {
        if (appData)
            work(*appData);
    });
}

} // namespace

AppData::AppData(const Bundle &bundle, UserDefaults &defaults, UpscaleEndpoint endpoint,
                 QObject *parent)
    : QObject(parent), m_defaults(defaults),
      m_imageUpscalerManager(std::make_unique<ImageUpscalerService>(defaults, std::move(endpoint)))
{
    checkOnboarding(bundle);
}

void AppData::checkOnboarding(const Bundle &bundle)
{
    // A stored value counts as done only when it percent-decodes and the text parses as a JSON
    // object. With nothing stored, decoded stays empty and done is false, so the load count is
    // reset to 1 and onboarding is shown, printed as "true".
    const std::optional<QString> stored = AppInfo(bundle, m_defaults).onboardPrefs();
    const std::optional<QString> decoded =
        stored ? PercentEncoding::decoded(*stored) : std::nullopt;
    const bool done = decoded && jsonDictionary(*decoded).has_value();
    if (!done)
        m_defaults.setInteger(UserDefaultsKeys::loadCount, 1);
    setShowOnboardingLegacy(!done);
    Console::print(QStringLiteral("showOnboardingLegacy"),
                   done ? QStringLiteral("false") : QStringLiteral("true"));
}

QCoro::Task<> AppData::startUpscale(QImage image)
{
    // Awaited as a named task: g++ 12 destroys temporaries of an awaited expression twice.
    const QCoro::Task<> fetching = fetchUpscaledImage(std::move(image));
    co_await fetching;
}

QCoro::Task<> AppData::fetchUpscaledImage(QImage image)
{
    // Not awaited: the flow goes on by itself while the caller returns.
    runUpscaleFlow(std::move(image));
    co_return;
}

QCoro::Task<> AppData::runUpscaleFlow(QImage image)
{
    // Set before the upload starts; only handleUpscaleResult, through either outcome, clears it
    // again.
    setIsFetchingImage(true);
    // The scale is read once here, so changing HDScale during the upload does not affect this
    // request.
    const QString scale = m_HDScale.rawValue();
    const QCoro::Task<> uploading =
        m_imageUpscalerManager->uploadImage(std::move(image), scale, upscaleCompletion());
    co_await uploading;
}

ImageUpscalerService::Completion AppData::upscaleCompletion()
{
    // The closure keeps only a QPointer, which becomes null when this AppData is destroyed;
    // handleUpscaleResult checks it before any use.
    return [appData = QPointer<AppData>(this)](const UpscaleResult &result) {
        handleUpscaleResult(appData, result);
    };
}

void AppData::handleUpscaleResult(const QPointer<AppData> &appData, const UpscaleResult &result)
{
    if (const auto *error = std::get_if<Error>(&result)) {
        Console::print(QStringLiteral("debug: fetchUpscaledImage fail"));
        // A timeout is known only from the error's text: a description containing "timed out"
        // later shows "Server Busy", and any other failure shows "Unknown Error".
        const bool timedOut = error->localizedDescription.contains(QLatin1String("timed out"));
        // Upload failures arrive on the GUI thread and end the loading state at once; a failed
        // download reports from a background thread and must hop over first.
        if (!MainQueue::isCurrent())
            whileAlive(appData, [timedOut](AppData &self) { self.showUpscaleFailure(timedOut); });
        else if (appData)
            appData->showUpscaleFailure(timedOut);
        return;
    }
    // Without an error the result holds the pair. Success always queues its update, even on the
    // GUI thread, so the pair and the end of loading arrive together on a later turn.
    const ImagePairModel pair = std::get<ImagePairModel>(result);
    Console::print(QStringLiteral("debug: fetchUpscaledImage success"));
    Console::print(QStringLiteral("Success: ") + pair.description());
    whileAlive(appData, [pair](AppData &self) {
        self.setResultImagePair(pair);
        self.setIsFetchingImage(false);
    });
}

void AppData::showUpscaleFailure(bool timedOut)
{
    // Loading ends at once and the alert follows alertDelay later, e.g. "Server Busy" half a
    // second after a timed-out upload.
    setIsFetchingImage(false);
    MainQueue::asyncAfter(
        alertDelay,
        [this, timedOut] {
            setAlertMessage(timedOut ? QStringLiteral("Server Busy")
                                     : QStringLiteral("Unknown Error"));
        },
        this);
}

void AppData::reloadHistory()
{
    MainQueue::async([this] { setImagePairs(m_imageUpscalerManager->loadImagePairs()); }, this);
}

void AppData::setTabSelection(int tab)
{
    publish(m_tabSelection, tab, &AppData::tabSelectionChanged);
}

void AppData::setSelectedImage(const QImage &image)
{
    publish(m_selectedImage, image, &AppData::selectedImageChanged);
}

void AppData::setImagePairs(const QList<ImagePairModel> &pairs)
{
    publish(m_imagePairs, pairs, &AppData::imagePairsChanged);
}

void AppData::setIsFetchingImage(bool fetching)
{
    publish(m_isFetchingImage, fetching, &AppData::isFetchingImageChanged);
}

void AppData::setHDScale(ScaleTypes scale)
{
    publish(m_HDScale, scale, &AppData::HDScaleChanged);
}

void AppData::setAlertMessage(const std::optional<QString> &message)
{
    publish(m_alertMessage, message, &AppData::alertMessageChanged);
}

void AppData::setResultImagePair(const std::optional<ImagePairModel> &pair)
{
    publish(m_resultImagePair, pair, &AppData::resultImagePairChanged);
}

void AppData::setShowOnboardingLegacy(bool show)
{
    publish(m_showOnboardingLegacy, show, &AppData::showOnboardingLegacyChanged);
}

void AppData::setShowChangePrefLegacy(bool show)
{
    publish(m_showChangePrefLegacy, show, &AppData::showChangePrefLegacyChanged);
}

void AppData::setShowLanguageLegacy(bool show)
{
    publish(m_showLanguageLegacy, show, &AppData::showLanguageLegacyChanged);
}

void AppData::setShowImageSavedToPhotosAlert(bool show)
{
    publish(m_showImageSavedToPhotosAlert, show, &AppData::showImageSavedToPhotosAlertChanged);
}

QVariantList AppData::imagePairsForScreens() const
{
    QVariantList pairs;
    // Each pair is wrapped anew on every read; an empty history gives an empty list.
    pairs.reserve(m_imagePairs.size());
    for (const ImagePairModel &pair : m_imagePairs)
        pairs.append(QVariant::fromValue(pair));
    return pairs;
}

QVariant AppData::alertMessageForScreens() const
{
    return variantFromOptional(m_alertMessage);
}

void AppData::setAlertMessageFromScreens(const QVariant &message)
{
    setAlertMessage(optionalFromVariant<QString>(message));
}

QVariant AppData::resultImagePairForScreens() const
{
    return variantFromOptional(m_resultImagePair);
}

void AppData::setResultImagePairFromScreens(const QVariant &pair)
{
    setResultImagePair(optionalFromVariant<ImagePairModel>(pair));
}
