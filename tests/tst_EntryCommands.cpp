// Commands on many entries: gradients, sorting, adjusting, moving, pasting, and the clipboard's texts.
// Expected colours are worked by hand from the conversions' published steps (the program's HSL, and
// OKLab from Ottosson's matrices with the exact sRGB curve), never taken from the code.
#include "DocumentFixture.h"
#include "base/ColourValue.h"
#include "colour/Functions.h"
#include "document/EntrySelection.h"
#include "editors/ColourText.h"
#include "editors/EntryCommands.h"

#include <QSignalSpy>
#include <QtTest>

using EntryCommands::SortKey;
using EntryCommands::Space;

Q_DECLARE_METATYPE(PaletteEntry)
Q_DECLARE_METATYPE(EntryCommands::Space)
Q_DECLARE_METATYPE(EntryCommands::SortKey)
Q_DECLARE_METATYPE(EntryCommands::SortOrder)
Q_DECLARE_METATYPE(QList<PaletteEntry>)

namespace {

PaletteEntry rgb(int r, int g, int b)
{
    return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
}

// Entry i holds red i, so where each colour went is read off its red.
Palette redRamp()
{
    Palette p;
    for (int i = 0; i < Palette::Size; ++i)
        p.entries[std::size_t(i)] = rgb(i, 0, 0);
    return p;
}

QList<int> range(int first, int last)
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r << i;
    return r;
}

// "index:red" for each write, the red telling which entry's colour it is in redRamp.
QString movesOf(const EntryCommands::Writes &writes)
{
    QStringList parts;
    for (const auto &w : writes)
        parts << QStringLiteral("%1:%2").arg(w.index).arg(w.colour.red);
    return parts.join(u' ');
}

} // namespace

namespace QTest {
template<>
char *toString(const PaletteEntry &t)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(t.red).arg(t.green).arg(t.blue).toUtf8().constData());
}
} // namespace QTest

class tst_EntryCommands : public QObject
{
    Q_OBJECT

private slots:
    void gradient_data();
    void gradient();
    void gradientKeepsEndsExactly_data();
    void gradientKeepsEndsExactly();
    void sortIsStable_data();
    void sortIsStable();
    void adjust_data();
    void adjust();
    void adjustKeepsWhatWasNotMoved_data();
    void adjustKeepsWhatWasNotMoved();
    void move_data();
    void move();
    void reverseAndSwapOverSelection();
    void pasteTargets();
    void readText_data();
    void readText();
    void copiedTextReadsBack();
    void selection();
    void documentGradientIsOneRepaint();
    void documentPasteTellsWhatWasLeft();
};

