// terravane-palette reindex, usage and sort --by usage, run in the test's own process as a user types
// them: renumbered pictures look pixel for pixel as before under the new palette, and give the bytes
// the window's way (the history's reordering) gives; the unused entries are the ones no picture draws.
#include "CommandLine.h"
#include "Commands.h"
#include "DocumentFixture.h"
#include "TestFiles.h"
#include "editors/EntryCommands.h"
#include "editors/IndexedArt.h"
#include "palette/EntryRange.h"
#include "palette/PaletteFile.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Catches what commands print while it lives: error lines go to err, the rest to out. A second
// Printed made while one still lives takes the sink over, and the one that ends empties it, so a
// test reads the lists of the newest.
struct Printed
{
    QStringList out;
    QStringList err;
    Printed()
    {
        // The conditional yields a reference to one of the two members, so << appends to the list
        // itself. The lambda holds this, so a Printed has to stay where it was made.
        CommandLine::setSink([this](bool error, const QString &line) { (error ? err : out) << line; });
    }
    ~Printed() { CommandLine::setSink({}); }
};

const QString kArt = QStringLiteral(TPE_TEST_DATA "/art/");

// The fixtures' palette: entry i is (i, 37 i mod 256, 255 - i).
QByteArray artPalette()
{
    // 256 entries of 4 bytes, the fourth staying 0. Entry 7 is 7, 259 & 255 = 3, 248. Red is the
    // index itself, so no two entries share a colour and each can be found in a reordered palette
    // by its colour.
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 256; ++i) {
        bytes[4 * i] = char(i);
        bytes[4 * i + 1] = char((i * 37) & 255);
        bytes[4 * i + 2] = char(255 - i);
    }
    return bytes;
}

// Takes the first three bytes of each group of four and passes over the fourth. The highest index
// read is 4 * 255 + 2 = 1022, so the array must hold a whole palette.
Palette paletteOf(const QByteArray &bytes)
{
    Palette p;
    for (int i = 0; i < 256; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(bytes[4 * i]),
                                     std::uint8_t(bytes[4 * i + 1]),
                                     std::uint8_t(bytes[4 * i + 2])};
    return p;
}

// The colours as seen, row by row, whatever indexes the file stores. A fully transparent pixel
// counts as 0, so the colour hidden under it doesn't matter. A picture that can't be loaded gives
// an empty list.
QList<QRgb> shown(const QString &path)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours << (qAlpha(image.pixel(x, y)) == 0 ? 0u : image.pixel(x, y));
    return colours;
}

QList<int> range(int first, int last)
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r << i;
    return r;
}

} // namespace

// Each test, and each row of a table, starts from the folder init() lays out: OLD.DAT, four
// pictures in art and one in art/sub. It runs Commands::run() on paths in there, then checks the
// status, the captured lines and the files.
class tst_ArtCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sortThenReindexKeepsEveryPixel();
    void reindexRefusals_data();
    void reindexRefusals();
    void otherTablesAreLeftAlone();
    void inPlaceAndDryRun();
    void unusedEntriesGoToExtract();
    void usageNeedsEveryPicture();
    void sortByUsage();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString m_old;
};

void tst_ArtCommandLine::init()
{
    // Qt Test calls init() before each test function and each data row. Replacing the former
    // QTemporaryDir deletes its folder, so no output of one row is there for the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_old = path(QStringLiteral("OLD.DAT"));
    QVERIFY(writeBytes(m_old, artPalette()));
    // Makes art as well as art/sub. QFile::copy makes no folders, so both have to exist before the
    // copies.
    QDir().mkpath(path(QStringLiteral("art/sub")));
    for (const char *name : {"art-8bit.png", "art-8bit.bmp", "art-4bit.png", "art-1bit.bmp"})
        QVERIFY(QFile::copy(kArt + QLatin1String(name), path(QStringLiteral("art/") + QLatin1String(name))));
    QVERIFY(QFile::copy(kArt + QStringLiteral("art-4bit.bmp"), path(QStringLiteral("art/sub/deep.bmp"))));
}

