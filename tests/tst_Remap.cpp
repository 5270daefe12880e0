/*
 * Checks that pictures are turned into palette indices correctly, from the search for the nearest
 * entry up to reading and writing picture files. Expected values come from cases worked out by
 * hand, or from a slow measurement of every entry that the fast searches must match, ties
 * included. The random inputs use fixed seeds, so a failure repeats. Most remap tests build a tiny
 * picture, run it through Remap::remap with a few options and compare the indices; the later ones
 * save such indices, read them back, or offer files that must be refused with a message naming the
 * cause.
 */
#include "TestFiles.h"
#include "colour/ColourVision.h"
#include "colour/OkLab.h"
#include "editors/EntrySearch.h"
#include "editors/PicturePreview.h"
#include "editors/Remap.h"

#include <QImageReader>
#include <QtEndian>
#include <QtTest>

#include <numeric>
#include <random>
#include <sys/stat.h>

namespace {

// Entry 0 black, 1 white, 2 red, 3 blue, 4 red again; every other entry is black, so black is held by
// entry 0 and 5..255.
Palette smallPalette()
{
    Palette p;
    p.entries[1] = {255, 255, 255};
    p.entries[2] = {255, 0, 0};
    p.entries[3] = {0, 0, 255};
    p.entries[4] = {255, 0, 0};
    return p;
}

QImage pictureOf(int width, int height, const QList<QRgb> &pixels)
{
    QImage img(width, height, QImage::Format_ARGB32);
    // Pixels go row by row: with a width of 4, number 5 lands at x 1, y 1. The list has to fill
    // the picture, because a new QImage starts with undefined contents.
    for (int i = 0; i < pixels.size(); ++i)
        img.setPixel(i % width, i / width, pixels[i]);
    return img;
}

QList<int> indicesOf(const QImage &indices)
{
    QList<int> out;
    // Goes through the rows by scan line because QImage pads each row to a multiple of four bytes:
    // a row 7 pixels wide takes 8, and reading the bytes straight through would pick up the
    // padding.
    for (int y = 0; y < indices.height(); ++y)
        for (int x = 0; x < indices.width(); ++x)
            out << indices.constScanLine(y)[x];
    return out;
}

Remap::Entries entries(const QString &text)
{
    return EntryRange::parse(text).entries;
}

quint32 crc32(const QByteArray &bytes)
{
    // The CRC-32 that PNG puts after each chunk, worked out bit by bit: it starts with all bits
    // set and is inverted at the end. Slow, but the input here is 17 bytes.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the constant
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG of one pixel whose header claims another size: what a decompression bomb shows the reader
// before any pixel is decoded.
QByteArray pngClaiming(int width, int height)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    one.save(&buffer, "png");
    // Signature (8), length (4), "IHDR" at 12, width at 16, height at 20, 13 bytes of data, CRC at 29.
    qToBigEndian(quint32(width), bytes.data() + 16);
    qToBigEndian(quint32(height), bytes.data() + 20);
    // The CRC covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12, so it
    // must be worked out after both sizes are written. With the old CRC the header would count as
    // damaged.
    qToBigEndian(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

} // namespace

class tst_Remap : public QObject
{
    Q_OBJECT

private slots:
    void nearestEntry_data();
    void nearestEntry();
    void searchMatchesEveryEntryMeasured_data();
    void searchMatchesEveryEntryMeasured();
    void prunedSearchIsExhaustive_data();
    void prunedSearchIsExhaustive();
    void prunedCiedeSearchIsExhaustive();
    void alpha_data();
    void alpha();
    void errorDiffusionByHand_data();
    void errorDiffusionByHand();
    void sameBytesWhateverTheThreads_data();
    void sameBytesWhateverTheThreads();
    void refusals();
    void difference();
    void savedPictureKeepsPaletteAndIndices_data();
    void savedPictureKeepsPaletteAndIndices();
    void transparentEntryIsWrittenClear();
    void saveRefusesOtherExtensions();
    void readPictureLimits_data();
    void readPictureLimits();
    void readPictureSaysWhatIsNoFile_data();
    void readPictureSaysWhatIsNoFile();
};

void tst_Remap::nearestEntry_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("expected");

    const int ok = int(Remap::Metric::OkLab), rgb = int(Remap::Metric::Rgb),
              de = int(Remap::Metric::Ciede2000);
    QTest::newRow("red takes the first of two reds") << qRgb(250, 10, 10) << "0..255" << ok << 2;
    QTest::newRow("first red not allowed: its duplicate") << qRgb(250, 10, 10) << "3..255" << ok << 4;
    QTest::newRow("black: lowest of 252 duplicates") << qRgb(0, 0, 0) << "0..255" << rgb << 0;
    QTest::newRow("black outside 0..4: entry 5") << qRgb(3, 3, 3) << "1..3, 5..255" << de << 5;
    // Black, the obvious match, is not allowed here. Of the two that are left blue is far darker
    // than white, so it is nearer in OKLab although it is a strong colour.
    QTest::newRow("dark grey, only white and blue") << qRgb(10, 10, 10) << "1, 3" << ok << 3;
    QTest::newRow("exact white") << qRgb(255, 255, 255) << "0..255" << de << 1;
    // sRGB 100 grey: 100 from black and 155 from white in RGB; OKLab lightness cbrt(0.1274) = 0.503, just
    // nearer white; CIELAB L* 42.4, and CIEDE2000 29.7 from black against 44.0 from white.
    QTest::newRow("grey 100, rgb") << qRgb(100, 100, 100) << "0, 1" << rgb << 0;
    QTest::newRow("grey 100, oklab") << qRgb(100, 100, 100) << "0, 1" << ok << 1;
    QTest::newRow("grey 100, ciede2000") << qRgb(100, 100, 100) << "0, 1" << de << 0;
    // Red and blue are equally far from (128, 0, 128) in RGB: the lower index wins.
    QTest::newRow("rgb tie to the lower index") << qRgb(128, 0, 128) << "2, 3" << rgb << 2;
}

void tst_Remap::nearestEntry()
{
    QFETCH(QRgb, colour);
    QFETCH(QString, allowed);
    QFETCH(int, metric);
    QFETCH(int, expected);

    Remap::Options options;
    options.allowed = entries(allowed);
    options.metric = Remap::Metric(metric);
    // A picture of one pixel has no neighbours to take the error that Floyd-Steinberg passes on,
    // so both ways must give the same entry. This runs the search through both code paths.
    for (const Remap::Dither dither : {Remap::Dither::None, Remap::Dither::FloydSteinberg}) {
        options.dither = dither;
        const Remap::Result result = Remap::remap(pictureOf(1, 1, {colour}), smallPalette(), options);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.indices.format(), QImage::Format_Indexed8);
        QCOMPARE(indicesOf(result.indices), QList<int>{expected});
    }
}

