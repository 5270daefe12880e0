// Indexed art that follows the palette: the reorderings the Entries commands record, the renumbering of
// PNG, BMP and GIF pictures of 1, 4 and 8 bits a pixel, and the usage of entries. Every renumbered
// picture is decoded by Qt's own readers and compared pixel by pixel, as colours, with the original.
#include "DocumentFixture.h"
#include "editors/EntryCommands.h"
#include "editors/IndexedArt.h"
#include "palette/Reordering.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

// Qt Test keeps each cell of a data table in a QVariant, so a Reordering needs this before
// addColumn<Reordering> and QFETCH can carry one. It has to stand outside every namespace and
// before that first use.
Q_DECLARE_METATYPE(Reordering)

namespace {

const QString kArt = QStringLiteral(TPE_TEST_DATA "/art/");

// Both ends count: range(16, 31) lists 16 entries. A last below first gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r << i;
    return r;
}

// Every pixel's colour as Qt's own reader shows the file.
QList<QRgb> qtColours(const QByteArray &bytes)
{
    // Converting to ARGB32 makes pictures of 1, 4 and 8 bits comparable as plain colours. Bytes
    // that Qt can't read give a null image of height 0, and so an empty list.
    QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // A see-through pixel's colour is not drawn.
            colours << (qAlpha(c) == 0 ? 0u : c);
        }
    return colours;
}

// A file that can't be opened gives an empty array, not a failure of its own.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The picture's own colour table, then colours no table of the fixtures holds.
Palette paletteOf(const IndexedArt::Picture &picture)
{
    Palette p;
    const QList<QRgb> table = picture.indices.colorTable();
    // A 4 bit picture fills entries 0..15 from its table and 16..255 with made-up colours, the
    // first of them (16, 239, 77). Their red is the entry's number, so no two of them are alike.
    // The table's alpha is dropped, as an entry takes only red, green and blue.
    for (int i = 0; i < Palette::Size; ++i) {
        if (i < table.size())
            p.entries[std::size_t(i)] = {std::uint8_t(qRed(table[i])),
                                         std::uint8_t(qGreen(table[i])),
                                         std::uint8_t(qBlue(table[i]))};
        else
            p.entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), 77};
    }
    return p;
}

// Red is the entry's number, so all 256 colours differ and a wrong order can't pass for the right
// one. Entry 3, for example, is (3, 17, 1), as 3 * 91 = 273 and 273 & 255 = 17.
Palette distinct()
{
    Palette p;
    for (int i = 0; i < Palette::Size; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t((i * 91) & 255), std::uint8_t(i / 3)};
    return p;
}

