#include "DocumentFixture.h"
#include "base/ColourValue.h"
#include "base/NumberText.h"
#include "colour/Functions.h"
#include "document/GridModel.h"
#include "document/PaletteDocument.h"
#include "editors/TribeEditor.h"

#include <QtTest>

#include <memory>

using Box = TribeEditor::Box;
using Strip = TribePreview::Strip;

Q_DECLARE_METATYPE(Strip)
Q_DECLARE_METATYPE(Functions::ColourTriple)

namespace QTest {
template<>
char *toString(const Strip &t)
{
    QStringList parts;
    for (std::uint32_t v : t) {
        const ColourValue::Rgb c = ColourValue::split(v);
        parts << QStringLiteral("(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
    }
    return qstrdup(parts.join(u' ').toUtf8().constData());
}
} // namespace QTest

namespace {

constexpr std::uint32_t rgb(int r, int g, int b)
{
    return ColourValue::of(r, g, b);
}

Strip greys(std::array<int, 8> levels)
{
    Strip s{};
    for (int k = 0; k < 8; ++k)
        s[k] = rgb(levels[k], levels[k], levels[k]);
    return s;
}

// A palette whose every entry differs, so a write to the wrong row shows.
QByteArray paletteBytes()
{
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 256; ++i) {
        bytes[4 * i] = char((i * 7 + 3) & 0xFF);
        bytes[4 * i + 1] = char((i * 13 + 50) & 0xFF);
        bytes[4 * i + 2] = char((255 - i * 5) & 0xFF);
    }
    return bytes;
}

struct GridSnapshot
{
    QVector<QString> text;
    QVector<std::uint32_t> back;
    int row = 0;
    int col = 0;
};

GridSnapshot snapshot(const GridModel &grid)
{
    GridSnapshot s;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            s.text.append(grid.TextMatrix(r, c));
            s.back.append(grid.cellBackColor(r, c));
        }
    s.row = grid.Row();
    s.col = grid.Col();
    return s;
}

// The dialog's state over a palette opened from a file. Writes into a number box come straight back
// as its change event, as the toolkit's text boxes do.
struct Fixture : DocumentFixture
{
    std::unique_ptr<TribeEditor> editor;
    int nestedChanges = 0;

    explicit Fixture(const QByteArray &palette = paletteBytes()) { openBytes(palette); }

    TribeEditor &open(const QImage &picture = TribeEditor::samplePicture())
    {
        editor = std::make_unique<TribeEditor>(doc, dialogs, picture);
        QObject::connect(editor.get(), &TribeEditor::boxWritten, editor.get(), [this] { ++nestedChanges; });
        editor->Form_Load();
        return *editor;
    }

    // What typing or pasting does: the box's text changes and its change event follows.
    void type(Box box, const QString &text) { editor->txtChange(box, text); }

    Strip paletteRamp(int tribe) const
    {
        Strip s{};
        const int first = TribeEditor::Tribes[tribe].firstIndex + 1;
        for (int k = 0; k < 8; ++k) {
            auto cell = [&](int col) {
                return NumberText::toInt16OrZero(doc.grid().TextMatrix(first + k, col));
            };
            s[k] = rgb(cell(3), cell(4), cell(5));
        }
        return s;
    }
};

// The highest shade number whose standard colour the pixel has, or -1: the strip swatch it follows.
int followedShade(QRgb p)
{
    const std::uint32_t v = rgb(qRed(p), qGreen(p), qBlue(p));
    for (int s = 7; s >= 0; --s)
        for (int t = 0; t < 4; ++t)
            if (v == TribeEditor::StandardShadeTable[t][s])
                return s;
    return -1;
}

// Checks every pixel of the preview: tribe pixels show the strip, all others the picture.
bool previewShows(const TribePreview &preview, const Strip &strip)
{
    int tribePixels = 0;
    for (int y = 0; y < preview.original().height(); ++y)
        for (int x = 0; x < preview.original().width(); ++x) {
            const QRgb p = preview.original().pixel(x, y);
            const int s = followedShade(p);
            QRgb want = p;
            if (s >= 0) {
                const ColourValue::Rgb c = ColourValue::split(strip[s]);
                want = qRgb(c.red, c.green, c.blue);
                ++tribePixels;
            }
            if (preview.sample().pixel(x, y) != want) {
                qWarning("pixel %d,%d differs", x, y);
                return false;
            }
        }
    return tribePixels > 0;
}