void tst_Remap::searchMatchesEveryEntryMeasured_data()
{
    QTest::addColumn<int>("metric");
    QTest::newRow("oklab") << int(Remap::Metric::OkLab);
    QTest::newRow("rgb") << int(Remap::Metric::Rgb);
}

// The search stops early along one axis; measuring every allowed entry must give the same entry, and
// the remembered answers must be the searched ones.
void tst_Remap::searchMatchesEveryEntryMeasured()
{
    QFETCH(int, metric);
    std::mt19937 rng(27);
    std::uniform_int_distribution<int> byte(0, 255);
    Palette palette;
    // The mask leaves 16 levels for each channel, in steps of 16, so that entries lie in line
    // along the axes and equal distances come up more often.
    for (PaletteEntry &e : palette.entries)
        e = {std::uint8_t(byte(rng) & 0xF0), std::uint8_t(byte(rng) & 0xF0), std::uint8_t(byte(rng) & 0xF0)};
    const Remap::Entries allowed = Remap::withoutTribes(Remap::allEntries());
    Remap::Nearest nearest(palette, allowed, Remap::Metric(metric));

    auto measured = [&](std::uint32_t rgb) {
        const PaletteEntry c{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
        double best = 1e300;
        int bestIndex = -1;
        for (int i = 0; i < Palette::Size; ++i) {
            if (!allowed.test(std::size_t(i)))
                continue;
            const PaletteEntry &e = palette.entries[std::size_t(i)];
            double d;
            if (Remap::Metric(metric) == Remap::Metric::OkLab) {
                d = OkLab::distance2(OkLab::of(c), OkLab::of(e));
            } else {
                const double dr = c.red - e.red, dg = c.green - e.green, db = c.blue - e.blue;
                d = dr * dr + dg * dg + db * db;
            }
            // The strict comparison keeps the first entry found, so the lowest index wins a tie,
            // which is the rule the search has to follow. Squared distances are enough, since they
            // sort like the distances.
            if (d < best)
                best = d, bestIndex = i;
        }
        return bestIndex;
    };

    QList<std::uint32_t> colours;
    for (int i = 0; i < 5000; ++i)
        colours << (std::uint32_t(byte(rng)) << 16 | std::uint32_t(byte(rng)) << 8 | std::uint32_t(byte(rng)));
    for (std::uint32_t c : colours)
        QCOMPARE(nearest.find(c), measured(c));
    const std::size_t searched = nearest.searched();
    for (std::uint32_t c : colours)
        QCOMPARE(nearest.find(c), measured(c));
    // The second pass asked for the same colours again. An unchanged count shows that each answer
    // came from memory and was not searched for a second time.
    QCOMPARE(nearest.searched(), searched);
    // A colour drawn twice among the 5000 is searched once, so the count must equal the number of
    // different colours, not the length of the list.
    const QSet<std::uint32_t> distinct(colours.cbegin(), colours.cend());
    QCOMPARE(searched, std::size_t(distinct.size()));
}

void tst_Remap::prunedSearchIsExhaustive_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<float>("grid"); // coordinates are multiples of this, so distances tie often
    QTest::addColumn<float>("spread");
    QTest::newRow("256 points, ties on a coarse grid") << 256 << 16.0f << 255.0f;
    QTest::newRow("256 distinct points") << 256 << 0.0f << 1.0f;
    QTest::newRow("200 points, one part-filled block") << 200 << 0.0f << 1.0f;
    QTest::newRow("one point") << 1 << 0.0f << 1.0f;
    QTest::newRow("9 points, many duplicates") << 9 << 0.5f << 1.0f;
}