// The first entry moved lands on target and the entries it passes close up: moving {1} to 5 sends
// 1 to 5 and 2..5 to 1..4.
Reordering moveOf(const QList<int> &entries, int target)
{
    return EntryCommands::moveOrder(entries, target);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and once per row where a slot of the same
// name ending in _data fills a table. The class has no fields, so each test builds its own
// pictures or document and none relies on another having run before it.
class tst_IndexedArt : public QObject
{
    Q_OBJECT

private slots:
    void readsEntries_data();
    void readsEntries();
    void reindexKeepsEveryPixel_data();
    void reindexKeepsEveryPixel();
    void gifOfManyCodes();
    void refusals_data();
    void refusals();
    void tooLarge();
    void commandsRecordTheirOrder();
    void historyOrder();
    void matchPalettes();
    void maps_data();
    void maps();
    void usage();
};

void tst_IndexedArt::readsEntries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("depth");
    // How many entries a pixel of that depth can name: 2, 16 or 256. The GIF rows carry 0 for both
    // depth and modulo, which tells readsEntries to stop after comparing colours.
    QTest::addColumn<int>("modulo");
    for (int depth : {1, 4, 8}) {
        for (const char *ext : {"png", "bmp"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 bit").arg(QLatin1String(ext)).arg(depth)))
                << QStringLiteral("art-%1bit.%2").arg(depth).arg(QLatin1String(ext)) << depth << (1 << depth);
        QTest::newRow(qPrintable(QStringLiteral("gif %1 bit").arg(depth)))
            << QStringLiteral("art-%1bit.gif").arg(depth) << 0 << 0;
    }
}

// Colours are compared for each file, against Qt's reader. Entry numbers are compared only where
// the row gives a depth, because a picture can show the right colours through the wrong entries if
// its table holds a colour twice.
void tst_IndexedArt::readsEntries()
{
    QFETCH(QString, file);
    QFETCH(int, depth);
    QFETCH(int, modulo);
    const IndexedArt::Read read = IndexedArt::read(kArt + file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.picture.indices.size(), QSize(19, 7));
    // See-through pixels are set to 0 just as qtColours does it. Otherwise two readers that keep
    // different hidden colours for the same pixel would seem to disagree.
    QCOMPARE(
        [&] {
            QList<QRgb> c = IndexedArt::pixelColours(read.picture);
            for (QRgb &x : c)
                x = qAlpha(x) == 0 ? 0u : x;
            return c;
        }(),
        qtColours(fileBytes(kArt + file)));
    // Rows with a depth go on to the pattern. Pixel (4, 2) gives 12 + 10 = 22, so it must be entry
    // 0 at one bit, 6 at four bits and 22 at eight.
    if (depth == 0)
        return;
    QCOMPARE(read.picture.depth, depth);
    // The generator's pattern: entry (3x + 5y) mod 2^depth.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 19; ++x)
            QCOMPARE(int(read.picture.indices.pixelIndex(x, y)), (3 * x + 5 * y) % modulo);
}

void tst_IndexedArt::reindexKeepsEveryPixel_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Reordering>("reordering");
    QTest::addColumn<int>("depth"); // after; 0: as it was
    // Nine files by four reorderings make 36 rows. The last column is the depth expected once the
    // pixels are renumbered, since an entry moved past the end of a small table needs a deeper
    // picture.
    for (int depth : {1, 4, 8}) {
        for (const char *ext : {"png", "bmp", "gif"}) {
            const QString file = QStringLiteral("art-%1bit.%2").arg(depth).arg(QLatin1String(ext));
            const QByteArray name = file.toLatin1();
            // Entries 0 and 1 exist at every depth, so the swap never changes the depth.
            QTest::newRow((name + ": swap 0 and 1 (the see-through entry)").constData())
                << file << EntryCommands::swapOrder(0, 1) << 0;
            // At one bit, entry 0 goes to 15 and entry 1 to 14. Neither fits in one bit, and the
            // picture is expected to go straight to 8 bits. At four bits the reversal stays within
            // 0..15, so the depth is kept.
            QTest::newRow((name + ": reverse 0..15").constData())
                << file << EntryCommands::reverseOrder(range(0, 15)) << (depth == 1 ? 8 : 0);
            // Entry 0 becomes 200 and entry 3 becomes 203, which only 8 bits can hold, so all
            // three depths must end at 8.
            QTest::newRow((name + ": move 0..3 to 200").constData()) << file << moveOf(range(0, 3), 200) << 8;
            QTest::newRow((name + ": no move").constData()) << file << Reordering() << 0;
        }
    }
}

// The picture goes through decode, reindexed and encode, and the new bytes are then judged twice:
// by Qt for the colours shown, and by our own decode for the entry numbers, the depth and the
// table.
void tst_IndexedArt::reindexKeepsEveryPixel()
{
    QFETCH(QString, file);
    QFETCH(Reordering, reordering);
    QFETCH(int, depth);
    const QByteArray original = fileBytes(kArt + file);
    const IndexedArt::Read read = IndexedArt::decode(original, file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    const Palette before = paletteOf(read.picture);
    // The palette must agree with the picture's table before the move. If it didn't, the check of
    // the new table against the moved palette would prove nothing.
    QVERIFY(IndexedArt::tableDifferences(read.picture, before).isEmpty());
    const Palette after = reordering.applied(before);

    const IndexedArt::Picture moved = IndexedArt::reindexed(read.picture, reordering, after);
    const QByteArray bytes = IndexedArt::encode(moved);
    QVERIFY(!bytes.isEmpty());
    // Qt's readers, not ours, say what the new file shows.
    QCOMPARE(qtColours(bytes), qtColours(original));
    // Encoding the same picture twice must give the same bytes, so nothing that varies between
    // calls may get into the file.
    QCOMPARE(bytes, IndexedArt::encode(moved));

    const IndexedArt::Read again = IndexedArt::decode(bytes, file);
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(again.picture.format, read.picture.format);
    // A 0 in the row stands for the depth the file had, so that is looked up here.
    QCOMPARE(again.picture.depth, depth == 0 ? read.picture.depth : depth);
    QVERIFY(IndexedArt::tableDifferences(again.picture, after).isEmpty());
    // The table must be full for its depth, 2, 16 or 256 colours, even where the pixels use fewer.
    QCOMPARE(again.picture.indices.colorCount(), 1 << again.picture.depth);
    // A pixel that held entry p must now hold reordering.at(p). The colour check above can't see
    // this when two entries share a colour.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 19; ++x)
            QCOMPARE(again.picture.indices.pixelIndex(x, y),
                     reordering.at(read.picture.indices.pixelIndex(x, y)));
    // The see-through entry went with its pixels (BMP has none to carry).
    if (read.picture.format == IndexedArt::Format::Png)
        QCOMPARE(qAlpha(again.picture.indices.color(reordering.at(1))), 0);
}

// Encodes 301 x 233 = 70133 pixels, far more than a picture of 19 x 7 can test. GIF codes have at
// most 12 bits, so the table has to start again after 4096 codes.
void tst_IndexedArt::gifOfManyCodes()
{
    // Noise fills the LZW table many times over: every clear code and code width must be right.
    QImage noise(301, 233, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, (i * 37) & 255, 255 - i);
    // Same colour as the loop gave entry 9 (9 * 37 = 333, and 333 & 255 = 77), now with alpha 0,
    // so the see-through entry is tested as well.
    table[9] = qRgba(9, 77, 246, 0);
    noise.setColorTable(table);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(35);
    // About a third of the pixels are random and the rest follow x * y, which repeats in places.
    // The encoder thus meets both short and long matches.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (x / 7 + y) % 3 == 0 ? uint(random.bounded(256)) : uint((x * y) & 255));
    for (int depth : {8, 4, 1}) {
        // The picture works on its own copy, because the masking below must not reach the noise
        // the next depth starts from. The 256 colour table stays even at 4 and 1 bits.
        IndexedArt::Picture picture{IndexedArt::Format::Gif, depth, noise.copy()};
        // Keeps only the low bits, so that every index fits the depth: entry 201 becomes 9 at four
        // bits and 1 at one bit.
        if (depth < 8)
            for (int y = 0; y < noise.height(); ++y)
                for (int x = 0; x < noise.width(); ++x)
                    picture.indices.setPixel(x, y, noise.pixelIndex(x, y) & ((1 << depth) - 1));
        const QByteArray bytes = IndexedArt::encode(picture);
        const QImage shown = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), noise.size());
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                const QRgb want = table[picture.indices.pixelIndex(x, y)];
                const QRgb got = shown.pixel(x, y);
                // For a see-through pixel only the alpha counts, as its colour isn't shown.
                if (qAlpha(want) == 0)
                    QCOMPARE(qAlpha(got), 0);
                else
                    QCOMPARE(got, want);
            }
        // Our own decoder comes after Qt's reader has agreed. A mistake that encode and decode
        // share would cancel out here, but not above.
        const IndexedArt::Read back = IndexedArt::decode(bytes, QStringLiteral("noise.gif"));
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.picture.indices,
                 picture.indices.convertToFormat(QImage::Format_Indexed8, back.picture.indices.colorTable()));
    }
}