void tst_ArtCommandLine::sortThenReindexKeepsEveryPixel()
{
    const QString newPalette = path(QStringLiteral("NEW.DAT"));
    {
        const Printed printed;
        QCOMPARE(Commands::run({"sort", "--range", "16..31", "--by", "lum", m_old, "-o", newPalette}), 0);
    }
    // Had the sort moved nothing, the reindex below would prove nothing.
    QVERIFY(readBytes(newPalette) != artPalette());
    const QString out = path(QStringLiteral("out"));
    {
        const Printed printed;
        QCOMPARE(Commands::run(
                     {"reindex", path("art"), "-r", "--from", m_old, "--to", newPalette, "-d", out, "-j", "2"}),
                 0);
        // Four pictures in art and sub/deep.bmp: the fifth shows that -r went into the subfolder.
        QCOMPARE(printed.err.last(), QStringLiteral("5 files renumbered"));
    }
    for (const QString &name : {QStringLiteral("art-8bit.png"),
                                QStringLiteral("art-8bit.bmp"),
                                QStringLiteral("art-4bit.png"),
                                QStringLiteral("art-1bit.bmp"),
                                QStringLiteral("sub/deep.bmp")}) {
        // Where an index moves from i to j, new entry j must hold what old entry i held; then the
        // change of index and the change of table cancel out and the pixel looks the same.
        QCOMPARE(shown(out + u'/' + name), shown(path("art/") + name));
        const IndexedArt::Read read = IndexedArt::read(out + u'/' + name);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QVERIFY(IndexedArt::tableDifferences(read.picture, paletteOf(readBytes(newPalette))).isEmpty());
    }
    // The window's way: the same sort in the document, its step's reordering, the same file.
    DocumentFixture f;
    f.doc.setPalette(paletteOf(artPalette()));
    // Taken before the sort, since shownPalette() gives the sorted colours afterwards and
    // reindexFile() needs both.
    const Palette before = f.doc.shownPalette();
    EntryCommands::sort(f.doc, range(16, 31), EntryCommands::SortKey::Luminance);
    QCOMPARE(f.doc.shownPalette(), paletteOf(readBytes(newPalette)));
    const History::Order order = History::orderBetween(f.doc.history(), 0, f.doc.history().index());
    const QString windowOut = path(QStringLiteral("window.png"));
    const IndexedArt::FileResult result = IndexedArt::reindexFile({path("art/art-8bit.png"), windowOut},
                                                                  order.reordering,
                                                                  before,
                                                                  f.doc.shownPalette());
    QVERIFY2(result.ok(), qPrintable(result.message));
    // Stricter than shown(): the stored bytes have to agree, not just the look. Both ways read the
    // same original, as the command wrote into out.
    QCOMPARE(readBytes(windowOut), readBytes(out + QStringLiteral("/art-8bit.png")));
    // The 8-bit picture draws with entries 16..31, so something was renumbered.
    QVERIFY(readBytes(windowOut) != readBytes(path("art/art-8bit.png")));
}

