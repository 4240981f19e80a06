#pragma once

#include "AppData.h"
#include "ScreenPictures.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqml.h>
#include <QUrl>

// What the upscale tab decides. It keeps the tab's own two flags (the photo picker's and the
// scale picker's sheets), offers AppData's optional result and error text as the flags of the
// result cover and the "Error" alert, says which controls show and respond, and runs the taps.
class UpscaleTabState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppData *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool isImagePickerPresented READ isImagePickerPresented WRITE
                   setIsImagePickerPresented NOTIFY isImagePickerPresentedChanged)
    Q_PROPERTY(bool isChangeParametersViewPresented READ isChangeParametersViewPresented WRITE
                   setIsChangeParametersViewPresented NOTIFY isChangeParametersViewPresentedChanged)
    // True while AppData holds a result; writing false clears it, writing true changes nothing.
    Q_PROPERTY(bool isResultPresented READ isResultPresented WRITE setIsResultPresented NOTIFY
                   isResultPresentedChanged)
    // True while AppData holds an error text; writing false clears it, true changes nothing.
    Q_PROPERTY(bool isErrorAlertPresented READ isErrorAlertPresented WRITE setIsErrorAlertPresented
                   NOTIFY isErrorAlertPresentedChanged)
    // The error text, empty when there is none.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY isErrorAlertPresentedChanged)
    Q_PROPERTY(bool showsClearControl READ showsClearControl NOTIFY controlsChanged)
    Q_PROPERTY(bool isUpscaleButtonEnabled READ isUpscaleButtonEnabled NOTIFY controlsChanged)
    Q_PROPERTY(bool isSelectButtonEnabled READ isSelectButtonEnabled NOTIFY controlsChanged)
    // The picked image's source for an Image item; empty when none is picked.
    Q_PROPERTY(QUrl selectedImageSource READ selectedImageSource NOTIFY selectedImageSourceChanged)

public:
    explicit UpscaleTabState(QObject *parent = nullptr) : QObject(parent) {}

    AppData *viewModel() const { return m_viewModel; }
    void setViewModel(AppData *viewModel);
    bool isImagePickerPresented() const { return m_isImagePickerPresented; }
    void setIsImagePickerPresented(bool presented);
    bool isChangeParametersViewPresented() const { return m_isChangeParametersViewPresented; }
    void setIsChangeParametersViewPresented(bool presented);
    bool isResultPresented() const;
    void setIsResultPresented(bool presented);
    bool isErrorAlertPresented() const;
    void setIsErrorAlertPresented(bool presented);
    QString errorMessage() const;
    bool showsClearControl() const;
    bool isUpscaleButtonEnabled() const;
    bool isSelectButtonEnabled() const { return !m_isImagePickerPresented; }
    QUrl selectedImageSource() const { return m_selectedImage.address(); }

    // Selection haptic, then the photo picker's sheet toggles.
    Q_INVOKABLE void selectButtonTapped();
    // Clears the picked image, without a haptic.
    Q_INVOKABLE void clearControlTapped();
    // Selection haptic, then the scale picker's sheet toggles.
    Q_INVOKABLE void parametersRowTapped();
    // With a picked image: soft impact haptic, "upscale button tapped", and AppData's upscale
    // started on the GUI thread without waiting for it. Without one: the error haptic alone.
    Q_INVOKABLE void upscaleButtonTapped();
    // The result screen came up: the picked image goes, so the tab shows its select state
    // when the screen closes.
    Q_INVOKABLE void resultScreenAppeared();

    // The picked image's source is handed out once the provider is known to the engine.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void viewModelChanged();
    void isImagePickerPresentedChanged();
    void isChangeParametersViewPresentedChanged();
    void isResultPresentedChanged();
    void isErrorAlertPresentedChanged();
    void controlsChanged();
    void selectedImageSourceChanged();

private:
    void showSelectedImage();

    QPointer<AppData> m_viewModel;
    QList<QMetaObject::Connection> m_connections;
    bool m_isImagePickerPresented = false;
    bool m_isChangeParametersViewPresented = false;
    PublishedPicture m_selectedImage;
};