void tst_IndexedArt::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");
    QTest::newRow("true colour PNG") << QStringLiteral(TPE_TEST_DATA "/truecolour.png")
                                     << QStringLiteral("not an indexed picture");
    QTest::newRow("grey PNG") << QStringLiteral(TPE_TEST_DATA "/grey-16bit.png")
                              << QStringLiteral("not an indexed picture");
    QTest::newRow("no picture") << QStringLiteral(TPE_TEST_DATA "/PAL0.DAT")
                                << QStringLiteral("no PNG, BMP or GIF");
    QTest::newRow("missing") << QStringLiteral(TPE_TEST_DATA "/none.png") << QStringLiteral("no such file");
}

// The error must give the reason and also the path as it was passed in, so a user who opens
// several files knows which one was refused.
void tst_IndexedArt::refusals()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    const IndexedArt::Read read = IndexedArt::read(file);
    QVERIFY(!read.ok());
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
    QVERIFY(read.error.contains(file));
}

void tst_IndexedArt::tooLarge()
{
    // An indexed PNG's header claiming 40000 x 1 pixels: refused before anything is decoded.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x9c\x40\0\0\0\x01\x08\x03\0\0\0\0\0\0\0", 33);
    // The array was built with an explicit length of 33, since the literal is full of zero bytes
    // and would otherwise end at the first of them. No pixel data follows the header, so only a
    // check of the size itself can give the message below.
    const IndexedArt::Read read = IndexedArt::decode(png, QStringLiteral("wide.png"));
    QVERIFY2(read.error.contains(QStringLiteral("wide.png is 40000 x 1 pixels")), qPrintable(read.error));
}