void tst_EntryCommands::gradient_data()
{
    QTest::addColumn<Space>("space");
    QTest::addColumn<PaletteEntry>("from");
    QTest::addColumn<PaletteEntry>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("k");
    QTest::addColumn<PaletteEntry>("expected");
    // RGB: each channel a + (b - a) k / (count - 1), halves away from zero.
    QTest::newRow("rgb black to white, middle 127.5 rounds up")
        << Space::Rgb << rgb(0, 0, 0) << rgb(255, 255, 255) << 3 << 1 << rgb(128, 128, 128);
    QTest::newRow("rgb red in fifths")
        << Space::Rgb << rgb(0, 0, 0) << rgb(255, 0, 0) << 6 << 2 << rgb(102, 0, 0);
    QTest::newRow("rgb each channel its own way")
        << Space::Rgb << rgb(10, 200, 30) << rgb(20, 100, 230) << 5 << 1 << rgb(13, 175, 80);
    // HSL on the program's scale: white (0, 0, 239) to black (0, 0, 0) meets at luminance 119.5 -> 120,
    // and HslToRgb(0, 0, 120) is 128 grey.
    QTest::newRow("hsl white to black")
        << Space::Hsl << rgb(255, 255, 255) << rgb(0, 0, 0) << 3 << 1 << rgb(128, 128, 128);
    // Red is hue 0, blue 159: the shorter way is back through magenta, -80, so the middle is hue
    // -40 + 239 = 199; HslToRgb(199, 239, 119) = (252, 0, 253).
    QTest::newRow("hsl red to blue the short way")
        << Space::Hsl << rgb(255, 0, 0) << rgb(0, 0, 255) << 3 << 1 << rgb(252, 0, 253);
    // White is grey: it takes blue's hue 159; saturation 119.5 -> 120, luminance (239 + 119) / 2 = 179.
    // HslToRgb(159, 120, 179) = (158, 159, 223).
    QTest::newRow("hsl grey end takes the other hue")
        << Space::Hsl << rgb(255, 255, 255) << rgb(0, 0, 255) << 3 << 1 << rgb(158, 159, 223);
    // OKLab: black L 0 to white L 1 meets at L 0.5, linear 0.125, sRGB 0.3886 -> 99.
    QTest::newRow("oklab black to white")
        << Space::OkLab << rgb(0, 0, 0) << rgb(255, 255, 255) << 3 << 1 << rgb(99, 99, 99);
    QTest::newRow("oklab red to blue")
        << Space::OkLab << rgb(255, 0, 0) << rgb(0, 0, 255) << 3 << 1 << rgb(140, 83, 162);
    QTest::newRow("oklab red to green, a third")
        << Space::OkLab << rgb(255, 0, 0) << rgb(0, 255, 0) << 4 << 1 << rgb(229, 135, 0);
    QTest::newRow("oklab red to green, two thirds")
        << Space::OkLab << rgb(255, 0, 0) << rgb(0, 255, 0) << 4 << 2 << rgb(179, 199, 0);
}

void tst_EntryCommands::gradient()
{
    QFETCH(Space, space);
    QFETCH(PaletteEntry, from);
    QFETCH(PaletteEntry, to);
    QFETCH(int, count);
    QFETCH(int, k);
    QFETCH(PaletteEntry, expected);
    const QList<PaletteEntry> ramp = EntryCommands::gradient(from, to, count, space);
    QCOMPARE(ramp.size(), count);
    QCOMPARE(ramp[k], expected);
}

void tst_EntryCommands::gradientKeepsEndsExactly_data()
{
    QTest::addColumn<Space>("space");
    QTest::newRow("rgb") << Space::Rgb;
    QTest::newRow("hsl") << Space::Hsl;
    QTest::newRow("oklab") << Space::OkLab;
}

void tst_EntryCommands::gradientKeepsEndsExactly()
{
    // HslToRgb(RgbToHsl(red)) is (253, 0, 0); the ends still come out as given.
    QFETCH(Space, space);
    for (int count : {2, 3, 16, 256}) {
        const QList<PaletteEntry> ramp = EntryCommands::gradient(rgb(255, 0, 0),
                                                                 rgb(12, 34, 56),
                                                                 count,
                                                                 space);
        QCOMPARE(ramp.size(), count);
        QCOMPARE(ramp.front(), rgb(255, 0, 0));
        QCOMPARE(ramp.back(), rgb(12, 34, 56));
    }
    QCOMPARE(EntryCommands::gradient(rgb(1, 2, 3), rgb(4, 5, 6), 1, space), QList<PaletteEntry>{rgb(1, 2, 3)});
}

