/*
 * Holds TribePreview's quick recolouring to the same pixels as recolourLiteral, the plain
 * reference. A pixel whose colour is a shade in StandardShadeTable takes the colour at that
 * shade's position in an eight-colour strip; other pixels keep theirs. The tests first establish
 * the format and content of the shipped picture, then compare the two passes on fixed, random and
 * dialog-made strips. One preview object takes many strips in turn, so anything a pass leaves
 * behind shows in the next comparison.
 */
#include "DocumentFixture.h"
#include "RecolourOracle.h"
#include "base/ColourValue.h"
#include "document/PaletteDocument.h"
#include "editors/TribeEditor.h"
#include "editors/TribePreview.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Strip = TribePreview::Strip;

namespace {

constexpr std::uint32_t rgb(int r, int g, int b)
{
    return ColourValue::of(r, g, b);
}

std::uint32_t valueOf(QRgb p)
{
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// A set, so a shade that stands in two ramps, such as 57,0,0, counts once.
QSet<std::uint32_t> standardColours()
{
    QSet<std::uint32_t> colours;
    for (const auto &ramp : TribeEditor::StandardShadeTable)
        for (std::uint32_t c : ramp)
            colours.insert(c);
    return colours;
}

// Random pixels, half of them standard shades and many just one step away from one.
QImage adversarialPicture()
{
    QRandomGenerator random(4711);
    const QList<std::uint32_t> standard = standardColours().values();
    QImage picture(TribeEditor::SampleWidth, TribeEditor::SampleHeight, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Kinds 0 and 1 keep the standard shade, 2 moves it by one step and 3 replaces it with
            // any 24-bit colour.
            const int kind = random.bounded(4);
            ColourValue::Rgb c = ColourValue::split(standard[random.bounded(int(standard.size()))]);
            if (kind == 2) {
                // Green or blue moves up by one, or from 255 down to 254 so that it stays a byte:
                // 57,0,0 becomes 57,1,0 or 57,0,1. A match that ignored part of a channel would
                // recolour such pixels.
                int *channel = random.bounded(2) ? &c.green : &c.blue;
                *channel = *channel == 255 ? 254 : *channel + 1;
            } else if (kind == 3) {
                c = ColourValue::split(random.bounded(0x1000000u));
            }
            picture.setPixel(x, y, qRgb(c.red, c.green, c.blue));
        }
    return picture;
}

// The generator comes by reference, so each call continues the sequence and gives a different
// strip.
Strip randomStrip(QRandomGenerator &random)
{
    Strip strip{};
    for (std::uint32_t &c : strip)
        c = random.bounded(0x1000000u);
    return strip;
}

} // namespace

class tst_TribePreview : public QObject
{
    Q_OBJECT

private slots:
    void samplePicture();
    void generatorMakesTheShippedPicture();
    void laterMatchWins();
    void fastPassEqualsLiteral_data();
    void fastPassEqualsLiteral();
    void fastPassEqualsLiteralThroughTheDialog();
};

void tst_TribePreview::samplePicture()
{
    QFile file(QStringLiteral(":/tribes/TribeSample.bmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 54 bytes of headers and 176 * 120 * 3 = 63360 of pixels. A row of 528 bytes is a multiple of
    // four, so it needs no padding.
    QCOMPARE(bytes.size(), 63414);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // BMP numbers are little-endian. The quint8 casts matter: the width's low byte is 0xB0, which
    // a signed char would turn into -80 instead of 176.
    auto u16 = [&](int at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; };
    auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    QCOMPARE(u32(18), 176u); // width
    QCOMPARE(u32(22), 120u); // height, bottom-up
    QCOMPARE(u16(28), 24);   // bits per pixel
    QCOMPARE(u32(30), 0u);   // no compression

    const QImage picture = TribeEditor::samplePicture();
    QCOMPARE(picture.size(), QSize(176, 120));
    QSet<std::uint32_t> found;
    const QSet<std::uint32_t> standard = standardColours();
    QCOMPARE(standard.size(), 31);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (standard.contains(valueOf(picture.pixel(x, y))))
                found.insert(valueOf(picture.pixel(x, y)));
    // Each standard shade occurs in the picture at least once, so a change to any colour of the
    // strip can be seen.
    QCOMPARE(found, standard);
}

void tst_TribePreview::generatorMakesTheShippedPicture()
{
    const QString python = QStringLiteral(TPE_PYTHON);
    if (python.isEmpty())
        QSKIP("no Python interpreter was found when the project was configured");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("remade.bmp"));
    QProcess generator;
    generator.start(python, {QStringLiteral(TPE_APP_DATA "/make-tribe-sample.py"), out});
    QVERIFY(generator.waitForFinished(60000));
    // The exit code means something only after a normal exit, so the status is checked first.
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);

    QFile remade(out), shipped(QStringLiteral(":/tribes/TribeSample.bmp"));
    QVERIFY(remade.open(QIODevice::ReadOnly));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QVERIFY(remade.readAll() == shipped.readAll());
}

void tst_TribePreview::laterMatchWins()
{
    QImage picture(4, 1, QImage::Format_RGB888);
    picture.setPixel(0, 0, qRgb(57, 0, 0));      // Yellow shade 0 and Red shade 1
    picture.setPixel(1, 0, qRgb(24, 16, 8));     // Red shade 0
    picture.setPixel(2, 0, qRgb(57, 0, 1));      // one step off
    picture.setPixel(3, 0, qRgb(148, 247, 206)); // Green shade 7
    const Strip strip{rgb(1, 0, 0),
                      rgb(2, 0, 0),
                      rgb(3, 0, 0),
                      rgb(4, 0, 0),
                      rgb(5, 0, 0),
                      rgb(6, 0, 0),
                      rgb(7, 0, 0),
                      rgb(8, 0, 0)};

    TribePreview fast(picture, TribeEditor::StandardShadeTable);
    // Pixel 0 counts once although two ramps hold its colour, and the near miss at pixel 2 does
    // not count.
    QCOMPARE(fast.tribePixelCount(), 3);
    fast.recolour(strip);
    const QImage literal = recolourLiteral(picture, TribeEditor::StandardShadeTable, strip);
    // Position n of a ramp takes strip[n], so 57,0,0 would give 1,0,0 as Yellow shade 0 and gives
    // 2,0,0 as Red shade 1. The reference meets the same fixed values here, as the other tests
    // rely on it.
    for (const QImage &sample : {fast.sample(), literal}) {
        QCOMPARE(sample.pixel(0, 0), qRgb(2, 0, 0));
        QCOMPARE(sample.pixel(1, 0), qRgb(1, 0, 0));
        QCOMPARE(sample.pixel(2, 0), qRgb(57, 0, 1));
        QCOMPARE(sample.pixel(3, 0), qRgb(8, 0, 0));
    }
    // The unchanged picture is the one every pass reads.
    QCOMPARE(fast.original().pixel(0, 0), qRgb(57, 0, 0));
}

void tst_TribePreview::fastPassEqualsLiteral_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::newRow("sample picture") << TribeEditor::samplePicture();
    QTest::newRow("standard shades, near misses and noise") << adversarialPicture();
}

