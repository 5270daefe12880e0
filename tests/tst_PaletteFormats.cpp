/*
 * Exercises the palette code from four sides: detecting a format from bytes and a file name,
 * reading, writing, and refusing bad input with an exact message and line number. Input comes from
 * fixture files on disk, from byte strings assembled by the small helpers below, or from the
 * writers themselves, whose output is fed back to the readers. Most tests are pairs: a _data
 * function fills a table of rows and the function of the same name runs once for each row. The
 * tests share no state, since the class has no fields and each test builds its own palette or
 * bytes, so they can run singly or in another order.
 */
#include "ClassicColours.h"
#include "palette/PaletteFormats.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

// Makes the enum known to Qt's meta-type system, which QTest::addColumn and QFETCH use to store
// and fetch a column of this type. The macro has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(PaletteFormat)

namespace {

// Returns a test file's bytes, or an empty array when it can't be opened. A missing fixture
// therefore shows up only where a test looks at the bytes or at the result of reading them.
QByteArray fixture(const QString &name)
{
    // TPE_TEST_DATA has to be a string literal supplied by the build, because it is joined to "/"
    // at compile time.
    QFile f(QStringLiteral(TPE_TEST_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Entry i of the palette every round trip writes: no two entries alike, every byte value used.
Palette testPalette()
{
    Palette p;
    // 7 is odd, so i * 7 + 3 runs through all 256 values mod 256 without repeating. The three
    // channels follow different rules, so swapped channels or shifted entries show up: entry 1 is
    // (1, 10, 254) and entry 255 is (255, 252, 0).
    for (int i = 0; i < Palette::Size; ++i)
        p.entries[i] = {std::uint8_t(i), std::uint8_t((i * 7 + 3) % 256), std::uint8_t(255 - i)};
    // Three names for 256 entries cover the cases a writer meets: a given name, an empty one, one
    // with a tab and a double space inside, and, from entry 3 on, no name in the list at all.
    p.names = {QStringLiteral("Transparent"), QString(), QStringLiteral("Sea\tfoam and  spray")};
    p.title = QStringLiteral("Test");
    return p;
}

// Low byte first, whatever the byte order of the machine: 0x0300 becomes 00 03.
QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

// Builds on le16 with the low half first, so 1040, which is 0x0410, becomes 10 04 00 00.
QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

// The size is a parameter of its own and is not taken from data, so that a row can claim more
// bytes than follow. No padding is added: RIFF pads a chunk of odd length to an even one, and a
// caller who needs that appends the zero byte itself.
QByteArray chunk(const char *id, quint32 size, const QByteArray &data)
{
    return QByteArray(id) + le32(size) + data;
}

// A RIFF palette file around the given chunks, with a correct RIFF size.
QByteArray riffFile(const QByteArray &chunks)
{
    // The RIFF size leaves out the first eight bytes, the tag and the size itself, but counts the
    // four of "PAL ". With 256 colours the data chunk holds 4 + 256 * 4 = 1028 bytes, its header
    // adds 8 and the form type 4, which gives 1040 in a file of 1048 bytes.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "PAL " + chunks;
}

// The colours make-fixtures.py writes into its hex lists: entry i is (i, 3i mod 256, 255 - i).
QString hexRamp(int count)
{
    // Builds the space-separated form of the "expected" columns. Width 2 with a '0' fill keeps
    // small values at two digits: entry 1 is 0103fe, and entry 100 is 642c9b because 300 & 0xFF is
    // 44.
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1%2%3")
                   .arg(i, 2, 16, QChar(u'0'))
                   .arg((i * 3) & 0xFF, 2, 16, QChar(u'0'))
                   .arg(255 - i, 2, 16, QChar(u'0'));
    return out.join(u' ');
}

// A 768-byte table of one grey, then the count with its high byte first, unlike the little-endian
// RIFF fields, then two bytes FF FF: 768 + 2 + 2 = 772. A count of 257 is stored as 01 01. The
// count isn't checked here, so rows can ask for ones the reader must refuse.
QByteArray act772(quint16 count)
{
    return QByteArray(768, '\x20') + char(count >> 8) + char(count & 0xFF) + "\xFF\xFF";
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared there to be
// run. A slot whose name ends in _data is not a test itself: it is called before its partner to
// fill the table.
class tst_PaletteFormats : public QObject
{
    Q_OBJECT

private slots:
    void readsFilesAsOtherToolsWriteThem_data();
    void readsFilesAsOtherToolsWriteThem();
    void readsAFullColourTable();
    void keepsTheFirst256OfLongerFiles();
    void roundTrips256Entries_data();
    void roundTrips256Entries();
    void writesTheDocumentedLayout_data();
    void writesTheDocumentedLayout();
    void writesAPngOfOnePixelOrOneCellAnEntry();
    void gplNamesAreOneLineEach();
    void gplWritesNamesInUtf8();
    void gplReadsLinesOfAnyShape_data();
    void gplReadsLinesOfAnyShape();
    void gplAlwaysHasANameBeforeColumns_data();
    void gplAlwaysHasANameBeforeColumns();
    void refusesMalformedFiles_data();
    void refusesMalformedFiles();
    void detectsByContent_data();
    void detectsByContent();
    void choosesTheWrittenFormatByExtension_data();
    void choosesTheWrittenFormatByExtension();
    void largeTextFileRefusedUnread();
};

// One row for each fixture, with the format that detection must report, the colours as hex, and
// the names and title that must come out. An empty names list means that names are not checked,
// while an empty string inside a list demands that the entry has no name.
void tst_PaletteFormats::readsFilesAsOtherToolsWriteThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<PaletteFormat>("format");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("title");

    const QString c16 = QLatin1String(Classic16);
    // clang-format off
    QTest::newRow("GPL with Columns, CR LF, names with spaces and tabs") << "gimp-columns-crlf.gpl" << PaletteFormat::Gpl << "ff0000 ff8000 0000ff 0c2238" << QStringList{"Deep red", "Orange  peel", "Blue\twith tab", ""} << "Sunset ramp";
    QTest::newRow("GPL without Columns or Name, tabs between values") << "gimp-no-columns.gpl" << PaletteFormat::Gpl << "010203 040506 ffffff" << QStringList{"First", "", "White snow"} << "";
    QTest::newRow("JASC of 16 with CR LF") << "jasc-16-crlf.pal" << PaletteFormat::Jasc << c16 << QStringList() << "";
    QTest::newRow("JASC with LF and no last line end") << "jasc-lf.pal" << PaletteFormat::Jasc << "0a141e 28323c 46505a" << QStringList() << "";
    QTest::newRow("ACT of 772 bytes with a count of 16") << "table-772-count16.act" << PaletteFormat::Act << c16 << QStringList() << "";
    QTest::newRow("RIFF with a count of 16") << "riff-16.pal" << PaletteFormat::Riff << c16 << QStringList() << "";
    QTest::newRow("hex with #, upper case and blank lines") << "hash-upper.hex" << PaletteFormat::Hex << "ff0000 00ff00 0000aa" << QStringList() << "";
    QTest::newRow("indexed PNG of 16: the table's order") << "indexed-16.png" << PaletteFormat::Image << c16 << QStringList() << "";
    QTest::newRow("true-colour PNG: distinct colours in reading order") << "truecolour.png" << PaletteFormat::Image << "ff0000 00ff00 0000ff ffffff 000000" << QStringList() << "";
    QTest::newRow("GIF: its global colour table") << "global-4.gif" << PaletteFormat::Image << "0a141e 28323c 46505a c8d2dc" << QStringList() << "";
    QTest::newRow("indexed BMP: its colour table") << "indexed-4.bmp" << PaletteFormat::Image << "010203 040506 070809 fafbfc" << QStringList() << "";
    QTest::newRow("1-bit BMP: its two colours in the file's order") << "two-colour.bmp" << PaletteFormat::Image << "141ec8 faf00a" << QStringList() << "";
    // 1024 / 128 is 8 bytes a line, so the file is exactly as long as a game palette, and the 96
    // lines of the next row are as long as a 768-byte colour table. Both rows fail if the length
    // is trusted before the text has been looked at.
    QTest::newRow("128 hex lines: 1024 bytes yet no game palette") << "colours-128.txt" << PaletteFormat::Hex << hexRamp(128) << QStringList() << "";
    QTest::newRow("96 hex lines: 768 bytes yet no colour table") << "colours-96.txt" << PaletteFormat::Hex << hexRamp(96) << QStringList() << "";
    // clang-format on
}

void tst_PaletteFormats::readsFilesAsOtherToolsWriteThem()
{
    QFETCH(QString, file);
    QFETCH(PaletteFormat, format);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    QFETCH(QString, title);

    const QByteArray bytes = fixture(file);
    // Stops at once when the fixture is missing, since an empty array would otherwise fail further
    // down with a misleading message.
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(detectPaletteFormat(bytes, file), format);
    const PaletteReadResult r = readPalette(bytes, file);
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QList<PaletteEntry> want = colours(expected);
    QCOMPARE(r.count, want.size());
    // Runs over all 256 entries and not just those in the file: entries past the file's count must
    // still equal a default PaletteEntry, so leftovers or table padding beyond a count of 16 would
    // be caught.
    for (int i = 0; i < Palette::Size; ++i) {
        const PaletteEntry e = i < want.size() ? want[i] : PaletteEntry{};
        QVERIFY2(r.palette.entries[i] == e, qPrintable(QStringLiteral("entry %1").arg(i)));
    }
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(r.palette.nameOf(i), names[i]);
    QCOMPARE(r.palette.title, title);
}

// A bare table of 768 bytes carries no count, so all 256 entries must be reported. Green falls
// while blue climbs three times as fast as red, so entry 100 must be (100, 155, 44) and an
// exchange of channels can't pass unnoticed.
void tst_PaletteFormats::readsAFullColourTable()
{
    // The fixture holds entry i = (i, 255 - i, 3i mod 256), with no count after the table.
    const PaletteReadResult r = readPalette(fixture(QStringLiteral("table-768.act")), QStringLiteral("x.act"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.count, 256);
    for (int i = 0; i < Palette::Size; ++i) {
        const PaletteEntry e{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 3 % 256)};
        QVERIFY2(r.palette.entries[i] == e, qPrintable(QString::number(i)));
    }
}

// A file with too many colours is no error: the result reports how many the file holds, 300, while
// the palette keeps entries 0 to 255. Code that uses count as a loop bound over the entries
// therefore has to cap it at Palette::Size.
void tst_PaletteFormats::keepsTheFirst256OfLongerFiles()
{
    QByteArray gpl = "GIMP Palette\n";
    QByteArray hex;
    QByteArray jasc = "JASC-PAL\n0100\n300\n";
    for (int i = 0; i < 300; ++i) {
        // Red is i mod 256 and so tells which line an entry came from. Had the last 256 lines been
        // kept instead of the first, entry 0 would have red 44 and entry 255 red 43.
        gpl += QByteArray::number(i % 256) + " 1 2 Entry " + QByteArray::number(i) + '\n';
        // Puts i in the red byte and 01 02 in the others. The number loses its leading zeros when
        // printed, so it is filled up to six digits: for i = 5, "50102" becomes "050102".
        hex += QByteArray::number(0x10000 * (i % 256) + 0x0102, 16).rightJustified(6, '0') + '\n';
        jasc += QByteArray::number(i % 256) + " 1 2\n";
    }
    // Only the first pair spells out its type, and the other two braces are converted to it.
    for (const auto &[name, bytes] : {std::pair{"long.gpl", gpl}, {"long.hex", hex}, {"long.pal", jasc}}) {
        const PaletteReadResult r = readPalette(bytes, QLatin1String(name));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.count, 300);
        QCOMPARE(r.palette.entries[255], (PaletteEntry{255, 1, 2}));
        QCOMPARE(r.palette.entries[0], (PaletteEntry{0, 1, 2}));
    }
    // The list of names must stop at 256 as well, or names would run on past the last entry.
    QCOMPARE(readGpl(gpl, QStringLiteral("long.gpl")).palette.names.size(), 256);
}

// The cell size matters only to the PNG rows. JASC and RIFF share the name x.pal on purpose: the
// extension can't tell them apart, so detection has to look at the bytes that were written.
void tst_PaletteFormats::roundTrips256Entries_data()
{
    QTest::addColumn<PaletteFormat>("format");
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<QString>("fileName");

    // clang-format off
    QTest::newRow("game") << PaletteFormat::Game << 1 << "PAL1.DAT";
    QTest::newRow("GPL") << PaletteFormat::Gpl << 1 << "x.gpl";
    QTest::newRow("JASC") << PaletteFormat::Jasc << 1 << "x.pal";
    QTest::newRow("RIFF") << PaletteFormat::Riff << 1 << "x.pal";
    QTest::newRow("ACT") << PaletteFormat::Act << 1 << "x.act";
    QTest::newRow("hex") << PaletteFormat::Hex << 1 << "x.hex";
    QTest::newRow("PNG, a pixel an entry") << PaletteFormat::Image << 1 << "x.png";
    QTest::newRow("PNG, 5 x 5 pixels an entry") << PaletteFormat::Image << 5 << "x.png";
    // clang-format on
}

void tst_PaletteFormats::roundTrips256Entries()
{
    QFETCH(PaletteFormat, format);
    QFETCH(int, cellSize);
    QFETCH(QString, fileName);

    const Palette p = testPalette();
    // The picture goes through writeImagePng because that call takes the cell size, which
    // writePalette is not given here.
    const QByteArray bytes = format == PaletteFormat::Image ? writeImagePng(p, cellSize)
                                                            : writePalette(p, format);
    QVERIFY(!bytes.isEmpty());
    // Detection is tested on the writer's own output, so a writer and a detector that drift apart
    // fail here, before any colour is compared.
    QCOMPARE(detectPaletteFormat(bytes, fileName), format);
    const PaletteReadResult r = readPalette(bytes, fileName);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.count, 256);
    QVERIFY(r.palette.entries == p.entries);
    // Only a GIMP palette carries names: the given ones, and "Index N" for the rest.
    if (format == PaletteFormat::Gpl) {
        QCOMPARE(r.palette.nameOf(0), QStringLiteral("Transparent"));
        // testPalette leaves entry 1 without a name. A nameless line reads back as an empty name
        // in the fixture tests, so this text must have come from the file: the writer fills the
        // gap with the entry's number.
        QCOMPARE(r.palette.nameOf(1), QStringLiteral("Index 1"));
        QCOMPARE(r.palette.nameOf(2), QStringLiteral("Sea\tfoam and  spray"));
        QCOMPARE(r.palette.nameOf(255), QStringLiteral("Index 255"));
        QCOMPARE(r.palette.title, QStringLiteral("Test"));
    }
}

// Checks the writers against fixed bytes, since a round trip would miss a mistake that reader and
// writer share. A size of -1 skips the length check, which is used for GPL and JASC, where the
// length depends on the number of digits and the names.
void tst_PaletteFormats::writesTheDocumentedLayout_data()
{
    QTest::addColumn<PaletteFormat>("format");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");

    // Entry 0 is (0, 3, 255), entry 1 (1, 10, 254), entry 255 (255, 252, 0).
    // clang-format off
    QTest::newRow("game: four bytes an entry, the fourth 0") << PaletteFormat::Game << 1024 << QByteArray::fromHex("0003ff00010afe00") << QByteArray::fromHex("fffc0000");
    QTest::newRow("GPL: header, Name, Columns, then R G B and a name") << PaletteFormat::Gpl << -1 << QByteArray("GIMP Palette\nName: Test\nColumns: 16\n#\n  0   3 255\tTransparent\n  1  10 254\tIndex 1\n") << QByteArray("255 252   0\tIndex 255\n");
    // The expected end starts with CR LF, so the last colour must stand alone on its line. JASC
    // numbers are not padded, unlike the GPL columns of width three.
    QTest::newRow("JASC: CR LF, version 0100, count 256") << PaletteFormat::Jasc << -1 << QByteArray("JASC-PAL\r\n0100\r\n256\r\n0 3 255\r\n1 10 254\r\n") << QByteArray("\r\n255 252 0\r\n");
    // The explicit length of 28 is needed because the literal holds zero bytes, and without it the
    // array would end at the first one. The 28 bytes are 12 of RIFF header, 8 of chunk header, 4
    // for version and count, and the first entry.
    QTest::newRow("RIFF: sizes 1040 and 1028, version 0x0300, count 256") << PaletteFormat::Riff << 1048 << QByteArray("RIFF\x10\x04\x00\x00PAL data\x04\x04\x00\x00\x00\x03\x00\x01\x00\x03\xff\x00", 28) << QByteArray::fromHex("fffc0000");
    // The end covers two entries: 254 * 7 + 3 = 1781, which is 245 or f5 mod 256, so entry 254 is
    // fe f5 01, followed by ff fc 00. The exact size of 768 rules out a trailing count.
    QTest::newRow("ACT: 768 bytes, no trailer for 256 colours") << PaletteFormat::Act << 768 << QByteArray::fromHex("0003ff010afe") << QByteArray::fromHex("fef501fffc00");
    // Six digits and one LF make seven bytes a line, so a CR LF line end would already fail on the
    // size.
    QTest::newRow("hex: rrggbb a line, lower case") << PaletteFormat::Hex << 7 * 256 << QByteArray("0003ff\n010afe\n") << QByteArray("fffc00\n");
    // clang-format on
}

void tst_PaletteFormats::writesTheDocumentedLayout()
{
    QFETCH(PaletteFormat, format);
    QFETCH(int, size);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);

    const QByteArray bytes = writePalette(testPalette(), format);
    if (size >= 0)
        QCOMPARE(bytes.size(), size);
    // left() and right() return the whole array when it is shorter than asked, so output that is
    // too short fails the comparison and isn't read out of bounds.
    QCOMPARE(bytes.left(start.size()), start);
    QCOMPARE(bytes.right(end.size()), end);
}

// Loads the picture through QImage and not through the palette reader, so its format, colour table
// and pixel layout are judged independently of the code that reads palettes back.
void tst_PaletteFormats::writesAPngOfOnePixelOrOneCellAnEntry()
{
    const Palette p = testPalette();
    for (const int cell : {1, 4}) {
        QImage image;
        QVERIFY(image.loadFromData(writeImagePng(p, cell), "PNG"));
        QCOMPARE(image.size(), QSize(16 * cell, 16 * cell));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorCount(), 256);
        // qRgb sets alpha to 255, so the comparison also demands that each table colour is opaque.
        for (int i = 0; i < 256; ++i)
            QCOMPARE(image.color(i), qRgb(i, (i * 7 + 3) % 256, 255 - i));
        // Entry 33 sits in row 2, column 1 of the 16 x 16 cells.
        QCOMPARE(image.pixelIndex(1 * cell, 2 * cell), 33);
        QCOMPARE(image.pixelIndex(2 * cell - 1, 3 * cell - 1), 33);
        QCOMPARE(image.pixelIndex(16 * cell - 1, 16 * cell - 1), 255);
    }
}

