/*
 * Checks colour-difference, sRGB-to-Lab and colour-blindness code, then the tribe report built on
 * top of them. The tests climb step by step: ciede2000 against a table and against a second
 * implementation kept here, then the transfer curve and the Lab conversion, then the simulation
 * matrices and the colours and pictures seen through them. The last three tests send whole
 * palettes through that chain, so an error in an early step can show up again in the tribe
 * figures. No state is shared between tests: each builds its input itself or fetches it from its
 * data table.
 */
#include "colour/ColourVision.h"
#include "editors/TribeVision.h"

#include <QtTest>

#include <random>

using namespace ColourVision;
using namespace TribeVision;

// Data tables keep their values in QVariant, so Vision has to be a known metatype before
// addColumn<Vision> and QFETCH(Vision, ...) can carry it.
Q_DECLARE_METATYPE(ColourVision::Vision)

namespace {

// The four entries lie eight apart and the arguments come in palette order: blue, green, yellow,
// red. The report tests expect the same order as the numbers 0 to 3 in a pair's first and second,
// so swapping two arguments here changes which pair a test looks at.
Palette withTribeBases(PaletteEntry blue, PaletteEntry green, PaletteEntry yellow, PaletteEntry red)
{
    Palette p;
    p.entries[220] = blue;
    p.entries[228] = green;
    p.entries[236] = yellow;
    p.entries[244] = red;
    return p;
}

// The game's standard shade 4 of each tribe.
Palette standardBases()
{
    return withTribeBases({49, 57, 206}, {41, 173, 99}, {165, 115, 16}, {165, 16, 0});
}

} // namespace

class tst_ColourVision : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared. A slot whose name ends in
    // _data is no test of its own: it fills the table for the slot of the same name, which then
    // runs once for each row.
    void ciede2000MatchesPublishedPairs_data();
    void ciede2000MatchesPublishedPairs();
    void ciede2000MatchesTheTextbookFormula();
    void transferCurve_data();
    void transferCurve();
    void labOfSrgb_data();
    void labOfSrgb();
    void simulationMatricesArePublishedOnes_data();
    void simulationMatricesArePublishedOnes();
    void simulatedColours_data();
    void simulatedColours();
    void simulatedPicture();
    void tribeReportOfStandardShades();
    void tribeReportFlagsPairsUnderTen();
    void tribeReportOfOneColourFlagsEverything();
};