// The walk skips blocks by a bound; measuring every point must give the same entry, lowest index on a
// tie, for any query near or far and any hint. Two million seeded queries.
void tst_Remap::prunedSearchIsExhaustive()
{
    QFETCH(int, points);
    QFETCH(float, grid);
    QFETCH(float, spread);
    std::mt19937 rng(std::uint32_t(points * 31 + int(grid)));
    std::uniform_real_distribution<float> coordinate(0.0f, spread);
    // Moves a value to the nearest multiple of grid: with 16, a 100 becomes round(6.25) * 16 = 96.
    // A grid of 0 leaves the value as it is and avoids the division by zero.
    auto snap = [&](float v) { return grid > 0 ? std::round(v / grid) * grid : v; };
    std::vector<EntrySearch::Point> list;
    std::vector<int> indices(256);
    std::iota(indices.begin(), indices.end(), 0);
    // Shuffled, so that a point's place in the list says nothing about its index. A search that
    // broke ties by place instead of by index would then give wrong answers. With fewer than 256
    // points, some indices belong to no point.
    std::shuffle(indices.begin(), indices.end(), rng);
    for (int i = 0; i < points; ++i)
        list.push_back(
            {{snap(coordinate(rng)), snap(coordinate(rng)), snap(coordinate(rng))}, indices[std::size_t(i)]});
    const EntrySearch search(list);
    EntrySearch cells(list);
    // The second search holds the same points but looks them up through cells. Both are held to
    // one expected answer, so the cells may change the speed and not the result.
    cells.makeCells();
    // Reaches a fifth of the spread beyond the points on both sides: for 255 that is -51 to 306.
    // Dithering can push a colour out of range in the same way.
    std::uniform_real_distribution<float> query(-0.2f * spread, 1.2f * spread);
    // -1 gives no hint. The others may name a far point or, in the shorter lists, none of the
    // points, and a bad hint must not change the answer.
    std::uniform_int_distribution<int> hint(-1, 255);
    for (int n = 0; n < 400000; ++n) {
        const float q[3] = {snap(query(rng)), snap(query(rng)), snap(query(rng))};
        // The expected answer comes from the class under test, so the first 2000 queries of each
        // row also check it against a loop written here. The remaining queries rely on it, which
        // keeps the test fast.
        const int expected = search.exhaustive(q);
        // The exhaustive answer itself, by a loop of this test's own: nearest, then lowest index.
        if (n < 2000) {
            float best = std::numeric_limits<float>::infinity();
            int bestIndex = 256;
            for (const EntrySearch::Point &p : list) {
                const float dx = p.c[0] - q[0], dy = p.c[1] - q[1], dz = p.c[2] - q[2];
                const float d = dx * dx + dy * dy + dz * dz;
                // The list is shuffled, so the first point found need not have the lowest index
                // and a tie has to be settled by comparing indices.
                if (d < best || (d == best && p.index < bestIndex))
                    best = d, bestIndex = p.index;
            }
            QCOMPARE(expected, bestIndex);
        }
        const int h = hint(rng);
        QCOMPARE(cells.nearest(q, h), expected);
        if (search.nearest(q, h) != expected)
            QFAIL(qPrintable(QStringLiteral("query %1 %2 %3 hint %4: %5, not %6")
                                 .arg(q[0])
                                 .arg(q[1])
                                 .arg(q[2])
                                 .arg(h)
                                 .arg(search.nearest(q, h))
                                 .arg(expected)));
    }
    // A search without points has no entry to offer and says so with -1.
    QCOMPARE(EntrySearch().nearest(std::array<float, 3>{}.data()), -1);
}

