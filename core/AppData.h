#pragma once

#include "ImagePairModel.h"
#include "ImageUpscalerService.h"
#include "ScaleTypes.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class Bundle;
class UserDefaults;

// The one observable state of the app. Every write of a published property, even of the same
// value, first emits objectWillChange() and then the property's own signal; all of them happen on
// the GUI thread.
class AppData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int tabSelection READ tabSelection WRITE setTabSelection NOTIFY tabSelectionChanged)
    Q_PROPERTY(bool isFetchingImage READ isFetchingImage NOTIFY isFetchingImageChanged)
    // Screens see the optional values as null or a value, and the picked image only as present or
    // absent (they draw it through an image provider); writing null clears them.
    Q_PROPERTY(bool hasSelectedImage READ hasSelectedImage NOTIFY selectedImageChanged)
    Q_PROPERTY(QVariantList imagePairs READ imagePairsForScreens NOTIFY imagePairsChanged)
    Q_PROPERTY(QVariant alertMessage READ alertMessageForScreens WRITE setAlertMessageFromScreens
                   NOTIFY alertMessageChanged)
    Q_PROPERTY(QVariant resultImagePair READ resultImagePairForScreens WRITE
                   setResultImagePairFromScreens NOTIFY resultImagePairChanged)
    Q_PROPERTY(ScaleTypes HDScale READ HDScale WRITE setHDScale NOTIFY HDScaleChanged)
    Q_PROPERTY(bool showOnboardingLegacy READ showOnboardingLegacy WRITE setShowOnboardingLegacy
                   NOTIFY showOnboardingLegacyChanged)
    Q_PROPERTY(bool showChangePrefLegacy READ showChangePrefLegacy WRITE setShowChangePrefLegacy
                   NOTIFY showChangePrefLegacyChanged)
    Q_PROPERTY(bool showLanguageLegacy READ showLanguageLegacy WRITE setShowLanguageLegacy NOTIFY
                   showLanguageLegacyChanged)
    Q_PROPERTY(bool showImageSavedToPhotosAlert READ showImageSavedToPhotosAlert WRITE
                   setShowImageSavedToPhotosAlert NOTIFY showImageSavedToPhotosAlertChanged)

public:
    static constexpr std::chrono::milliseconds alertDelay{500};

    AppData(const Bundle &bundle, UserDefaults &defaults, UpscaleEndpoint endpoint,
            QObject *parent = nullptr);

    int tabSelection() const { return m_tabSelection; }
    void setTabSelection(int tab);
    // A null image is "no image".
    QImage selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QImage &image);
    QList<ImagePairModel> imagePairs() const { return m_imagePairs; }
    bool isFetchingImage() const { return m_isFetchingImage; }
    ScaleTypes HDScale() const { return m_HDScale; }
    void setHDScale(ScaleTypes scale);
    std::optional<QString> alertMessage() const { return m_alertMessage; }
    void setAlertMessage(const std::optional<QString> &message);
    std::optional<ImagePairModel> resultImagePair() const { return m_resultImagePair; }
    void setResultImagePair(const std::optional<ImagePairModel> &pair);
    bool showOnboardingLegacy() const { return m_showOnboardingLegacy; }
    void setShowOnboardingLegacy(bool show);
    bool showChangePrefLegacy() const { return m_showChangePrefLegacy; }
    void setShowChangePrefLegacy(bool show);
    bool showLanguageLegacy() const { return m_showLanguageLegacy; }
    void setShowLanguageLegacy(bool show);
    bool showImageSavedToPhotosAlert() const { return m_showImageSavedToPhotosAlert; }
    void setShowImageSavedToPhotosAlert(bool show);

    bool hasSelectedImage() const { return !m_selectedImage.isNull(); }
    Q_INVOKABLE void clearSelectedImage() { setSelectedImage(QImage()); }
    QVariantList imagePairsForScreens() const;
    QVariant alertMessageForScreens() const;
    void setAlertMessageFromScreens(const QVariant &message);
    QVariant resultImagePairForScreens() const;
    void setResultImagePairFromScreens(const QVariant &pair);

    ImageUpscalerService &imageUpscalerManager() const { return *m_imageUpscalerManager; }

    // Awaits fetchUpscaledImage(); the outcome arrives later through handleUpscaleResult().
    QCoro::Task<> startUpscale(QImage image);
    // Starts the upscale flow in a task of its own and returns without waiting for it.
    QCoro::Task<> fetchUpscaledImage(QImage image);
    // What the upscale client is handed to report the outcome with. It may be called on any
    // thread, also once this AppData is gone: it prints the outcome at once and shows it only
    // while this AppData lives.
    ImageUpscalerService::Completion upscaleCompletion();
    // Replaces imagePairs with the stored history on a later turn of the GUI thread.
    Q_INVOKABLE void reloadHistory();

signals:
    void objectWillChange();
    void tabSelectionChanged();
    void selectedImageChanged();
    void imagePairsChanged();
    void isFetchingImageChanged();
    void HDScaleChanged();
    void alertMessageChanged();
    void resultImagePairChanged();
    void showOnboardingLegacyChanged();
    void showChangePrefLegacyChanged();
    void showLanguageLegacyChanged();
    void showImageSavedToPhotosAlertChanged();

private:
    void checkOnboarding(const Bundle &bundle);
    QCoro::Task<> runUpscaleFlow(QImage image);
    static void handleUpscaleResult(const QPointer<AppData> &appData, const UpscaleResult &result);
    void showUpscaleFailure(bool timedOut);
    void setIsFetchingImage(bool fetching);
    void setImagePairs(const QList<ImagePairModel> &pairs);

    template <typename T> void publish(T &field, const T &value, void (AppData::*changed)())
    {
        emit objectWillChange();
        field = value;
        emit(this->*changed)();
    }

    UserDefaults &m_defaults;
    int m_tabSelection = 0;
    QImage m_selectedImage;
    QList<ImagePairModel> m_imagePairs;
    bool m_isFetchingImage = false;
    ScaleTypes m_HDScale = ScaleTypes::x2;
    std::optional<QString> m_alertMessage;
    std::optional<ImagePairModel> m_resultImagePair;
    bool m_showOnboardingLegacy = false;
    bool m_showChangePrefLegacy = false;
    bool m_showLanguageLegacy = false;
    bool m_showImageSavedToPhotosAlert = false;
    std::unique_ptr<ImageUpscalerService> m_imageUpscalerManager;
};
