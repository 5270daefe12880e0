#include "colour/Contrast.h"

#include <QtTest>

// Expected values are worked by hand from the WCAG 2.x definitions: a channel v of 0..255 is made
// linear as c = v / 255, c / 12.92 when c <= 0.04045, else ((c + 0.055) / 1.055)^2.4; the luminance
// is 0.2126 R + 0.7152 G + 0.0722 B; the ratio is (lighter + 0.05) / (darker + 0.05).
class tst_Contrast : public QObject
{
    Q_OBJECT

private slots:
    void relativeLuminance_data();
    void relativeLuminance();
    void ratio_data();
    void ratio();
    void blackOrWhiteOn_data();
    void blackOrWhiteOn();
    void readableOn_data();
    void readableOn();
    void readableOnKeepsTheHue_data();
    void readableOnKeepsTheHue();
};

void tst_Contrast::relativeLuminance_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("expected");
    // #777777: c = 119/255 = 0.466667; (0.521667 / 1.055)^2.4 = 0.494471^2.4 = e^(2.4 × -0.704266) = 0.184475.
    // (0, 128, 0): c = 0.501961; 0.527925^2.4 = e^(2.4 × -0.638800) = 0.215861; × 0.7152 = 0.154384.
    // (10, 10, 10): c = 0.039216 lies on the straight part: 0.039216 / 12.92 = 0.003035.
    // clang-format off
    QTest::newRow("black") << QColor(0, 0, 0) << 0.0;
    QTest::newRow("white") << QColor(255, 255, 255) << 1.0;
    QTest::newRow("#777777") << QColor(0x77, 0x77, 0x77) << 0.184475;
    QTest::newRow("green 0,128,0") << QColor(0, 128, 0) << 0.154384;
    QTest::newRow("pure blue") << QColor(0, 0, 255) << 0.0722;
    QTest::newRow("dark grey on the straight part") << QColor(10, 10, 10) << 0.003035;
    // clang-format on
}

void tst_Contrast::relativeLuminance()
{
    QFETCH(QColor, colour);
    QFETCH(double, expected);
    QVERIFY2(qAbs(Contrast::relativeLuminance(colour) - expected) < 1e-6,
             qPrintable(QString::number(Contrast::relativeLuminance(colour), 'f', 6)));
}

void tst_Contrast::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    // black/white: 1.05 / 0.05 = 21. #777777 on white: 1.05 / 0.234475 = 4.478, just short of 4.5.
    // Blue on black: 0.1222 / 0.05 = 2.444. Red on white: 1.05 / (0.2126 + 0.05) = 3.998.
    // Green 0,128,0 on white: 1.05 / 0.204384 = 5.137.
    // clang-format off
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
    QTest::newRow("pure blue on black") << QColor(0, 0, 255) << QColor(Qt::black) << 2.444;
    QTest::newRow("pure red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 3.998;
    QTest::newRow("green 0,128,0 on white") << QColor(0, 128, 0) << QColor(Qt::white) << 5.137;
    QTest::newRow("a colour on itself") << QColor(12, 34, 56) << QColor(12, 34, 56) << 1.0;
    // clang-format on
}

void tst_Contrast::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    QVERIFY2(qAbs(Contrast::ratio(a, b) - expected) < 0.001,
             qPrintable(QString::number(Contrast::ratio(a, b))));
}

void tst_Contrast::blackOrWhiteOn_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("expected");
    // Red: black 0.2626 / 0.05 = 5.25 against white 3.998. Blue: black 2.444 against white
    // 1.05 / 0.1222 = 8.59. #777777: black 0.234475 / 0.05 = 4.69 against white 4.478.
    // clang-format off
    QTest::newRow("yellow") << QColor(255, 255, 0) << QColor(Qt::black);
    QTest::newRow("navy") << QColor(0, 0, 128) << QColor(Qt::white);
    QTest::newRow("pure red") << QColor(255, 0, 0) << QColor(Qt::black);
    QTest::newRow("pure blue") << QColor(0, 0, 255) << QColor(Qt::white);
    QTest::newRow("#777777, barely black") << QColor(0x77, 0x77, 0x77) << QColor(Qt::black);
    // clang-format on
}