void tst_IndexedArt::commandsRecordTheirOrder()
{
    DocumentFixture f;
    // With all colours different, comparing palettes in the checks below is as strict as comparing
    // the orders themselves.
    f.doc.setPalette(distinct());
    QUndoStack &history = f.doc.history();
    // The step last done stands at index() - 1. On an empty history that is -1, for which
    // QUndoStack gives null; the cast then gives null too, as it does for a step of another type,
    // and the answer is nullopt.
    auto lastOrder = [&]() -> std::optional<Reordering> {
        const auto *step = dynamic_cast<const History::RowsStep *>(history.command(history.index() - 1));
        if (step && step->reordering())
            return *step->reordering();
        return std::nullopt;
    };
    // Each command's reordering, applied to the palette before it, gives the palette after it.
    const auto check = [&](const char *what, const std::function<void()> &run) {
        // Both are taken before the command runs, as the palette and the count change with it. A
        // failed QVERIFY2 in here leaves only this lambda, and the test goes on with the next
        // command.
        const Palette before = f.doc.shownPalette();
        const int steps = history.count();
        run();
        QVERIFY2(history.count() == steps + 1, what);
        const std::optional<Reordering> order = lastOrder();
        QVERIFY2(order.has_value(), what);
        QVERIFY2(order->isPermutation(), what);
        QVERIFY2(order->applied(before) == f.doc.shownPalette(), what);
    };
    // The block 16..31 lands on 64..79, and 32..79 slide down by 16. Each later check starts from
    // the palette the one before it left.
    check("move", [&] { EntryCommands::move(f.doc, range(16, 31), 64, false); });
    QCOMPARE(lastOrder()->at(16), 64);
    QCOMPARE(lastOrder()->at(32), 16); // the entries between close up
    check("swap", [&] { EntryCommands::swap(f.doc, 3, 200); });
    check("reverse", [&] { EntryCommands::reverse(f.doc, range(100, 140)); });
    check("sort", [&] { EntryCommands::sort(f.doc, range(0, 255), EntryCommands::SortKey::Luminance); });

    // A gradient makes new colours, so no order of the old ones describes it and the step must
    // record none. The same is expected of the move below, whose last argument is true.
    EntryCommands::gradient(f.doc, range(40, 50), EntryCommands::Space::Rgb);
    QVERIFY(!lastOrder().has_value());
    EntryCommands::move(f.doc, range(0, 3), 10, true);
    QVERIFY(!lastOrder().has_value());
}

