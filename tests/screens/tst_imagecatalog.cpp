/*
 * Checks two things. First, each picture the two catalogs name loads as an SVG with a non-empty
 * view box. Second, the symbol table and the screens agree in both directions. The symbol names in
 * use come from two sources: the quoted strings in `systemName` assignments scanned from the QML
 * under ui and screens, and the image field of each settings row. The test fails if a name in use
 * has no icon, and it also fails if the table holds a name that no screen uses.
 */
#include "ImageCatalog.h"
#include "SettingsTabState.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

namespace {

// The SF Symbol names that the app's QML files give as `systemName`, read from the sources, so
// that a screen naming a symbol the table lacks fails here rather than drawing nothing.
QStringList symbolNamesInQml()
{
    // Takes the rest of the line after `systemName:`, so an expression choosing between names
    // yields each of them: `systemName: on ? "a" : "b"` gives "a" and "b".
    static const QRegularExpression assignment(QStringLiteral("\\bsystemName\\s*:([^\\n]*)"));
    static const QRegularExpression literal(QStringLiteral("\"([^\"]+)\""));
    QStringList names;
    for (const QString &folder : {QStringLiteral("ui"), QStringLiteral("screens")}) {
        // The macro is a string literal pasted before "/", so the scan reads the source tree
        // itself rather than any built resources.
        QDirIterator files(QStringLiteral(BRISVALE_SOURCE_DIR "/") + folder,
                           {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A listed file that can't be read stops the run, so its names can't silently drop out
            // of the check.
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(file.fileName()));
            QRegularExpressionMatchIterator assignments =
                assignment.globalMatch(QString::fromUtf8(file.readAll()));
            while (assignments.hasNext()) {
                QRegularExpressionMatchIterator literals =
                    literal.globalMatch(assignments.next().captured(1));
                while (literals.hasNext())
                    names << literals.next().captured(1);
            }
        }
    }
    // Only membership and the error text use this list, so each name is needed once.
    names.removeDuplicates();
    return names;
}

// The settings rows name their icons in C++.
QStringList symbolNamesOfSettingsRows()
{
    QStringList names;
    for (const QVariant &row : SettingsTabState().rows())
        names << row.toMap().value(QStringLiteral("image")).toString();
    return names;
}

} // namespace

class TestImageCatalog : public QObject {
    Q_OBJECT

private slots:
    void everyNamedPictureIsEmbedded_data()
    {
        QTest::addColumn<QString>("path");
        // One row per name, labelled with its catalog, so a failing row names the picture it
        // concerns.
        for (const QString &name : SFSymbols::names())
            QTest::newRow(qPrintable(QStringLiteral("symbol ") + name))
                << SFSymbols::resourcePath(name);
        for (const QString &name : AssetCatalog::names())
            QTest::newRow(qPrintable(QStringLiteral("asset ") + name))
                << AssetCatalog::resourcePath(name);
    }

    void everyNamedPictureIsEmbedded()
    {
        QFETCH(QString, path);
        // An empty path would mean the name has no resource at all, which the renderer check would
        // not single out.
        QVERIFY(!path.isEmpty());
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QVERIFY(!renderer.viewBoxF().isEmpty());
    }

    void everySymbolTheScreensUse()
    {
        const QStringList used = symbolNamesInQml() + symbolNamesOfSettingsRows();
        QVERIFY2(!used.isEmpty(), "no systemName found in the QML sources");
        QStringList withoutIcon;
        for (const QString &name : used)
            if (SFSymbols::resourcePath(name).isEmpty())
                withoutIcon << name;
        QVERIFY2(withoutIcon.isEmpty(), qPrintable(QStringLiteral("no icon for ") +
                                                   withoutIcon.join(QStringLiteral(", "))));
        // The reverse check: starting from the whole table, every name that some screen or
        // settings row uses is struck off, and whatever remains is reported sorted.
        QStringList unused = SFSymbols::names();
        unused.removeIf([&](const QString &name) { return used.contains(name); });
        unused.sort();
        QVERIFY2(unused.isEmpty(), qPrintable(QStringLiteral("used by no QML file: ") +
                                              unused.join(QStringLiteral(", "))));
        // A name absent from the table gives an empty path; the missing-icon check above relies on
        // exactly that.
        QVERIFY(SFSymbols::resourcePath(QStringLiteral("trash.fill")).isEmpty());
        QVERIFY(AssetCatalog::resourcePath(QStringLiteral("bgimage")).isEmpty());
    }
};

QTEST_MAIN(TestImageCatalog)
#include "tst_imagecatalog.moc"
