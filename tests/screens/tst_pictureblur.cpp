#include "PictureBlur.h"
#include "RoundedShape.h"
#include "ScreenFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// The greatest difference of any channel between two pictures, and the mean of all channels'
// differences, within `area`.
struct Difference {
    int greatest = 0;
    double mean = 0;
};

Difference difference(const QImage &a, const QImage &b, const QRect &area)
{
    Difference result;
    qint64 total = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                result.greatest = std::max(result.greatest, std::abs(d));
                total += std::abs(d);
            }
        }
    }
    result.mean = double(total) / (3.0 * area.width() * area.height());
    return result;
}

} // namespace

class TestPictureBlur : public QObject {
    Q_OBJECT

private slots:
    void gaussianBlur_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("expected");

        QImage even(20, 10, QImage::Format_ARGB32_Premultiplied);
        even.fill(qRgba(40, 120, 200, 255));
        QImage step(20, 10, QImage::Format_ARGB32_Premultiplied);
        step.fill(Qt::white);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x)
                step.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
        QImage dot(21, 21, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        dot.setPixel(10, 10, qRgba(255, 255, 255, 255));
        QImage halfClear(10, 10, QImage::Format_ARGB32_Premultiplied);
        halfClear.fill(qRgba(64, 32, 0, 128));

        // Past the edges the picture goes on as its edges do: nothing darkens or fades there.
        QTest::newRow("an even colour, at a corner") << even << QPoint(0, 0) << even.pixel(0, 0);
        QTest::newRow("an even colour, at the far edge")
            << even << QPoint(19, 5) << even.pixel(0, 0);
        // The last black pixel before a step takes what lies past half a pixel beyond its middle
        // (37 %); three deviations (5 pixels) away, nothing.
        QTest::newRow("a step, beside it") << step << QPoint(9, 5) << qRgba(94, 94, 94, 255);
        QTest::newRow("a step, far from it") << step << QPoint(4, 5) << qRgba(0, 0, 0, 255);
        // A lone white pixel keeps 0.0707² (the middle weight, squared) of itself.
        QTest::newRow("a dot, its middle") << dot << QPoint(10, 10) << qRgba(18, 18, 18, 18);
        QTest::newRow("a dot, far from it") << dot << QPoint(0, 0) << qRgba(0, 0, 0, 0);
        QTest::newRow("half clear stays as it was")
            << halfClear << QPoint(5, 5) << qRgba(64, 32, 0, 128);
    }

    void gaussianBlur()
    {
        QFETCH(QImage, image);
        QFETCH(QPoint, at);
        QFETCH(QRgb, expected);
        const QImage blurred = gaussianBlurred(image, 1.5);
        QCOMPARE(blurred.size(), image.size());
        const QRgb pixel = blurred.pixel(at);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
        QVERIFY2(near(qRed(pixel), qRed(expected)) && near(qGreen(pixel), qGreen(expected)) &&
                     near(qBlue(pixel), qBlue(expected)) && near(qAlpha(pixel), qAlpha(expected)),
                 qPrintable(QStringLiteral("%1 instead of %2")
                                .arg(pixel, 8, 16, QLatin1Char('0'))
                                .arg(expected, 8, 16, QLatin1Char('0'))));
    }

    void blurKeepsWhatItSpreads()
    {
        QImage dot(31, 31, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        dot.setPixel(15, 15, qRgba(255, 255, 255, 255));
        const QImage blurred = gaussianBlurred(dot, 1.5);
        int alpha = 0;
        for (int y = 0; y < blurred.height(); ++y) {
            for (int x = 0; x < blurred.width(); ++x)
                alpha += qAlpha(blurred.pixel(x, y));
        }
        // Each pixel rounds on its own; the whole stays within what 121 roundings can move.
        QVERIFY2(std::abs(alpha - 255) < 40, qPrintable(QString::number(alpha)));
    }

    // Only a picture alone is blurred on the processor: items laid over it are part of what
    // lies behind, and only the renderer's blur takes them in.
    void blursOnlyAPictureAlone_data()
    {
        QTest::addColumn<QString>("backdrop");
        QTest::addColumn<bool>("blursPicture");

        QTest::newRow("a picture") << "picture" << true;
        QTest::newRow("a picture holding an item") << "picture holding an item" << false;
        QTest::newRow("an item") << "item" << false;
    }

    void blursOnlyAPictureAlone()
    {
        QFETCH(QString, backdrop);
        QFETCH(bool, blursPicture);
        RoundedShape picture;
        QQuickItem item;
        if (backdrop == QLatin1String("picture holding an item"))
            item.setParentItem(&picture);
        PictureBlur blur;
        blur.setBackdrop(backdrop == QLatin1String("item") ? &item
                                                           : static_cast<QQuickItem *>(&picture));
        QCOMPARE(blur.blursPicture(), blursPicture);
    }

    // A picture that gains an item is blurred by the renderer from then on, and on the
    // processor again once the item has gone.
    void followsItemsLaidOverThePicture()
    {
        RoundedShape picture;
        PictureBlur blur;
        blur.setBackdrop(&picture);
        QSignalSpy changes(&blur, &PictureBlur::blursPictureChanged);
        {
            QQuickItem item;
            item.setParentItem(&picture);
            QVERIFY(!blur.blursPicture());
            QCOMPARE(changes.size(), 1);
        }
        QVERIFY(blur.blursPicture());
        QCOMPARE(changes.size(), 2);
    }

    // A picture blurred on the processor looks as the renderer's blur of it does, wherever the
    // view lies on it, also against its edges. The two reduce the picture differently (the
    // renderer samples it, the processor paints it small), so they agree only roughly; the
    // next test holds the processor's blur to the exact one.
    void looksAsTheRendererBlurs_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<qreal>("cornerRadius");

        QTest::newRow("over the left line") << QRect(0, 380, 160, 100) << 16.0;
        QTest::newRow("over the top line") << QRect(100, 0, 190, 90) << 16.0;
        QTest::newRow("in the bottom right corner") << QRect(230, 704, 160, 140) << 0.0;
        QTest::newRow("a small button on the right line") << QRect(356, 420, 28, 28) << 4.0;
    }

    void looksAsTheRendererBlurs()
    {
        QFETCH(QRect, frame);
        QFETCH(qreal, cornerRadius);
        ScreenFixture screen(QStringLiteral("PictureBlurScene"));
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        QQuickItem *blur = screen.find(QStringLiteral("blur"));
        blur->setPosition(frame.topLeft());
        blur->setSize(frame.size());
        blur->setProperty("cornerRadius", cornerRadius);
        QTRY_VERIFY(blur->property("isBlurring").toBool());
        QTest::qWait(100);
        const QImage live = screen.grab();
        blur->setProperty("backdrop", QVariant::fromValue(screen.find(QStringLiteral("picture"))));
        QVERIFY(blur->findChild<PictureBlur *>()->blursPicture());
        QTest::qWait(100);
        const QImage still = screen.grab();
        const Difference apart = difference(live, still, frame);
        QVERIFY2(
            apart.greatest <= 48 && apart.mean <= 3,
            qPrintable(QStringLiteral("greatest %1, mean %2").arg(apart.greatest).arg(apart.mean)));
    }

    // Worked out small and spread over the item, the blur is the picture blurred at its full
    // size, wherever the item lies on it, at the radius of every material. The picture's size
    // is no whole number of the small copy's pixels, so its right and bottom lines show
    // whether that copy's last column and row were painted in full.
    void matchesTheBlurAtFullSize_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<qreal>("radius");

        const QList<std::pair<const char *, QRect>> frames = {
            {"over the left line", QRect(0, 380, 160, 100)},
            {"over the top line", QRect(100, 0, 190, 90)},
            {"over the right line", QRect(230, 380, 160, 100)},
            {"over the bottom line", QRect(100, 754, 190, 90)},
            {"a small button on the right line", QRect(356, 420, 28, 28)},
        };
        for (const qreal radius : {20.0, 24.0, 30.0, 40.0}) {
            for (const auto &[name, frame] : frames)
                QTest::addRow("%s, radius %g", name, radius) << frame << radius;
        }
    }

    void matchesTheBlurAtFullSize()
    {
        QFETCH(QRect, frame);
        QFETCH(qreal, radius);
        ScreenFixture screen(QStringLiteral("PictureBlurScene"));
        QVERIFY2(screen.isReady(), qPrintable(screen.errors()));
        screen.find(QStringLiteral("blur"))->setVisible(false);
        auto *picture = qobject_cast<PictureItem *>(screen.find(QStringLiteral("picture")));
        QQuickItem *blur = screen.find(QStringLiteral("pictureBlur"));
        blur->setProperty("backdrop", QVariant::fromValue(static_cast<QQuickItem *>(picture)));
        blur->setProperty("radius", radius);
        blur->setProperty("origin", QPointF(frame.topLeft()));
        blur->setPosition(frame.topLeft());
        blur->setSize(frame.size());
        blur->setVisible(true);
        QTest::qWait(100);
        const QImage shown = screen.grab();
        const QImage expected = gaussianBlurred(picture->picture(picture->size(), 1), radius / 3)
                                    .copy(frame)
                                    .convertToFormat(QImage::Format_RGB32);
        const Difference apart =
            difference(shown.copy(frame), expected, QRect(QPoint(0, 0), frame.size()));
        // At the thickest material a pixel of the small copy is 9 wide, near a fifth of the
        // dashes' period: sampling them that coarsely moves a few pixels a little more.
        const int greatest = radius < 40 ? 16 : 20;
        QVERIFY2(
            apart.greatest <= greatest && apart.mean <= 4,
            qPrintable(QStringLiteral("greatest %1, mean %2").arg(apart.greatest).arg(apart.mean)));
    }
};

QTEST_MAIN(TestPictureBlur)
#include "tst_pictureblur.moc"