void tst_ColourVision::ciede2000MatchesPublishedPairs_data()
{
    // QFETCH finds a column by this name and type, and a row must stream its values in the order
    // the columns are added here.
    QTest::addColumn<double>("l1");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("b1");
    QTest::addColumn<double>("l2");
    QTest::addColumn<double>("a2");
    QTest::addColumn<double>("b2");
    QTest::addColumn<double>("expected");
    // Sharma, Wu and Dalal (2005), Table 1: the 34 pairs and their CIEDE2000 differences.
    // clang-format off
    QTest::newRow("1")  << 50.0000 <<  2.6772 << -79.7751 << 50.0000 <<  0.0000 << -82.7485 <<  2.0425;
    QTest::newRow("2")  << 50.0000 <<  3.1571 << -77.2803 << 50.0000 <<  0.0000 << -82.7485 <<  2.8615;
    QTest::newRow("3")  << 50.0000 <<  2.8361 << -74.0200 << 50.0000 <<  0.0000 << -82.7485 <<  3.4412;
    // Rows 4 to 6 move the first colour further from the second, from about 2.1 to 2.9 in plain
    // Lab distance, yet the expected value stays 1.0000. In this blue region the rotation term
    // weighs chroma and hue differences against each other, so a missing term or a wrong sign
    // shows here.
    QTest::newRow("4")  << 50.0000 << -1.3802 << -84.2814 << 50.0000 <<  0.0000 << -82.7485 <<  1.0000;
    QTest::newRow("5")  << 50.0000 << -1.1848 << -84.8006 << 50.0000 <<  0.0000 << -82.7485 <<  1.0000;
    QTest::newRow("6")  << 50.0000 << -0.9009 << -85.5211 << 50.0000 <<  0.0000 << -82.7485 <<  1.0000;
    // One colour of this pair is neutral and so has no hue; row 8 is the same pair the other way
    // round and must give the same number.
    QTest::newRow("7")  << 50.0000 <<  0.0000 <<   0.0000 << 50.0000 << -1.0000 <<   2.0000 <<  2.3669;
    QTest::newRow("8")  << 50.0000 << -1.0000 <<   2.0000 << 50.0000 <<  0.0000 <<   0.0000 <<  2.3669;
    // Rows 9 to 12 change b2 by 0.0001 at a time, yet the result jumps from 7.1792 to 7.2195. The
    // hues lie close to 360 and 180: while they are at most 180 apart their mean is about 270, and
    // once the gap passes 180 the mean flips to about 90.
    QTest::newRow("9")  << 50.0000 <<  2.4900 <<  -0.0010 << 50.0000 << -2.4900 <<   0.0009 <<  7.1792;
    QTest::newRow("10") << 50.0000 <<  2.4900 <<  -0.0010 << 50.0000 << -2.4900 <<   0.0010 <<  7.1792;
    QTest::newRow("11") << 50.0000 <<  2.4900 <<  -0.0010 << 50.0000 << -2.4900 <<   0.0011 <<  7.2195;
    QTest::newRow("12") << 50.0000 <<  2.4900 <<  -0.0010 << 50.0000 << -2.4900 <<   0.0012 <<  7.2195;
    // The same flip on the other axis: the hues are close to 90 and 270, and the mean goes from
    // about 180 to about 0 when a2 grows past 0.0010.
    QTest::newRow("13") << 50.0000 << -0.0010 <<   2.4900 << 50.0000 <<  0.0009 <<  -2.4900 <<  4.8045;
    QTest::newRow("14") << 50.0000 << -0.0010 <<   2.4900 << 50.0000 <<  0.0010 <<  -2.4900 <<  4.8045;
    QTest::newRow("15") << 50.0000 << -0.0010 <<   2.4900 << 50.0000 <<  0.0011 <<  -2.4900 <<  4.7461;
    QTest::newRow("16") << 50.0000 <<  2.5000 <<   0.0000 << 50.0000 <<  0.0000 <<  -2.5000 <<  4.3065;
    QTest::newRow("17") << 50.0000 <<  2.5000 <<   0.0000 << 73.0000 << 25.0000 << -18.0000 << 27.1492;
    QTest::newRow("18") << 50.0000 <<  2.5000 <<   0.0000 << 61.0000 << -5.0000 <<  29.0000 << 22.8977;
    QTest::newRow("19") << 50.0000 <<  2.5000 <<   0.0000 << 56.0000 << -27.0000 << -3.0000 << 31.9030;
    QTest::newRow("20") << 50.0000 <<  2.5000 <<   0.0000 << 58.0000 << 24.0000 <<  15.0000 << 19.4535;
    // Rows 21 to 24 are four different steps from one colour, between about 0.8 and 0.9 long in
    // plain Lab distance, that the weighting brings to the same 1.0000.
    QTest::newRow("21") << 50.0000 <<  2.5000 <<   0.0000 << 50.0000 <<  3.1736 <<   0.5854 <<  1.0000;
    QTest::newRow("22") << 50.0000 <<  2.5000 <<   0.0000 << 50.0000 <<  3.2972 <<   0.0000 <<  1.0000;
    QTest::newRow("23") << 50.0000 <<  2.5000 <<   0.0000 << 50.0000 <<  1.8634 <<   0.5757 <<  1.0000;
    QTest::newRow("24") << 50.0000 <<  2.5000 <<   0.0000 << 50.0000 <<  3.2592 <<   0.3350 <<  1.0000;
    QTest::newRow("25") << 60.2574 << -34.0099 << 36.2677 << 60.4626 << -34.1751 << 39.4387 <<  1.2644;
    QTest::newRow("26") << 63.0109 << -31.0961 << -5.8663 << 62.8187 << -29.7946 << -4.0864 <<  1.2630;
    QTest::newRow("27") << 61.2901 <<  3.7196 <<  -5.3901 << 61.4292 <<  2.2480 <<  -4.9620 <<  1.8731;
    QTest::newRow("28") << 35.0831 << -44.1164 <<  3.7933 << 35.0232 << -40.0716 << 1.5901 <<  1.8645;
    QTest::newRow("29") << 22.7233 << 20.0904 << -46.6940 << 23.0331 << 14.9730 << -42.5619 <<  2.0373;
    QTest::newRow("30") << 36.4612 << 47.8580 <<  18.3852 << 36.2715 << 50.5065 <<  21.2231 <<  1.4146;
    QTest::newRow("31") << 90.8027 << -2.0831 <<   1.4410 << 91.1528 << -1.6435 <<   0.0447 <<  1.4441;
    QTest::newRow("32") << 90.9257 << -0.5406 <<  -0.9208 << 88.6381 << -0.8985 <<  -0.7239 <<  1.5381;
    QTest::newRow("33") <<  6.7747 << -0.2908 <<  -2.4247 <<  5.8714 << -0.0985 <<  -2.2286 <<  0.6377;
    QTest::newRow("34") <<  2.0776 <<  0.0795 <<  -1.1350 <<  0.9033 << -0.0636 <<  -0.5514 <<  0.9082;
    // clang-format on
}