void tst_EntryCommands::sortIsStable_data()
{
    using Order = EntryCommands::SortOrder;
    QTest::addColumn<QList<PaletteEntry>>("colours");
    QTest::addColumn<SortKey>("key");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QList<PaletteEntry>>("expected");
    // blue: hue 159, lum 119, sat 239; red: 0, 119, 239; dark red (128, 0, 0): 0, 59, 239;
    // green: 79, 119, 239; white: 0, 239, 0.
    const PaletteEntry blue = rgb(0, 0, 255), red = rgb(255, 0, 0), dark = rgb(128, 0, 0),
                       green = rgb(0, 255, 0), white = rgb(255, 255, 255), yellow = rgb(255, 255, 0);
    const QList<PaletteEntry> five{blue, red, dark, green, white};
    QTest::newRow("hue: the three of hue 0 in their order")
        << five << SortKey::Hue << Order::Ascending << QList<PaletteEntry>{red, dark, white, green, blue};
    QTest::newRow("luminance: the three of 119 in their order")
        << five << SortKey::Luminance << Order::Ascending
        << QList<PaletteEntry>{dark, blue, red, green, white};
    QTest::newRow("saturation: white first, the rest in their order")
        << five << SortKey::Saturation << Order::Ascending
        << QList<PaletteEntry>{white, blue, red, dark, green};
    // Highest first is not the ascending order turned round: the three of 119 still keep theirs.
    QTest::newRow("luminance descending: the three of 119 in their order")
        << five << SortKey::Luminance << Order::Descending
        << QList<PaletteEntry>{white, blue, red, green, dark};
    QTest::newRow("hue descending: the three of hue 0 in their order")
        << five << SortKey::Hue << Order::Descending << QList<PaletteEntry>{blue, green, red, dark, white};
    // The primaries and yellow all have the program's luminance 119 but OKLab L (Ottosson's
    // published values) blue 0.452, red 0.628, green 0.866, yellow 0.968, white 1.
    const QList<PaletteEntry> bright{yellow, blue, white, green, red};
    QTest::newRow("luminance cannot tell the primaries apart")
        << bright << SortKey::Luminance << Order::Ascending
        << QList<PaletteEntry>{yellow, blue, green, red, white};
    QTest::newRow("OKLab lightness") << bright << SortKey::OkLabLightness << Order::Ascending
                                     << QList<PaletteEntry>{blue, red, green, yellow, white};
    QTest::newRow("OKLab lightness descending") << bright << SortKey::OkLabLightness << Order::Descending
                                                << QList<PaletteEntry>{white, yellow, green, red, blue};
}

void tst_EntryCommands::sortIsStable()
{
    QFETCH(QList<PaletteEntry>, colours);
    QFETCH(SortKey, key);
    QFETCH(EntryCommands::SortOrder, order);
    QFETCH(QList<PaletteEntry>, expected);
    QCOMPARE(EntryCommands::sorted(colours, key, order), expected);

    // Over entries 10..14 of a palette, the rest untouched.
    Palette p;
    for (int k = 0; k < 5; ++k)
        p.entries[std::size_t(k) + 10] = colours[k];
    const EntryCommands::Writes writes = EntryCommands::planSort(p, range(10, 14), key, order);
    QCOMPARE(writes.size(), 5);
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(writes[k].index, 10 + k);
        QCOMPARE(writes[k].colour, expected[k]);
    }
}