void tst_Contrast::blackOrWhiteOn()
{
    QFETCH(QColor, background);
    QFETCH(QColor, expected);
    QCOMPARE(Contrast::blackOrWhiteOn(background), expected);
}

void tst_Contrast::readableOn_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QColor>("expected");
    // Blue on black needs luminance >= 4.5 × 0.05 - 0.05 = 0.175; lighter blue is (x, x, 255) with
    // 0.0722 + 0.9278 × linear(x): x = 93 gives 0.173766, x = 94 gives 0.176057.
    // Red on white needs luminance <= 1.05 / 4.5 - 0.05 = 0.183333; darker red is (x, 0, 0) with
    // 0.2126 × linear(x): x = 239 gives 0.183507, x = 238 gives 0.181771.
    // Grey on white: #777777 (0.184475) fails, #767676 (linear 0.181164, ratio 4.542) passes.
    // On mid grey 128 (0.215861) black reads 5.32 and white 3.95: no red reaches 21, black is closest.
    // clang-format off
    QTest::newRow("red on black reads as it is") << QColor(255, 0, 0) << QColor(Qt::black) << 4.5 << QColor(255, 0, 0);
    QTest::newRow("blue on white reads as it is") << QColor(0, 0, 255) << QColor(Qt::white) << 4.5 << QColor(0, 0, 255);
    QTest::newRow("blue on black made lighter") << QColor(0, 0, 255) << QColor(Qt::black) << 4.5 << QColor(94, 94, 255);
    QTest::newRow("red on white made darker") << QColor(255, 0, 0) << QColor(Qt::white) << 4.5 << QColor(238, 0, 0);
    QTest::newRow("red on white at 3:1 as it is") << QColor(255, 0, 0) << QColor(Qt::white) << 3.0 << QColor(255, 0, 0);
    QTest::newRow("#777777 on white to #767676") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.5 << QColor(0x76, 0x76, 0x76);
    QTest::newRow("white on white to #767676") << QColor(Qt::white) << QColor(Qt::white) << 4.5 << QColor(0x76, 0x76, 0x76);
    QTest::newRow("out of reach gives black") << QColor(255, 0, 0) << QColor(128, 128, 128) << 21.0 << QColor(Qt::black);
    // clang-format on
}

void tst_Contrast::readableOn()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(double, minimum);
    QFETCH(QColor, expected);
    QCOMPARE(Contrast::readableOn(colour, background, minimum), expected);
}

void tst_Contrast::readableOnKeepsTheHue_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    // The tribe dialog's label colours on the backgrounds of light, dark and high-contrast schemes,
    // and on greys near the middle, where the way to go (lighter or darker) turns.
    const QColor labels[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};
    const QColor backgrounds[] = {QColor(239, 239, 239),
                                  QColor(53, 53, 53),
                                  QColor(49, 54, 59),
                                  QColor(Qt::black),
                                  QColor(0x76, 0x76, 0x76),
                                  QColor(0x77, 0x77, 0x77),
                                  QColor(30, 30, 120)};
    for (const QColor &label : labels)
        for (const QColor &background : backgrounds)
            QTest::newRow(qPrintable(label.name() + QStringLiteral(" on ") + background.name()))
                << label << background;
}

void tst_Contrast::readableOnKeepsTheHue()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    const QColor readable = Contrast::readableOn(colour, background);
    QVERIFY2(Contrast::ratio(readable, background) >= 4.5, qPrintable(readable.name()));
    // Whole 8-bit channels move the hue a little where a channel is small.
    QVERIFY2(qAbs(readable.hslHueF() - colour.hslHueF()) * 360 < 2.0, qPrintable(readable.name()));
    QVERIFY(readable.hslSaturationF() > 0.9);
}

QTEST_GUILESS_MAIN(tst_Contrast)
#include "tst_Contrast.moc"