// CIEDE2000 is not Euclidean: the search stops by the lightness bound alone. Random sRGB colours
// against a game-like palette and a random one with duplicates, every hint.
void tst_Remap::prunedCiedeSearchIsExhaustive()
{
    std::mt19937 rng(2000);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2; ++round) {
        std::vector<CiedeSearch::Point> list;
        for (int i = 0; i < 256; ++i) {
            // The second round leaves 4 levels of red, 4 of green and 8 of blue, which is 128
            // colours for 256 entries, so duplicates are certain and the lowest index must win.
            // The first round takes any colour.
            const PaletteEntry e = round == 0 ? PaletteEntry{std::uint8_t(byte(rng)),
                                                             std::uint8_t(byte(rng)),
                                                             std::uint8_t(byte(rng))}
                                              : PaletteEntry{std::uint8_t(byte(rng) & 0xC0),
                                                             std::uint8_t(byte(rng) & 0xC0),
                                                             std::uint8_t(byte(rng) & 0xE0)};
            const ColourVision::Lab lab = ColourVision::labOf(e);
            list.push_back({lab.L, lab.a, lab.b, i});
        }
        const CiedeSearch search(list);
        for (int n = 0; n < 20000; ++n) {
            const ColourVision::Lab lab = ColourVision::labOf(
                PaletteEntry{std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng))});
            const double q[3] = {lab.L, lab.a, lab.b};
            const int expected = search.exhaustive(q);
            const int hint = byte(rng);
            QCOMPARE(search.nearest(q, hint), expected);
            // The same query without a hint: the hint may shorten the search, but the entry must
            // not depend on it.
            QCOMPARE(search.nearest(q), expected);
        }
    }
}

void tst_Remap::alpha_data()
{
    QTest::addColumn<int>("transparent");
    QTest::addColumn<QList<int>>("expected");
    // Pixels: red at alpha 127 (below half), red at alpha 128, fully transparent white, opaque blue.
    QTest::newRow("entry 9 for alpha below half") << 9 << QList<int>{9, 2, 9, 3};
    QTest::newRow("no transparent entry: alpha ignored") << -1 << QList<int>{2, 2, 1, 3};
    // Entry 250 is not among 0..4, yet the clear pixels must get it: the allowed entries bind the
    // colour search and not the transparent entry.
    QTest::newRow("transparent entry outside the allowed ones") << 250 << QList<int>{250, 2, 250, 3};
}

void tst_Remap::alpha()
{
    QFETCH(int, transparent);
    QFETCH(QList<int>, expected);
    const QImage picture
        = pictureOf(4,
                    1,
                    {qRgba(255, 0, 0, 127), qRgba(255, 0, 0, 128), qRgba(255, 255, 255, 0), qRgb(0, 0, 255)});
    Remap::Options options;
    options.allowed = entries("0..4");
    options.transparent = transparent;
    for (const Remap::Dither dither :
         {Remap::Dither::None, Remap::Dither::FloydSteinberg, Remap::Dither::Bayer}) {
        options.dither = dither;
        // Ordered dithering moves every colour by an amount that depends on its place. A tenth of
        // the strength keeps the moves small, so the pure palette colours here stay on their own
        // entries.
        options.strength = dither == Remap::Dither::Bayer ? 0.1 : 1.0;
        const Remap::Result result = Remap::remap(picture, smallPalette(), options);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(indicesOf(result.indices), expected);
    }
}