void tst_EntryCommands::adjust_data()
{
    QTest::addColumn<PaletteEntry>("colour");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("lightness");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("contrast");
    QTest::addColumn<PaletteEntry>("expected");
    // Red is (0, 239, 119); 40 steps on, HslToRgb(40, 239, 119) gives (252, 253, 0), which reads back
    // as luminance floor(253 / 510 * 239) = 118. Green must be 254 for 119; with blue 0 and red 252
    // the hue is (2 - 252 / 254) * 239 / 6 -> 40 and the saturation 239: one step from HslToRgb's.
    QTest::newRow("hue +40 turns red to yellow, its luminance kept")
        << rgb(255, 0, 0) << 40 << 0 << 0 << 0 << 0 << rgb(252, 254, 0);
    // -40 wraps to 199: blue 254 for luminance 119, then red 253 for hue (4 + 253 / 254) * 239 / 6
    // -> 199 (252 gives 198).
    QTest::newRow("hue -40 wraps round") << rgb(255, 0, 0) << -40 << 0 << 0 << 0 << 0 << rgb(253, 0, 254);
    // A grey of luminance 119: 127 * 239 / 255 = 119.03 (126 gives 118).
    QTest::newRow("saturation -239 makes red a grey")
        << rgb(255, 0, 0) << 0 << -239 << 0 << 0 << 0 << rgb(127, 127, 127);
    // 128 * 239 / 255 = 119.97 reads back as 119; the grey of 120 is 129.
    QTest::newRow("lightness +120 lifts black to the grey of 120")
        << rgb(0, 0, 0) << 0 << 0 << 120 << 0 << 0 << rgb(129, 129, 129);
    // Nothing of its HSL changes, so the colour is not sent through HslToRgb's loss.
    QTest::newRow("saturation held at 239 keeps red exactly")
        << rgb(255, 0, 0) << 0 << 10 << 0 << 0 << 0 << rgb(255, 0, 0);
    QTest::newRow("turning a grey keeps it exactly")
        << rgb(128, 128, 128) << 60 << 0 << 0 << 0 << 0 << rgb(128, 128, 128);
    QTest::newRow("brightness +20, held to 255")
        << rgb(10, 250, 100) << 0 << 0 << 0 << 20 << 0 << rgb(30, 255, 120);
    // Contrast +100 doubles the distance from 127.5: 100 -> 72.5 -> 73; 200 -> 272.5 -> 255.
    QTest::newRow("contrast +100") << rgb(100, 200, 127) << 0 << 0 << 0 << 0 << 100 << rgb(73, 255, 127);
    QTest::newRow("contrast -100 gives middle grey")
        << rgb(0, 90, 255) << 0 << 0 << 0 << 0 << -100 << rgb(128, 128, 128);
    QTest::newRow("nothing asked, nothing changed") << rgb(9, 3, 6) << 0 << 0 << 0 << 0 << 0 << rgb(9, 3, 6);
}

void tst_EntryCommands::adjustKeepsWhatWasNotMoved_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("lightness");
    QTest::newRow("hue +40") << 40 << 0 << 0;
    QTest::newRow("hue -100") << -100 << 0 << 0;
    QTest::newRow("hue +1") << 1 << 0 << 0;
    QTest::newRow("saturation -60") << 0 << -60 << 0;
    QTest::newRow("saturation +30") << 0 << 30 << 0;
    QTest::newRow("lightness +30") << 0 << 0 << 30;
    QTest::newRow("lightness -50") << 0 << 0 << -50;
}

// Over colours every 5 steps of each channel (140608 of them), what the sliders that stayed at 0
// keep. HslToRgb rounds each channel down, so its colour alone reads back a step darker (hue +40
// lowered Lum. by 1 on nearly all of them).
void tst_EntryCommands::adjustKeepsWhatWasNotMoved()
{
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, lightness);
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 5) {
                const Functions::ColourTriple before = Functions::RgbToHsl(std::int16_t(r),
                                                                           std::int16_t(g),
                                                                           std::int16_t(b));
                const PaletteEntry out = EntryCommands::adjusted(rgb(r, g, b),
                                                                 {hue, saturation, lightness, 0, 0});
                const Functions::ColourTriple after = Functions::RgbToHsl(out.red, out.green, out.blue);
                const int wantLum = std::clamp(before[2] + lightness, 0, 239);
                const int wantSat = std::clamp(before[1] + saturation, 0, 239);
                const int wantHue = ((before[0] + hue) % 239 + 239) % 239;
                const QString where = QStringLiteral("(%1, %2, %3) gave (%4, %5, %6)")
                                          .arg(r)
                                          .arg(g)
                                          .arg(b)
                                          .arg(out.red)
                                          .arg(out.green)
                                          .arg(out.blue);
                // The luminance is what was asked, whichever slider moved.
                QVERIFY2(after[2] == wantLum, qPrintable(where));
                // A turn of hue alone keeps the saturation within a step.
                if (!saturation && !lightness)
                    QVERIFY2(std::abs(after[1] - wantSat) <= 1, qPrintable(where));
                // Away from black, white and grey the scale has room: a few steps at most.
                if (wantLum >= 20 && wantLum <= 219 && wantSat >= 20) {
                    int dh = std::abs(after[0] - wantHue) % 240;
                    dh = std::min(dh, 240 - dh);
                    QVERIFY2(dh <= 4, qPrintable(where));
                    QVERIFY2(std::abs(after[1] - wantSat) <= 4, qPrintable(where));
                }
            }
        }
    }
}

