/*
 * Builds the page host from its storyboard scene for the two representables: onboarding gets a
 * full-screen presentation without close controls, and settings gets the preferences page with the
 * entry point "Settings". makeHost registers the class before asking the storyboard for the scene;
 * a scene of another class gives null, which is returned unchanged.
 */
#include "PreferencesViewControllerRepresentables.h"

#include "PreferencesViewController.h"
#include "Storyboard.h"

namespace {

PreferencesViewController *makeHost(QQmlEngine *engine)
{
    Storyboard::registerClass<PreferencesViewController>();
    return qobject_cast<PreferencesViewController *>(
        Storyboard::main(engine).instantiateViewController(
            QStringLiteral("PreferencesViewController")));
}

} // namespace

ViewController *PreferencesViewControllerRepresentableForOnboarding::makeViewController()
{
    PreferencesViewController *host = makeHost(qmlEngine(this));
    if (host != nullptr) {
        host->closeFlag = true;
        host->setModalPresentationStyle(ViewController::PresentationStyle::OverFullScreen);
        host->fileName = QStringLiteral("onboarding");
    }
    return host;
}

ViewController *PreferencesViewControllerRepresentableForSettings::makeViewController()
{
    PreferencesViewController *host = makeHost(qmlEngine(this));
    if (host != nullptr) {
        host->fileName = QStringLiteral("changePref");
        host->entryPoint = QStringLiteral("Settings");
    }
    return host;
}
