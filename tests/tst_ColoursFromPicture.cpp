#include "editors/ColoursFromPicture.h"

#include <QtTest>

namespace {

// Blocks of flat colour, one a column, each as wide as its count says.
QImage blocks(const QList<QPair<QRgb, int>> &columns, int height = 8)
{
    int width = 0;
    for (const auto &c : columns)
        width += c.second;
    QImage img(width, height, QImage::Format_RGB32);
    int x = 0;
    for (const auto &c : columns) {
        for (int i = 0; i < c.second; ++i, ++x)
            for (int y = 0; y < height; ++y)
                img.setPixel(x, y, c.first);
    }
    return img;
}

} // namespace

class tst_ColoursFromPicture : public QObject
{
    Q_OBJECT

private slots:
    void fillsTheGapsSortedByLuminance();
    void fewerColoursThanTheRange();
    void badRange_data();
    void badRange();
    void entriesWithGaps();
    void stopsWhenCancelled();
};

// Red is in the palette already, outside the range: the range gets the picture's other colours,
// exactly (four flat colours need no compromise), blue (luminance 0.07) before green (0.72) before
// yellow (0.93).
void tst_ColoursFromPicture::fillsTheGapsSortedByLuminance()
{
    Palette palette;
    palette.entries[0] = {255, 0, 0};
    const QImage picture = blocks(
        {{qRgb(255, 255, 0), 3}, {qRgb(255, 0, 0), 5}, {qRgb(0, 0, 255), 2}, {qRgb(0, 255, 0), 4}});
    const ColoursFromPicture::Result result = ColoursFromPicture::quantize(picture, palette, 100, 102);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QList<PaletteEntry> expected{{0, 0, 255}, {0, 255, 0}, {255, 255, 0}};
    QCOMPARE(result.colours, expected);
}

void tst_ColoursFromPicture::fewerColoursThanTheRange()
{
    const Palette palette; // all black
    const QImage picture = blocks({{qRgb(200, 100, 50), 4}, {qRgb(0, 0, 0), 4}});
    const ColoursFromPicture::Result result = ColoursFromPicture::quantize(picture, palette, 0, 15);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Black is kept by entries 16..255; the one new colour is the other.
    const QList<PaletteEntry> expected{PaletteEntry{200, 100, 50}};
    QCOMPARE(result.colours, expected);
}

void tst_ColoursFromPicture::badRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("backwards") << 20 << 10;
    QTest::newRow("past 255") << 250 << 256;
    QTest::newRow("negative") << -1 << 3;
}

void tst_ColoursFromPicture::badRange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    const ColoursFromPicture::Result result = ColoursFromPicture::quantize(blocks({{qRgb(1, 2, 3), 2}}),
                                                                           Palette(),
                                                                           first,
                                                                           last);
    QVERIFY(!result.ok());
    QVERIFY(result.colours.isEmpty());
}

// "0..1, 250" as Remap takes it: the three entries get the picture's three new colours, darkest
// first, and every colour of the palette outside them is kept out of them.
void tst_ColoursFromPicture::entriesWithGaps()
{
    Palette palette;
    for (int i = 0; i < Palette::Size; ++i)
        palette.entries[std::size_t(i)] = {255, 0, 0};
    const QImage picture = blocks(
        {{qRgb(255, 255, 0), 3}, {qRgb(255, 0, 0), 5}, {qRgb(0, 0, 255), 2}, {qRgb(0, 255, 0), 4}});
    const EntryRange::Parse entries = EntryRange::parse(QStringLiteral("0..1, 250"));
    QVERIFY(entries.ok());
    const ColoursFromPicture::Result result = ColoursFromPicture::quantize(picture, palette, entries.entries);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QList<PaletteEntry> expected{{0, 0, 255}, {0, 255, 0}, {255, 255, 0}};
    QCOMPARE(result.colours, expected);
}

void tst_ColoursFromPicture::stopsWhenCancelled()
{
    const std::atomic<bool> cancel{true};
    std::atomic<int> progress{-1};
    EntryRange::Entries entries;
    entries.set(3);
    const ColoursFromPicture::Result result = ColoursFromPicture::quantize(blocks({{qRgb(9, 8, 7), 64}}, 64),
                                                                           Palette(),
                                                                           entries,
                                                                           &cancel,
                                                                           &progress);
    QVERIFY(!result.ok());
    QVERIFY(result.colours.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ColoursFromPicture)
#include "tst_ColoursFromPicture.moc"