void tst_Remap::errorDiffusionByHand_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("dither");
    QTest::addColumn<double>("strength");
    QTest::addColumn<QList<int>>("expected");

    const int fs = int(Remap::Dither::FloydSteinberg), bayer = int(Remap::Dither::Bayer),
              none = int(Remap::Dither::None);
    // Black and white, RGB distance. Grey 100 goes to black (error +100); 7/16 of it ahead makes the
    // next pixel 143.75, nearer white.
    QTest::newRow("2x1 full error") << 2 << 1 << 100 << fs << 1.0 << QList<int>{0, 1};
    // Half the error: 100 + 21.875 = 121.875, still nearer black.
    QTest::newRow("2x1 half strength") << 2 << 1 << 100 << fs << 0.5 << QList<int>{0, 0};
    // 5/16 below: 131.25, nearer white.
    QTest::newRow("1x2 error below") << 1 << 2 << 100 << fs << 1.0 << QList<int>{0, 1};
    // Each pixel stands for itself: 100 is 100 away from black and 155 from white, so both are
    // black.
    QTest::newRow("2x1 no dithering") << 2 << 1 << 100 << none << 1.0 << QList<int>{0, 0};
    // Every row left to right. Row 0: (0,0) black, error 100: (1,0) 143.75, (0,1) +31.25, (1,1) +6.25.
    // (1,0) white, error -111.25: (0,1) -20.859375, (1,1) -34.765625. Row 1: (0,1) 110.390625, black,
    // 7/16 of it on to (1,1): 119.7802734375, black too.
    QTest::newRow("2x2 rows left to right") << 2 << 2 << 100 << fs << 1.0 << QList<int>{0, 1, 0, 0};
    // Ordered: threshold 0 at (0,0) moves 150 by 64 * (0.5 / 64 - 0.5) = -31.5 to black; threshold 32
    // at (1,0) by +0.5, white.
    QTest::newRow("2x1 bayer") << 2 << 1 << 150 << bayer << 1.0 << QList<int>{0, 1};
    // Without an offset 150 is nearer to white (105) than to black, so both pixels are white.
    QTest::newRow("2x1 bayer at no strength") << 2 << 1 << 150 << bayer << 0.0 << QList<int>{1, 1};
}

void tst_Remap::errorDiffusionByHand()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, grey);
    QFETCH(int, dither);
    QFETCH(double, strength);
    QFETCH(QList<int>, expected);

    Palette palette;
    palette.entries[1] = {255, 255, 255};
    Remap::Options options;
    options.allowed = entries("0, 1");
    // In RGB the errors can be followed with plain sums on the 0 to 255 scale. The default metric
    // would not do if it were OKLab, where grey 100 is already nearer to white, as nearestEntry
    // shows.
    options.metric = Remap::Metric::Rgb;
    options.dither = Remap::Dither(dither);
    options.strength = strength;
    QList<QRgb> pixels(width * height, qRgb(grey, grey, grey));
    const Remap::Result result = Remap::remap(pictureOf(width, height, pixels), palette, options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(indicesOf(result.indices), expected);
}

void tst_Remap::sameBytesWhateverTheThreads_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("dither");
    QTest::addColumn<int>("transparent");
    const int ok = int(Remap::Metric::OkLab), de = int(Remap::Metric::Ciede2000),
              rgb = int(Remap::Metric::Rgb);
    const int fs = int(Remap::Dither::FloydSteinberg), bayer = int(Remap::Dither::Bayer),
              none = int(Remap::Dither::None);
    QTest::newRow("oklab, floyd-steinberg") << ok << fs << -1;
    QTest::newRow("oklab, floyd-steinberg, holes") << ok << fs << 7;
    QTest::newRow("ciede2000, floyd-steinberg") << de << fs << -1;
    QTest::newRow("rgb, floyd-steinberg") << rgb << fs << -1;
    QTest::newRow("oklab, ordered") << ok << bayer << -1;
    QTest::newRow("oklab, none") << ok << none << 7;
}