// Ramps computed by hand from the conversion rules (values to six places; every product x 255 lies
// well clear of a whole number, so the floors do not depend on the last place).
//
// Dark ramp, (10, 20, 30): r, g, b = 0.039216, 0.078431, 0.117647; max b, min r.
//   L = (0.117647 + 0.039216) / 2 = 0.078431, x 239 = 18.745 -> 18 (1..79: the dark ramp)
//   S = 0.078431 / 0.156863 = 0.5, x 239 = 119.5 -> 119
//   H = (r - g) / (max - min) + 4 = -0.5 + 4 = 3.5, x 239 = 836.5 -> 836 (or 837), / 6 -> 139
//   h = 139/239 = 0.581590, s = 119/239 = 0.497908. Channel positions: red 1/3 + h = 0.914923
//   (3t >= 2: p), green 0.581590 (2t >= 1, 3t < 2: (2/3 - t)(q - p)6 + p = 0.510460(q - p) + p),
//   blue h - 1/3 = 0.248257 (6t >= 1, 2t < 1: q).
//   l < 0.5: q = (s + 1) l = 1.497908 l, p = 2l - q; l >= 0.5: q = l + s - ls.
//   l  20: q 0.125348 p 0.042016 green 0.084554; x 255: 10.714  21.561  31.964 -> 10, 21, 31
//   l  40: q 0.250696 p 0.084032 green 0.169107; x 255: 21.428  43.122  63.927 -> 21, 43, 63
//   l  60: q 0.376044 p 0.126048 green 0.253661; x 255: 32.142  64.684  95.891 -> 32, 64, 95
//   l  80: q 0.501392 p 0.168064 green 0.338215; x 255: 42.856  86.245 127.855 -> 42, 86, 127
//   l 100: q 0.626740 p 0.210080 green 0.422768; x 255: 53.570 107.806 159.819 -> 53, 107, 159
//   l 120: q 0.750004 p 0.254180 green 0.507279; x 255: 64.816 129.356 191.251 -> 64, 129, 191
//   l 140: q 0.792020 p 0.379528 green 0.590089; x 255: 96.780 150.473 201.965 -> 96, 150, 201
const Strip DarkRamp10_20_30{rgb(0, 0, 0),
                             rgb(10, 21, 31),
                             rgb(21, 43, 63),
                             rgb(32, 64, 95),
                             rgb(42, 86, 127),
                             rgb(53, 107, 159),
                             rgb(64, 129, 191),
                             rgb(96, 150, 201)};

// Light ramp, (220, 240, 200): r, g, b = 0.862745, 0.941176, 0.784314; max g, min b.
//   L = (0.941176 + 0.784314) / 2 = 0.862745, x 239 = 206.196 -> 206 (160 and above: the light ramp)
//   S = 0.156863 / (2 - 0.941176 - 0.784314) = 0.156863 / 0.274510 = 0.571429, x 239 = 136.571 -> 136
//   H = (b - r) / (max - min) + 2 = -0.5 + 2 = 1.5, x 239 = 358.5 -> 358 (or 359), / 6 -> 59
//   h = 59/239 = 0.246862, s = 136/239 = 0.569038. Channel positions: red 1/3 + h = 0.580195
//   (2t >= 1, 3t < 2: 0.518828(q - p) + p), green 0.246862 (6t >= 1, 2t < 1: q), blue h - 1/3 + 1
//   = 0.913529 (3t >= 2: p).
//   l 100: q 0.656501 p 0.180319 red 0.427376; x 255: 108.981 167.408  45.981 -> 108, 167, 45
//   l 120: q 0.785420 p 0.218764 red 0.512761; x 255: 130.754 200.282  55.785 -> 130, 200, 55
//   l 140: q 0.821484 p 0.350064 red 0.594650; x 255: 151.636 209.478  89.266 -> 151, 209, 89
//   l 160: q 0.857548 p 0.481364 red 0.676539; x 255: 172.517 218.675 122.748 -> 172, 218, 122
//   l 180: q 0.893612 p 0.612664 red 0.758428; x 255: 193.399 227.871 156.229 -> 193, 227, 156
//   l 200: q 0.929676 p 0.743965 red 0.840317; x 255: 214.281 237.067 189.711 -> 214, 237, 189
//   l 220: q 0.965739 p 0.875265 red 0.922206; x 255: 235.162 246.264 223.193 -> 235, 246, 223
//   l 239: l = 1, so q = p = 1 -> 255, 255, 255
const Strip LightRamp220_240_200{rgb(108, 167, 45),
                                 rgb(130, 200, 55),
                                 rgb(151, 209, 89),
                                 rgb(172, 218, 122),
                                 rgb(193, 227, 156),
                                 rgb(214, 237, 189),
                                 rgb(235, 246, 223),
                                 rgb(255, 255, 255)};

