#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QQmlEngine;
class ViewController;

// A storyboard: a folder of scenes, one QML file per view controller, named by the controller's
// identifier, whose root is a ViewControllerScene naming the controller's class. Instantiating an
// identifier makes the scene and its controller and connects the controller's outlets.
//
// Classes are known by the name a scene gives them; a class registers itself once, before any
// scene of it is made. A storyboard without a scene of the identifier, a scene of an unknown
// class or a scene that lacks an outlet of its class gives no controller and a console line that
// says so.
class Storyboard {
public:
    using Factory = std::function<ViewController *()>;

    // The app's storyboard "Main" (resources/Main).
    static Storyboard main(QQmlEngine *engine);

    Storyboard(QQmlEngine *engine, const QString &name, const QString &folder,
               const QString &initialIdentifier);

    QString name() const { return m_name; }
    // Every identifier that the storyboard holds a scene for.
    QStringList identifiers() const;

    // The caller owns the controller; nullptr on the errors above.
    ViewController *instantiateViewController(const QString &identifier) const;
    ViewController *instantiateInitialViewController() const;

    template <typename T> static void registerClass()
    {
        registerClass(QString::fromUtf8(T::staticMetaObject.className()), [] { return new T; });
    }
    static void registerClass(const QString &className, Factory factory);
    static bool isClassRegistered(const QString &className);

private:
    QPointer<QQmlEngine> m_engine;
    QString m_name;
    QString m_folder;
    QString m_initialIdentifier;
};