void tst_ColourVision::ciede2000MatchesPublishedPairs()
{
    QFETCH(double, l1);
    QFETCH(double, a1);
    QFETCH(double, b1);
    QFETCH(double, l2);
    QFETCH(double, a2);
    QFETCH(double, b2);
    QFETCH(double, expected);
    // Swapping the colours turns the sign of the lightness, chroma and hue differences, which must
    // cancel out in the result. Both results are rounded before comparing because QCOMPARE on
    // doubles allows only a tiny relative difference, far finer than the table's four decimals.
    const double forward = ciede2000(Lab{l1, a1, b1}, Lab{l2, a2, b2});
    const double backward = ciede2000(Lab{l2, a2, b2}, Lab{l1, a1, b1});
    // Four decimals, as the table gives them.
    QCOMPARE(std::round(forward * 10000) / 10000, expected);
    QCOMPARE(std::round(backward * 10000) / 10000, expected);
}

namespace {

// CIEDE2000 as Sharma, Wu and Dalal (2005) write it out step by step, hue angles in degrees.
double textbook(const Lab &first, const Lab &second)
{
    const double pi = 3.14159265358979323846;
    auto rad = [&](double d) { return d * pi / 180; };
    const double c1 = std::hypot(first.a, first.b), c2 = std::hypot(second.a, second.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // g stretches the a axis for dull colours and fades out for vivid ones: 0.5 when both are
    // neutral, 0.146 at a mean chroma of 25, close to 0 far above that.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double c1p = std::hypot(a1, first.b), c2p = std::hypot(a2, second.b);
    // atan2 gives -180 to 180, which is moved to the range 0 to 360 that the mean-hue cases below
    // expect. A neutral colour gets hue 0 by agreement, and the sum h1 + h2 further down relies on
    // that.
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(first.b, a1), h2 = hue(second.b, a2);
    double dh = 0;
    // The product is 0 when either colour is neutral; there is no hue difference then, so dh stays
    // 0. Otherwise the shorter way round is taken: hues 350 and 10 give -340, which becomes 20.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    // With a neutral colour the plain sum stays, and since the neutral's hue is 0 it is simply the
    // other colour's hue.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        // The mean must lie on the shorter arc. Hues 350 and 20 are 330 apart and sum to 370, so
        // the mean is (370 - 360) / 2 = 5; hues 340 and 10 sum to 350, giving (350 + 360) / 2 =
        // 355.
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else if (h1 + h2 < 360)
            hMean = (h1 + h2 + 360) / 2;
        else
            hMean = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean))
                     + 0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    // A bump of at most 30 degrees, centred on hue 275 in the blues. At its top rT below is
    // -sin(60) times rC; a hundred degrees away it has all but vanished.
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean = (c1p + c2p) / 2, cpMean7 = std::pow(cpMean, 7);
    const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    const double lMean = (first.L + second.L) / 2, lOff = (lMean - 50) * (lMean - 50);
    // sL is smallest, exactly 1, at a mean lightness of 50 and grows towards black and white, so
    // equal steps in L count for less at either end.
    const double sL = 1 + 0.015 * lOff / std::sqrt(20 + lOff), sC = 1 + 0.045 * cpMean,
                 sH = 1 + 0.015 * cpMean * t;
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    // c and h must keep their signs up to here: the cross term rT * c * h lowers or raises the
    // result depending on whether chroma and hue change in the same direction.
    const double l = (second.L - first.L) / sL, c = (c2p - c1p) / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

} // namespace