// Rows run on several threads, each following the row above; the pixels are the same whichever
// thread took which row and however far apart they ran.
void tst_Remap::sameBytesWhateverTheThreads()
{
    QFETCH(int, metric);
    QFETCH(int, dither);
    QFETCH(int, transparent);
    // Tall enough for several bands of rows and a part-band; smooth tones with grain and holes.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> grain(-12, 12);
    QImage picture(83, 290, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Makes about one pixel in 23 fully clear, spread over the rows: (0, 0) is one and so
            // is (1, 13), where 7 + 39 = 46. In rows of the test with no transparent entry they
            // count as ordinary colours.
            const int alpha = (x * 7 + y * 3) % 23 == 0 ? 0 : 255;
            picture.setPixel(x,
                             y,
                             qRgba(std::clamp(2 * x + grain(rng), 0, 255),
                                   std::clamp(y + grain(rng), 0, 255),
                                   std::clamp(255 - 2 * x - y / 2 + grain(rng), 0, 255),
                                   alpha));
        }
    Palette palette;
    // Fills the palette with an even grid of 8 reds, 8 greens and 4 blues, 256 different colours.
    // Entry 77 is red 5 * 36 = 180, green 1 * 36 = 36 and blue 1 * 85 = 85.
    for (int i = 0; i < Palette::Size; ++i)
        palette.entries[std::size_t(i)] = {std::uint8_t((i % 8) * 36),
                                           std::uint8_t((i / 8 % 8) * 36),
                                           std::uint8_t((i / 64) * 85)};
    Remap::Options options;
    options.metric = Remap::Metric(metric);
    options.dither = Remap::Dither(dither);
    options.transparent = transparent;
    options.threads = 1;
    const Remap::Result one = Remap::remap(picture, palette, options);
    QVERIFY2(one.ok(), qPrintable(one.error));
    // Not one entry everywhere: the picture's tones and the dithering show.
    const QList<int> first = indicesOf(one.indices);
    // A result with hardly any variety could be equal for every thread count and prove nothing.
    QVERIFY(QSet<int>(first.cbegin(), first.cend()).size() > 20);
    // The picture has 290 rows, so the last count asks for a thread for each row, and 3 does not
    // divide the rows evenly. The single-threaded result is the one they all must match.
    for (const int threads : {2, 3, 8, 290}) {
        options.threads = threads;
        // Threads may interleave differently each time, so one matching run would say little.
        for (int run = 0; run < 3; ++run) {
            const Remap::Result many = Remap::remap(picture, palette, options);
            QVERIFY2(many.ok(), qPrintable(many.error));
            QCOMPARE(indicesOf(many.indices), first);
        }
    }
}

void tst_Remap::refusals()
{
    Remap::Options options;
    // With no entry allowed there is nothing to map a pixel to. The result must be an error
    // without indices, not a picture filled with some default.
    options.allowed = Remap::Entries();
    Remap::Result result = Remap::remap(pictureOf(1, 1, {qRgb(1, 2, 3)}), smallPalette(), options);
    QVERIFY(!result.ok());
    QVERIFY(result.indices.isNull());

    result = Remap::remap(QImage(), smallPalette(), Remap::Options());
    QVERIFY(!result.ok());

    // A remap its window has overtaken stops with no picture, whatever the dithering.
    const std::atomic<bool> cancel(true);
    Remap::Options cancelled;
    // The options hold a pointer to the flag, so the flag must live until remap returns. It is set
    // before the start, which means that even a picture of 16 pixels has to notice it.
    cancelled.cancel = &cancel;
    for (const Remap::Dither dither : {Remap::Dither::None, Remap::Dither::FloydSteinberg}) {
        cancelled.dither = dither;
        for (const int threads : {1, 4}) {
            cancelled.threads = threads;
            result = Remap::remap(pictureOf(4, 4, QList<QRgb>(16, qRgb(1, 2, 3))), smallPalette(), cancelled);
            QVERIFY(!result.ok());
            QVERIFY(result.indices.isNull());
        }
    }
}

void tst_Remap::difference()
{
    const Palette palette = smallPalette();
    const double redToOrange = ColourVision::ciede2000(PaletteEntry{255, 0, 0}, PaletteEntry{255, 80, 0});

    // 19 pixels exactly on an entry and one orange pixel on red: the 95th percentile by nearest rank is
    // the 19th of 20 in order, still 0.
    QList<QRgb> pixels(19, qRgb(0, 0, 255));
    pixels << qRgb(255, 80, 0);
    QImage indices(20, 1, QImage::Format_Indexed8);
    // setPixel on an indexed picture refuses an index beyond the colour table, so the table needs
    // its 256 places before an index is set. Its colours do not matter, since difference() is
    // given the palette.
    indices.setColorCount(256);
    indices.fill(3);
    indices.setPixel(19, 0, 2);
    Remap::Difference d = Remap::difference(pictureOf(20, 1, pixels), indices, palette, -1);
    QCOMPARE(d.pixels, qint64(20));
    QCOMPARE(d.percentile95, 0.0);
    // Nineteen pixels differ by 0 and one by redToOrange, so the mean is a twentieth of it. A
    // small tolerance allows for rounding in the stored values.
    QVERIFY(qAbs(d.mean - redToOrange / 20) < 1e-5);

    // Of two pixels the 95th percentile is the larger.
    QImage two(2, 1, QImage::Format_Indexed8);
    two.setColorCount(256);
    two.setPixel(0, 0, 3);
    two.setPixel(1, 0, 2);
    d = Remap::difference(pictureOf(2, 1, {qRgb(0, 0, 255), qRgb(255, 80, 0)}), two, palette, -1);
    QVERIFY(qAbs(d.percentile95 - redToOrange) < 1e-4);

    // A pixel made transparent is no colour lost.
    d = Remap::difference(
        pictureOf(2, 1, {qRgb(0, 0, 255), qRgba(255, 80, 0, 0)}),
        [&] {
            // The copy becomes a picture of its own at setPixel, so two keeps its red pixel while
            // t has the transparent entry 9 there.
            QImage t = two;
            t.setPixel(1, 0, 9);
            return t;
        }(),
        palette,
        9);
    QCOMPARE(d.pixels, qint64(1));
    // Only the blue pixel counts and it is exact. Had the clear pixel been measured as well, the
    // mean would be above 0 and the count 2.
    QCOMPARE(d.mean, 0.0);
}