// Middle ramp, (163, 119, 19), the original Yellow: max r, min b; L = 182/510 = 0.356863 -> 85;
//   S = 144/182 = 0.791209 -> 189; H = (119 - 19)/144 = 0.694444, x 239 = 165.97 -> 166, / 6 -> 27.
//   h = 0.112971, s = 0.790795; red = q, green = (q - p) 6 (h) + p, blue = p.
//   l 20: q 0.149857 p 0.017507 -> 38.214 27.340 4.464; ... l 170: q 0.939602 p 0.482992 -> 239.598
//   202.086 123.163.
const Strip MiddleRamp163_119_19{rgb(38, 27, 4),
                                 rgb(76, 54, 8),
                                 rgb(114, 82, 13),
                                 rgb(152, 109, 17),
                                 rgb(191, 136, 22),
                                 rgb(228, 163, 27),
                                 rgb(232, 179, 65),
                                 rgb(239, 202, 123)};

// Middle ramp, (20, 200, 90): max g, min r; L = 220/510 = 0.431373 -> 103; S = 180/220 = 0.818182
//   -> 195; H = (90 - 20)/180 + 2 = 2.388889, x 239 = 570.94 -> 571, / 6 -> 95.
//   h = 0.397490, s = 0.815900; red = p, green = q, blue = (q - p) 6 (h - 1/3) + p.
//   l 20: q 0.151958 p 0.015406 -> 3.929 38.749 17.332; l 80: q = (434/239)(80/239), x 255 =
//   8853600/57121 = 154.997 -> 154; ... l 170: q 0.946850 p 0.475744 -> 121.315 241.447 167.558.
const Strip MiddleRamp20_200_90{rgb(3, 38, 17),
                                rgb(7, 77, 34),
                                rgb(11, 116, 51),
                                rgb(15, 154, 69),
                                rgb(19, 193, 86),
                                rgb(24, 231, 104),
                                rgb(63, 235, 129),
                                rgb(121, 241, 167)};

} // namespace

class tst_TribeEditor : public QObject
{
    Q_OBJECT

private slots:
    void calculateShade_data();
    void calculateShade();
    void luminanceRamps_data();
    void luminanceRamps();
    void opening();
    void openingNewPalette();
    void tribeCycle();
    void switchingKeepsComputedRamp();
    void limitTextInput_data();
    void limitTextInput();
    void numberBoxes_data();
    void numberBoxes();
    void swatchClicks();
    void originalSwatchShowsStandardShades();
    void customColour();
    void customColourCancelled();
    void okWritesTheFourRamps();
    void okStraightAfterOpening();
    void okStoresBlackAsOne();
    void cancelWritesNothing();
};

void tst_TribeEditor::calculateShade_data()
{
    QTest::addColumn<std::uint32_t>("colour");
    QTest::addColumn<Functions::ColourTriple>("hsl");
    QTest::addColumn<Strip>("shades");

    QTest::newRow("51,63,203 middle ramp") << rgb(51, 63, 203) << Functions::ColourTriple{156, 143, 119}
                                           << Strip{rgb(8, 10, 34),
                                                    rgb(17, 21, 68),
                                                    rgb(25, 32, 102),
                                                    rgb(34, 42, 136),
                                                    rgb(42, 53, 170),
                                                    rgb(52, 64, 204),
                                                    rgb(86, 96, 212),
                                                    rgb(137, 144, 225)};
    QTest::newRow("pure red") << rgb(255, 0, 0) << Functions::ColourTriple{0, 239, 119}
                              << Strip{rgb(42, 0, 0),
                                       rgb(85, 0, 0),
                                       rgb(128, 0, 0),
                                       rgb(170, 0, 0),
                                       rgb(213, 0, 0),
                                       rgb(255, 1, 1),
                                       rgb(255, 43, 43),
                                       rgb(255, 107, 107)};
    QTest::newRow("dark 10,20,30") << rgb(10, 20, 30) << Functions::ColourTriple{139, 119, 18}
                                   << DarkRamp10_20_30;
    QTest::newRow("light 220,240,200")
        << rgb(220, 240, 200) << Functions::ColourTriple{59, 136, 206} << LightRamp220_240_200;
    QTest::newRow("middle 163,119,19")
        << rgb(163, 119, 19) << Functions::ColourTriple{27, 189, 85} << MiddleRamp163_119_19;
    QTest::newRow("black") << rgb(0, 0, 0) << Functions::ColourTriple{0, 0, 0} << Strip{};
    QTest::newRow("white gives greys") << rgb(255, 255, 255) << Functions::ColourTriple{0, 0, 239}
                                       << greys({106, 128, 149, 170, 192, 213, 234, 255});
}

