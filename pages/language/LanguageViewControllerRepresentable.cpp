#include "LanguageViewControllerRepresentable.h"

#include "LanguageViewController.h"
#include "Storyboard.h"

ViewController *LanguageViewControllerRepresentable::makeViewController()
{
    // A test or the gallery may have registered the class with a list host of its own.
    if (!Storyboard::isClassRegistered(QStringLiteral("LanguageViewController")))
        Storyboard::registerClass<LanguageViewController>();
    ViewController *made = Storyboard::main(qmlEngine(this))
                               .instantiateViewController(QStringLiteral("LanguageViewController"));
    // A stand-in that a test registered is shown as it is.
    if (auto *page = qobject_cast<LanguageViewController *>(made)) {
        page->closeFlag = false;
        page->page().loadStoredAnswer();
    }
    return made;
}
