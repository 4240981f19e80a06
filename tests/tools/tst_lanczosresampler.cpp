#include "LanczosResampler.h"

#include <QTest>

namespace {

// Left half black, right half white (or top/bottom when `vertical`), with the edge on a pixel
// boundary: the hardest case for a filter with negative lobes.
QImage hardEdge(bool vertical)
{
    QImage image(vertical ? 6 : 16, vertical ? 16 : 6, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool white = (vertical ? y : x) >= 8;
            image.setPixel(x, y, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return image;
}

} // namespace

class TestLanczosResampler : public QObject {
    Q_OBJECT

private slots:
    void enlargesEachSideByTheFactor_data();
    void enlargesEachSideByTheFactor();
    void keepsAFlatColourExact_data();
    void keepsAFlatColourExact();
    void clampsRingingAtAHardEdge_data();
    void clampsRingingAtAHardEdge();
    void enlargeTypicalPhotoTenfold();
};

void TestLanczosResampler::enlargesEachSideByTheFactor_data()
{
    QTest::addColumn<int>("factor");
    for (int factor : {1, 2, 4, 8, 10})
        QTest::addRow("x%d", factor) << factor;
}

void TestLanczosResampler::enlargesEachSideByTheFactor()
{
    QFETCH(int, factor);
    QImage source(13, 7, QImage::Format_ARGB32);
    source.fill(Qt::darkCyan);

    const QImage result = enlargeLanczos3(source, factor);

    QCOMPARE(result.size(), QSize(13 * factor, 7 * factor));
    QCOMPARE(result.format(), QImage::Format_RGB32);
}

void TestLanczosResampler::keepsAFlatColourExact_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("black") << qRgb(0, 0, 0);
    QTest::newRow("white") << qRgb(255, 255, 255);
    QTest::newRow("distinct channels") << qRgb(201, 17, 94);
    QTest::newRow("one off the extremes") << qRgb(1, 254, 128);
}

void TestLanczosResampler::keepsAFlatColourExact()
{
    QFETCH(QRgb, colour);
    // Odd sizes and a factor of 10 put many output samples next to the borders, where the taps
    // reach outside the image.
    QImage source(5, 3, QImage::Format_RGB32);
    source.fill(colour);

    const QImage result = enlargeLanczos3(source, 10);

    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            if (result.pixel(x, y) != colour)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(result.pixel(x, y), 0, 16)
                                     .arg(colour, 0, 16)));
        }
    }
}

void TestLanczosResampler::clampsRingingAtAHardEdge_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("factor");
    for (int factor : {2, 10}) {
        QTest::addRow("edge across rows x%d", factor) << false << factor;
        QTest::addRow("edge across columns x%d", factor) << true << factor;
    }
}

void TestLanczosResampler::clampsRingingAtAHardEdge()
{
    QFETCH(bool, vertical);
    QFETCH(int, factor);

    const QImage result = enlargeLanczos3(hardEdge(vertical), factor);

    // Ringing overshoots past 255 on the white side and below 0 on the black side; stored without
    // clamping, those values wrap round to near black and near white. Every sample must stay on
    // its own side of grey.
    const int edge = 8 * factor;
    int brightestBlack = 0;
    int darkestWhite = 255;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const int value = qGreen(result.pixel(x, y));
            const bool whiteSide = (vertical ? y : x) >= edge;
            QVERIFY2(whiteSide ? value >= 128 : value < 128,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(value).arg(x).arg(y)));
            if (whiteSide)
                darkestWhite = std::min(darkestWhite, value);
            else
                brightestBlack = std::max(brightestBlack, value);
        }
    }
    // A filter that merely copied the nearest pixel would pass the check above.
    QVERIFY(brightestBlack > 0);
    QVERIFY(darkestWhite < 255);
}

void TestLanczosResampler::enlargeTypicalPhotoTenfold()
{
    QImage photo(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    QImage result;
    QBENCHMARK
    {
        result = enlargeLanczos3(photo, 10);
    }
    QCOMPARE(result.size(), QSize(10240, 7680));
}

QTEST_GUILESS_MAIN(TestLanczosResampler)
#include "tst_lanczosresampler.moc"