void tst_TribeEditor::calculateShade()
{
    QFETCH(std::uint32_t, colour);
    QFETCH(Functions::ColourTriple, hsl);
    QFETCH(Strip, shades);

    Fixture f;
    TribeEditor &e = f.open();
    // A colour chosen before must leave no trace.
    e.imgBasicColour_Click(1, rgb(200, 100, 50));
    e.imgBasicColour_Click(0, colour);

    QCOMPARE(e.TribeShades(0), shades);
    QCOMPARE(e.strip(), shades);
    QCOMPARE(e.TribeColour(0), colour);
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(e.ShadeHsl()[k][0], hsl[0]);
        QCOMPARE(e.ShadeHsl()[k][1], hsl[1]);
    }

    // Typed into the boxes, the same colour gives the same ramp.
    Fixture typed;
    TribeEditor &t = typed.open();
    const ColourValue::Rgb c = ColourValue::split(colour);
    typed.type(Box::Red, QString::number(c.red));
    typed.type(Box::Green, QString::number(c.green));
    typed.type(Box::Blue, QString::number(c.blue));
    QCOMPARE(t.TribeShades(0), shades);
    QCOMPARE(t.strip(), shades);
}

void tst_TribeEditor::luminanceRamps_data()
{
    QTest::addColumn<std::uint32_t>("colour");
    QTest::addColumn<int>("luminance");
    QTest::addColumn<QList<int>>("ramp");

    const QList<int> dark{0, 20, 40, 60, 80, 100, 120, 140};
    const QList<int> middle{20, 40, 60, 80, 100, 120, 140, 170};
    const QList<int> light{100, 120, 140, 160, 180, 200, 220, 239};
    QTest::newRow("L 0 all black") << rgb(0, 0, 0) << 0 << QList<int>(8, 0);
    QTest::newRow("L 1 dark") << rgb(2, 2, 2) << 1 << dark;
    QTest::newRow("L 79 dark") << rgb(85, 85, 85) << 79 << dark;
    QTest::newRow("L 80 middle") << rgb(86, 86, 86) << 80 << middle;
    QTest::newRow("L 159 middle") << rgb(170, 170, 170) << 159 << middle;
    QTest::newRow("L 160 light") << rgb(171, 171, 171) << 160 << light;
    QTest::newRow("L 85 coloured") << rgb(163, 119, 19) << 85 << middle;
}

void tst_TribeEditor::luminanceRamps()
{
    QFETCH(std::uint32_t, colour);
    QFETCH(int, luminance);
    QFETCH(QList<int>, ramp);

    const ColourValue::Rgb c = ColourValue::split(colour);
    QCOMPARE(int(Functions::RgbToHsl(c.red, c.green, c.blue)[2]), luminance);
    Fixture f;
    TribeEditor &e = f.open();
    e.imgBasicColour_Click(0, colour);
    for (int k = 0; k < 8; ++k)
        QCOMPARE(int(e.ShadeHsl()[k][2]), ramp[k]);
}

void tst_TribeEditor::opening()
{
    Fixture f;
    TribeEditor &e = f.open();

    QCOMPARE(e.SelectedTribe(), 0);
    QCOMPARE(e.ColourSource(), 0);
    QCOMPARE(e.caption(), QStringLiteral("Blue"));
    for (int t = 0; t < 4; ++t) {
        QCOMPARE(e.TribeShades(t), f.paletteRamp(t));
        QCOMPARE(e.TribeColour(t), f.paletteRamp(t)[4]);
    }
    // The strip shows the palette's own shades: nothing is computed at opening.
    QCOMPARE(e.strip(), f.paletteRamp(0));
    QCOMPARE(e.chosenColour(), f.paletteRamp(0)[4]);
    const ColourValue::Rgb c = ColourValue::split(f.paletteRamp(0)[4]);
    QCOMPARE(e.boxText(Box::Red), NumberText::text(c.red));
    QCOMPARE(e.boxText(Box::Green), NumberText::text(c.green));
    QCOMPARE(e.boxText(Box::Blue), NumberText::text(c.blue));
    QVERIFY(!e.UpdatingBoxes());
    QVERIFY(!e.SwitchingTribe());

    // The preview shows that ramp on every tribe pixel.
    QVERIFY(previewShows(e.preview(), e.strip()));
}

