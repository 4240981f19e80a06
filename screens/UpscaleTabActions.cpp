/*
 * Adapts AppData to the upscale tab's QML. It passes the view model's changes on as its own
 * signals, derives what the controls show from the view model's state, and turns taps into haptic
 * feedback and calls on AppData. Whether the result or the error alert is presented is not stored
 * here but read from AppData, and dismissing either clears that value in AppData.
 */
#include "UpscaleTabActions.h"

#include "Console.h"
#include "Haptics.h"

#include <QQmlEngine>

// Drops every connection to the old view model before making new ones, so a replaced model no
// longer drives this object.
void UpscaleTabActions::setViewModel(AppData *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_viewModel = viewModel;
    if (viewModel != nullptr) {
        m_connections = {
            connect(viewModel, &AppData::selectedImageChanged, this,
                    &UpscaleTabActions::showSelectedImage),
            connect(viewModel, &AppData::selectedImageChanged, this,
                    &UpscaleTabActions::controlsChanged),
            connect(viewModel, &AppData::isFetchingImageChanged, this,
                    &UpscaleTabActions::controlsChanged),
            connect(viewModel, &AppData::resultImagePairChanged, this,
                    &UpscaleTabActions::isResultPresentedChanged),
            connect(viewModel, &AppData::alertMessageChanged, this,
                    &UpscaleTabActions::isErrorAlertPresentedChanged),
        };
    }
    // Everything is re-announced because each derived property may now read differently, including
    // when the new model is null.
    showSelectedImage();
    emit viewModelChanged();
    emit controlsChanged();
    emit isResultPresentedChanged();
    emit isErrorAlertPresentedChanged();
}

void UpscaleTabActions::setIsImagePickerPresented(bool presented)
{
    if (m_isImagePickerPresented == presented)
        return;
    m_isImagePickerPresented = presented;
    emit isImagePickerPresentedChanged();
    emit controlsChanged();
}

void UpscaleTabActions::setIsChangeParametersViewPresented(bool presented)
{
    if (m_isChangeParametersViewPresented == presented)
        return;
    m_isChangeParametersViewPresented = presented;
    emit isChangeParametersViewPresentedChanged();
}

bool UpscaleTabActions::isResultPresented() const
{
    return m_viewModel != nullptr && m_viewModel->resultImagePair().has_value();
}

// Only dismissal acts here. The result shows while AppData holds a result pair, so setting true is
// ignored and setting false clears the pair.
void UpscaleTabActions::setIsResultPresented(bool presented)
{
    if (!presented && m_viewModel != nullptr)
        m_viewModel->setResultImagePair(std::nullopt);
}

bool UpscaleTabActions::isErrorAlertPresented() const
{
    return m_viewModel != nullptr && m_viewModel->alertMessage().has_value();
}

void UpscaleTabActions::setIsErrorAlertPresented(bool presented)
{
    if (!presented && m_viewModel != nullptr)
        m_viewModel->setAlertMessage(std::nullopt);
}

QString UpscaleTabActions::errorMessage() const
{
    return m_viewModel != nullptr ? m_viewModel->alertMessage().value_or(QString()) : QString();
}

bool UpscaleTabActions::showsClearControl() const
{
    return m_viewModel != nullptr && m_viewModel->hasSelectedImage() &&
           !m_viewModel->isFetchingImage();
}

// The button stays enabled while there is no view model, but a tap then does nothing.
bool UpscaleTabActions::isUpscaleButtonEnabled() const
{
    return m_viewModel == nullptr || !m_viewModel->isFetchingImage();
}

void UpscaleTabActions::selectButtonTapped()
{
    UISelectionFeedbackGenerator().selectionChanged();
    // Toggles rather than setting true, so a second tap closes a picker that was left open.
    setIsImagePickerPresented(!m_isImagePickerPresented);
}

void UpscaleTabActions::clearControlTapped()
{
    if (m_viewModel != nullptr)
        m_viewModel->clearSelectedImage();
}

void UpscaleTabActions::parametersRowTapped()
{
    UISelectionFeedbackGenerator().selectionChanged();
    setIsChangeParametersViewPresented(!m_isChangeParametersViewPresented);
}

void UpscaleTabActions::upscaleButtonTapped()
{
    if (m_viewModel == nullptr)
        return;
    // Without a selected image, the tap only gives error feedback and starts nothing.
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

// Clears the selection as soon as the result appears, so the tab is back to no image selected when
// it returns.
void UpscaleTabActions::resultScreenAppeared()
{
    if (m_viewModel != nullptr)
        m_viewModel->clearSelectedImage();
}

// Installs the provider in classBegin, which runs before this element's bindings are evaluated.
void UpscaleTabActions::classBegin()
{
    if (QQmlEngine *engine = qmlEngine(this))
        ScreenPictures::installProvider(*engine);
}

// Shows an empty image when there is no view model, then announces a new source so QML reloads the
// picture.
void UpscaleTabActions::showSelectedImage()
{
    m_selectedImage.show(m_viewModel != nullptr ? m_viewModel->selectedImage() : QImage());
    emit selectedImageSourceChanged();
}
