#include "LanguageViewControllerRepresentable.h"

#include "LanguageViewController.h"
#include "Storyboard.h"

ViewController *LanguageViewControllerRepresentable::makeViewController()
{
    // A test or the gallery may have registered the class with a list host of its own.
    if (!Storyboard::isClassRegistered(QStringLiteral("LanguageViewController")))
        Storyboard::registerClass<LanguageViewController>();
    auto *page = qobject_cast<LanguageViewController *>(
        Storyboard::main(qmlEngine(this))
            .instantiateViewController(QStringLiteral("LanguageViewController")));
    if (page != nullptr) {
        page->closeFlag = false;
        page->page().loadStoredAnswer();
    }
    return page;
}
