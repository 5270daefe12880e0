/*
 * Pins the results of two colour conversions, RgbToHsl and HslToRgb, to exact integers. Tables
 * check chosen triples, the way back from HSL, and inputs outside the ranges, which must act like
 * their clamped forms. Two sweeps then run every RGB colour and every HSL triple through both
 * functions, so a change of rounding that the tables miss can still show up there. RGB channels
 * run from 0 to 255, hue from 0 to 240, and saturation and luminance from 0 to 239. The tests
 * share no state.
 */
#include "colour/Functions.h"

#include <QtTest>

#include <array>
#include <bitset>
#include <cstdlib>

using Functions::ColourTriple;
using Functions::HslToRgb;
using Functions::RgbToHsl;

Q_DECLARE_METATYPE(ColourTriple)

namespace {
// The casts are needed because braces allow no narrowing from int to std::int16_t. Arguments must
// fit that type, as the -32768 and 32767 used below just do.
ColourTriple triple(int a, int b, int c)
{
    return {std::int16_t(a), std::int16_t(b), std::int16_t(c)};
}
} // namespace

class tst_Functions : public QObject
{
    Q_OBJECT

private slots:
    void rgbToHsl_data();
    void rgbToHsl();
    void hslToRgb_data();
    void hslToRgb();
    void outOfRangeInputsAreClamped_data();
    void outOfRangeInputsAreClamped();
    void factsOverAllColours();
    void factsOverAllHslTriples();
};

void tst_Functions::rgbToHsl_data()
{
    QTest::addColumn<ColourTriple>("rgb");
    QTest::addColumn<ColourTriple>("hsl");
    // What HslToRgb makes of the hsl column. It often differs from rgb, because whole-number steps
    // of HSL lose part of the colour.
    QTest::addColumn<ColourTriple>("back");

    QTest::newRow("pure red") << triple(255, 0, 0) << triple(0, 239, 119) << triple(253, 0, 0);
    QTest::newRow("pure green") << triple(0, 255, 0) << triple(79, 239, 119) << triple(4, 253, 0);
    QTest::newRow("pure blue") << triple(0, 0, 255) << triple(159, 239, 119) << triple(0, 2, 253);
    QTest::newRow("yellow") << triple(255, 255, 0) << triple(39, 239, 119) << triple(253, 248, 0);
    QTest::newRow("cyan") << triple(0, 255, 255) << triple(119, 239, 119) << triple(0, 253, 250);
    // Hue 200 is the one value from 0 to 239 that no colour gives, as factsOverAllColours()
    // checks; magenta lands on 201.
    QTest::newRow("magenta gives 201") << triple(255, 0, 255) << triple(201, 239, 119) << triple(253, 0, 242);
    QTest::newRow("white") << triple(255, 255, 255) << triple(0, 0, 239) << triple(255, 255, 255);
    QTest::newRow("black") << triple(0, 0, 0) << triple(0, 0, 0) << triple(0, 0, 0);
    // The way back from luminance 119 is 119 / 239 * 255 = 126.97, cut to 126, so the grey loses
    // two.
    QTest::newRow("grey 128 comes back darker")
        << triple(128, 128, 128) << triple(0, 0, 119) << triple(126, 126, 126);
    QTest::newRow("near black") << triple(1, 1, 1) << triple(0, 0, 0) << triple(0, 0, 0);
    QTest::newRow("200,100,50") << triple(200, 100, 50) << triple(13, 143, 117) << triple(199, 98, 50);
    QTest::newRow("12,34,56") << triple(12, 34, 56) << triple(139, 154, 31) << triple(11, 33, 54);
    QTest::newRow("cornflower") << triple(100, 149, 237) << triple(145, 189, 157) << triple(98, 148, 236);
    QTest::newRow("255,0,128") << triple(255, 0, 128) << triple(220, 239, 119) << triple(253, 0, 121);
    QTest::newRow("H exactly 0.5 rounds to even")
        << triple(254, 127, 0) << triple(20, 239, 119) << triple(253, 127, 0);
    // This row and the next swap green and blue: saturation 119 and luminance 5 stay, and only the
    // hue moves, from 19 to 221.
    QTest::newRow("single rounding 9,6,3") << triple(9, 6, 3) << triple(19, 119, 5) << triple(7, 5, 2);
    QTest::newRow("single rounding 9,3,6") << triple(9, 3, 6) << triple(221, 119, 5) << triple(7, 2, 5);
}