void tst_IndexedArt::historyOrder()
{
    DocumentFixture f;
    f.doc.setPalette(distinct());
    QUndoStack &history = f.doc.history();
    EntryCommands::swap(f.doc, 1, 2);
    EntryCommands::gradient(f.doc, range(40, 50), EntryCommands::Space::Rgb);
    EntryCommands::move(f.doc, {1}, 5, false); // 1 -> 5, 2..5 -> 1..4
    // Steps are chained in the order they were done. Entry 2 goes to 1 by the swap and on to 5 by
    // the move. The gradient between them moves nothing, so it doesn't break the chain and is
    // listed in made instead.
    const History::Order all = History::orderBetween(history, 0, history.index());
    QCOMPARE(all.reordering.at(1), 1); // swapped to 2, then moved back to 1
    QCOMPARE(all.reordering.at(2), 5);
    QCOMPARE(all.made.size(), 1);
    QVERIFY(all.made.front().startsWith(QStringLiteral("Gradient")));
    // Back from now to the start is the way there undone.
    const History::Order back = History::orderBetween(history, history.index(), 0);
    QCOMPARE(back.reordering, all.reordering.inverse());
    // From a point to itself there are no steps, which must give the order that moves nothing.
    QVERIFY(History::orderBetween(history, 1, 1).reordering.isIdentity());
}

// The leading :: in the calls is needed, because this slot has the same name as the free function
// and hides it.
void tst_IndexedArt::matchPalettes()
{
    Palette before;
    for (int i = 0; i < Palette::Size; ++i)
        before.entries[std::size_t(i)] = {std::uint8_t(i), 1, 2};
    const Reordering moved = moveOf(range(16, 31), 64);
    ReorderingMatch match = ::matchPalettes(before, moved.applied(before));
    QVERIFY2(match.ok(), qPrintable(match.error));
    QCOMPARE(match.reordering, moved);

    // Entry 16's colour twice in the new palette (at 64 and 251), 250's and 251's nowhere; entry 5's
    // colour twice too, but 5 still holds it, so 5 stays.
    Palette after = moved.applied(before);
    // These two writes also wipe out the colours entries 250 and 251 had, since the move left both
    // in place. Entry 16 can't settle the tie by staying, as its old place now holds the colour of
    // 32.
    after.entries[250] = before.entries[5];
    after.entries[251] = before.entries[16];
    match = ::matchPalettes(before, after);
    QVERIFY(!match.ok());
    QCOMPARE(match.ambiguous, QList<int>{16});
    QCOMPARE(match.missing, (QList<int>{250, 251}));
    QVERIFY2(match.error.contains(QStringLiteral("no entry of the colour of 250..251")),
             qPrintable(match.error));
    QVERIFY2(match.error.contains(QStringLiteral("colour of 16 in more than one")), qPrintable(match.error));
    // The map settles both.
    match = ::matchPalettes(before, after, parseMap(QStringLiteral("16=64, 250..251=250..251")));
    QVERIFY2(match.ok(), qPrintable(match.error));
    QCOMPARE(match.reordering.at(16), 64);
    QCOMPARE(match.reordering.at(251), 251);
    QCOMPARE(match.reordering.at(5), 5);
    // The map names only 16, 250 and 251. The others are still matched by colour, so 17 is found
    // at 65.
    QCOMPARE(match.reordering.at(17), 65);
}

// A row with an error must be refused with those words; a row without one must parse and be
// written back as the last column says.
void tst_IndexedArt::maps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("back");
    // The text comes back in order of the entries, whatever order it was typed in: 5 goes before
    // 16..31.
    QTest::newRow("ranges and one") << QStringLiteral("16..31=64..79,5=9") << QString()
                                    << QStringLiteral("5=9, 16..31=64..79");
    QTest::newRow("dash and blanks") << QStringLiteral(" 16-17 = 30 .. 31 ") << QString()
                                     << QStringLiteral("16..17=30..31");
    // 16..31 is 16 entries and 64..70 only 7, so they can't be paired one to one.
    QTest::newRow("sizes differ") << QStringLiteral("16..31=64..70") << QStringLiteral("maps 16 entries to 7")
                                  << QString();
    QTest::newRow("twice") << QStringLiteral("5=9,5=10") << QStringLiteral("entry 5 is mapped twice")
                           << QString();
    QTest::newRow("past 255") << QStringLiteral("250..255=251..256") << QStringLiteral("is not an entry")
                              << QString();
    QTest::newRow("no equals") << QStringLiteral("5") << QStringLiteral("is not an entry") << QString();
    QTest::newRow("empty") << QStringLiteral(" , ") << QStringLiteral("names no entries") << QString();
}

