/*
 * Checks the indexed-picture preview against pictures whose pixel values are known. One test
 * recolours a preview entry by entry and holds it to Qt's own conversion and to a full redraw.
 * Others count pixels per entry and pull indices out of several image formats. The rest load
 * pictures from disk and compare either the indices or the wording of the refusal. Random pictures
 * come from generators with fixed seeds, so a failing run can be repeated.
 */
#include "editors/PicturePreview.h"

#include <QtTest>

#include <random>

#include <sys/stat.h>

namespace {

// Takes the generator by reference, so a caller's later draws continue the same sequence. With
// usedEntries below 256 the higher entries have no pixels, which lets a test recolour entries that
// the picture does not use.
QImage randomIndices(std::mt19937 &rng, int width, int height, int usedEntries)
{
    QImage img(width, height, QImage::Format_Indexed8);
    img.setColorCount(256);
    std::uniform_int_distribution<int> value(0, usedEntries - 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.scanLine(y)[x] = uchar(value(rng));
    return img;
}

// Qt's own conversion of an indexed picture with the colours as its colour table.
QImage drawnByQt(QImage indices, const PicturePreview::Colours &colours)
{
    // The picture came in by value, so replacing the colour table here leaves the caller's indices
    // and table as they were.
    QList<QRgb> table(colours.begin(), colours.end());
    indices.setColorTable(table);
    return indices.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_PicturePreview : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row its _data partner adds, and the partner itself is not
    // counted as a test.
    void mapAgreesWithFullPass_data();
    void mapAgreesWithFullPass();
    void countsPixelsPerEntry();
    void indicesOfEachKindOfImage();
    void loadsIndexedFiles_data();
    void loadsIndexedFiles();
    void readsAGifsIndicesThroughRepeatedColours();
    void namesAPicturesRealProblem_data();
    void namesAPicturesRealProblem();
    void refusesWhatHasNoIndices();

private:
    // Shared by the tests that write files, each under a name of its own, and removed with its
    // contents when the test object goes.
    QTemporaryDir m_dir;
};

void tst_PicturePreview::mapAgreesWithFullPass_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("usedEntries");
    QTest::addColumn<unsigned>("seed");
    // Odd widths give the indexed picture padded lines.
    // clang-format off
    QTest::newRow("640x480, all entries") << 640 << 480 << 256 << 1u;
    // QImage starts each line on a 4-byte boundary, so 37 one-byte pixels take 40 bytes; code that
    // ran through the lines as one block would drift by 3 bytes a line.
    QTest::newRow("37x23, all entries")   << 37  << 23  << 256 << 2u;
    QTest::newRow("13x7, four entries")   << 13  << 7   << 4   << 3u;
    // A single pixel uses one entry, so nearly every edit here recolours an entry with no pixels
    // and must change nothing.
    QTest::newRow("1x1")                  << 1   << 1   << 256 << 4u;
    QTest::newRow("301x2, 16 entries")    << 301 << 2   << 16  << 5u;
    // clang-format on
}

void tst_PicturePreview::mapAgreesWithFullPass()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, usedEntries);
    QFETCH(unsigned, seed);
    std::mt19937 rng(seed);
    const QImage indices = randomIndices(rng, width, height, usedEntries);
    PicturePreview preview(indices);

    std::uniform_int_distribution<int> entry(0, 255);
    std::uniform_int_distribution<unsigned> rgb(0, 0xFFFFFF);
    PicturePreview::Colours colours{};
    // Keeps the test's own copy of the palette, opaque like the colours qRgb makes. Each edit
    // below goes into both this copy and the preview, so the two must stay in step.
    for (QRgb &c : colours)
        c = 0xFF000000u | rgb(rng);
    preview.setColours(colours);
    QCOMPARE(preview.image(), drawnByQt(indices, colours));

    for (int edit = 0; edit < 200; ++edit) {
        // Mostly the entries the picture uses, now and then one it does not, and repeats of a colour.
        const int e = edit % 5 == 4 ? entry(rng) : entry(rng) % usedEntries;
        // Every seventh edit (6, 13, 20 and so on) sets the entry to the colour it already has,
        // which must leave the picture as it is.
        const QRgb c = edit % 7 == 6 ? colours[std::size_t(e)] : (0xFF000000u | rgb(rng));
        colours[std::size_t(e)] = c;
        preview.setColour(e, c);
        // Compares after edits 0, 20, 40 up to 180, and after the last. The preview is not reset
        // in between, so a wrong pixel from an unchecked edit stays to be found unless its entry
        // is recoloured first.
        if (edit % 20 == 0 || edit == 199) {
            QCOMPARE(preview.image(), drawnByQt(indices, colours));
            QCOMPARE(PicturePreview::renderFull(indices, colours), preview.image());
        }
    }
}