void tst_TribeEditor::openingNewPalette()
{
    Fixture f(QByteArray(1024, '\0'));
    TribeEditor &e = f.open();
    QCOMPARE(e.chosenColour(), 0u);
    QCOMPARE(e.strip(), Strip{});
    QCOMPARE(e.boxText(Box::Red), QStringLiteral("0"));
    QCOMPARE(e.boxText(Box::Green), QStringLiteral("0"));
    QCOMPARE(e.boxText(Box::Blue), QStringLiteral("0"));
}

void tst_TribeEditor::tribeCycle()
{
    Fixture f;
    TribeEditor &e = f.open();
    const Strip strip = e.strip();
    const std::uint32_t chosen = e.chosenColour();
    const std::array<QString, 3> boxes{e.boxText(Box::Red), e.boxText(Box::Green), e.boxText(Box::Blue)};
    QSignalSpy previews(&e, &TribeEditor::previewChanged);

    const QStringList captions{"Red", "Yellow", "Green", "Blue"};
    const QList<int> tribes{1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        e.cmdColour_Click();
        QCOMPARE(e.caption(), captions[i]);
        QCOMPARE(e.SelectedTribe(), tribes[i]);
        QCOMPARE(e.strip(), f.paletteRamp(tribes[i]));
        QCOMPARE(e.chosenColour(), f.paletteRamp(tribes[i])[4]);
        // Writing the boxes must not recompute: the stored ramp is still the palette's.
        QCOMPARE(e.TribeShades(tribes[i]), f.paletteRamp(tribes[i]));
        QCOMPARE(e.ColourSource(), 0);
        QVERIFY(!e.SwitchingTribe());
    }
    QVERIFY(f.nestedChanges > 0);
    QCOMPARE(previews.count(), 4);
    QCOMPARE(e.strip(), strip);
    QCOMPARE(e.chosenColour(), chosen);
    QCOMPARE(e.boxText(Box::Red), boxes[0]);
    QCOMPARE(e.boxText(Box::Green), boxes[1]);
    QCOMPARE(e.boxText(Box::Blue), boxes[2]);
}

void tst_TribeEditor::switchingKeepsComputedRamp()
{
    Fixture f;
    TribeEditor &e = f.open();
    e.imgOriginalColour_Click(2, TribeEditor::Tribes[2].originalColour);
    const Strip blueRamp = e.TribeShades(0);
    const Strip shown = e.strip();

    e.cmdColour_Click();
    QCOMPARE(e.caption(), QStringLiteral("Red"));
    // Red keeps its palette ramp; the source of the last choice stays as it was.
    QCOMPARE(e.strip(), f.paletteRamp(1));
    QCOMPARE(e.ColourSource(), 2);
    for (int i = 0; i < 3; ++i)
        e.cmdColour_Click();
    QCOMPARE(e.caption(), QStringLiteral("Blue"));
    // Back on Blue the strip shows the stored (computed) ramp, not the standard shades shown before.
    QCOMPARE(e.TribeShades(0), blueRamp);
    QCOMPARE(e.strip(), blueRamp);
    QVERIFY(e.strip() != shown);
    QCOMPARE(e.TribeColour(0), TribeEditor::Tribes[2].originalColour);
    QCOMPARE(e.boxText(Box::Red), QStringLiteral("163"));
}

void tst_TribeEditor::limitTextInput_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result");
    for (char d = '0'; d <= '9'; ++d)
        QTest::addRow("digit %c", d) << int(d) << QString::number(int(d));
    QTest::newRow("backspace") << 8 << "8";
    QTest::newRow("letter") << int('a') << "0";
    QTest::newRow("space") << int(' ') << "0";
    QTest::newRow("minus") << int('-') << "0";
    QTest::newRow("point") << int('.') << "0";
    QTest::newRow("enter") << 13 << "0";
    QTest::newRow("ctrl+v") << 22 << "0";
}

void tst_TribeEditor::limitTextInput()
{
    QFETCH(int, key);
    QFETCH(QString, result);
    QCOMPARE(TribeEditor::LimitTextInput(std::int16_t(key)), result);
}

