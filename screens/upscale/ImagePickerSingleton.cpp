/*
 * Makes one picker bound to the AppData singleton. answerFromScript lets a scripted answer from
 * TestSeams stand in for the user's choice. fitOwnFileDialogTo sizes a window's visible popup to
 * the window and keeps it in step.
 */
#include "ImagePickerSingleton.h"

#include "AppDataSingleton.h"
#include "OwnedByProcess.h"
#include "Queues.h"
#include "TestSeams.h"

#include <QWindow>

ImagePickerSingleton *ImagePickerSingleton::create(QQmlEngine *, QJSEngine *)
{
    // The static means every create() call returns the same picker.
    static auto *picker = new ImagePickerSingleton(*AppDataSingleton::create(nullptr, nullptr));
    return ownedByProcess(picker);
}

bool ImagePickerSingleton::answerFromScript()
{
    const std::optional<QUrl> answer = TestSeams::photoPickerAnswer();
    if (!answer)
        return false;
    // The answer comes on a later turn of the GUI thread; an empty URL counts as a cancel.
    MainQueue::async(
        [this, file = *answer] {
            if (file.isEmpty())
                cancel();
            else
                pick(file);
        },
        this);
    return true;
}

bool ImagePickerSingleton::fitOwnFileDialogTo(QWindow *host)
{
    if (host == nullptr)
        return false;
    QObject *dialog = nullptr;
    // When several popups are visible, the last one found is fitted.
    for (QObject *child : host->findChildren<QObject *>(Qt::FindDirectChildrenOnly))
        if (child->inherits("QQuickPopup") && child->property("visible").toBool())
            dialog = child;
    if (dialog == nullptr)
        return false;
    const auto fit = [dialog, host] {
        dialog->setProperty("width", host->width());
        dialog->setProperty("height", host->height());
    };
    fit();
    // Connections are made once per dialog, so repeated calls do not stack them; they use the
    // dialog as context, so they end with it.
    if (m_fittedDialog != dialog) {
        m_fittedDialog = dialog;
        connect(host, &QWindow::widthChanged, dialog, fit);
        connect(host, &QWindow::heightChanged, dialog, fit);
    }
    return true;
}