void tst_PaletteFormats::gplNamesAreOneLineEach()
{
    // A description holding a line end must not start a colour line of its own.
    Palette p;
    p.title = QStringLiteral("Two\nlines");
    // Written as it stands, the text after the line end would read as a colour (78, 90, 12) and
    // push the later entries down by one, giving 257 colours. The line end has to become a space,
    // in the title as well as in names.
    p.names = {QStringLiteral("12 34 56\n78 90 12 evil")};
    const QByteArray bytes = writeGpl(p);
    QVERIFY(bytes.startsWith("GIMP Palette\nName: Two lines\n"));
    const PaletteReadResult r = readGpl(bytes, QStringLiteral("x.gpl"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.count, 256);
    QCOMPARE(r.palette.nameOf(0), QStringLiteral("12 34 56 78 90 12 evil"));
    // The digits that open the name must stay part of the name and leave the entry's own colour at
    // its default.
    QCOMPARE(r.palette.entries[0], PaletteEntry{});
}

void tst_PaletteFormats::gplWritesNamesInUtf8()
{
    Palette p;
    p.title = QStringLiteral("\u00C9t\u00E9");
    // U+3000 is an ideographic space: trimmed like a blank. U+0001 becomes a space, the tab stays.
    p.names = {QStringLiteral("Gr\u00FCn"),
               QStringLiteral("\u6D77"),
               QStringLiteral(" \u0001Tab\there \u3000"),
               QStringLiteral("\u3000")};
    const QByteArray bytes = writeGpl(p);
    const QByteArray start = "GIMP Palette\nName: \xC3\x89t\xC3\xA9\nColumns: 16\n#\n"
                             "  0   0   0\tGr\xC3\xBCn\n"
                             "  0   0   0\t\xE6\xB5\xB7\n"
                             "  0   0   0\tTab\there\n"
                             "  0   0   0\tIndex 3\n"
                             "  0   0   0\tIndex 4\n";
    QCOMPARE(bytes.left(start.size()), start);
    const PaletteReadResult r = readGpl(bytes, QStringLiteral("x.gpl"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.palette.title, p.title);
    QCOMPARE(r.palette.nameOf(0), p.names[0]);
    QCOMPARE(r.palette.nameOf(1), p.names[1]);
    QCOMPARE(r.palette.nameOf(2), QStringLiteral("Tab\there"));
    QCOMPARE(r.palette.nameOf(3), QStringLiteral("Index 3"));
}

void tst_PaletteFormats::gplReadsLinesOfAnyShape_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");
    // clang-format off
    QTest::newRow("CR alone ends lines, no end after the last") << QByteArray("GIMP Palette\r1 2 3\tOne\r4 5 6\tTwo") << "010203 040506" << QStringList{"One", "Two"};
    // The sequence LF CR after "A" is two line ends, not one, and leaves a blank line that must be
    // skipped. Only CR followed by LF counts as a single end.
    QTest::newRow("LF, CR LF and CR mixed; blank and comment lines") << QByteArray("GIMP Palette\r\n\n# c\r 10 20 30 A\n\r40 50 60\tB\r\n") << "0a141e 28323c" << QStringList{"A", "B"};
    // Leading zeros don't change a value or make it octal, and a value may have more than three
    // digits: 0255 is 255 and 00000 is 0. The limit applies to the value, not to its width.
    QTest::newRow("leading zeros and tabs between values") << QByteArray("GIMP Palette\n007\t0255 00000\tz\n") << "07ff00" << QStringList{"z"};
    QTest::newRow("values wider than the columns") << QByteArray("GIMP Palette\n   1    2    3\tw\n1 22 255 x\n") << "010203 0116ff" << QStringList{"w", "x"};
    // The byte order mark stands before the header, so it has to be dropped before the first line
    // is compared with "GIMP Palette".
    QTest::newRow("UTF-8 names and byte order mark") << QByteArray("\xEF\xBB\xBFGIMP Palette\n1 2 3 \xC3\xA9t\xC3\xA9 \n") << "010203" << QStringList{QStringLiteral("\u00E9t\u00E9")};
    // None of these names is "Index" plus the entry's own number: "Index 255", for one, stands at
    // entry 3. They must survive letter for letter and not be tidied up or replaced.
    QTest::newRow("Index names not as the writer gives them kept as they are") << QByteArray("GIMP Palette\n1 2 3\tIndex 07\n1 2 3\tIndex 300\n1 2 3\tIndex 9x\n1 2 3\tIndex 255\n") << "010203 010203 010203 010203" << QStringList{"Index 07", "Index 300", "Index 9x", "Index 255"};
    QTest::newRow("no name, then a name after blanks") << QByteArray("GIMP Palette\n1 2 3\n4 5 6 \t Six\n") << "010203 040506" << QStringList{"", "Six"};
    // clang-format on
}

void tst_PaletteFormats::gplReadsLinesOfAnyShape()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    const PaletteReadResult r = readGpl(bytes, QStringLiteral("x.gpl"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QList<PaletteEntry> want = colours(expected);
    QCOMPARE(r.count, want.size());
    for (int i = 0; i < want.size(); ++i)
        QVERIFY2(r.palette.entries[i] == want[i], qPrintable(QStringLiteral("entry %1").arg(i)));
    // Compares the whole list, so a nameless colour must hold its place with an empty string, or
    // the names after it would move to the wrong entries.
    QCOMPARE(r.palette.names, names);
}

// The rows follow the order of choice for the name: the palette's title, then the output file's
// name without its directory and last extension, so PAL1.DAT.gpl gives PAL1.DAT, and last the
// fixed word "Palette".
void tst_PaletteFormats::gplAlwaysHasANameBeforeColumns_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("start");
    // clang-format off
    QTest::newRow("the title")                 << "Sunset" << "/out/pal1.gpl"     << QByteArray("GIMP Palette\nName: Sunset\nColumns: 16\n");
    QTest::newRow("no title: the output's name") << ""     << "/out/PAL1.DAT.gpl" << QByteArray("GIMP Palette\nName: PAL1.DAT\nColumns: 16\n");
    QTest::newRow("no title and no file")      << ""       << ""                  << QByteArray("GIMP Palette\nName: Palette\nColumns: 16\n");
    // clang-format on
}

// Without "Name:" GIMP takes "Columns: 16" for a colour and shifts every entry.
void tst_PaletteFormats::gplAlwaysHasANameBeforeColumns()
{
    QFETCH(QString, title);
    QFETCH(QString, path);
    QFETCH(QByteArray, start);
    Palette p = testPalette();
    p.title = title;
    const QByteArray bytes = writePalette(p, PaletteFormat::Gpl, path);
    QCOMPARE(bytes.left(start.size()), start);
}

// A row's line is the one named in its message, counted from 1, and is 0 when the fault belongs to
// the file as a whole. The exact texts are part of the test, so rewording a message means changing
// its row here.
void tst_PaletteFormats::refusesMalformedFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // the whole message, or its start where it ends in "..."
    QTest::addColumn<int>("line");

    // A complete data chunk of 16 black colours: 2 bytes version, 2 bytes count and 16 * 4 bytes
    // of colours, 68 in all. The RIFF rows cut it or replace its start, so each one breaks a
    // single thing.
    const QByteArray data16 = le16(0x0300) + le16(16) + QByteArray(64, '\0');
    const QByteArray png = fixture(QStringLiteral("indexed-16.png"));
    // clang-format off
    QTest::newRow("GPL: no header") << "bad.gpl" << QByteArray("JASC-PAL\n") << "bad.gpl, line 1: the first line is not \"GIMP Palette\"." << 1;
    QTest::newRow("GPL: empty file") << "bad.gpl" << QByteArray() << "bad.gpl, line 1: the first line is not \"GIMP Palette\"." << 1;
    QTest::newRow("GPL: blue above 255") << "bad.gpl" << QByteArray("GIMP Palette\n1 2 3\n4 5 300 Name\n") << "bad.gpl, line 3: the blue value \"300\" is outside 0 to 255." << 3;
    QTest::newRow("GPL: negative red") << "bad.gpl" << QByteArray("GIMP Palette\n-1 2 3\n") << "bad.gpl, line 2: the red value \"-1\" is outside 0 to 255." << 2;
    // This number doesn't fit in 64 bits. It must still be reported as out of range, not as
    // something other than a number, and must not wrap round to a small value.
    QTest::newRow("GPL: long number") << "bad.gpl" << QByteArray("GIMP Palette\n1 99999999999999999999 3\n") << "bad.gpl, line 2: the green value \"99999999999999999999\" is outside 0 to 255." << 2;
    QTest::newRow("GPL: letters, CR LF") << "bad.gpl" << QByteArray("GIMP Palette\r\n1 x 3\r\n") << "bad.gpl, line 2: the green value \"x\" is not a whole number." << 2;
    QTest::newRow("GPL: a fraction") << "bad.gpl" << QByteArray("GIMP Palette\n1.5 2 3\n") << "bad.gpl, line 2: the red value \"1.5\" is not a whole number." << 2;
    QTest::newRow("GPL: two values") << "bad.gpl" << QByteArray("GIMP Palette\n1 2\n") << "bad.gpl, line 2: expected red, green and blue values, found \"1 2\"." << 2;
    QTest::newRow("GPL: no colours") << "bad.gpl" << QByteArray("GIMP Palette\nName: x\n#\n") << "bad.gpl: the file holds no colours." << 0;
    QTest::newRow("JASC: wrong header") << "bad.pal" << QByteArray("JASC\r\n0100\r\n1\r\n1 2 3\r\n") << "bad.pal, line 1: the first line is not \"JASC-PAL\"." << 1;
    QTest::newRow("JASC: wrong version") << "bad.pal" << QByteArray("JASC-PAL\n0200\n1\n1 2 3\n") << "bad.pal, line 2: the second line is not the version \"0100\"." << 2;
    QTest::newRow("JASC: no count") << "bad.pal" << QByteArray("JASC-PAL\n0100\n") << "bad.pal, line 3: the file ends before the number of colours." << 3;
    QTest::newRow("JASC: count 0") << "bad.pal" << QByteArray("JASC-PAL\n0100\n0\n") << "bad.pal, line 3: the number of colours \"0\" is not a whole number above 0." << 3;
    QTest::newRow("JASC: truncated") << "bad.pal" << QByteArray("JASC-PAL\n0100\n4\n1 2 3\n4 5 6\n") << "bad.pal, line 6: the file ends after 2 of its 4 colours." << 6;
    QTest::newRow("JASC: 256, CR line ends") << "bad.pal" << QByteArray("JASC-PAL\r0100\r2\r1 2 3\r256 0 0\r") << "bad.pal, line 5: the red value \"256\" is outside 0 to 255." << 5;
    QTest::newRow("JASC: four values") << "bad.pal" << QByteArray("JASC-PAL\n0100\n1\n1 2 3 4\n") << "bad.pal, line 4: expected only red, green and blue values, found \"1 2 3 4\"." << 4;
    QTest::newRow("RIFF: another form") << "bad.pal" << QByteArray("RIFF\x04\x00\x00\x00WAVE", 12) << "bad.pal: the file is not a RIFF palette (no \"RIFF\" and \"PAL \" header)." << 0;
    // The chunk "offl" has an odd length of 3, and the zero byte after it is the padding RIFF asks
    // for. The reader has to pass over an unknown chunk before it can tell that "data" is absent.
    QTest::newRow("RIFF: no data chunk") << "bad.pal" << riffFile(chunk("offl", 3, "abc") + '\0') << "bad.pal: the file has no \"data\" chunk." << 0;
    QTest::newRow("RIFF: data chunk cut short") << "bad.pal" << riffFile(chunk("data", 1028, data16.left(20))) << "bad.pal: the file is truncated: its \"data\" chunk claims 1028 bytes, 20 follow." << 0;
    QTest::newRow("RIFF: version 0x0100") << "bad.pal" << riffFile(chunk("data", 68, le16(0x0100) + data16.mid(2))) << "bad.pal: the palette version is 0x0100, not 0x0300." << 0;
    QTest::newRow("RIFF: count 0") << "bad.pal" << riffFile(chunk("data", 4, le16(0x0300) + le16(0))) << "bad.pal: the file holds no colours." << 0;
    // Here the chunk size matches the bytes that follow and only the count is wrong: 16 colours
    // need 4 + 16 * 4 = 68 bytes. The row with the chunk cut short tests the opposite case, a
    // chunk size larger than the file.
    QTest::newRow("RIFF: count beyond its chunk") << "bad.pal" << riffFile(chunk("data", 8, data16.left(8))) << "bad.pal: the file is truncated: 16 colours need 68 bytes of data, the chunk holds 8." << 0;
    QTest::newRow("ACT: 767 bytes") << "bad.act" << QByteArray(767, '\0') << "bad.act: the file is 767 bytes long; a colour table is 768 or 772 bytes." << 0;
    QTest::newRow("ACT: empty") << "bad.act" << QByteArray() << "bad.act: the file is 0 bytes long; a colour table is 768 or 772 bytes." << 0;
    QTest::newRow("ACT: count 0") << "bad.act" << act772(0) << "bad.act: the number of colours 0 is not from 1 to 256." << 0;
    QTest::newRow("ACT: count 257") << "bad.act" << act772(257) << "bad.act: the number of colours 257 is not from 1 to 256." << 0;
    QTest::newRow("hex: five digits") << "bad.hex" << QByteArray("#12345\n") << "bad.hex, line 1: \"#12345\" is not a colour of six hex digits (rrggbb)." << 1;
    QTest::newRow("hex: not hex digits") << "bad.hex" << QByteArray("ff0000\n\nGG0000\n") << "bad.hex, line 3: \"GG0000\" is not a colour of six hex digits (rrggbb)." << 3;
    QTest::newRow("hex: with alpha") << "bad.hex" << QByteArray("ff0000ff") << "bad.hex, line 1: \"ff0000ff\" is not a colour of six hex digits (rrggbb)." << 1;
    QTest::newRow("hex: empty") << "bad.hex" << QByteArray("\n\n") << "bad.hex: the file holds no colours." << 0;
    QTest::newRow("image: no picture") << "bad.png" << QByteArray("not a picture") << "bad.png: the file is not a PNG, BMP or GIF picture." << 0;
    QTest::newRow("image: PNG cut short") << "bad.png" << png.left(60) << "bad.png: the file is cut short." << 0;
    // 40000 x 1 is far below the limit on pixels in all, so the limit on a side is what must
    // refuse it.
    QTest::newRow("image: too large") << "big.png" << fixture("strip-40000.png") << "big.png: it is 40000 x 1 pixels, and pictures of at most 32768 pixels on a side and 134 million pixels in all are read." << 0;
    // In a GIF header the flag byte 0x87 announces a global colour table of 2 to the power 8, or
    // 256, entries. That is 768 bytes, and only two follow.
    QTest::newRow("image: GIF table past its end") << "bad.gif" << QByteArray("GIF89a\x01\x00\x01\x00\x87\x00\x00\x01\x02", 15) << "bad.gif: the file is cut short." << 0;
    QTest::newRow("game: 1023 bytes") << "PAL1.DAT" << QByteArray(1023, '\x01') << "PAL1.DAT: the file is 1023 bytes long; a game palette is exactly 1024 bytes." << 0;
    QTest::newRow("unknown: text") << "notes.txt" << QByteArray("hello") << "notes.txt: the file is not a palette in any format this program reads." << 0;
    // Text palettes are bounded: a file of blank lines must not cost memory or time without end.
    QTest::newRow("GPL: 1 MB and 13 bytes") << "big.gpl" << QByteArray("GIMP Palette\n") + QByteArray(1048576, '\n') << "big.gpl: the file is 1048589 bytes long; text palettes of more than 1048576 bytes (1 MB) are not read." << 0;
    QTest::newRow("GPL: 100,001 lines") << "big.gpl" << QByteArray("GIMP Palette\n") + QByteArray(100000, '\n') << "big.gpl: the file has more than 100000 lines; text palettes of more are not read." << 0;
    // Three header lines and 99998 colours make 100001 lines. The file also ends before its
    // claimed 200000 colours, so the expected message shows that the line limit is applied before
    // the count is compared.
    QTest::newRow("JASC: count past 100,000 lines") << "big.pal" << QByteArray("JASC-PAL\n0100\n200000\n") + QByteArray("1 2 3\n").repeated(99998) << "big.pal: the file has more than 100000 lines; text palettes of more are not read." << 0;
    QTest::newRow("hex: 100,001 lines") << "big.hex" << QByteArray(100001, '\n') << "big.hex: the file has more than 100000 lines; text palettes of more are not read." << 0;
    // 149797 * 7 + 2 = 1048581 bytes, five over the limit. The text also has more than 100000
    // lines, so the message settles the order: size is checked before lines are counted.
    QTest::newRow("hex: 1 MB and 1 byte") << "big.hex" << QByteArray("ff0000\n").repeated(149797) + "ff" << "big.hex: the file is 1048581 bytes long; text palettes of more than 1048576 bytes (1 MB) are not read." << 0;
    // clang-format on
}