void tst_EntryCommands::adjust()
{
    QFETCH(PaletteEntry, colour);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, lightness);
    QFETCH(int, brightness);
    QFETCH(int, contrast);
    QFETCH(PaletteEntry, expected);
    QCOMPARE(EntryCommands::adjusted(colour, {hue, saturation, lightness, brightness, contrast}), expected);
}

void tst_EntryCommands::move_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("writes");
    // Entries 2 and 3 taken out of 0 1 2 3 4 5 6 7 and put in at 5: 0 1 4 5 6 2 3 7.
    QTest::newRow("move two on") << QList<int>{2, 3} << 5 << false << "2:4 3:5 4:6 5:2 6:3";
    QTest::newRow("move two back") << QList<int>{5, 6} << 1 << false << "1:5 2:6 3:1 4:2 5:3 6:4";
    QTest::newRow("move with a gap closes it") << QList<int>{1, 3} << 0 << false << "0:1 1:3 2:0 3:2";
    QTest::newRow("copy writes only the target") << QList<int>{2, 3} << 5 << true << "5:2 6:3";
    QTest::newRow("copy past the end is held inside") << QList<int>{0, 1} << 255 << true << "254:0 255:1";
    QTest::newRow("move onto itself changes nothing") << QList<int>{4, 5} << 4 << false << "";
}

void tst_EntryCommands::move()
{
    QFETCH(QList<int>, indexes);
    QFETCH(int, target);
    QFETCH(bool, copy);
    QFETCH(QString, writes);
    QCOMPARE(movesOf(EntryCommands::planMove(redRamp(), indexes, target, copy)), writes);
}

void tst_EntryCommands::reverseAndSwapOverSelection()
{
    // A selection with gaps reverses only its own entries.
    QCOMPARE(movesOf(EntryCommands::planReverse(redRamp(), {9, 3, 5})), QStringLiteral("3:9 5:5 9:3"));
    QCOMPARE(movesOf(EntryCommands::planSwap(redRamp(), 200, 7)), QStringLiteral("200:7 7:200"));
    QVERIFY(EntryCommands::planSwap(redRamp(), 7, 7).isEmpty());
    QVERIFY(EntryCommands::planSwap(redRamp(), 7, 256).isEmpty());
    QVERIFY(EntryCommands::planReverse(redRamp(), {4}).isEmpty());
    // A gradient over a selection with gaps spreads across the selected entries only.
    const EntryCommands::Writes g = EntryCommands::planGradient(redRamp(), {10, 20, 40}, Space::Rgb);
    QCOMPARE(movesOf(g), QStringLiteral("10:10 20:25 40:40"));
}

void tst_EntryCommands::pasteTargets()
{
    QCOMPARE(EntryCommands::pasteTargets(300, 200, {}), range(200, 255));
    QCOMPARE(EntryCommands::pasteTargets(3, 5, {5}), range(5, 7));
    // Into the selection, as many as it holds.
    QCOMPARE(EntryCommands::pasteTargets(16, 0, {40, 41, 50}), (QList<int>{40, 41, 50}));
    QCOMPARE(EntryCommands::pasteTargets(2, 0, {40, 41, 50}), (QList<int>{40, 41}));
}