// An argument starting with @ is a name in the test's folder, which doesn't exist yet when the
// rows are built, so the test puts the real path in. Status 2 goes with options or palettes that
// make no valid request, 1 with an output name refused for the picture.
void tst_ArtCommandLine::reindexRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("no --to") << QStringList{"reindex", "@art/art-4bit.png", "--from", "@OLD.DAT", "-d", "@o"}
                             << 2 << "give --from OLD and --to NEW";
    QTest::newRow("no output") << QStringList{"reindex",
                                              "@art/art-4bit.png",
                                              "--from",
                                              "@OLD.DAT",
                                              "--to",
                                              "@OLD.DAT"}
                               << 2 << "give one of -o OUT, -d DIR and --in-place";
    QTest::newRow("-o and --in-place") << QStringList{"reindex",
                                                      "@art/art-4bit.png",
                                                      "--from",
                                                      "@OLD.DAT",
                                                      "--to",
                                                      "@OLD.DAT",
                                                      "-o",
                                                      "@x.png",
                                                      "-i"}
                                       << 2 << "give one of -o OUT, -d DIR and --in-place";
    QTest::newRow("-o for a folder") << QStringList{"reindex",
                                                    "@art",
                                                    "--from",
                                                    "@OLD.DAT",
                                                    "--to",
                                                    "@OLD.DAT",
                                                    "-o",
                                                    "@x.png"}
                                     << 2 << "-o takes one picture; for many give -d";
    // Naming the source after -o isn't taken as leave to overwrite it; that has to be said with
    // --in-place.
    QTest::newRow("over itself") << QStringList{"reindex",
                                                "@art/art-4bit.png",
                                                "--from",
                                                "@OLD.DAT",
                                                "--to",
                                                "@OLD.DAT",
                                                "-o",
                                                "@art/art-4bit.png"}
                                 << 1 << "is the picture read; give --in-place to write over it";
    QTest::newRow("other format") << QStringList{"reindex",
                                                 "@art/art-4bit.png",
                                                 "--from",
                                                 "@OLD.DAT",
                                                 "--to",
                                                 "@OLD.DAT",
                                                 "-o",
                                                 "@x.gif"}
                                  << 1 << "a picture is written in its own format; name it .png";
    // 16..31 is 31 - 16 + 1 = 16 entries and 64 is one, so the two sides can't be paired.
    QTest::newRow("bad map") << QStringList{"reindex",
                                            "@art/art-4bit.png",
                                            "--from",
                                            "@OLD.DAT",
                                            "--to",
                                            "@OLD.DAT",
                                            "-d",
                                            "@o",
                                            "--map",
                                            "16..31=64"}
                             << 2 << "--map: \"16..31=64\" maps 16 entries to 1";
    // Old entry i has red i and blue 255 - i, never both 0, so an all-black palette matches none
    // of the 256 and the message names the whole range.
    QTest::newRow("colour missing") << QStringList{"reindex",
                                                   "@art/art-4bit.png",
                                                   "--from",
                                                   "@OLD.DAT",
                                                   "--to",
                                                   "@BLACK.DAT",
                                                   "-d",
                                                   "@o"}
                                    << 2 << "the new palette has no entry of the colour of 0..255";
    // In TWICE.DAT the colour of old entry 7 stands at 100 and at 101, so matching by colour can't
    // choose between them.
    QTest::newRow("colour twice")
        << QStringList{"reindex", "@art/art-4bit.png", "--from", "@OLD.DAT", "--to", "@TWICE.DAT", "-d", "@o"}
        << 2 << "the new palette holds the colour of 7 in more than one entry: give --map for them";
}

void tst_ArtCommandLine::reindexRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, says);
    QVERIFY(writeBytes(path("BLACK.DAT"), QByteArray(1024, '\0')));
    // Entry 7's colour leaves its place for 100 and 101, whose own colours are gone.
    QByteArray twice = artPalette();
    for (int k = 0; k < 3; ++k) {
        twice[4 * 100 + k] = twice[4 * 7 + k];
        twice[4 * 101 + k] = twice[4 * 7 + k];
        // This has to come after the two copies: 100 and 101 then hold (7, 3, 248), and entry 7
        // gets those bytes XORed with 0x55, (82, 86, 173). Done first, it would pass the changed
        // colour on to both.
        twice[4 * 7 + k] = twice[4 * 100 + k + 0] ^ 0x55;
    }
    QVERIFY(writeBytes(path("TWICE.DAT"), twice));
    for (QString &arg : args)
        if (arg.startsWith(u'@'))
            arg = path(arg.mid(1));
    const QByteArray picture = readBytes(path("art/art-4bit.png"));
    const Printed printed;
    QCOMPARE(Commands::run(args), status);
    QVERIFY2(printed.err.join(u'\n').contains(says), qPrintable(printed.err.join(u'\n')));
    QCOMPARE(readBytes(path("art/art-4bit.png")), picture);
    QVERIFY(!QFile::exists(path("x.png")));
    // A refused run mustn't even make the folder given with -d.
    QVERIFY(!QFile::exists(path("o")));
}