// The program's CIEDE2000 takes the hue angles' trigonometry by vectors; it must be the formula's
// value to far more places than any search or report shows, over every kind of pair: random colours,
// neutrals, equal hues, hues across the 0/360 seam and near-opposite ones, and the sRGB gamut's.
void tst_ColourVision::ciede2000MatchesTheTextbookFormula()
{
    // A fixed seed repeats the same engine sequence on each run, so a pair that fails can be met
    // again.
    std::mt19937 rng(2005);
    std::uniform_real_distribution<double> lightness(0, 100), axis(-128, 128), small(-1e-3, 1e-3);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 5);
    double worst = 0;
    for (int n = 0; n < 400000; ++n) {
        // Both colours are drawn at random before the switch, and the cases below overwrite just
        // what they need. Kind 5 takes the default branch and keeps the pair as drawn.
        Lab x{lightness(rng), axis(rng), axis(rng)}, y{lightness(rng), axis(rng), axis(rng)};
        switch (kind(rng)) {
        case 0:
            // Built from bytes through labOf, so both colours lie inside the sRGB gamut instead of
            // anywhere in the Lab box.
            x = labOf(PaletteEntry{std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng))});
            y = labOf(PaletteEntry{std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng))});
            break;
        case 1: // a neutral and a colour, or two neutrals
            x.a = x.b = 0;
            // Odd turns make both colours neutral, which leaves nothing but the lightness term.
            if (n % 2)
                y.a = y.b = 0;
            break;
        case 2: // across the seam at hue 0: b of opposite signs near the positive a axis
            // x.b lies between -1 and 1. With x.b = 0.8, y.b becomes -0.4, so one hue is just
            // above 0 and the other just below 360. The comma operators run left to right, so y.b
            // uses the new x.b.
            x.b = small(rng) * 1000, y.b = -x.b * 0.5, x.a = std::abs(x.a), y.a = std::abs(y.a);
            break;
        case 3: // nearly opposite hues
            // The hue difference lands within a hair of 180 on either side, where the mean hue
            // flips and both methods must choose the same arc.
            y.a = -x.a + small(rng), y.b = -x.b + small(rng);
            break;
        case 4: // all but the same colour
            y = {x.L + small(rng), x.a + small(rng), x.b + small(rng)};
            break;
        default:
            break;
        }
        // The tolerance of QCOMPARE is relative, so against 0.0 nothing but an exact zero passes:
        // a colour must be no distance at all from itself.
        QCOMPARE(ciede2000(x, x), 0.0);
        const double got = ciede2000(x, y), expected = textbook(x, y);
        worst = std::max(worst, std::abs(got - expected));
        // QFAIL leaves the test at the first pair over the limit. The two results are printed with
        // 17 significant digits, as fewer would make a gap near 1e-9 invisible.
        if (std::abs(got - expected) > 1e-9)
            QFAIL(qPrintable(QStringLiteral("(%1 %2 %3) (%4 %5 %6): %7, the formula %8")
                                 .arg(x.L)
                                 .arg(x.a)
                                 .arg(x.b)
                                 .arg(y.L)
                                 .arg(y.a)
                                 .arg(y.b)
                                 .arg(got, 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
    QVERIFY(worst < 1e-9);
}

void tst_ColourVision::transferCurve_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<double>("linear");
    // ((v/255 + 0.055) / 1.055)^2.4 above 0.04045, v/255/12.92 at or below it.
    // clang-format off
    QTest::newRow("black")         << 0   << 0.0;
    // 10 is the last byte on the straight part: 10 / 255 = 0.0392 lies below 0.04045, while 11 /
    // 255 = 0.0431 already lies on the curve.
    QTest::newRow("10 on the line") << 10 << 0.0030353;
    QTest::newRow("128")           << 128 << 0.2158605;
    QTest::newRow("white")         << 255 << 1.0;
    // clang-format on
}

void tst_ColourVision::transferCurve()
{
    QFETCH(int, byte);
    QFETCH(double, linear);
    const double got = toLinear(byte / 255.0);
    // The table has seven decimals, so half a unit of the last one is the finest that can be asked
    // for. The next check sends the result back through toSrgb and must reach the starting byte.
    QVERIFY2(std::abs(got - linear) < 5e-8, qPrintable(QString::number(got, 'f', 9)));
    QVERIFY(std::abs(toSrgb(got) * 255.0 - byte) < 1e-9);
}

void tst_ColourVision::labOfSrgb_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // sRGB primaries in CIELAB (D65), as commonly tabulated to four places.
    // clang-format off
    QTest::newRow("red")   << 255 << 0   << 0   << 53.2408 << 80.0925  << 67.2032;
    QTest::newRow("green") << 0   << 255 << 0   << 87.7347 << -86.1827 << 83.1793;
    QTest::newRow("blue")  << 0   << 0   << 255 << 32.2970 << 79.1875  << -107.8602;
    // White and black pin the ends of the scale: white must come out with no a or b at all, which
    // holds only if the conversion divides by the white point that belongs to its matrix.
    QTest::newRow("white") << 255 << 255 << 255 << 100.0   << 0.0      << 0.0;
    QTest::newRow("black") << 0   << 0   << 0   << 0.0     << 0.0      << 0.0;
    // clang-format on
}

