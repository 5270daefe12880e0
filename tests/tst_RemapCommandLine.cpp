// Runs terravane-palette remap and extract as a user would and compares their files with the ones the
// core writes for the window.
#include "CliRun.h"
#include "TestFiles.h"
#include "editors/ColoursFromPicture.h"
#include "editors/Remap.h"
#include "palette/PaletteFormats.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Run = CliRun;

// Wraps runCli for arguments that fit in a QString. namesThatAreNotUtf8 goes through runCliBytes
// instead, because its file names are raw bytes, and the two tests that need a live QProcess start
// TPE_CLI themselves.
Run runProgram(const QStringList &args)
{
    return runCli(QStringLiteral(TPE_CLI), args);
}

// A true-colour picture of smooth ramps, with a half-transparent corner.
QImage rampPicture()
{
    // The factors are chosen to fit the size: at x = 39, y = 29 the pixel is (234, 232, 138), so
    // no channel passes 255 or drops below 0. A larger picture would need smaller factors. The 16
    // corner pixels get alpha 60, which gives the transparency option something to act on.
    QImage img(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgba(x * 6, y * 8, 255 - x * 3, x < 4 && y < 4 ? 60 : 255));
    return img;
}

// Entry i: a spread of colours, with the tribes' entries 216..247 in pure reds a remap would love.
Palette widePalette()
{
    Palette p;
    // The multipliers are odd, so modulo 256 each channel takes a different value for each entry:
    // entry 1 is (37, 91, 13), entry 7 is (3, 125, 91). No two entries share a colour, so a
    // nearest-colour search has no duplicates to choose between.
    for (int i = 0; i < Palette::Size; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t((i * 37) % 256),
                                     std::uint8_t((i * 91) % 256),
                                     std::uint8_t((i * 13) % 256)};
    // Runs after the spread and overwrites it. The reds (216, 0, 0) to (247, 0, 0) stay distinct
    // from the rest too, since outside this range only entry 0 has a green of 0, and that one is
    // black.
    for (int i = Remap::TribeFirst; i <= Remap::TribeLast; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(i), 0, 0};
    return p;
}

} // namespace

// Each private slot is a test that Qt Test calls by name, and a slot ending in _data supplies the
// rows for the test it is named after. Most tests run the program on files in m_dir, then check
// exit code, messages and output, often against bytes obtained by calling Remap or
// ColoursFromPicture directly on the same picture and palette. A deliberate change to the core
// therefore moves both sides together, while a change to wording or exit codes has to be made here
// as well.
class tst_RemapCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void remapWritesWhatTheCoreWrites_data();
    void remapWritesWhatTheCoreWrites();
    void remapFolder();
    void remapRefusals_data();
    void remapRefusals();
    void extractFillsTheRange();
    void namesThatAreNotUtf8();
    void remapSaysWhatIsWrongWithAPicture_data();
    void remapSaysWhatIsWrongWithAPicture();
    void remapsATgaWrittenByPillow();
    void aSignalStopsThePictureInHand_data();
    void aSignalStopsThePictureInHand();
    void saysWhenMemoryRunsOut();

private:
    // One folder for the whole run, removed with the test object. Files written by one test or row
    // are still there for the next, so a test that checks for a missing output needs a name that
    // no successful run uses, as o.png is here.
    QTemporaryDir m_dir;
    QString m_picture;
    QString m_palette;
};

// Qt Test calls this before each test and before each data row, so the picture and palette are
// written afresh each time. The rest of the folder is not cleared. A failed check here keeps the
// test itself from running.
void tst_RemapCommandLine::init()
{
    QVERIFY(m_dir.isValid());
    m_picture = m_dir.filePath("ramp.png");
    QVERIFY(rampPicture().save(m_picture));
    m_palette = m_dir.filePath("PAL1.DAT");
    QVERIFY(writeBytes(m_palette, writeGame(widePalette())));
}