void tst_ArtCommandLine::otherTablesAreLeftAlone()
{
    // A palette that differs in entry 3: the pictures were not drawn with it.
    QByteArray other = artPalette();
    // Byte 12 is 4 * 3, the red of entry 3, which goes from 3 to 99.
    other[12] = char(99);
    QVERIFY(writeBytes(path("OTHER.DAT"), other));
    // Swapped after OTHER.DAT is written, so the two palettes hold the same colours and differ in
    // the places of entries 0 and 1 alone. Matching them by colour works, and what stops the first
    // run is the picture's own table.
    for (int k = 0; k < 4; ++k)
        std::swap(other[k], other[4 + k]);
    QVERIFY(writeBytes(path("OTHER-SWAPPED.DAT"), other));
    const QString out = path("out");
    {
        const Printed printed;
        QCOMPARE(Commands::run({"reindex",
                                path("art/art-4bit.png"),
                                "--from",
                                path("OTHER.DAT"),
                                "--to",
                                path("OTHER-SWAPPED.DAT"),
                                "-d",
                                out}),
                 1);
        QVERIFY2(printed.err.join(u'\n').contains(
                     QStringLiteral("art-4bit.png: left alone: its colour table differs "
                                    "from the palette at 3.")),
                 qPrintable(printed.err.join(u'\n')));
    }
    QVERIFY(!QFile::exists(out + QStringLiteral("/art-4bit.png")));
    const Printed printed;
    QCOMPARE(Commands::run({"reindex",
                            path("art/art-4bit.png"),
                            "--from",
                            path("OTHER.DAT"),
                            "--to",
                            path("OTHER-SWAPPED.DAT"),
                            "-d",
                            out,
                            "--any-table"}),
             0);
    QVERIFY(QFile::exists(out + QStringLiteral("/art-4bit.png")));
}

void tst_ArtCommandLine::inPlaceAndDryRun()
{
    QByteArray swapped = artPalette();
    for (int k = 0; k < 4; ++k)
        std::swap(swapped[4 * 0 + k], swapped[4 * 1 + k]);
    QVERIFY(writeBytes(path("SWAPPED.DAT"), swapped));
    const QString picture = path("art/art-4bit.png");
    // Both are taken before any run: the bytes tell whether the file was written, the colours
    // whether it still looks the same.
    const QByteArray before = readBytes(picture);
    const QList<QRgb> looks = shown(picture);
    {
        const Printed printed;
        QCOMPARE(Commands::run(
                     {"reindex", picture, "--from", m_old, "--to", path("SWAPPED.DAT"), "-i", "-n", "--json"}),
                 0);
        QVERIFY2(printed.out.join(u'\n').contains(QStringLiteral("\"status\": \"would write\"")),
                 qPrintable(printed.out.join(u'\n')));
        // The map reads old=new and names the entries that move; the other 254 aren't listed.
        QVERIFY(printed.out.join(u'\n').contains(QStringLiteral("\"map\": \"0=1, 1=0\"")));
    }
    QCOMPARE(readBytes(picture), before);
    const Printed printed;
    QCOMPARE(Commands::run({"reindex", picture, "--from", m_old, "--to", path("SWAPPED.DAT"), "--in-place"}),
             0);
    QVERIFY(readBytes(picture) != before);
    QCOMPARE(shown(picture), looks);
    // Hidden files are listed too, so a temporary file left beside the picture would raise the
    // count above the four init() put there. The folder sub is no file and doesn't count.
    QVERIFY(QDir(path("art")).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".")).size() == 4);
}