void tst_Remap::savedPictureKeepsPaletteAndIndices_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "out.png";
    // The capital letters check that the format is recognised whatever the case of the extension.
    QTest::newRow("bmp") << "OUT.BMP";
}

void tst_Remap::savedPictureKeepsPaletteAndIndices()
{
    QFETCH(QString, name);
    Palette palette;
    for (int i = 0; i < Palette::Size; ++i)
        palette.entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
    // A writer that looked indices up again by colour would turn 200 into 10 or the other way
    // round. Pixels 0 and 1 hold these two indices, so such a merge would show.
    palette.entries[200] = palette.entries[10]; // a duplicated colour keeps both indices
    // Seven pixels do not fill a multiple of four bytes, so the rows carry padding that must not
    // get into the file's pixels. The largest index set by the loop is 20 * 12 = 240, which fits a
    // byte.
    QImage indices(7, 3, QImage::Format_Indexed8);
    indices.setColorCount(256);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            indices.scanLine(y)[x] = uchar((y * 7 + x) * 12);
    indices.setPixel(0, 0, 200);
    indices.setPixel(1, 0, 10);
    indices.setPixel(2, 0, 255);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QString error = sentence(Remap::save(path, indices, palette));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QImage back(path);
    QCOMPARE(back.format(), QImage::Format_Indexed8);
    QCOMPARE(back.size(), indices.size());
    // The table must come back whole, although the picture uses at most 21 of its entries.
    QCOMPARE(back.colorCount(), 256);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry &e = palette.entries[std::size_t(i)];
        QCOMPARE(back.color(i), qRgb(e.red, e.green, e.blue));
    }
    QCOMPARE(indicesOf(back), indicesOf(indices));
    // And Preview Picture takes it.
    const PicturePreview::LoadResult preview = PicturePreview::load(path);
    QVERIFY2(preview.ok(), qPrintable(preview.error));
    QCOMPARE(indicesOf(preview.indices), indicesOf(indices));
}