void tst_RemapCommandLine::remapWritesWhatTheCoreWrites_data()
{
    // The first two columns are what the program is given; the others are the same settings in the
    // core's own terms. A row is right only if both halves say the same thing.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("dither");
    QTest::addColumn<int>("metric");
    QTest::addColumn<double>("strength");
    QTest::addColumn<int>("transparent");

    // With no options given, this row pins the program's defaults: all 256 entries,
    // Floyd-Steinberg, OkLab, full strength and no transparent entry. Changing a default in the
    // program means changing it here.
    QTest::newRow("defaults") << QStringList() << "out.png"
                              << "0..255" << int(Remap::Dither::FloydSteinberg) << int(Remap::Metric::OkLab)
                              << 1.0 << -1;
    // Covers several spellings at once: a space after the comma in the ranges, a strength given as
    // a percentage (40 for the core's 0.4) and an upper-case extension. The ranges leave 216 + 8 =
    // 224 entries open to the remap.
    QTest::newRow("tribes left out, bayer, rgb, bmp")
        << QStringList{"--entries",
                       "0..215, 248..255",
                       "--dither",
                       "bayer",
                       "--metric",
                       "rgb",
                       "--strength",
                       "40"}
        << "OUT.BMP"
        << "0..215,248..255" << int(Remap::Dither::Bayer) << int(Remap::Metric::Rgb) << 0.4 << -1;
    QTest::newRow("ciede2000, none, transparent 5")
        << QStringList{"--metric", "ciede2000", "--dither", "none", "--transparent", "5"} << "out.png"
        << "0..255" << int(Remap::Dither::None) << int(Remap::Metric::Ciede2000) << 1.0 << 5;
}

void tst_RemapCommandLine::remapWritesWhatTheCoreWrites()
{
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    QFETCH(QString, entries);
    QFETCH(int, dither);
    QFETCH(int, metric);
    QFETCH(double, strength);
    QFETCH(int, transparent);

    const QString out = m_dir.filePath(output);
    // The row's options go last, after the input, palette and output, so an empty list leaves a
    // plain remap command.
    const Run run = runProgram(QStringList{"remap", m_picture, "--palette", m_palette, "-o", out} + options);
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains("1 file remapped"), qPrintable(run.err));

    Remap::Options expected;
    expected.allowed = EntryRange::parse(entries).entries;
    expected.dither = Remap::Dither(dither);
    expected.metric = Remap::Metric(metric);
    expected.strength = strength;
    expected.transparent = transparent;
    const Remap::Result remapped = Remap::remap(rampPicture(), widePalette(), expected);
    QVERIFY(remapped.ok());
    // The reference takes its format from the output's extension in lower case: OUT.BMP is
    // compared with reference.bmp. The stem differs, so the program's own file is not overwritten
    // before the two are compared.
    const QString reference = m_dir.filePath("reference." + QFileInfo(output).suffix().toLower());
    QCOMPARE(sentence(Remap::save(reference, remapped.indices, widePalette())), QString());
    QCOMPARE(readBytes(out), readBytes(reference));

    const QImage written(out);
    // pixelIndex below has a meaning only for an indexed image, so this comes first. It also shows
    // that the file carries the full table of 256 colours, including the entries left out of the
    // remap.
    QCOMPARE(written.colorCount(), 256);
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x) {
            const int index = written.pixelIndex(x, y);
            // The byte comparison would pass if both sides used a forbidden entry, so the indices
            // are checked on their own too. The transparent entry is accepted even when it is
            // outside the allowed set; with -1 that half matches no index.
            QVERIFY(expected.allowed.test(std::size_t(index)) || index == transparent);
        }
}

void tst_RemapCommandLine::remapFolder()
{
    QDir(m_dir.path()).mkpath("art/sub");
    QVERIFY(rampPicture().save(m_dir.filePath("art/a.png")));
    // Mirrored and saved as BMP, so the folder holds two different pictures in two formats, one of
    // them a level down. With -r the subfolder must reappear under the output folder, and --to bmp
    // must replace the extension of a.png.
    QVERIFY(rampPicture().mirrored().save(m_dir.filePath("art/sub/b.bmp")));
    QVERIFY(writeBytes(m_dir.filePath("art/notes.txt"), "not a picture"));
    const QString outDir = m_dir.filePath("out");
    const Run run = runProgram(
        {"remap", m_dir.filePath("art"), "-r", "--palette", m_palette, "-d", outDir, "--to", "bmp", "-j", "2"});
    QCOMPARE(run.code, 0);
    // The count is two although the folder holds three files: notes.txt is passed over without
    // being reported as a failure, which would also have changed the exit code.
    QVERIFY2(run.err.contains("2 files remapped"), qPrintable(run.err));
    QCOMPARE(QImage(outDir + "/a.bmp").format(), QImage::Format_Indexed8);
    QCOMPARE(QImage(outDir + "/sub/b.bmp").format(), QImage::Format_Indexed8);
    QVERIFY(!QFileInfo::exists(outDir + "/notes.bmp"));
}

