/*
 * Bridges the upscale tab's QML to AppData. setViewModel wires AppData's change signals to this
 * object's notify signals, the getters read AppData's optionals as presentation flags, and writing
 * false to those flags clears the values in AppData. The tab keeps its picker and parameter-sheet
 * flags itself, republishes the picked image through a PublishedPicture, and turns taps into
 * haptics and AppData calls.
 */
#include "UpscaleTabState.h"

#include "Console.h"
#include "Haptics.h"

#include <QQmlEngine>

void UpscaleTabState::setViewModel(AppData *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // The previous view model's connections are dropped first, so its signals stop reaching this
    // object after the switch.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_viewModel = viewModel;
    // A null view model leaves no connections, and every getter falls back to its empty answer:
    // isUpscaleButtonEnabled is true, showsClearControl false.
    if (viewModel != nullptr) {
        m_connections = {
            connect(viewModel, &AppData::selectedImageChanged, this,
                    &UpscaleTabState::showSelectedImage),
            connect(viewModel, &AppData::selectedImageChanged, this,
                    &UpscaleTabState::controlsChanged),
            connect(viewModel, &AppData::isFetchingImageChanged, this,
                    &UpscaleTabState::controlsChanged),
            connect(viewModel, &AppData::resultImagePairChanged, this,
                    &UpscaleTabState::isResultPresentedChanged),
            connect(viewModel, &AppData::alertMessageChanged, this,
                    &UpscaleTabState::isErrorAlertPresentedChanged),
        };
    }
    // These fire even when switching to null, so bindings re-read every derived value at once.
    showSelectedImage();
    emit viewModelChanged();
    emit controlsChanged();
    emit isResultPresentedChanged();
    emit isErrorAlertPresentedChanged();
}

void UpscaleTabState::setIsImagePickerPresented(bool presented)
{
    if (m_isImagePickerPresented == presented)
        return;
    m_isImagePickerPresented = presented;
    emit isImagePickerPresentedChanged();
    // The select button's enabled state comes from this flag, hence controlsChanged as well.
    emit controlsChanged();
}

void UpscaleTabState::setIsChangeParametersViewPresented(bool presented)
{
    if (m_isChangeParametersViewPresented == presented)
        return;
    m_isChangeParametersViewPresented = presented;
    emit isChangeParametersViewPresentedChanged();
}

bool UpscaleTabState::isResultPresented() const
{
    return m_viewModel != nullptr && m_viewModel->resultImagePair().has_value();
}

void UpscaleTabState::setIsResultPresented(bool presented)
{
    // Writing true is ignored, because only a result held by AppData can present the cover. A
    // false write clears the result, and the resultImagePairChanged connection then reports it.
    if (!presented && m_viewModel != nullptr)
        m_viewModel->setResultImagePair(std::nullopt);
}

bool UpscaleTabState::isErrorAlertPresented() const
{
    return m_viewModel != nullptr && m_viewModel->alertMessage().has_value();
}

void UpscaleTabState::setIsErrorAlertPresented(bool presented)
{
    if (!presented && m_viewModel != nullptr)
        m_viewModel->setAlertMessage(std::nullopt);
}

QString UpscaleTabState::errorMessage() const
{
    return m_viewModel != nullptr ? m_viewModel->alertMessage().value_or(QString()) : QString();
}

bool UpscaleTabState::showsClearControl() const
{
    return m_viewModel != nullptr && m_viewModel->hasSelectedImage() &&
           !m_viewModel->isFetchingImage();
}

bool UpscaleTabState::isUpscaleButtonEnabled() const
{
    // With no view model the button stays enabled; only a fetch in progress disables it.
    return m_viewModel == nullptr || !m_viewModel->isFetchingImage();
}

void UpscaleTabState::selectButtonTapped()
{
    UISelectionFeedbackGenerator().selectionChanged();
    setIsImagePickerPresented(!m_isImagePickerPresented);
}

void UpscaleTabState::clearControlTapped()
{
    if (m_viewModel != nullptr)
        m_viewModel->clearSelectedImage();
}

void UpscaleTabState::parametersRowTapped()
{
    UISelectionFeedbackGenerator().selectionChanged();
    setIsChangeParametersViewPresented(!m_isChangeParametersViewPresented);
}

void UpscaleTabState::upscaleButtonTapped()
{
    if (m_viewModel == nullptr)
        return;
    // Without a picked image the tap gives only the error haptic and starts no upscale.
    if (!m_viewModel->hasSelectedImage()) {
        UINotificationFeedbackGenerator().notificationOccurred(Haptics::NotificationType::error);
        return;
    }
    UIImpactFeedbackGenerator(Haptics::ImpactStyle::soft).impactOccurred();
    Console::print(QStringLiteral("upscale button tapped"));
    // Like a task the phone starts on the main actor: it runs on the GUI thread up to its first
    // wait and nobody awaits it; AppData reports the outcome through its state.
    m_viewModel->startUpscale(m_viewModel->selectedImage());
}

void UpscaleTabState::resultScreenAppeared()
{
    if (m_viewModel != nullptr)
        m_viewModel->clearSelectedImage();
}

void UpscaleTabState::classBegin()
{
    // qmlEngine returns null for an object made outside an engine; then no provider is installed.
    if (QQmlEngine *engine = qmlEngine(this))
        ScreenPictures::installProvider(*engine);
}

void UpscaleTabState::showSelectedImage()
{
    // A null QImage is shown when there is no view model, so the source reads as empty.
    m_selectedImage.show(m_viewModel != nullptr ? m_viewModel->selectedImage() : QImage());
    emit selectedImageSourceChanged();
}