// The entry of the pixels below half opacity reads back clear from a PNG, through its tRNS chunk, and
// every other entry opaque; BMP has no transparency and keeps the entry's colour.
void tst_Remap::transparentEntryIsWrittenClear()
{
    Palette palette = smallPalette();
    palette.entries[9] = {10, 200, 30};
    Remap::Options options;
    options.allowed = entries("0..4");
    options.transparent = 9;
    const QImage picture = pictureOf(3, 1, {qRgb(255, 0, 0), qRgba(0, 0, 255, 0), qRgb(255, 255, 255)});
    const Remap::Result result = Remap::remap(picture, palette, options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(indicesOf(result.indices), (QList<int>{2, 9, 1}));

    QTemporaryDir dir;
    const QString png = dir.filePath("clear.png"), bmp = dir.filePath("clear.bmp");
    // save() is given the indices and the palette but no transparent entry, so that knowledge has
    // to travel with the index picture that remap() returned. A picture rebuilt from the bare
    // indices would be written opaque.
    QVERIFY(sentence(Remap::save(png, result.indices, palette)).isEmpty());
    QVERIFY(sentence(Remap::save(bmp, result.indices, palette)).isEmpty());
    QFile file(png);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Chunks after the signature: IHDR, PLTE, tRNS before IDAT.
    QVERIFY(bytes.indexOf("PLTE") > 0);
    QVERIFY(bytes.indexOf("tRNS") > bytes.indexOf("PLTE"));
    QVERIFY(bytes.indexOf("tRNS") < bytes.indexOf("IDAT"));

    const QImage back(png);
    QCOMPARE(back.format(), QImage::Format_Indexed8);
    QCOMPARE(indicesOf(back), (QList<int>{2, 9, 1}));
    for (int i = 0; i < Palette::Size; ++i)
        QCOMPARE(qAlpha(back.color(i)), i == 9 ? 0 : 255);
    // The mask leaves out alpha: the entry is clear but keeps its red, green and blue, so the
    // palette can still be recovered from the PNG.
    QCOMPARE(back.color(9) & RGB_MASK, qRgb(10, 200, 30) & RGB_MASK);
    QCOMPARE(qAlpha(back.pixel(1, 0)), 0);
    QCOMPARE(back.pixel(0, 0), qRgb(255, 0, 0));

    const QImage fromBmp(bmp);
    QCOMPARE(indicesOf(fromBmp), (QList<int>{2, 9, 1}));
    QCOMPARE(fromBmp.pixel(1, 0), qRgb(10, 200, 30));

    // Without a transparent entry nothing is clear.
    options.transparent = -1;
    const Remap::Result opaque = Remap::remap(picture, palette, options);
    // Saved over the earlier PNG, which did have a tRNS chunk, so this also shows that the old
    // file was replaced as a whole.
    QVERIFY(sentence(Remap::save(png, opaque.indices, palette)).isEmpty());
    QFile again(png);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(!again.readAll().contains("tRNS"));
}

void tst_Remap::saveRefusesOtherExtensions()
{
    QImage indices(1, 1, QImage::Format_Indexed8);
    indices.setColorCount(256);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.jpg");
    const QString error = sentence(Remap::save(path, indices, Palette()));
    QVERIFY(error.contains(path));
    // The refusal must come before anything is written, so that no empty or half-written file is
    // left.
    QVERIFY(!QFileInfo::exists(path));
}

void tst_Remap::readPictureLimits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("read");
    QTest::newRow("32768 on a side is read") << 32768 << 1 << true;
    QTest::newRow("32769 wide refused") << 32769 << 1 << false;
    QTest::newRow("40000 high refused") << 1 << 40000 << false;
}

void tst_Remap::readPictureLimits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(7);
    QVERIFY(image.save(path));
    const Remap::PictureRead result = Remap::readPicture(path);
    if (read) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.image.size(), QSize(width, height));
        // The checks below belong to the refused sizes, so they run twice, once for each of those
        // rows.
        return;
    }
    QVERIFY(!result.ok());
    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.contains(path) && result.error.contains("32768"), qPrintable(result.error));

    // A header claiming 20000 x 20000 (400 million pixels, each side allowed) over one pixel of data is
    // refused from the header, with its size named.
    const QString bomb = dir.filePath("bomb.png");
    QVERIFY(writeBytes(bomb, pngClaiming(20000, 20000)));
    // Qt accepts the changed header and reports the claimed size. The refusal that follows is
    // therefore about the size and not about a damaged file, which is what a wrong CRC in
    // pngClaiming would have caused.
    QCOMPARE(QImageReader(bomb).size(), QSize(20000, 20000));
    const Remap::PictureRead bombRead = Remap::readPicture(bomb);
    QVERIFY(!bombRead.ok());
    QVERIFY2(bombRead.error.contains("20000 x 20000"), qPrintable(bombRead.error));

    const Remap::PictureRead missing = Remap::readPicture(dir.filePath("none.png"));
    QVERIFY(!missing.ok());
    QVERIFY(missing.error.contains("none.png"));
}

void tst_Remap::readPictureSaysWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind"); // what is made at the picture's name
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << "none"
                             << "Cannot open %1: there is no such file.";
    QTest::newRow("a FIFO, not waited on")
        << "fifo"
        << "Cannot open %1: it is a FIFO (a named pipe), not a regular file.";
    QTest::newRow("a folder") << "folder"
                              << "Cannot open %1: it is a folder, not a regular file.";
}

void tst_Remap::readPictureSaysWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("art.png"));
    // For "none" neither branch applies and the name stays empty. Nobody ever writes to the FIFO,
    // so a reader that opened it in the ordinary way would wait for ever and the test would not
    // end.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    const Remap::PictureRead read = Remap::readPicture(path);
    QVERIFY(!read.ok());
    // The whole sentence is compared, with the path put in for %1, so a change of wording in the
    // program has to be made in the rows above too.
    QCOMPARE(read.error, message.arg(path));
}

QTEST_GUILESS_MAIN(tst_Remap)
#include "tst_Remap.moc"
