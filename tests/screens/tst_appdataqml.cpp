/*
 * Checks from QML that AppData is a single process-wide object. It is made on first use by any
 * engine and cannot be declared in QML. Bindings, nulls and clearing follow writes made from C++.
 * Each test builds a small inline QML object through create and reads its properties back. All
 * tests share the one instance, so the first test must run before anything else makes it, and
 * later tests see values that earlier tests left behind.
 */
#include "AppDataSingleton.h"
#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

class TestAppDataQml : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;

    // Builds one object from inline QML in the given engine, and the caller owns the result. When
    // an errors pointer is given, it always receives the component's error text, which is empty on
    // success. Without one, the text is logged only when creation fails and null comes back.
    QObject *create(QQmlEngine &engine, const QByteArray &qml, QString *errors = nullptr)
    {
        // Each engine needs this path before loading, since the Brisvale imports in the test QML
        // are resolved from the resource root.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The URL only gives the inline component a name and base for lookups; the QML itself
        // comes from the byte array.
        component.setData(qml, QUrl(QStringLiteral("qrc:/test.qml")));
        QObject *object = component.create();
        if (errors != nullptr)
            *errors = component.errorString();
        else if (object == nullptr)
            qWarning() << component.errorString();
        return object;
    }

private slots:
    void everyScreenSeesTheOneInstanceMadeOnFirstUse()
    {
        // Must be the first use in the process: no earlier test or screen may have made the
        // instance yet.
        QCOMPARE(AppDataSingleton::existingInstance(), nullptr);
        QQmlEngine first;
        // Two separate engines show that the instance is shared across engines, not made once per
        // engine.
        QQmlEngine second;
        const QByteArray qml = "import QtQml\nimport Brisvale.Ui\n"
                               "QtObject { property QtObject state: AppData\n"
                               "           property string scale: AppData.HDScale.rawValue }";
        std::unique_ptr<QObject> a(create(first, qml));
        std::unique_ptr<QObject> b(create(second, qml));
        QVERIFY(a && b);
        // Reading AppData from QML was enough to make the instance.
        AppData *made = AppDataSingleton::existingInstance();
        QVERIFY(made != nullptr);
        QCOMPARE(a->property("state").value<QObject *>(), made);
        QCOMPARE(b->property("state").value<QObject *>(), made);
        // With nothing stored yet, the HD scale reads back as raw value 2.
        QCOMPARE(a->property("scale").toString(), QStringLiteral("2"));
    }

    void qmlCannotMakeASecondOne()
    {
        QQmlEngine engine;
        QString errors;
        // Declaring AppData as an element must fail, and the engine's message must say the type is
        // not creatable.
        std::unique_ptr<QObject> object(create(engine, "import Brisvale.Ui\nAppData {}", &errors));
        QVERIFY(!object);
        QVERIFY2(errors.contains(QLatin1String("not creatable")), qPrintable(errors));
    }

    void bindingsFollowWrites()
    {
        QQmlEngine engine;
        std::unique_ptr<QObject> object(
            create(engine, "import QtQml\nimport Brisvale.Ui\n"
                           "QtObject { property int tab: AppData.tabSelection }"));
        QVERIFY(object);
        // A write made from C++ must reach the QML binding with no call from the QML side.
        AppDataSingleton::existingInstance()->setTabSelection(2);
        QCOMPARE(object->property("tab").toInt(), 2);
    }

    void optionalValuesReadAsNullAndClearWhenScreensWriteNull()
    {
        QQmlEngine engine;
        std::unique_ptr<QObject> object(
            create(engine, "import QtQml\nimport Brisvale.Ui\n"
                           "QtObject {\n"
                           "  property bool noResult: AppData.resultImagePair === null\n"
                           "  property string resultId: AppData.resultImagePair ? "
                           "AppData.resultImagePair.id : ''\n"
                           "  property bool noAlert: AppData.alertMessage === null\n"
                           "  property int pairs: AppData.imagePairs.length\n"
                           "  property bool picked: AppData.hasSelectedImage\n"
                           "  function clearAll() { AppData.resultImagePair = null; "
                           "AppData.alertMessage = null; AppData.clearSelectedImage() }\n"
                           "}"));
        QVERIFY(object);
        AppData *appData = AppDataSingleton::existingInstance();
        // Unset optional values reach QML as null, so strict comparison with null holds.
        QVERIFY(object->property("noResult").toBool());
        QVERIFY(object->property("noAlert").toBool());
        QVERIFY(!object->property("picked").toBool());

        // Id ABC with empty image fields and timestamp 1; the binding only reads the id.
        appData->setResultImagePair(ImagePairModel{QStringLiteral("ABC"), {}, {}, Timestamp{1}});
        appData->setAlertMessage(QStringLiteral("Unknown Error"));
        // A 4 by 4 test image is enough to make hasSelectedImage true.
        appData->setSelectedImage(makeTestImage(4, 4));
        QCOMPARE(object->property("resultId").toString(), QStringLiteral("ABC"));
        QVERIFY(!object->property("noAlert").toBool());
        QVERIFY(object->property("picked").toBool());

        // Clears from QML: assigning null to an optional property must leave nullopt in C++, and
        // clearSelectedImage must leave a null image.
        QMetaObject::invokeMethod(object.get(), "clearAll");
        QCOMPARE(appData->resultImagePair(), std::nullopt);
        QCOMPARE(appData->alertMessage(), std::nullopt);
        QVERIFY(appData->selectedImage().isNull());
        // The binding re-evaluates after the clear made from QML.
        QVERIFY(object->property("noResult").toBool());
    }
};

QTEST_MAIN(TestAppDataQml)
#include "tst_appdataqml.moc"