void tst_EntryCommands::readText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<PaletteEntry>("first");
    QTest::addColumn<PaletteEntry>("last");
    QTest::addColumn<QString>("error"); // a piece of the message, empty when the text reads
    const PaletteEntry none;
    QTest::newRow("#rrggbb lines") << "#ff0000\n#00FF80\n" << 2 << rgb(255, 0, 0) << rgb(0, 255, 128) << "";
    QTest::newRow("hex list without #, CR LF")
        << "ff0044\r\n0a0b0c" << 2 << rgb(255, 0, 68) << rgb(10, 11, 12) << "";
    QTest::newRow("hex on one line, commas and semicolons")
        << "  #FFaa00, #000000; 123456 " << 3 << rgb(255, 170, 0) << rgb(0x12, 0x34, 0x56) << "";
    QTest::newRow("r g b lines with a name") << "255 0 0\n0 128 255 Sky blue\n"
                                             << 2 << rgb(255, 0, 0) << rgb(0, 128, 255) << "";
    QTest::newRow("r,g,b") << "1, 2, 3" << 1 << rgb(1, 2, 3) << rgb(1, 2, 3) << "";
    QTest::newRow("comments and blank lines")
        << "// from a site\n\n# note\n;x\n#010203" << 1 << rgb(1, 2, 3) << rgb(1, 2, 3) << "";
    QTest::newRow("GIMP palette") << "GIMP Palette\nName: Sea\nColumns: 4\n#\n  1   2   3\tA\n 40 50 60 B\n"
                                  << 2 << rgb(1, 2, 3) << rgb(40, 50, 60) << "";
    QTest::newRow("JASC palette") << "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n"
                                  << 2 << rgb(1, 2, 3) << rgb(4, 5, 6) << "";
    QTest::newRow("a word") << "hello" << 0 << none << none << "Line 1";
    QTest::newRow("short hex on line 2") << "#ff0000\n#ff00" << 0 << none << none << "Line 2";
    QTest::newRow("a channel past 255") << "255 0 300" << 0 << none << none << "\"300\"";
    QTest::newRow("two numbers") << "1 2" << 0 << none << none << "Line 1";
    QTest::newRow("empty") << "" << 0 << none << none << "no colours";
    // Lines of separators alone are passed over as blank lines.
    QTest::newRow("a comma alone") << "," << 0 << none << none << "no colours";
    QTest::newRow("separators alone on many lines") << " ;\n,,\t,\r\n;" << 0 << none << none << "no colours";
    QTest::newRow("a line of commas after a colour") << "255,0,0\n,,\n"
                                                     << 1 << rgb(255, 0, 0) << rgb(255, 0, 0) << "";
    QTest::newRow("separator lines between hex colours")
        << "#010203\n , \n#040506" << 2 << rgb(1, 2, 3) << rgb(4, 5, 6) << "";
    QTest::newRow("broken JASC count") << "JASC-PAL\n0100\n3\n1 2 3\n" << 0 << none << none << "line 5";
}

void tst_EntryCommands::readText()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(PaletteEntry, first);
    QFETCH(PaletteEntry, last);
    QFETCH(QString, error);
    const ColourText::ReadResult read = ColourText::read(text);
    if (!error.isEmpty()) {
        QVERIFY(!read.ok());
        QVERIFY2(read.error.contains(error), qPrintable(read.error));
        return;
    }
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.count, count);
    QCOMPARE(read.colours.front(), first);
    QCOMPARE(read.colours.back(), last);
}

void tst_EntryCommands::copiedTextReadsBack()
{
    QList<PaletteEntry> colours;
    for (int i = 0; i < 16; ++i)
        colours << rgb(i * 16, 255 - i, i % 3 * 100);
    const QString hex = ColourText::hexLines(colours);
    QCOMPARE(hex.count(u'\n'), 16);
    QVERIFY(hex.startsWith(QStringLiteral("#00ff00\n#10fe64\n")));
    QCOMPARE(ColourText::read(hex).colours, colours);

    // The GIMP palette is read back by the program's own GIMP reader, names and all.
    const QByteArray gpl = ColourText::gimpPalette(colours.mid(0, 3),
                                                   {QStringLiteral("Sea")},
                                                   128,
                                                   QStringLiteral("Copied"));
    const PaletteReadResult file = readGpl(gpl, QStringLiteral("clip"));
    QVERIFY2(file.ok(), qPrintable(file.error));
    QCOMPARE(file.count, 3);
    QCOMPARE(file.palette.entries[2], colours[2]);
    QCOMPARE(file.palette.names,
             (QStringList{QStringLiteral("Sea"), QStringLiteral("Index 129"), QStringLiteral("Index 130")}));
    QCOMPARE(file.palette.title, QStringLiteral("Copied"));

    // 300 colours: all counted, the first 256 kept.
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral("%1 0 0\n").arg(i % 256);
    const ColourText::ReadResult read = ColourText::read(many);
    QCOMPARE(read.count, 300);
    QCOMPARE(read.colours.size(), 256);
}

