/*
 * Tests LanguageSwitcher. It checks which codes it accepts and marks right-to-left, and that a
 * switch replaces C++ texts, QML texts and the application layout direction at once. It also
 * checks that the chosen language survives in the user defaults store across switchers, that
 * installed fonts cover the translated scripts, and that translations of a few keys read back
 * unchanged through localizedText. Each test gets a fresh StorageBed from init, and cleanup drops
 * it, so a stored language never carries from one row to the next. The switching tests set "en"
 * again before they return.
 */
#include "Bundle.h"
#include "LanguageSwitcher.h"
#include "TestBed.h"
#include "TextHelpers.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestLanguageSwitcher : public QObject {
    Q_OBJECT

    std::optional<StorageBed> m_bed;

    // A QML text of the main screen: qsTr takes its context from the file's name.
    std::unique_ptr<QObject> mainScreenText(QQmlEngine &engine)
    {
        // The component is given the qrc address of ContentView.qml, so "Success" is looked up
        // under that file's translation context. create() returns null when the QML fails, and the
        // caller checks for that with QVERIFY. The caller takes ownership through the unique_ptr.
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property string text: qsTr(\"Success\") }",
                          QUrl(u"qrc:/probe/ContentView.qml"_s));
        return std::unique_ptr<QObject>(component.create());
    }