// The rows show the two kinds of refusal. Code 2 is for a command line that cannot be carried out
// as written, such as a bad range, an unknown word or a missing palette; code 1 is for a sound
// command whose picture is missing or unreadable.
void tst_RemapCommandLine::remapRefusals_data()
{
    QTest::addColumn<QStringList>("args"); // %P the picture, %L the palette, %D the folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("range past 255") << QStringList{"%P",
                                                   "--palette",
                                                   "%L",
                                                   "--entries",
                                                   "0..300",
                                                   "-o",
                                                   "%D/o.png"}
                                    << 2 << "0 to 255";
    QTest::newRow("no entry allowed by a bad word")
        << QStringList{"%P", "--palette", "%L", "--entries", "tribes", "-o", "%D/o.png"} << 2 << "tribes";
    QTest::newRow("jpeg output") << QStringList{"%P", "--palette", "%L", "-o", "%D/o.jpg"} << 2
                                 << ".png or .bmp";
    QTest::newRow("no palette") << QStringList{"%P", "-o", "%D/o.png"} << 2 << "--palette";
    QTest::newRow("unknown dither") << QStringList{"%P",
                                                   "--palette",
                                                   "%L",
                                                   "--dither",
                                                   "atkinson",
                                                   "-o",
                                                   "%D/o.png"}
                                    << 2 << "fs, bayer or none";
    QTest::newRow("missing picture") << QStringList{"%D/none.png", "--palette", "%L", "-d", "%D/out"} << 1
                                     << "none.png";
    // The palette file stands in for the picture: it exists and can be opened, but does not decode
    // as an image, so this reaches a later step than the missing picture does.
    QTest::newRow("not a picture") << QStringList{"%L", "--palette", "%L", "-o", "%D/o.png"} << 1
                                   << "PAL1.DAT";
}

void tst_RemapCommandLine::remapRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // The rows hold placeholders since the folder's path differs from run to run. The loop takes
    // each argument by reference, so the list passed to the program below is the one changed.
    for (QString &a : args)
        a.replace("%P", m_picture).replace("%L", m_palette).replace("%D", m_dir.path());
    const Run run = runProgram(QStringList{"remap"} + args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("o.png")));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("o.jpg")));
}

void tst_RemapCommandLine::extractFillsTheRange()
{
    const QString out = m_dir.filePath("NEW.DAT");
    const Run run = runProgram(
        {"extract", m_picture, "--palette", m_palette, "--entries", "128..191", "-o", out});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The closing line, as every command gives it.
    QCOMPARE(run.err.trimmed(), QStringLiteral("1 file extracted"));

    Palette expected = widePalette();
    // Quantizing is given the palette as it stands before any entry is replaced, as the program
    // reads it from disk. The range 128..191 includes both ends, hence 191 - 128 + 1 = 64 colours.
    const ColoursFromPicture::Result colours = ColoursFromPicture::quantize(rampPicture(), expected, 128, 191);
    QVERIFY(colours.ok());
    QCOMPARE(colours.colours.size(), 64);
    for (int i = 0; i < colours.colours.size(); ++i)
        expected.entries[std::size_t(i) + 128] = colours.colours[i];
    // Compares the whole file, so the entries outside the range must come through unchanged as
    // well: colour 0 goes to entry 128, colour 63 to entry 191, and the rest keep their old
    // values.
    QCOMPARE(readBytes(out), writeGame(expected));

    const Run twoRanges = runProgram(
        {"extract", m_picture, "--palette", m_palette, "--entries", "0..3, 8..9", "-o", out});
    QCOMPARE(twoRanges.code, 2);
    QVERIFY(twoRanges.err.contains("one range"));

    const Run dry = runProgram(
        {"extract", m_picture, "--palette", m_palette, "--entries", "128..191", "-o", out, "--dry-run"});
    QCOMPARE(dry.code, 0);
    QCOMPARE(dry.err.trimmed(), QStringLiteral("1 file extracted (dry run: nothing written)"));
    const Run missing = runProgram(
        {"extract", m_dir.filePath("none.png"), "--palette", m_palette, "--entries", "128..191", "-o", out});
    QCOMPARE(missing.code, 1);
    // Only the end is compared, because the reason for the failure is printed before the closing
    // line.
    QVERIFY2(missing.err.endsWith(QStringLiteral("0 files extracted, 1 failed\n")), qPrintable(missing.err));

    // -r takes pictures for remap, palettes elsewhere.
    QVERIFY(runProgram({"remap", "--help"}).out.contains("Take the pictures in a folder's subfolders too."));
    QVERIFY(runProgram({"convert", "--help"}).out.contains("Take the palettes in a folder's subfolders too."));
}