void tst_PaletteFormats::refusesMalformedFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, line);

    const PaletteReadResult r = readPalette(bytes, fileName);
    QVERIFY(!r.ok());
    if (message.endsWith(QLatin1String("...")))
        QVERIFY2(r.error.startsWith(message.chopped(3)), qPrintable(r.error));
    else
        QCOMPARE(r.error, message);
    QCOMPARE(r.line, line);
    // A refused file must report no colours even if some were read before the fault, as in the
    // truncated JASC row with two good lines. Callers can't mistake a partial read for a short
    // palette.
    QCOMPARE(r.count, 0);
}

// The rows fix which clue wins when name, length and content disagree. A wrong choice matters even
// for broken files, because the format decides which reader words the error.
void tst_PaletteFormats::detectsByContent_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PaletteFormat>("format");

    const QByteArray jasc = fixture(QStringLiteral("jasc-16-crlf.pal"));
    const QByteArray riff = fixture(QStringLiteral("riff-16.pal"));
    // clang-format off
    QTest::newRow(".pal holding JASC") << "a.pal" << jasc << PaletteFormat::Jasc;
    QTest::newRow(".pal holding RIFF") << "a.pal" << riff << PaletteFormat::Riff;
    QTest::newRow(".PAL in capitals holding RIFF") << "A.PAL" << riff << PaletteFormat::Riff;
    QTest::newRow(".pal holding a broken RIFF") << "a.pal" << QByteArray("RIFF") << PaletteFormat::Riff;
    // With neither header present, .pal falls back to JASC, so the user hears about a missing
    // "JASC-PAL" line and not about an unknown format.
    QTest::newRow(".pal holding neither") << "a.pal" << QByteArray("hello") << PaletteFormat::Jasc;
    QTest::newRow(".dat of 1024 bytes") << "PAL3.DAT" << QByteArray(1024, 'J') << PaletteFormat::Game;
    // For .dat a length of exactly 1024 beats a header, since a game palette has no signature and
    // its first colours may happen to spell one. At other lengths recognisable content wins, as in
    // the next row, and without any the file still counts as a game palette.
    QTest::newRow(".dat of 1024 bytes starting like RIFF") << "pal3.dat" << riff + QByteArray(1024 - riff.size(), '\0') << PaletteFormat::Game;
    QTest::newRow(".dat holding JASC") << "PAL3.DAT" << jasc << PaletteFormat::Jasc;
    QTest::newRow(".dat of 1000 bytes") << "PAL3.DAT" << QByteArray(1000, '\0') << PaletteFormat::Game;
    QTest::newRow("no extension, GIMP text") << "colours" << QByteArray("GIMP Palette\n1 2 3\n") << PaletteFormat::Gpl;
    QTest::newRow("no extension, 1024 bytes") << "colours" << QByteArray(1024, '\0') << PaletteFormat::Game;
    QTest::newRow("no extension, 772 bytes") << "colours" << QByteArray(772, '\0') << PaletteFormat::Act;
    QTest::newRow(".txt holding hex colours") << "c.txt" << QByteArray("#ff0000\n00FF00\n") << PaletteFormat::Hex;
    // The line starts with six hex digits, but that alone is not enough: text is taken for a hex
    // list only when the rest of it fits too.
    QTest::newRow(".txt holding prose") << "c.txt" << QByteArray("ff0000 is red\n") << PaletteFormat::Unknown;
    QTest::newRow(".bin holding a PNG") << "c.bin" << fixture(QStringLiteral("indexed-16.png")) << PaletteFormat::Image;
    // Unlike .pal and .dat, .gpl outweighs a readable header of another kind. Reading such a file
    // then fails with the message about its first line.
    QTest::newRow(".gpl decides whatever it holds") << "c.gpl" << jasc << PaletteFormat::Gpl;
    // clang-format on
}

