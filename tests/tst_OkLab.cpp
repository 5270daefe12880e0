#include "colour/OkLab.h"

#include <QtTest>

#include <cmath>

class tst_OkLab : public QObject
{
    Q_OBJECT

private slots:
    void ofSrgb_data();
    void ofSrgb();
    void everyGreyComesBack();
    void outOfGamutIsHeldToIt();
};

void tst_OkLab::ofSrgb_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // The sRGB primaries and secondaries in OKLab as the CSS Color 4 tables give them (from Ottosson's
    // matrices); white is L 1 with no colour, black 0.
    // clang-format off
    QTest::newRow("red")     << 255 << 0   << 0   << 0.62796 << 0.22486  << 0.12585;
    QTest::newRow("green")   << 0   << 255 << 0   << 0.86644 << -0.23389 << 0.17950;
    QTest::newRow("blue")    << 0   << 0   << 255 << 0.45201 << -0.03246 << -0.31153;
    QTest::newRow("white")   << 255 << 255 << 255 << 1.0     << 0.0      << 0.0;
    QTest::newRow("black")   << 0   << 0   << 0   << 0.0     << 0.0      << 0.0;
    // clang-format on
}

void tst_OkLab::ofSrgb()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(double, l);
    QFETCH(double, a);
    QFETCH(double, b);
    const PaletteEntry colour{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
    const OkLab::Lab lab = OkLab::of(colour);
    QVERIFY2(std::abs(lab.L - l) < 1e-4 && std::abs(lab.a - a) < 1e-4 && std::abs(lab.b - b) < 1e-4,
             qPrintable(QStringLiteral("%1 %2 %3").arg(lab.L).arg(lab.a).arg(lab.b)));
    QCOMPARE(OkLab::toEntry(lab), colour);
}

void tst_OkLab::everyGreyComesBack()
{
    // Greys have no colour in OKLab, and every 8-bit colour survives the round trip.
    for (int v = 0; v < 256; ++v) {
        const PaletteEntry grey{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
        const OkLab::Lab lab = OkLab::of(grey);
        QVERIFY2(std::abs(lab.a) < 1e-6 && std::abs(lab.b) < 1e-6, qPrintable(QString::number(v)));
        QCOMPARE(OkLab::toEntry(lab), grey);
    }
}

void tst_OkLab::outOfGamutIsHeldToIt()
{
    // L above white and a strong green-red axis leave sRGB: the channels are held, not wrapped.
    QCOMPARE(OkLab::toEntry({1.5, 0.0, 0.0}), (PaletteEntry{255, 255, 255}));
    QCOMPARE(OkLab::toEntry({-0.5, 0.0, 0.0}), (PaletteEntry{0, 0, 0}));
    const PaletteEntry vivid = OkLab::toEntry({0.6, 0.4, 0.0});
    QCOMPARE(vivid.red, std::uint8_t(255));
    QCOMPARE(vivid.green, std::uint8_t(0));
}

QTEST_GUILESS_MAIN(tst_OkLab)
#include "tst_OkLab.moc"