// Pictures and palettes named by Latin-1 bytes, in a folder named so too: remap finds and reads them
// and writes each output under its own bytes, and extract reads both inputs; the files are those the
// same run writes for plain names.
void tst_RemapCommandLine::namesThatAreNotUtf8()
{
    // From here on paths are byte arrays. The byte E9 followed by a dot or a slash is not valid
    // UTF-8, so a name holding it could not be relied on to survive a trip through QString. In the
    // literals, a hex escape runs on over any hex digit that follows, so \xe9 must be followed by
    // something else, such as a dot or the end of the string.
    const QByteArray root = QFile::encodeName(m_dir.path());
    const QByteArray art = root + "/art\xe9";
    QCOMPARE(::mkdir(art.constData(), 0755), 0);
    // Copies with POSIX calls so that the target's bytes reach the system untouched. O_EXCL makes
    // it fail if the target exists. The descriptor is closed before the write's result is looked
    // at, so a short write does not leak it, and a failed close counts as a failed copy.
    const auto copy = [](const QString &from, const QByteArray &to) {
        const QByteArray bytes = readBytes(from);
        const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool ok = fd >= 0
                        && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        return fd >= 0 && ::close(fd) == 0 && ok;
    };
    QVERIFY(copy(m_picture, art + "/ramp\xe9.png"));
    QVERIFY(copy(m_palette, root + "/PAL\xe9.DAT"));

    Run run = runCliBytes(
        TPE_CLI, {"remap", art, "--palette", root + "/PAL\xe9.DAT", "-d", root + "/out\xe9", "--to", "bmp"});
    QVERIFY2(run.code == 0 && run.err.contains("1 file remapped"), qPrintable(run.err));
    // The same remap with plain names gives the reference, so the only difference between the two
    // runs is how the files are named.
    run = runProgram({"remap", m_picture, "--palette", m_palette, "-o", m_dir.filePath("reference.bmp")});
    QCOMPARE(run.code, 0);
    const QByteArray written = root + "/out\xe9/ramp\xe9.bmp";
    QFile out;
    const int fd = ::open(written.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // QFile is handed an open descriptor because it has no way to take the name as raw bytes.
    // AutoCloseHandle passes ownership to it, so fd must not be closed here as well.
    QVERIFY(out.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(out.readAll(), readBytes(m_dir.filePath("reference.bmp")));

    run = runCliBytes(TPE_CLI,
                      {"extract",
                       art + "/ramp\xe9.png",
                       "--palette",
                       root + "/PAL\xe9.DAT",
                       "--entries",
                       "128..191",
                       "-o",
                       root + "/NEW\xe9.DAT"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    run = runProgram({"extract",
                      m_picture,
                      "--palette",
                      m_palette,
                      "--entries",
                      "128..191",
                      "-o",
                      m_dir.filePath("NEW.DAT")});
    QCOMPARE(run.code, 0);
    QFile extracted;
    const int efd = ::open((root + "/NEW\xe9.DAT").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(efd >= 0);
    QVERIFY(extracted.open(efd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(extracted.readAll(), readBytes(m_dir.filePath("NEW.DAT")));
}

namespace {

// A GIF of 35 bytes whose logical screen is 10000 x 10000 pixels, which Qt decodes whole (400 MB as
// 32-bit pixels) for its one-pixel picture.
QByteArray screenBomb()
{
    // The pieces add up to 6 + 7 + 6 + 10 + 6 = 35 bytes. Those after the signature pass their
    // length explicitly because they contain zero bytes, at which a plain string constructor would
    // stop.
    QByteArray gif("GIF89a");
    gif += QByteArray("\x10\x27\x10\x27\x80\x00\x00", 7); // 10000 x 10000, a table of 2
    gif += QByteArray("\x00\x00\x00\xff\xff\xff", 6);
    gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10); // a 1 x 1 picture
    gif += QByteArray("\x02\x02\x44\x01\x00\x3b", 6);                  // clear, 0, end; the trailer
    return gif;
}

} // namespace

void tst_RemapCommandLine::remapSaysWhatIsWrongWithAPicture_data()
{
    QTest::addColumn<QString>("name"); // made in the test's folder
    QTest::addColumn<QString>("kind"); // "bytes", "fifo" or "none"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // the first line; %1 the picture's path

    QImage picture = rampPicture();
    QByteArray png, bmp;
    {
        // The picture is encoded in memory so that the rows can cut it at a chosen byte. The inner
        // scope ends both buffers before the arrays they write to are used.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&b, "png"));
        QBuffer c(&bmp);
        c.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&c, "bmp"));
    }
    // clang-format off
    QTest::newRow("missing, with -o") << "nothere.png" << "none" << QByteArray() << "%1: no such file or folder";
    QTest::newRow("a FIFO")           << "pipe.png" << "fifo" << QByteArray() << "Cannot open %1: it is a FIFO (a named pipe), not a regular file.";
    QTest::newRow("half a PNG")       << "half.png" << "bytes" << png.left(png.size() / 2) << "Cannot read %1 as a picture: the file is cut short.";
    QTest::newRow("a BMP's 60 bytes") << "head.bmp" << "bytes" << bmp.left(60) << "Cannot read %1 as a picture: the file is cut short.";
    QTest::newRow("an RLE TGA")       << "rle.tga" << "bytes" << readBytes(QStringLiteral(TPE_TEST_DATA "/pillow-rle.tga"))
                                      << "Cannot read %1 as a picture: this TGA variant cannot be read: only uncompressed true-colour TGA files with the TGA 2.0 footer are.";
    // clang-format on
}

void tst_RemapCommandLine::remapSaysWhatIsWrongWithAPicture()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    // For "none" nothing is made, so the path stays missing. The FIFO has no writer, and an
    // ordinary blocking open for reading would wait for one, so the program has to recognise what
    // it is before reading from it.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("bytes"))
        QVERIFY(writeBytes(path, bytes));
    const QString out = m_dir.filePath("o.png");
    const Run run = runProgram({"remap", path, "--palette", m_palette, "-o", out});
    QCOMPARE(run.code, 1);
    // Standard error is compared whole: one line for the picture, then the summary. A stray
    // warning from a library or a second message for the same file would fail the test.
    QCOMPARE(run.err, message.arg(path) + QStringLiteral("\n0 files remapped, 1 failed\n"));
    QVERIFY(!QFileInfo::exists(out));
}

void tst_RemapCommandLine::remapsATgaWrittenByPillow()
{
    // Named as a user's file would be: nothing but the extension says it is a TGA.
    const QString tga = m_dir.filePath("sprite.tga");
    QVERIFY(writeBytes(tga, readBytes(QStringLiteral(TPE_TEST_DATA "/pillow.tga"))));
    const QString out = m_dir.filePath("sprite.png");
    const Run run = runProgram({"remap", tga, "--palette", m_palette, "-o", out, "--dither", "none"});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QStringLiteral("1 file remapped\n"));
    // The pixels the fixture holds, (30 x, 40 y, 200 - 20 x), each to its nearest entry.
    QImage expected(8, 6, QImage::Format_ARGB32);
    // Stays within range without clamping: the last pixel, x = 7 and y = 5, is (210, 200, 60).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            expected.setPixel(x, y, qRgb(30 * x, 40 * y, 200 - 20 * x));
    Remap::Options options;
    // Has to match --dither none on the command line. The default is Floyd-Steinberg, which would
    // spread errors between pixels and give other indices.
    options.dither = Remap::Dither::None;
    const Remap::Result remapped = Remap::remap(expected, widePalette(), options);
    QVERIFY(remapped.ok());
    QCOMPARE(readBytes(out), Remap::encode(remapped.indices, widePalette(), "png"));
}

void tst_RemapCommandLine::aSignalStopsThePictureInHand_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("summary");
    // The codes follow the shell's convention of 128 plus the signal number: SIGINT is 2, giving
    // 130, and SIGTERM is 15, giving 143.
    QTest::newRow("SIGINT") << int(SIGINT) << 130 << "0 files remapped, 1 stopped (interrupted)\n";
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << "0 files remapped, 1 stopped (terminated)\n";
}

void tst_RemapCommandLine::aSignalStopsThePictureInHand()
{
    QFETCH(int, signal);
    QFETCH(int, code);
    QFETCH(QString, summary);
    // 4000 x 4000 pixels of noise measured in CIEDE2000: millions of colours, seconds of remapping,
    // so the signal comes while the picture is in hand and not while it is being written.
    QImage noise(4000, 4000, QImage::Format_RGB32);
    // The fixed seed gives the same noise on each run. Masking to 24 bits and setting the top byte
    // yields opaque pixels, and so many different colours that remembering earlier matches saves
    // little work.
    std::mt19937 rng(5);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
    // A folder of its own rather than m_dir, so the listing at the end can be compared exactly
    // without files from other tests in it.
    QTemporaryDir dir;
    const QString picture = dir.filePath("noise.bmp");
    QVERIFY(noise.save(picture));
    // Frees the 64 MB of pixels (4000 x 4000 x 4 bytes) before the program starts; the file on
    // disk is all that is needed now.
    noise = QImage();
    const QString out = dir.filePath("noise.png");

    QProcess process;
    process.start(QStringLiteral(TPE_CLI),
                  {"remap", picture, "--palette", m_palette, "--metric", "ciede2000", "-o", out});
    QVERIFY(process.waitForStarted());
    QVERIFY2(!process.waitForFinished(500), "the remap ended before the signal");
    // The check above must come first. Once a process has ended, processId() gives 0, and kill
    // with 0 signals the caller's whole process group, the test included.
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(60000));
    // A process killed by the signal's default action would be reported as a crash. A normal exit
    // shows that the program caught the signal, stopped its work and returned the code itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), code);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), summary);
    // Nothing written, not even a temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             QStringList({"noise.bmp"}));
}