void tst_Functions::rgbToHsl()
{
    QFETCH(ColourTriple, rgb);
    QFETCH(ColourTriple, hsl);
    QFETCH(ColourTriple, back);
    const ColourTriple got = RgbToHsl(rgb[0], rgb[1], rgb[2]);
    QCOMPARE(got, hsl);
    QCOMPARE(HslToRgb(got[0], got[1], got[2]), back);
}

void tst_Functions::hslToRgb_data()
{
    QTest::addColumn<ColourTriple>("hsl");
    QTest::addColumn<ColourTriple>("rgb");

    QTest::newRow("hue 0") << triple(0, 239, 120) << triple(255, 1, 1);
    QTest::newRow("hue 40") << triple(40, 239, 120) << triple(253, 255, 1);
    QTest::newRow("hue 80") << triple(80, 239, 120) << triple(1, 255, 3);
    QTest::newRow("hue 120") << triple(120, 239, 120) << triple(1, 251, 255);
    QTest::newRow("hue 160") << triple(160, 239, 120) << triple(5, 1, 255);
    QTest::newRow("hue 200") << triple(200, 239, 120) << triple(255, 1, 249);
    // Hue 239 is a full turn and equals hue 0. Hue 240 is still accepted and goes one step beyond,
    // which lifts green from 1 to 7.
    QTest::newRow("hue 239 is red again") << triple(239, 239, 120) << triple(255, 1, 1);
    QTest::newRow("hue 240 one past red") << triple(240, 239, 120) << triple(255, 7, 1);
    // Luminance 119 lies just below half of 239 and 120 just above. At full saturation 119 cannot
    // bring red up to 255, while 120 cannot bring green and blue down to 0.
    QTest::newRow("lum 119") << triple(0, 239, 119) << triple(253, 0, 0);
    QTest::newRow("white") << triple(0, 0, 239) << triple(255, 255, 255);
    QTest::newRow("grey 120") << triple(0, 0, 120) << triple(128, 128, 128);
    QTest::newRow("black") << triple(0, 0, 0) << triple(0, 0, 0);
    QTest::newRow("160,120,200") << triple(160, 120, 200) << triple(193, 192, 234);
    QTest::newRow("30,60,90") << triple(30, 60, 90) << triple(120, 108, 71);
    QTest::newRow("100,50,20") << triple(100, 50, 20) << triple(16, 25, 21);
    QTest::newRow("single rounding 7,216,213") << triple(7, 216, 213) << triple(252, 211, 202);
    // Saturation 0 gives floor(l * 255) in every channel, whatever the hue.
    QTest::newRow("grey lum 100") << triple(17, 0, 100) << triple(106, 106, 106);
    QTest::newRow("grey lum 140") << triple(230, 0, 140) << triple(149, 149, 149);
    // 160 / 239 * 255 = 170.7 and the result is 170, so the fraction is cut, not rounded.
    QTest::newRow("grey lum 160") << triple(0, 0, 160) << triple(170, 170, 170);
    QTest::newRow("grey lum 180") << triple(0, 0, 180) << triple(192, 192, 192);
    QTest::newRow("grey lum 200") << triple(0, 0, 200) << triple(213, 213, 213);
    QTest::newRow("grey lum 220") << triple(0, 0, 220) << triple(234, 234, 234);
}

void tst_Functions::hslToRgb()
{
    QFETCH(ColourTriple, hsl);
    QFETCH(ColourTriple, rgb);
    QCOMPARE(HslToRgb(hsl[0], hsl[1], hsl[2]), rgb);
}

void tst_Functions::outOfRangeInputsAreClamped_data()
{
    QTest::addColumn<bool>("toHsl");
    QTest::addColumn<ColourTriple>("input");
    QTest::addColumn<ColourTriple>("clamped");

    QTest::newRow("rgb negative and high") << true << triple(-5, 300, 0) << triple(0, 255, 0);
    QTest::newRow("rgb extremes") << true << triple(-32768, 32767, 128) << triple(0, 255, 128);
    QTest::newRow("hsl luminance 240 at saturation 0") << false << triple(0, 0, 240) << triple(0, 0, 239);
    QTest::newRow("hsl all out") << false << triple(300, -1, 500) << triple(240, 0, 239);
    QTest::newRow("hsl extremes") << false << triple(-32768, 32767, -32768) << triple(0, 239, 0);
}

