/*
 * Checks Bundle::resourceFilePath, which copies a resource from :/resources into a Resources
 * folder under the data home and answers the copy's path, or nullopt when no such resource exists.
 * Each case makes its own TemporaryDataHome, so installed files never carry over between cases.
 */
#include "Bundle.h"
#include "TestSupport.h"

#include <QFile>
#include <QTest>

namespace {
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestBundle : public QObject {
    Q_OBJECT

private slots:
    void installsAResourceAsAFile()
    {
        TemporaryDataHome home;
        const std::optional<QString> path =
            Bundle::resourceFilePath(QStringLiteral("fixture-page.html"));
        QVERIFY(path);
        QVERIFY(path->startsWith(home.path()));
        QVERIFY(path->endsWith(QStringLiteral("/Resources/fixture-page.html")));
        QCOMPARE(readAll(*path), readAll(QStringLiteral(":/resources/fixture-page.html")));
    }

    void replacesAnInstalledFileThatDiffers()
    {
        TemporaryDataHome home;
        const QString path = *Bundle::resourceFilePath(QStringLiteral("fixture-page.html"));
        {
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
            stale.write("an older page");
        }
        // The same path comes back, and its content is the resource's bytes again.
        QCOMPARE(Bundle::resourceFilePath(QStringLiteral("fixture-page.html")), path);
        QCOMPARE(readAll(path), readAll(QStringLiteral(":/resources/fixture-page.html")));
    }

    void answersNoneForAMissingResource()
    {
        TemporaryDataHome home;
        QCOMPARE(Bundle::resourceFilePath(QStringLiteral("missing.html")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestBundle)
#include "tst_bundle.moc"