void tst_RemapCommandLine::saysWhenMemoryRunsOut()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // GCC defines the macros tested above, while Clang is asked through __has_feature. That test
    // is nested because a compiler without __has_feature could not parse it within the same
    // condition.
    QSKIP("a sanitizer's shadow memory does not run under a limit of address space");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    QSKIP("a sanitizer's shadow memory does not run under a limit of address space");
#endif
#endif
    // Under 400 MB of address space (ulimit -v), the small picture is remapped and reported, the
    // bomb's 10000 x 10000 pixels are not, and the run says which and why.
    const QString bomb = m_dir.filePath("bomb.gif");
    QVERIFY(writeBytes(bomb, screenBomb()));
    QCOMPARE(screenBomb().size(), 35);
    const QString outDir = m_dir.filePath("out");
    QProcess process;
    // Runs in the child between fork and exec, so the limit holds for the program and not for the
    // test. Only calls that are allowed after a fork belong in it. The limit is 400 x 2^20 =
    // 419,430,400 bytes; the decoded picture alone takes 400,000,000, leaving about 19 MB for the
    // program and its libraries, too little for both.
    process.setChildProcessModifier([] {
        const rlimit limit{400UL << 20, 400UL << 20};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    process.start(QStringLiteral(TPE_CLI),
                  {"remap", m_picture, bomb, "--palette", m_palette, "-d", outDir, "--report", "-j", "1"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The failed picture does not take the other down with it: the summary counts one of each, and
    // the exit code is still 1. The report goes to standard output, so it does not appear in this
    // comparison.
    QCOMPARE(err,
             QStringLiteral("Not enough memory to read %1 (10000 x 10000).\n1 file remapped, 1 failed\n")
                 .arg(bomb));
    QCOMPARE(process.exitCode(), 1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The report gives its mean in CIEDE2000 although no metric was asked for and the remap itself
    // defaults to OkLab. Only the start is compared, as the figures follow it.
    QVERIFY2(out.startsWith(m_picture + QStringLiteral(": CIEDE2000 mean ")), qPrintable(out));
    QVERIFY(QFileInfo::exists(outDir + QStringLiteral("/ramp.png")));
    QVERIFY(!QFileInfo::exists(outDir + QStringLiteral("/bomb.png")));
}

// Starts the tests under a QCoreApplication, which is enough for QImage and needs no display. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(tst_RemapCommandLine)
#include "tst_RemapCommandLine.moc"