void tst_ArtCommandLine::unusedEntriesGoToExtract()
{
    // art-8bit.png holds entry 3x + 5y at (x, y), 19 x 7 pixels.
    EntryRange::Entries used;
    // The highest value is 3 * 18 + 5 * 6 = 84, so 85..255 can't occur. Nor can 1, 2, 4 and 7,
    // which are no sums of 3s and 5s, nor, by symmetry, 84 less each of them: 83, 82, 80 and 77.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 19; ++x)
            used.set(std::size_t(3 * x + 5 * y));
    const Printed printed;
    QCOMPARE(Commands::run({"usage", path("art/art-8bit.png"), "--unused"}), 0);
    QCOMPARE(printed.out.size(), 1);
    QCOMPARE(printed.out.front(), QStringLiteral("1..2, 4, 7, 77, 80, 82..83, 85..255"));
    // The printed line must also read back through EntryRange::parse(), giving just the entries
    // the loop didn't set.
    const EntryRange::Parse parsed = EntryRange::parse(printed.out.front());
    QVERIFY(parsed.ok());
    QCOMPARE(parsed.entries, ~used);

    Printed table;
    QCOMPARE(Commands::run({"usage", path("art/art-8bit.png"), path("art/art-4bit.png")}), 0);
    // A heading and 256 entries, so entry i stands in out[i + 1].
    QCOMPARE(table.out.size(), 257);
    // Entry 0 at (0, 0) in both; in the 4-bit picture also where 3x + 5y is 16 (once), 32 (twice), 48
    // (three times) and 64 (twice). Entry 2 only in the 4-bit one, at 18, 34, 50 and 66, twice each.
    QCOMPARE(table.out[1].simplified(), QStringLiteral("0 2 10"));
    // The columns are entry, pictures and pixels; simplified() squeezes the padding. Entry 0's 10
    // is 1 pixel in the 8-bit picture and 1 + 1 + 2 + 3 + 2 = 9 in the 4-bit one; entry 2's 8 is 4
    // * 2.
    QCOMPARE(table.out[3].simplified(), QStringLiteral("2 1 8"));
}

void tst_ArtCommandLine::usageNeedsEveryPicture()
{
    // The 8-byte PNG signature and two stray bytes: a PNG by its start, but with nothing to
    // decode.
    QVERIFY(writeBytes(path("art/broken.png"), QByteArray("\x89PNG\r\n\x1a\nxx", 10)));
    const Printed printed;
    // One unreadable picture holds back the whole answer, because an entry drawn by that picture
    // alone would otherwise be listed as unused.
    QCOMPARE(Commands::run({"usage", path("art"), "--unused"}), 1);
    QVERIFY(printed.out.isEmpty());
    QVERIFY2(printed.err.last().contains(QStringLiteral("1 file could not be read: no usage printed")),
             qPrintable(printed.err.join(u'\n')));
}

void tst_ArtCommandLine::sortByUsage()
{
    // In the 1-bit BMP entry 0 has 67 pixels and entry 1 has 66; in the 4-bit PNG entries 0..15 about
    // 8 each. Sorted by usage, entries 0 and 1 (two pictures) come first, then 2..15 (one), then the rest.
    const QString out = path("SORTED.DAT");
    const Printed printed;
    // --art is given once for each picture. The range runs to 20 to take in the 16 entries of the
    // 4-bit picture and five that neither picture draws with.
    QCOMPARE(Commands::run({"sort",
                            "--range",
                            "0..20",
                            "--by",
                            "usage",
                            "--art",
                            path("art/art-1bit.bmp"),
                            "--art",
                            path("art/art-4bit.png"),
                            m_old,
                            "-o",
                            out}),
             0);
    const Palette sorted = paletteOf(readBytes(out));
    const Palette old = paletteOf(artPalette());
    QCOMPARE(sorted.entries[0], old.entries[0]);
    QCOMPARE(sorted.entries[1], old.entries[1]);
    // Unused 16..20 keep their order, at the end of the range.
    for (int i = 16; i <= 20; ++i)
        QCOMPARE(sorted.entries[std::size_t(i)], old.entries[std::size_t(i)]);
    QCOMPARE(sorted.entries[21], old.entries[21]);
    const Printed refused;
    // Without pictures there is nothing to count, so a missing --art is a usage error and not a
    // sort in which each count is 0.
    QCOMPARE(Commands::run({"sort", "--by", "usage", m_old, "-o", out}), 2);
    QVERIFY(refused.err.front().contains(QStringLiteral("--by usage takes --art")));
}

// A QCoreApplication is enough, as QImage needs no window system. The .moc include has to follow
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_ArtCommandLine)
#include "tst_ArtCommandLine.moc"