void tst_PaletteFormats::detectsByContent()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(PaletteFormat, format);
    QCOMPARE(detectPaletteFormat(bytes, fileName), format);
}

void tst_PaletteFormats::largeTextFileRefusedUnread()
{
    // 64 MB that would be blank lines, left sparse: refused from its first bytes, and a text
    // palette within the limits is still read.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("huge.gpl")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("GIMP Palette\n") == 13);
    // Exactly the largest size allowed for palette files in general, 64 * 1048576 = 67108864
    // bytes, so it is the tighter limit for text that has to refuse it.
    QVERIFY(file.resize(MaxPaletteFileSize));
    // Closing writes out what QFile still buffers, so that the reader, which opens the file by its
    // name, finds the header.
    file.close();
    PaletteFormat format = PaletteFormat::Unknown;
    const PaletteReadResult r = readPaletteFile(file.fileName(), &format);
    QCOMPARE(r.error,
             file.fileName()
                 + QStringLiteral(
                     ": the file is 67108864 bytes long; text palettes of more than 1048576 bytes "
                     "(1 MB) are not read."));
    // Detection from a path must cope with a file that is too large to be read as a palette and
    // still name its format.
    QCOMPARE(detectPaletteFileFormat(file.fileName()), PaletteFormat::Gpl);

    QFile small(dir.filePath(QStringLiteral("small.gpl")));
    QVERIFY(small.open(QIODevice::WriteOnly));
    QVERIFY(small.write("GIMP Palette\n1 2 3 first\n") > 0);
    small.close();
    const PaletteReadResult ok = readPaletteFile(small.fileName(), &format);
    QVERIFY2(ok.ok(), qPrintable(ok.error));
    QCOMPARE(format, PaletteFormat::Gpl);
    QCOMPARE(ok.count, 1);
    // value(0) gives an empty string when the list has no entries, so a missing name fails the
    // comparison and doesn't stop the program.
    QCOMPARE(ok.palette.names.value(0), QStringLiteral("first"));
}