void tst_TribeEditor::numberBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digit") << int(Box::Red) << "12"
                           << "12";
    QTest::newRow("emptied") << int(Box::Green) << ""
                             << "0";
    QTest::newRow("999 capped") << int(Box::Blue) << "999"
                                << "255";
    QTest::newRow("256 capped") << int(Box::Red) << "256"
                                << "255";
    QTest::newRow("255 kept") << int(Box::Red) << "255"
                              << "255";
    QTest::newRow("leading zero") << int(Box::Green) << "012"
                                  << "12";
    QTest::newRow("zeros") << int(Box::Blue) << "000"
                           << "0";
    QTest::newRow("pasted letters keep digits") << int(Box::Red) << "1a2"
                                                << "12";
    QTest::newRow("pasted minus") << int(Box::Red) << "-5"
                                  << "5";
    QTest::newRow("pasted blanks") << int(Box::Green) << " 7 "
                                   << "7";
    QTest::newRow("pasted no digits") << int(Box::Blue) << "abc"
                                      << "0";
    QTest::newRow("pasted fraction") << int(Box::Blue) << "2.5"
                                     << "25";
    QTest::newRow("pasted long number") << int(Box::Red) << "123456789012345678901"
                                        << "255";
    QTest::newRow("digits past a double") << int(Box::Green) << QString(400, u'1') << "255";
    QTest::newRow("many leading zeros") << int(Box::Blue) << QString(400, u'0') + "7"
                                        << "7";
}

void tst_TribeEditor::numberBoxes()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    Fixture f;
    TribeEditor &e = f.open();
    e.imgOriginalColour_Click(1, TribeEditor::Tribes[1].originalColour);
    QCOMPARE(e.ColourSource(), 1);

    f.type(Box(box), typed);
    QCOMPARE(e.boxText(Box(box)), shown);
    QVERIFY(!e.UpdatingBoxes());
    QCOMPARE(e.ColourSource(), TribeEditor::OtherSource);
    const std::uint32_t colour = ColourValue::of(e.boxText(Box::Red).toInt(),
                                                 e.boxText(Box::Green).toInt(),
                                                 e.boxText(Box::Blue).toInt());
    QCOMPARE(e.chosenColour(), colour);
    QCOMPARE(e.TribeColour(0), colour);
    // A typed colour shows its computed ramp on the strip, no longer the standard shades of the
    // swatch clicked before (calculateShade checks the ramps' values).
    QCOMPARE(e.strip(), e.TribeShades(0));
    QVERIFY(e.strip() != TribeEditor::StandardShadeTable[1]);
}

void tst_TribeEditor::swatchClicks()
{
    Fixture f;
    TribeEditor &e = f.open();
    QSignalSpy previews(&e, &TribeEditor::previewChanged);

    // Palette swatch 10 is black.
    e.imgBasicColour_Click(10, 0);
    QCOMPARE(e.boxText(Box::Red), QStringLiteral("0"));
    QCOMPARE(e.boxText(Box::Green), QStringLiteral("0"));
    QCOMPARE(e.boxText(Box::Blue), QStringLiteral("0"));
    QCOMPARE(e.ColourSource(), TribeEditor::OtherSource);
    QCOMPARE(e.TribeShades(0), Strip{});
    QCOMPARE(previews.count(), 1);

    e.imgBasicColour_Click(7, 37119); // 255, 144, 0
    QCOMPARE(e.boxText(Box::Red), QStringLiteral("255"));
    QCOMPARE(e.boxText(Box::Green), QStringLiteral("144"));
    QCOMPARE(e.boxText(Box::Blue), QStringLiteral("0"));
    QCOMPARE(e.chosenColour(), 37119u);
    QVERIFY(!e.UpdatingBoxes());
    QCOMPARE(previews.count(), 2);
}

void tst_TribeEditor::originalSwatchShowsStandardShades()
{
    Fixture f;
    TribeEditor &e = f.open();
    e.imgOriginalColour_Click(2, TribeEditor::Tribes[2].originalColour);

    QCOMPARE(e.SelectedTribe(), 0);
    QCOMPARE(e.ColourSource(), 2);
    // The nested change events of the boxes did not turn the source into "other".
    QVERIFY(f.nestedChanges > 0);
    QCOMPARE(e.strip(), TribeEditor::StandardShadeTable[2]);
    QCOMPARE(e.boxText(Box::Red), QStringLiteral("163"));
    QCOMPARE(e.boxText(Box::Green), QStringLiteral("119"));
    QCOMPARE(e.boxText(Box::Blue), QStringLiteral("19"));
    // The stored ramp is the computed one, as OK would write it.
    QCOMPARE(e.TribeShades(0), MiddleRamp163_119_19);
    QVERIFY(e.TribeShades(0) != TribeEditor::StandardShadeTable[2]);
    // The preview's tribe pixels show Yellow's standard shades.
    QVERIFY(previewShows(e.preview(), TribeEditor::StandardShadeTable[2]));
}