void tst_PicturePreview::countsPixelsPerEntry()
{
    QImage indices(3, 2, QImage::Format_Indexed8);
    indices.setColorCount(256);
    // Value 7 occurs three times, 0 twice and 255 once. Entry 1 stands for those without pixels,
    // and 256 lies just past the last entry.
    const uchar values[2][3] = {{7, 7, 0}, {255, 7, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            indices.scanLine(y)[x] = values[y][x];
    PicturePreview preview(indices);
    QCOMPARE(preview.pixelCount(7), 3);
    QCOMPARE(preview.pixelCount(0), 2);
    QCOMPARE(preview.pixelCount(255), 1);
    QCOMPARE(preview.pixelCount(1), 0);
    QCOMPARE(preview.pixelCount(256), 0);

    // Entry 7 covers (0, 0), (1, 0) and (1, 1). The pixels of entry 0 are checked too, since
    // recolouring one entry must not spill into another.
    preview.setColour(7, qRgb(255, 0, 0));
    QCOMPARE(preview.image().pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(preview.image().pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(preview.image().pixel(2, 0), qRgb(0, 0, 0));
    QCOMPARE(preview.image().pixel(0, 1), qRgb(0, 0, 0));
    preview.setColour(-1, qRgb(1, 2, 3)); // ignored
    preview.setColour(256, qRgb(1, 2, 3));
    // Entry 0 is the one to look at: 256 cut down to a byte would be 0, and this pixel would have
    // taken the new colour.
    QCOMPARE(preview.image().pixel(0, 1), qRgb(0, 0, 0));
}

void tst_PicturePreview::indicesOfEachKindOfImage()
{
    // A grey picture has no colour table; its levels serve as the indices, so 5 and 250 must come
    // through unscaled.
    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.scanLine(0)[0] = 5;
    grey.scanLine(0)[1] = 250;
    const QImage fromGrey = PicturePreview::indicesOf(grey);
    QCOMPARE(fromGrey.format(), QImage::Format_Indexed8);
    QCOMPARE(fromGrey.pixelIndex(0, 0), 5);
    QCOMPARE(fromGrey.pixelIndex(1, 0), 250);

    QImage mono(2, 1, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // For a one-bit image setPixel takes an index into the table, not a colour. The 1 comes first
    // so that a reversed bit order would show.
    mono.setPixel(0, 0, 1);
    mono.setPixel(1, 0, 0);
    const QImage fromMono = PicturePreview::indicesOf(mono);
    QCOMPARE(fromMono.format(), QImage::Format_Indexed8);
    QCOMPARE(fromMono.pixelIndex(0, 0), 1);
    QCOMPARE(fromMono.pixelIndex(1, 0), 0);

    // The pixels are left unset because the format alone has to decide: direct-colour images give
    // a null image.
    QVERIFY(PicturePreview::indicesOf(QImage(2, 2, QImage::Format_RGB32)).isNull());
    QVERIFY(PicturePreview::indicesOf(QImage(2, 2, QImage::Format_ARGB32)).isNull());
    QVERIFY(PicturePreview::indicesOf(QImage(2, 2, QImage::Format_RGB888)).isNull());
}

void tst_PicturePreview::loadsIndexedFiles_data()
{
    QTest::addColumn<QString>("format");
    // clang-format off
    QTest::newRow("png") << QStringLiteral("png");
    QTest::newRow("bmp") << QStringLiteral("bmp");
    // clang-format on
}

void tst_PicturePreview::loadsIndexedFiles()
{
    QFETCH(QString, format);
    std::mt19937 rng(9);
    QImage indices = randomIndices(rng, 17, 9, 256);
    // A colour table unlike the palette's, so the picture's own colours cannot be what is drawn.
    QList<QRgb> table;
    // Red equals the index, so all 256 colours differ; entry 10, for example, is (10, 245, 5).
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, i / 2));
    indices.setColorTable(table);
    const QString path = m_dir.filePath(QStringLiteral("art.") + format);
    QVERIFY(indices.save(path, qPrintable(format)));

    const PicturePreview::LoadResult loaded = PicturePreview::load(path);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QCOMPARE(loaded.indices.size(), indices.size());
    for (int y = 0; y < indices.height(); ++y)
        for (int x = 0; x < indices.width(); ++x)
            QCOMPARE(loaded.indices.pixelIndex(x, y), indices.pixelIndex(x, y));
}

// tests/data/indexed-dupes.gif (made by make-fixtures.py): 8 x 2 pixels of values 0 to 15 in reading
// order; entries 0, 1 and 2 of its table are the same black and index 3 is transparent.
void tst_PicturePreview::readsAGifsIndicesThroughRepeatedColours()
{
    // A reader that worked back from colours to indices could not tell entries 0, 1 and 2 apart,
    // so this passes only if the stored values themselves are recovered.
    const PicturePreview::LoadResult loaded = PicturePreview::load(
        QStringLiteral(TPE_TEST_DATA "/indexed-dupes.gif"));
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QCOMPARE(loaded.indices.format(), QImage::Format_Indexed8);
    QCOMPARE(loaded.indices.size(), QSize(8, 2));
    // The expected value follows from the position: (3, 1) must hold 1 * 8 + 3 = 11.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            QCOMPARE(loaded.indices.pixelIndex(x, y), y * 8 + x);
}

void tst_PicturePreview::namesAPicturesRealProblem_data()
{
    QTest::addColumn<QString>("file");
    // Holds the start of the expected message, with %1 where the test puts the path; what follows
    // in the message is left open.
    QTest::addColumn<QString>("problem");
    // clang-format off
    QTest::newRow("16-bit greyscale PNG") << "grey-16bit.png"   << "%1 is a 16-bit greyscale picture";
    QTest::newRow("40000 pixels wide")    << "strip-40000.png"  << "Cannot read %1 as a picture: it is 40000 x 1 pixels, and pictures of at most 32768 pixels on a side";
    // clang-format on
}

void tst_PicturePreview::namesAPicturesRealProblem()
{
    QFETCH(QString, file);
    QFETCH(QString, problem);
    const QString path = QStringLiteral(TPE_TEST_DATA "/") + file;
    const PicturePreview::LoadResult r = PicturePreview::load(path);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith(problem.arg(path)), qPrintable(r.error));
}

void tst_PicturePreview::refusesWhatHasNoIndices()
{
    // A sound picture that Qt can read, so the refusal must come from its lack of indices and say
    // so, not report a reading error.
    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(qRgb(10, 200, 30));
    const QString photoPath = m_dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(photoPath));
    PicturePreview::LoadResult r = PicturePreview::load(photoPath);
    QVERIFY(!r.ok());
    QVERIFY(r.indices.isNull());
    QVERIFY(r.error.contains(photoPath));
    QVERIFY(r.error.contains(QStringLiteral("true-colour")));

    const QString textPath = m_dir.filePath(QStringLiteral("notes.png"));
    QFile text(textPath);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    // Closing flushes QFile's buffer, so the text is on disk before load opens the file by name.
    text.close();
    r = PicturePreview::load(textPath);
    QVERIFY(!r.ok());
    QVERIFY(r.error.startsWith(QStringLiteral("Cannot read ") + textPath));

    r = PicturePreview::load(m_dir.filePath(QStringLiteral("missing.png")));
    QVERIFY(!r.ok());
    QVERIFY(r.error.contains(QStringLiteral("no such file")));

    r = PicturePreview::load(m_dir.path());
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(QStringLiteral("it is a folder, not a regular file")), qPrintable(r.error));

    const QString fifo = m_dir.filePath(QStringLiteral("pipe.png"));
    // Mode 0600 lets the owner read it, so permissions are not the reason for the refusal. Nobody
    // opens the writing end, and a plain blocking open for reading would hang the test here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    r = PicturePreview::load(fifo); // must not wait for a writer
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(QStringLiteral("it is a FIFO (a named pipe), not a regular file")),
             qPrintable(r.error));
}

// Starts a QCoreApplication without a window system, which is enough because QImage needs no GUI
// application.
QTEST_GUILESS_MAIN(tst_PicturePreview)
#include "tst_PicturePreview.moc"