void tst_IndexedArt::maps()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, back);
    const ReorderingMap map = parseMap(text);
    if (!error.isEmpty()) {
        QVERIFY2(map.error.contains(error), qPrintable(map.error));
        return;
    }
    QVERIFY2(map.ok(), qPrintable(map.error));
    // A negative value marks an entry the map doesn't name, and those are left as they are. The
    // result need not be a permutation: 5=9 says nothing of where 9 goes.
    Reordering r;
    for (int i = 0; i < Palette::Size; ++i)
        if (map.to[std::size_t(i)] >= 0)
            r.set(i, map.to[std::size_t(i)]);
    QCOMPARE(r.mapText(), back);
}

void tst_IndexedArt::usage()
{
    IndexedArt::Usage usage;
    for (int depth : {1, 4}) {
        const IndexedArt::Read read = IndexedArt::read(kArt + QStringLiteral("art-%1bit.png").arg(depth));
        QVERIFY(read.ok());
        // Each picture is counted by itself and then added, so an entry gains one picture at most
        // per file, however many pixels use it.
        usage.add(IndexedArt::count(read.picture.indices));
    }
    // From the pattern (3x + 5y) mod 2^depth over 19 x 7: at one bit, 67 pixels of 0 and 66 of 1 (x + y
    // even or odd); at four bits counted here from the pattern.
    std::array<qint64, 16> four{};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 19; ++x)
            ++four[std::size_t((3 * x + 5 * y) % 16)];
    QCOMPARE(usage.pictureCount, 2);
    // Both pictures use entry 0, but entry 2 exists only in the four bit one. Entries 16 and up
    // appear in neither, which gives the unused range below.
    QCOMPARE(usage.pictures[0], 2);
    QCOMPARE(usage.pictures[2], 1);
    QCOMPARE(usage.pixels[0], 67 + four[0]);
    QCOMPARE(usage.pixels[1], 66 + four[1]);
    QCOMPARE(usage.pixels[15], four[15]);
    QCOMPARE(EntryRange::text(usage.unused()), QStringLiteral("16..255"));
    QCOMPARE(usage.entryText(0), QStringLiteral("Entry 0: used by 2 pictures, %1 pixels").arg(67 + four[0]));
    QCOMPARE(usage.entryText(20), QStringLiteral("Entry 20: used by no picture"));
    // Filled in by hand to test the wording: a comma in 4,310, and "picture" and "pixel" without
    // an s for one.
    IndexedArt::Usage big;
    big.pictures[37] = 12;
    big.pixels[37] = 4310;
    QCOMPARE(big.entryText(37), QStringLiteral("Entry 37: used by 12 pictures, 4,310 pixels"));
    big.pictures[3] = 1;
    big.pixels[3] = 1;
    QCOMPARE(big.entryText(3), QStringLiteral("Entry 3: used by 1 picture, 1 pixel"));
    // Most used first: by pictures, then pixels; unused keep their order.
    big.pictures[8] = 12;
    big.pixels[8] = 5000;
    big.pictures[9] = 1;
    big.pixels[9] = 2;
    // 8 and 37 tie at 12 pictures, and 5000 pixels beat 4310. 9 and 3 tie at one picture, and 2
    // pixels beat 1. The unused 2 and 40 come last by number, although the list names 40 first.
    QCOMPARE(IndexedArt::byUsage(big, {40, 9, 3, 8, 37, 2}), (QList<int>{8, 37, 9, 3, 2, 40}));
    // Moved entries take their usage along.
    const IndexedArt::Usage moved = usage.reordered(moveOf({0}, 100));
    QCOMPARE(moved.pixels[100], usage.pixels[0]);
    QCOMPARE(moved.pixels[0], usage.pixels[1]);
}

// No window is opened here, so the test runs without a GUI application. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_IndexedArt)
#include "tst_IndexedArt.moc"