void tst_TribeEditor::customColour()
{
    Fixture f;
    TribeEditor &e = f.open();
    f.dialogs.colourAnswers << std::optional<std::uint32_t>(rgb(10, 20, 30));
    e.Command2_Click();
    QCOMPARE(f.dialogs.colourTitles, QStringList{QStringLiteral("Custom Color")});
    QCOMPARE(e.chosenColour(), rgb(10, 20, 30));
    QCOMPARE(e.boxText(Box::Red), QStringLiteral("10"));
    QCOMPARE(e.boxText(Box::Green), QStringLiteral("20"));
    QCOMPARE(e.boxText(Box::Blue), QStringLiteral("30"));
    QCOMPARE(e.ColourSource(), TribeEditor::OtherSource);
    QCOMPARE(e.TribeShades(0), DarkRamp10_20_30);
    QVERIFY(!e.UpdatingBoxes());
}

void tst_TribeEditor::customColourCancelled()
{
    Fixture f;
    TribeEditor &e = f.open();
    e.imgOriginalColour_Click(3, TribeEditor::Tribes[3].originalColour);
    const Strip ramp = e.TribeShades(0);
    const Strip strip = e.strip();
    QSignalSpy previews(&e, &TribeEditor::previewChanged);

    e.Command2_Click(); // no answer queued: cancelled
    QCOMPARE(f.dialogs.colourTitles.size(), 1);
    QCOMPARE(e.chosenColour(), TribeEditor::Tribes[3].originalColour);
    QCOMPARE(e.boxText(Box::Red), QStringLiteral("47"));
    QCOMPARE(e.ColourSource(), 3);
    QCOMPARE(e.TribeShades(0), ramp);
    QCOMPARE(e.strip(), strip);
    QCOMPARE(previews.count(), 0);
    QVERIFY(!e.UpdatingBoxes());
}

void tst_TribeEditor::okWritesTheFourRamps()
{
    Fixture f;
    GridModel &grid = f.doc.grid();
    // An undo snapshot of some other row, taken before the dialog opens.
    grid.setCurrentCell(10, PaletteDocument::ColRed);
    grid.setTextMatrix(10, PaletteDocument::ColRed, QStringLiteral("99"));
    f.doc.Colour_Changed();
    const int snapshotRow = f.doc.SnapshotRow();
    const std::uint32_t snapshotColour = f.doc.SnapshotColour();
    QCOMPARE(snapshotRow, 10);
    const GridSnapshot before = snapshot(grid);
    const Strip blue = f.paletteRamp(0), yellow = f.paletteRamp(2), green = f.paletteRamp(3);

    TribeEditor &e = f.open();
    e.cmdColour_Click(); // Red
    f.type(Box::Red, QStringLiteral("20"));
    f.type(Box::Green, QStringLiteral("200"));
    f.type(Box::Blue, QStringLiteral("90"));
    const Strip red = MiddleRamp20_200_90;
    QCOMPARE(e.TribeShades(1), red);
    QCOMPARE(grid.TextMatrix(241, 3), before.text[241 * 9 + 3]); // nothing written yet

    e.OKButton_Click();

    QCOMPARE(grid.Row(), 248);
    QCOMPARE(grid.Col(), PaletteDocument::ColSwatch);
    QCOMPARE(f.paletteRamp(1), red);
    QCOMPARE(f.paletteRamp(0), blue);
    QCOMPARE(f.paletteRamp(2), yellow);
    QCOMPARE(f.paletteRamp(3), green);
    for (int row = 217; row <= 248; ++row) {
        const auto r = std::int16_t(grid.TextMatrix(row, 3).toInt()),
                   g = std::int16_t(grid.TextMatrix(row, 4).toInt()),
                   b = std::int16_t(grid.TextMatrix(row, 5).toInt());
        const Functions::ColourTriple hsl = Functions::RgbToHsl(r, g, b);
        QCOMPARE(grid.TextMatrix(row, 6), NumberText::text(hsl[0]));
        QCOMPARE(grid.TextMatrix(row, 7), NumberText::text(hsl[1]));
        QCOMPARE(grid.TextMatrix(row, 8), NumberText::text(hsl[2]));
        QCOMPARE(grid.cellBackColor(row, 2), ColourValue::swatch(rgb(r, g, b)));
    }
    // Nothing outside the 32 tribe rows, and no undo snapshot.
    const GridSnapshot after = snapshot(grid);
    for (int row = 0; row < grid.Rows(); ++row) {
        if (row >= 217 && row <= 248)
            continue;
        for (int col = 0; col < grid.Cols(); ++col) {
            QCOMPARE(after.text[row * 9 + col], before.text[row * 9 + col]);
            QCOMPARE(after.back[row * 9 + col], before.back[row * 9 + col]);
        }
    }
    QCOMPARE(f.doc.SnapshotRow(), snapshotRow);
    QCOMPARE(f.doc.SnapshotColour(), snapshotColour);
    QVERIFY(f.doc.undoEnabled());
}