private slots:
    // Qt calls init before each test function and before each data row, so every row starts with
    // an empty store.
    void init() { m_bed.emplace(); }
    void cleanup() { m_bed.reset(); }

    // Maps a code to what knownLanguage should return and to whether isRightToLeft holds. Unknown,
    // empty and "iw" codes all fall back to "en".
    void knownLanguages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("known");
        QTest::addColumn<bool>("rightToLeft");

        QTest::newRow("English") << u"en"_s << u"en"_s << false;
        QTest::newRow("Simplified Chinese") << u"zh-Hans"_s << u"zh-Hans"_s << false;
        QTest::newRow("Hebrew") << u"he"_s << u"he"_s << true;
        QTest::newRow("Arabic") << u"ar"_s << u"ar"_s << true;
        QTest::newRow("French") << u"fr"_s << u"fr"_s << false;
        QTest::newRow("German") << u"de"_s << u"de"_s << false;
        // "iw" is not accepted even though the row names it as Hebrew: it maps to "en" and is not
        // right-to-left.
        QTest::newRow("the list's form of Hebrew") << u"iw"_s << u"en"_s << false;
        QTest::newRow("unknown") << u"xx"_s << u"en"_s << false;
        QTest::newRow("empty") << QString() << u"en"_s << false;
    }

    void knownLanguages()
    {
        QFETCH(QString, code);
        QFETCH(QString, known);
        QFETCH(bool, rightToLeft);
        QCOMPARE(LanguageSwitcher::knownLanguage(code), known);
        // isRightToLeft is asked about the raw code, not the mapped one, so the fallback rows also
        // pin its answer for unaccepted codes.
        QCOMPARE(LanguageSwitcher::isRightToLeft(code), rightToLeft);
    }

    // For each code, the row holds the expected C++ translation of "Retry", the expected QML
    // translation of "Success" and the layout direction after the switch. The unknown code expects
    // English throughout.
    void switchesTextsAndDirection_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("retry");
        QTest::addColumn<QString>("success");
        QTest::addColumn<Qt::LayoutDirection>("direction");

        QTest::newRow("Hebrew") << u"he"_s << u"נסו שוב"_s << u"הצלחה"_s << Qt::RightToLeft;
        QTest::newRow("Arabic") << u"ar"_s << u"إعادة المحاولة"_s << u"تم بنجاح"_s
                                << Qt::RightToLeft;
        QTest::newRow("Simplified Chinese")
            << u"zh-Hans"_s << u"重试"_s << u"成功"_s << Qt::LeftToRight;
        QTest::newRow("French") << u"fr"_s << u"Réessayer"_s << u"Succès"_s << Qt::LeftToRight;
        QTest::newRow("German") << u"de"_s << u"Erneut versuchen"_s << u"Erfolg"_s
                                << Qt::LeftToRight;
        QTest::newRow("unknown gives English")
            << u"xx"_s << u"Retry"_s << u"Success"_s << Qt::LeftToRight;
    }

    // C++ texts and QML texts follow at once, without a restart, and back to English.
    void switchesTextsAndDirection()
    {
        QFETCH(QString, code);
        QFETCH(QString, retry);
        QFETCH(QString, success);
        QFETCH(Qt::LayoutDirection, direction);
        LanguageSwitcher switcher(m_bed->defaults);
        switcher.setDefaultLanguage(u"en"_s);
        QQmlEngine engine;
        connect(&switcher, &LanguageSwitcher::languageChanged, &engine, &QQmlEngine::retranslate);
        // Declared after the engine, so the QML object is destroyed before the engine that created
        // it.
        const std::unique_ptr<QObject> text = mainScreenText(engine);
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), u"Success"_s);

        QStringList order;
        connect(&switcher, &LanguageSwitcher::languageChanged, this,
                [&order](const QString &changed) { order.append(u"changed "_s + changed); });
        // Stands in for the window: it calls the factory handed to setLanguage and deletes what
        // comes back, which is null here.
        switcher.setWindowRootReplacement(
            [](const LanguageSwitcher::RootControllerFactory &make) { delete make(); });
        // The factory records the "Retry" text at the moment it runs. The expected order shows
        // languageChanged fires first and the root is rebuilt afterwards, already in the new
        // language.
        switcher.setLanguage(code, [&order]() -> QObject * {
            order.append(u"rebuilt in "_s + localizedText(u"Retry"_s));
            return nullptr;
        });
        QCOMPARE(localizedText(u"Retry"_s), retry);
        // The bundle's own "OK" is translated only for he, ar and zh-Hans. For fr, de and the
        // unknown code it stays "OK".
        QCOMPARE(Bundle::localizedString(u"OK"_s), code == u"he"_s        ? u"אישור"_s
                                                   : code == u"ar"_s      ? u"حسنًا"_s
                                                   : code == u"zh-Hans"_s ? u"好"_s
                                                                          : u"OK"_s);
        QCOMPARE(text->property("text").toString(), success);
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
        // For "xx" this is "en", so the expected first entry is "changed en".
        const QString known = LanguageSwitcher::knownLanguage(code);
        QCOMPARE(order, QStringList({u"changed "_s + known, u"rebuilt in "_s + retry}));

        switcher.setLanguage(u"en"_s);
        QCOMPARE(localizedText(u"Retry"_s), u"Retry"_s);
        QCOMPARE(text->property("text").toString(), u"Success"_s);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // The launch's default applies only while nothing was ever set; the last language set
    // survives a restart, and "selected_language" plays no part.
    void keepsTheLanguageAcrossARestart()
    {
        {
            // Scoped so this switcher is destroyed before the store file is reopened below.
            LanguageSwitcher first(m_bed->defaults);
            first.setDefaultLanguage(u"en"_s);
            // With nothing stored yet, the current language comes from the default.
            QCOMPARE(first.currentLanguage(), u"en"_s);
            first.setLanguage(u"ar"_s);
        }
        QCOMPARE(localizedText(u"Retry"_s), u"Retry"_s); // the translator went with its switcher
        // A fresh store on the same file shows what the first switcher wrote under storeKey.
        const UserDefaults relaunched(m_bed->defaults.filePath());
        QCOMPARE(relaunched.string(LanguageSwitcher::storeKey), u"ar"_s);
        QVERIFY(!relaunched.contains(u"selected_language"_s));

        UserDefaults store(m_bed->defaults.filePath());
        // A competing value is planted under the other key to show the second switcher ignores it
        // and still picks "ar".
        store.setString(u"selected_language"_s, u"fr"_s);
        LanguageSwitcher second(store);
        // The launch default "en" does not override the stored "ar".
        second.setDefaultLanguage(u"en"_s);
        QCOMPARE(second.currentLanguage(), u"ar"_s);
        // By the time setDefaultLanguage returns, the stored language's translator and its
        // right-to-left direction are already in effect.
        QCOMPARE(localizedText(u"Retry"_s), u"إعادة المحاولة"_s);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        second.setLanguage(u"en"_s);
    }

    // The embedded font lacks these scripts; Qt's fallback needs an installed font for each.
    void fallbackFontsCoverTheTranslatedScripts_data()
    {
        // One row per non-Latin script among the translations.
        QTest::addColumn<QFontDatabase::WritingSystem>("script");
        QTest::newRow("Hebrew") << QFontDatabase::Hebrew;
        QTest::newRow("Arabic") << QFontDatabase::Arabic;
        QTest::newRow("Simplified Chinese") << QFontDatabase::SimplifiedChinese;
    }

    void fallbackFontsCoverTheTranslatedScripts()
    {
        QFETCH(QFontDatabase::WritingSystem, script);
        // families lists the installed families that support the writing system. An empty list
        // leaves the fallback nothing to draw with.
        QVERIFY(!QFontDatabase::families(script).isEmpty());
    }

    // No translation may hold a bare "%": the lookup percent-decodes what it finds.
    void everyTranslationOfTheLocalisationTableSurvivesDecoding_data()
    {
        QTest::addColumn<QString>("code");
        // The rows come from knownLanguages, so every language the switcher accepts is checked
        // with no edit here.
        for (const QString &code : LanguageSwitcher::knownLanguages())
            QTest::newRow(qPrintable(code)) << code;
    }

    void everyTranslationOfTheLocalisationTableSurvivesDecoding()
    {
        QFETCH(QString, code);
        LanguageSwitcher switcher(m_bed->defaults);
        switcher.setLanguage(code);
        for (const QString &key : {u"Unable to load languages at the moment. Please connect to the "
                                   "internet."_s,
                                   u"Retry"_s, u"Select a language to continue."_s, u"OK"_s}) {
            const QString translation = Bundle::localizedString(key);
            // localizedText must give exactly what the bundle holds, which fails if decoding
            // alters or rejects a translation.
            QCOMPARE(localizedText(key), translation);
            // A translation equal to its key is allowed only for English and for "OK" outside he,
            // ar and zh-Hans. So every other key needs a real translation in each known language.
            QCOMPARE(translation == key,
                     code == u"en"_s || (key == u"OK"_s && code != u"he"_s && code != u"ar"_s &&
                                         code != u"zh-Hans"_s));
        }
        switcher.setLanguage(u"en"_s);
    }
};

QTEST_MAIN(TestLanguageSwitcher)
#include "tst_languageswitcher.moc"