void tst_EntryCommands::selection()
{
    EntrySelection s;
    QSignalSpy changed(&s, &EntrySelection::changed);
    s.select(16);
    s.extendTo(31); // Shift+click, or a drag
    QCOMPARE(s.indexes(), range(16, 31));
    s.extendTo(10); // the anchor stays at 16
    QCOMPARE(s.indexes(), range(10, 16));
    s.toggle(12); // Ctrl+click removes, and moves the anchor
    QCOMPARE(s.count(), 6);
    QVERIFY(!s.contains(12));
    s.toggle(40);
    s.addRange(42); // Ctrl+Shift adds 40..42
    QCOMPARE(s.first(), 10);
    QCOMPARE(s.last(), 42);
    QCOMPARE(s.count(), 9);
    const int before = int(changed.size());
    s.addRange(42); // no change, no signal
    QCOMPARE(int(changed.size()), before);
    s.select(300);
    QCOMPARE(s.count(), 9);
}

void tst_EntryCommands::documentGradientIsOneRepaint()
{
    DocumentFixture f;
    setEntry(f.doc, 16, 0, 0, 0);
    setEntry(f.doc, 31, 255, 255, 255);
    f.grid().setCurrentCell(5, PaletteDocument::ColGreen);
    QSignalSpy repaint(&f.grid(), &QAbstractItemModel::dataChanged);
    EntryCommands::gradient(f.doc, range(16, 31), Space::Rgb);
    QCOMPARE(repaint.size(), 1);
    // 255 * 8 / 15 = 136
    QCOMPARE(f.row(25), (QStringList{"136", "136", "136", "0", "0", "127"}));
    QCOMPARE(f.row(17), (QStringList{"0", "0", "0", "0", "0", "0"}));
    QCOMPARE(f.row(33), (QStringList{"0", "0", "0", "0", "0", "0"}));
    QCOMPARE(f.grid().cellBackColor(25, PaletteDocument::ColSwatch), ColourValue::of(136, 136, 136));
    QCOMPARE(f.grid().Row(), 5);
    QCOMPARE(f.grid().Col(), int(PaletteDocument::ColGreen));
}

void tst_EntryCommands::documentPasteTellsWhatWasLeft()
{
    DocumentFixture f;
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("#0000%1\n").arg(i % 256, 2, 16, QLatin1Char('0'));
    const ColourText::ReadResult read = ColourText::read(text);
    const QString said = EntryCommands::paste(f.doc, read.colours, read.count, 200, {});
    QVERIFY2(said.contains(QStringLiteral("56 of the 300")), qPrintable(said));
    QCOMPARE(f.row(201).mid(0, 3), (QStringList{"0", "0", "0"}));
    QCOMPARE(f.row(256).mid(0, 3), (QStringList{"0", "0", "55"}));
    QCOMPARE(f.row(200).mid(0, 3), (QStringList{"0", "0", "0"}));
    // Everything found a place: nothing to say.
    QVERIFY(EntryCommands::paste(f.doc, read.colours.mid(0, 16), 16, 128, {}).isEmpty());
    QCOMPARE(f.row(129 + 15).mid(0, 3), (QStringList{"0", "0", "15"}));
}

QTEST_GUILESS_MAIN(tst_EntryCommands)
#include "tst_EntryCommands.moc"