void tst_TribeEditor::okStraightAfterOpening()
{
    Fixture f;
    GridModel &grid = f.doc.grid();
    // Texts a tribe row may hold from typing or Replace All, and stale HSL values.
    grid.setTextMatrix(220, 3, QStringLiteral("007"));
    grid.setTextMatrix(220, 6, QStringLiteral("5"));
    grid.setTextMatrix(230, 8, QStringLiteral("1"));
    grid.setCellBackColor(230, 2, 0);
    const Strip ramps[4] = {f.paletteRamp(0), f.paletteRamp(1), f.paletteRamp(2), f.paletteRamp(3)};

    TribeEditor &e = f.open();
    e.OKButton_Click();

    for (int t = 0; t < 4; ++t)
        QCOMPARE(f.paletteRamp(t), ramps[t]);
    QCOMPARE(grid.TextMatrix(220, 3), QStringLiteral("7"));
    const Functions::ColourTriple hsl220 = Functions::RgbToHsl(7,
                                                               std::int16_t(grid.TextMatrix(220, 4).toInt()),
                                                               std::int16_t(grid.TextMatrix(220, 5).toInt()));
    QCOMPARE(grid.TextMatrix(220, 6), NumberText::text(hsl220[0]));
    const Functions::ColourTriple hsl230 = Functions::RgbToHsl(std::int16_t(grid.TextMatrix(230, 3).toInt()),
                                                               std::int16_t(grid.TextMatrix(230, 4).toInt()),
                                                               std::int16_t(grid.TextMatrix(230, 5).toInt()));
    QCOMPARE(grid.TextMatrix(230, 8), NumberText::text(hsl230[2]));
    QCOMPARE(grid.cellBackColor(230, 2), ColourValue::swatch(f.paletteRamp(3)[229 - 224]));
}

void tst_TribeEditor::okStoresBlackAsOne()
{
    Fixture f;
    TribeEditor &e = f.open();
    e.cmdColour_Click();
    e.cmdColour_Click(); // Yellow
    e.imgBasicColour_Click(10, 0);
    e.OKButton_Click();
    GridModel &grid = f.doc.grid();
    for (int row = 233; row <= 240; ++row) {
        QCOMPARE(grid.TextMatrix(row, 3), QStringLiteral("0"));
        QCOMPARE(grid.TextMatrix(row, 8), QStringLiteral("0"));
        QCOMPARE(grid.cellBackColor(row, 2), 1u);
    }
}

void tst_TribeEditor::cancelWritesNothing()
{
    Fixture f;
    const GridSnapshot before = snapshot(f.doc.grid());
    {
        TribeEditor &e = f.open();
        e.imgOriginalColour_Click(1, TribeEditor::Tribes[1].originalColour);
        e.cmdColour_Click();
        f.type(Box::Blue, QStringLiteral("7"));
        f.dialogs.colourAnswers << std::optional<std::uint32_t>(rgb(1, 2, 3));
        e.Command2_Click();
        QVERIFY(e.TribeShades(1) != f.paletteRamp(1));
        f.editor.reset(); // Cancel closes and drops the dialog's state
    }
    const GridSnapshot after = snapshot(f.doc.grid());
    QCOMPARE(after.text, before.text);
    QCOMPARE(after.back, before.back);
    QCOMPARE(after.row, before.row);
    QCOMPARE(after.col, before.col);
}

QTEST_GUILESS_MAIN(tst_TribeEditor)
#include "tst_TribeEditor.moc"