void tst_Functions::outOfRangeInputsAreClamped()
{
    QFETCH(bool, toHsl);
    QFETCH(ColourTriple, input);
    QFETCH(ColourTriple, clamped);
    auto convert = toHsl ? RgbToHsl : HslToRgb;
    QCOMPARE(convert(input[0], input[1], input[2]), convert(clamped[0], clamped[1], clamped[2]));
}

// Over all 16,777,216 colours: which hues, saturations and luminances occur, and what a round trip
// gives back.
void tst_Functions::factsOverAllColours()
{
    // One bit for each value from 0 to 239. set() throws on a higher position, so the range check
    // below must come first and skip the colour.
    std::bitset<240> hues, sats, lums;
    int unchanged = 0;
    int largestChange = 0;
    // Failures are only noted in flags and checked after the loops, since a QVERIFY on each colour
    // would run more than 16 million times.
    bool outOfRange = false;
    bool greyNotDarker = false;
    bool otherUnchanged = false;
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                const ColourTriple hsl = RgbToHsl(std::int16_t(r), std::int16_t(g), std::int16_t(b));
                if (hsl[0] < 0 || hsl[0] > 239 || hsl[1] < 0 || hsl[1] > 239 || hsl[2] < 0 || hsl[2] > 239) {
                    outOfRange = true;
                    continue;
                }
                hues.set(hsl[0]);
                sats.set(hsl[1]);
                lums.set(hsl[2]);
                const ColourTriple back = HslToRgb(hsl[0], hsl[1], hsl[2]);
                const int change = std::max(
                    {std::abs(back[0] - r), std::abs(back[1] - g), std::abs(back[2] - b)});
                largestChange = std::max(largestChange, change);
                if (change == 0) {
                    ++unchanged;
                    if (!((r == 0 && g == 0 && b == 0) || (r == 255 && g == 255 && b == 255)))
                        otherUnchanged = true;
                } else if (r == g && g == b && !(back[0] < r && back[1] < r && back[2] < r)) {
                    // A grey other than black and white must come back lower in all three
                    // channels, as 128 does with 126.
                    greyNotDarker = true;
                }
            }
        }
    }
    QVERIFY(!outOfRange);
    for (int v = 0; v < 240; ++v) {
        QCOMPARE(hues.test(v), v != 200);
        QCOMPARE(sats.test(v), v != 238);
        QVERIFY(lums.test(v));
    }
    QCOMPARE(unchanged, 2);
    QVERIFY(!otherUnchanged);
    QVERIFY(!greyNotDarker);
    // Magenta alone already shows a change of 13 in blue, from 255 to 242; no channel may move by
    // more than 14.
    QCOMPARE(largestChange, 14);
}

// Over every hue 0..240 and saturation and luminance 0..239, HslToRgb then RgbToHsl gives back only
// black and white.
void tst_Functions::factsOverAllHslTriples()
{
    QList<ColourTriple> unchanged;
    // 241 hues by 240 by 240 is 13,881,600 triples. Hue 240 is included because HslToRgb takes it,
    // though RgbToHsl never returns it.
    for (int h = 0; h <= 240; ++h) {
        for (int s = 0; s <= 239; ++s) {
            for (int l = 0; l <= 239; ++l) {
                const ColourTriple rgb = HslToRgb(std::int16_t(h), std::int16_t(s), std::int16_t(l));
                QVERIFY(rgb[0] >= 0 && rgb[0] <= 255 && rgb[1] >= 0 && rgb[1] <= 255 && rgb[2] >= 0
                        && rgb[2] <= 255);
                if (RgbToHsl(rgb[0], rgb[1], rgb[2]) == triple(h, s, l))
                    unchanged.append(triple(h, s, l));
            }
        }
    }
    // Black reached with hue 17 does not count, because RgbToHsl gives hue 0 for black. The order
    // of the list follows the loops, so black comes before white.
    QCOMPARE(unchanged, (QList<ColourTriple>{triple(0, 0, 0), triple(0, 0, 239)}));
    // HslToRgb(0, 239, 120) gives 255, 1, 1, which comes back with luminance 119: an example of a
    // triple that is not kept.
    QCOMPARE(RgbToHsl(255, 1, 1), triple(0, 239, 119));
}

QTEST_GUILESS_MAIN(tst_Functions)
#include "tst_Functions.moc"