// For writing there are no bytes to look at, so the name alone decides. That is why .pal means
// JASC here although reading accepts RIFF under it too, and why .bmp, which can be read, gives
// Unknown.
void tst_PaletteFormats::choosesTheWrittenFormatByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<PaletteFormat>("format");
    // clang-format off
    QTest::newRow("PAL*.DAT") << "/games/PAL0.DAT" << PaletteFormat::Game;
    QTest::newRow(".gpl") << "a.gpl" << PaletteFormat::Gpl;
    QTest::newRow(".PAL is JASC") << "A.PAL" << PaletteFormat::Jasc;
    QTest::newRow(".act") << "a.act" << PaletteFormat::Act;
    QTest::newRow(".hex") << "a.hex" << PaletteFormat::Hex;
    QTest::newRow(".png") << "a.png" << PaletteFormat::Image;
    QTest::newRow(".bmp is read only") << "a.bmp" << PaletteFormat::Unknown;
    QTest::newRow("no extension") << "palette" << PaletteFormat::Unknown;
    // clang-format on
}

void tst_PaletteFormats::choosesTheWrittenFormatByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(PaletteFormat, format);
    QCOMPARE(paletteFormatForWriting(fileName), format);
}

// Starts the tests with a QCoreApplication, which is enough because QImage needs no window system,
// so they run without a display. The moc file is included after it because a class with Q_OBJECT
// that is defined in a .cpp file needs its generated code in the same translation unit.
QTEST_GUILESS_MAIN(tst_PaletteFormats)
#include "tst_PaletteFormats.moc"
