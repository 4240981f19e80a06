/*
 * Copy and mail each hand the text to ShareActivities and then dismiss the sheet; loadView passes
 * the same text to the sheet's QML as its "text" property.
 */
#include "ActivityViewController.h"

#include "ShareActivities.h"
#include "UrlOpening.h"
#include "ViewControllerHost.h"

namespace {

const QString activityViewUrl = QStringLiteral("qrc:/Brisvale/Ui/storyboard/ActivityView.qml");

} // namespace

ActivityViewController::ActivityViewController(QString text, QObject *parent)
    : ViewController(parent), m_text(std::move(text))
{}

void ActivityViewController::copy()
{
    ShareActivities::copy(m_text);
    dismiss();
}

void ActivityViewController::mail()
{
    ShareActivities::mail(m_text, UrlOpening::opener());
    dismiss();
}

void ActivityViewController::cancel()
{
    dismiss();
}

void ActivityViewController::loadView()
{
    loadViewFrom(activityViewUrl, {{QStringLiteral("text"), m_text}});
}

bool ActivityViewController::presentFromActiveWindow(const QString &text)
{
    // With no active window root or no root view controller, this returns false before any
    // controller is made.
    RootViewHost *root = RootViewHost::activeWindowRoot();
    ViewController *presenter = root != nullptr ? root->rootViewController() : nullptr;
    if (presenter == nullptr)
        return false;
    // presentOrDiscard deletes the new controller later if the root refuses it.
    return presenter->presentOrDiscard(new ActivityViewController(text));
}