void tst_TribePreview::fastPassEqualsLiteral()
{
    QFETCH(QImage, picture);
    TribePreview fast(picture, TribeEditor::StandardShadeTable);
    // Before any recolouring the sample shows the picture itself. Images of different formats
    // never compare equal, hence the conversion to RGB32.
    QCOMPARE(fast.sample(), picture.convertToFormat(QImage::Format_RGB32));

    QRandomGenerator random(1234);
    QList<Strip> strips;
    Strip white{};
    white.fill(0xFFFFFF);
    strips << Strip{} << white;
    // Painting with the ramps themselves puts standard shades into the sample. A pass that read
    // its own last output would match and recolour them again.
    for (const auto &ramp : TribeEditor::StandardShadeTable)
        strips << ramp;
    for (int i = 0; i < 200; ++i)
        strips << randomStrip(random);
    for (const Strip &strip : strips) {
        fast.recolour(strip);
        QCOMPARE(fast.sample(), recolourLiteral(picture, TribeEditor::StandardShadeTable, strip));
    }
    // Pixels in no ramp kept their colours through all those passes.
    const QSet<std::uint32_t> standard = standardColours();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!standard.contains(valueOf(fast.original().pixel(x, y))))
                QCOMPARE(fast.sample().pixel(x, y), fast.original().pixel(x, y));
}

void tst_TribePreview::fastPassEqualsLiteralThroughTheDialog()
{
    DocumentFixture f;
    TribeEditor editor(f.doc, f.dialogs, TribeEditor::samplePicture());
    editor.Form_Load();

    // The reference repaints the picture after every step, from the strip the dialog shows.
    const QImage picture = TribeEditor::samplePicture();
    QRandomGenerator random(99);
    QSet<int> sources;
    for (int step = 0; step < 300; ++step) {
        switch (random.bounded(5)) {
        case 0: {
            const int n = random.bounded(4);
            editor.imgOriginalColour_Click(n, TribeEditor::Tribes[n].originalColour);
            break;
        }
        case 1:
            editor.imgBasicColour_Click(0, random.bounded(0x1000000u));
            break;
        case 2:
            editor.txtChange(TribeEditor::Box(random.bounded(3)), QString::number(random.bounded(256)));
            break;
        case 3:
            // The colour dialog's answer has to be queued before the click that asks for it.
            f.dialogs.colourAnswers << std::optional<std::uint32_t>(random.bounded(0x1000000u));
            editor.Command2_Click();
            break;
        default:
            editor.cmdColour_Click();
            break;
        }
        sources.insert(editor.ColourSource());
        QCOMPARE(editor.preview().sample(),
                 recolourLiteral(picture, TribeEditor::StandardShadeTable, editor.strip()));
    }
    // The 300 steps must have reached all five colour sources, or the comparisons would say
    // nothing about the ones left out. The fixed seed makes the steps the same on each run.
    QCOMPARE(sources, (QSet<int>{0, 1, 2, 3, 4}));
}

// Images need no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_TribePreview)
#include "tst_TribePreview.moc"
