/*
 * Scene files in a folder stand for view controllers, and a process-wide table maps class names to
 * factories, starting with the plain ViewController. instantiateViewController checks the
 * identifier and the engine, creates the scene, looks up its customClass, connects the outlets and
 * only then gives the scene to the new controller. Each failure prints one console line and
 * returns nullptr.
 */
#include "Storyboard.h"

#include "Console.h"
#include "ViewController.h"
#include "ViewControllerScene.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

namespace {

QHash<QString, Storyboard::Factory> &classes()
{
    // A function-local static, so the table exists before the first registerClass call, whenever
    // that runs.
    static QHash<QString, Storyboard::Factory> registered{
        {QStringLiteral("ViewController"), [] { return new ViewController; }}};
    return registered;
}

const QString sceneSuffix = QStringLiteral(".qml");

} // namespace

Storyboard Storyboard::main(QQmlEngine *engine)
{
    return Storyboard(engine, QStringLiteral("Main"), QStringLiteral(":/Brisvale/Main"),
                      QStringLiteral("HostingController"));
}

Storyboard::Storyboard(QQmlEngine *engine, const QString &name, const QString &folder,
                       const QString &initialIdentifier)
    : m_engine(engine), m_name(name), m_folder(folder), m_initialIdentifier(initialIdentifier)
{}

void Storyboard::registerClass(const QString &className, Factory factory)
{
    // A second registration under the same name replaces the first.
    classes().insert(className, std::move(factory));
}

bool Storyboard::isClassRegistered(const QString &className)
{
    return classes().contains(className);
}

QStringList Storyboard::identifiers() const
{
    // Files only, sorted by name; "HostingController.qml" gives "HostingController".
    QStringList names =
        QDir(m_folder).entryList({QLatin1Char('*') + sceneSuffix}, QDir::Files, QDir::Name);
    for (QString &name : names)
        name.chop(sceneSuffix.size());
    return names;
}

ViewController *Storyboard::instantiateInitialViewController() const
{
    return instantiateViewController(m_initialIdentifier);
}

ViewController *Storyboard::instantiateViewController(const QString &identifier) const
{
    // For main(), the identifier "HostingController" gives
    // ":/Brisvale/Main/HostingController.qml", and the "qrc" prefix below turns that path into a
    // qrc URL.
    const QString path = m_folder + QLatin1Char('/') + identifier + sceneSuffix;
    const QString said = QStringLiteral("Storyboard \"") + m_name + QStringLiteral("\"");
    // A slash is refused, so only files directly in the folder can be reached.
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')) || !QFileInfo::exists(path)) {
        Console::print(said + QStringLiteral(" has no view controller with the identifier \"") +
                       identifier + QStringLiteral("\""));
        return nullptr;
    }
    if (m_engine == nullptr) {
        Console::print(said + QStringLiteral(" has no QML engine to make \"") + identifier +
                       QStringLiteral("\" with"));
        return nullptr;
    }

    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc") + path));
    // Held by unique_ptr so that each early return below deletes the scene; the controller is held
    // the same way.
    std::unique_ptr<QObject> made(component.create());
    auto *scene = qobject_cast<ViewControllerScene *>(made.get());
    if (scene == nullptr) {
        Console::print(said + QStringLiteral(": the scene \"") + identifier +
                       QStringLiteral("\" is no ViewControllerScene. ") +
                       component.errorString().trimmed());
        return nullptr;
    }
    const auto factory = classes().constFind(scene->customClass());
    if (factory == classes().constEnd()) {
        Console::print(said + QStringLiteral(": unknown class \"") + scene->customClass() +
                       QStringLiteral("\" in the scene \"") + identifier + QStringLiteral("\""));
        return nullptr;
    }
    std::unique_ptr<ViewController> controller((*factory)());
    const QString missing = controller->connectOutlets(scene);
    if (!missing.isEmpty()) {
        Console::print(said + QStringLiteral(": the scene \"") + identifier +
                       QStringLiteral("\" has no item \"") + missing +
                       QStringLiteral("\" for the outlet of ") + scene->customClass());
        return nullptr;
    }
    controller->setEngine(m_engine);
    // Released only after every check passes: adoptView makes the controller the scene's QObject
    // parent, so the controller owns it from here on.
    made.release();
    controller->adoptView(scene);
    return controller.release();
}