void tst_ColourVision::labOfSrgb()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(double, l);
    QFETCH(double, a);
    QFETCH(double, b);
    const Lab lab = labOf(PaletteEntry{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
    QVERIFY2(std::abs(lab.L - l) < 0.001 && std::abs(lab.a - a) < 0.001 && std::abs(lab.b - b) < 0.001,
             qPrintable(QStringLiteral("%1 %2 %3").arg(lab.L).arg(lab.a).arg(lab.b)));
}

void tst_ColourVision::simulationMatricesArePublishedOnes_data()
{
    QTest::addColumn<Vision>("vision");
    QTest::addColumn<QList<double>>("matrix");
    // Machado, Oliveira and Fernandes (2009), severity 1.0, row by row.
    // clang-format off
    QTest::newRow("protanopia")   << Vision::Protanopia   << QList<double>{0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998};
    QTest::newRow("deuteranopia") << Vision::Deuteranopia << QList<double>{0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881};
    QTest::newRow("tritanopia")   << Vision::Tritanopia   << QList<double>{1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900};
    QTest::newRow("normal")       << Vision::Normal       << QList<double>{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // clang-format on
}

void tst_ColourVision::simulationMatricesArePublishedOnes()
{
    QFETCH(Vision, vision);
    QFETCH(QList<double>, matrix);
    const Matrix3 &m = simulationMatrix(vision);
    // The expected values are one flat list, so row 1, column 2 is element 1 * 3 + 2 = 5. Swapped
    // rows and columns would fail here for the three simulations.
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            QCOMPARE(m[r][c], matrix.at(qsizetype(r * 3 + c)));
    // A dichromat still sees white as white: each row sums to one.
    const PaletteEntry white{255, 255, 255};
    // The rows sum to one only as far as six decimals allow (protanopia's first row gives
    // 1.000001), and the rounding to bytes must absorb that.
    QCOMPARE(simulate(vision, white), white);
}

void tst_ColourVision::simulatedColours_data()
{
    QTest::addColumn<Vision>("vision");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("seenRed");
    QTest::addColumn<int>("seenGreen");
    QTest::addColumn<int>("seenBlue");
    // Worked by hand: pure red is linear (1, 0, 0), so the matrix's first column, held to 0..1 and
    // encoded: protanopia 0.152286 -> 1.055 * 0.152286^(1/2.4) - 0.055 = 0.4266 -> 109, and so on.
    // clang-format off
    QTest::newRow("red, protanopia")     << Vision::Protanopia   << 255 << 0   << 0   << 109 << 95  << 0;
    QTest::newRow("red, deuteranopia")   << Vision::Deuteranopia << 255 << 0   << 0   << 163 << 144 << 0;
    // Both limits at work: 1.255528 is held to 1 and gives 255, -0.078411 is held to 0, and
    // 0.004733 encodes to 15.
    QTest::newRow("red, tritanopia")     << Vision::Tritanopia   << 255 << 0   << 0   << 255 << 0   << 15;
    QTest::newRow("green, deuteranopia") << Vision::Deuteranopia << 0   << 255 << 0   << 239 << 214 << 58;
    QTest::newRow("blue, protanopia")    << Vision::Protanopia   << 0   << 0   << 255 << 0   << 89  << 255;
    QTest::newRow("blue, tritanopia")    << Vision::Tritanopia   << 0   << 0   << 255 << 0   << 107 << 150;
    QTest::newRow("red, normal")         << Vision::Normal       << 255 << 0   << 0   << 255 << 0   << 0;
    // clang-format on
}

void tst_ColourVision::simulatedColours()
{
    QFETCH(Vision, vision);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, seenRed);
    QFETCH(int, seenGreen);
    QFETCH(int, seenBlue);
    const PaletteEntry seen = simulate(vision, {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
    QCOMPARE(int(seen.red), seenRed);
    QCOMPARE(int(seen.green), seenGreen);
    QCOMPARE(int(seen.blue), seenBlue);
}

void tst_ColourVision::simulatedPicture()
{
    // Three pixels of three bytes take 9 bytes, and QImage pads each row to 12. A loop that ran
    // over the pixels as one block would go wrong in the second row.
    QImage picture(3, 2, QImage::Format_RGB888);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(2, 1, qRgb(255, 0, 0));
    picture.setPixel(1, 1, qRgb(0, 0, 255));

    // The worked values of simulatedColours: red 163, 144, 0 and blue 0, 61, 251 with deuteranopia.
    const QImage seen = simulate(Vision::Deuteranopia, picture);
    QCOMPARE(seen.size(), picture.size());
    QCOMPARE(seen.pixel(0, 0), qRgb(163, 144, 0));
    QCOMPARE(seen.pixel(2, 1), qRgb(163, 144, 0));
    QCOMPARE(seen.pixel(1, 1), qRgb(0, 61, 251));
    QCOMPARE(seen.pixel(1, 0), qRgb(255, 255, 255));
    QCOMPARE(simulate(Vision::Normal, picture), picture);
}

void tst_ColourVision::tribeReportOfStandardShades()
{
    const TribeReport report = tribeReport(standardBases());
    // Four tribes make six pairs, listed as 0-1, 0-2, 0-3, 1-2, 1-3, 2-3. That is why green and
    // yellow are looked up at index 3 and yellow and red at index 5 below.
    QCOMPARE(report.pairs.size(), 6);
    QVERIFY(report.distinguishable());
    QVERIFY(report.summary().startsWith(QStringLiteral("Tribe colours distinguishable")));

    // Computed by hand through the steps above (linearise, matrix, encode, CIELAB, CIEDE2000).
    const TribePair &blueGreen = report.pairs.at(0);
    QCOMPARE(blueGreen.first, 0);
    QCOMPARE(blueGreen.second, 1);
    QVERIFY(std::abs(blueGreen.difference[0] - 59.6873) < 1e-3);
    QVERIFY(std::abs(blueGreen.difference[3] - 30.8927) < 1e-3);
    const TribePair &greenYellow = report.pairs.at(3);
    QCOMPARE(greenYellow.first, 1);
    QCOMPARE(greenYellow.second, 2);
    QVERIFY(std::abs(greenYellow.difference[1] - 15.9142) < 1e-3);
    QVERIFY(std::abs(greenYellow.difference[2] - 12.6559) < 1e-3);
    const TribePair &yellowRed = report.pairs.at(5);
    QCOMPARE(yellowRed.first, 2);
    QCOMPARE(yellowRed.second, 3);
    QVERIFY(std::abs(yellowRed.difference[2] - 14.2451) < 1e-3);
}

void tst_ColourVision::tribeReportFlagsPairsUnderTen()
{
    // An olive green beside the standard red: far apart for normal vision, nearly one colour with
    // deuteranopia.
    const TribeReport report = tribeReport(
        withTribeBases({49, 57, 206}, {100, 110, 0}, {165, 115, 16}, {165, 16, 0}));
    const QList<TribeReport::Flag> flags = report.flags();
    // Flags follow the order of the pairs and, within a pair, the kinds of vision, so both
    // Green/Yellow flags come before Green/Red. The 9.8078 sits close under the limit of 10.
    QCOMPARE(flags.size(), 3);
    QCOMPARE(flags.at(0).first, 1); // Green / Yellow, protanopia 5.2752
    QCOMPARE(flags.at(0).second, 2);
    QCOMPARE(flags.at(0).vision, Vision::Protanopia);
    QVERIFY(std::abs(flags.at(0).difference - 5.2752) < 1e-3);
    QCOMPARE(flags.at(1).vision, Vision::Deuteranopia); // Green / Yellow 9.8078
    QVERIFY(std::abs(flags.at(1).difference - 9.8078) < 1e-3);
    QCOMPARE(flags.at(2).first, 1); // Green / Red, deuteranopia 4.4445
    QCOMPARE(flags.at(2).second, 3);
    QCOMPARE(flags.at(2).vision, Vision::Deuteranopia);
    QVERIFY(std::abs(flags.at(2).difference - 4.4445) < 1e-3);
    QVERIFY(!report.distinguishable());
    // The summary lists the flags in the same order with one decimal: 5.2752 becomes 5.3, 9.8078
    // becomes 9.8 and 4.4445 becomes 4.4.
    QCOMPARE(report.summary(),
             QStringLiteral("Tribe colours under 10 apart: Green/Yellow protanopia 5.3; Green/Yellow "
                            "deuteranopia 9.8; Green/Red deuteranopia 4.4"));
    // In a German window the decimal point is a comma.
    QVERIFY(report.summary(QLocale(QLocale::German, QLocale::Germany))
                .endsWith(QStringLiteral("deuteranopia 4,4")));
}

void tst_ColourVision::tribeReportOfOneColourFlagsEverything()
{
    const PaletteEntry grey{128, 128, 128};
    const TribeReport report = tribeReport(withTribeBases(grey, grey, grey, grey));
    const QList<TribeReport::Flag> flags = report.flags();
    // Six pairs times four kinds of vision, normal vision included.
    QCOMPARE(flags.size(), 24);
    for (const TribeReport::Flag &f : flags)
        QCOMPARE(f.difference, 0.0);
}

// Starts a QCoreApplication without a window system, which is enough for QImage pixel work. The
// include after it brings in the moc output that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(tst_ColourVision)
#include "tst_ColourVision.moc"
