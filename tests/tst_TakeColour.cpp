#include "DocumentFixture.h"
#include "editors/TakeTheirs.h"

#include <QtTest>

namespace {

// A fresh document with no descriptions: what the rows hold is all that counts here.
struct Fixture : DocumentFixture
{
    Fixture()
        : DocumentFixture(Descriptions::None)
    {}
    // Types a colour into a row's red, green and blue cells as a user would.
    void type(int row, int red, int green, int blue)
    {
        const int values[3] = {red, green, blue};
        for (int i = 0; i < 3; ++i) {
            grid().setCurrentCell(row, PaletteDocument::ColRed + i);
            DocumentFixture::type(QStringLiteral("\b\b\b") + QString::number(values[i]));
        }
    }
};

} // namespace

class tst_TakeColour : public QObject
{
    Q_OBJECT

private slots:
    void writesTheRowAsATypedChange_data();
    void writesTheRowAsATypedChange();
    void undoRestoresTheColourBefore();
    void shownColourHoldsCellsToBytes_data();
    void shownColourHoldsCellsToBytes();
};

void tst_TakeColour::writesTheRowAsATypedChange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QStringList>("hsl");
    QTest::addColumn<uint>("swatch");
    // Hue, saturation and luminance from the worked examples of the colour conversions.
    // clang-format off
    QTest::newRow("tribe blue at 220") << 220 << 51  << 63 << 203 << QStringList{"156", "143", "119"} << 13319987u;
    QTest::newRow("pure red at 0")     << 0   << 255 << 0  << 0   << QStringList{"0", "239", "119"}   << 255u;
    QTest::newRow("black at 255")      << 255 << 0   << 0  << 0   << QStringList{"0", "0", "0"}       << 1u;
    // clang-format on
}

void tst_TakeColour::writesTheRowAsATypedChange()
{
    QFETCH(int, index);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QStringList, hsl);
    QFETCH(uint, swatch);
    Fixture f;
    f.doc.grid().setCurrentCell(40, PaletteDocument::ColSat);
    // Something other than black, so black is a change too.
    setEntry(f.doc, index, 9, 9, 9);

    TakeTheirs::take(f.doc, index, {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});

    const QStringList expected = QStringList{QString::number(red),
                                             QString::number(green),
                                             QString::number(blue)}
                                 + hsl;
    QCOMPARE(f.row(index + 1), expected);
    QCOMPARE(f.doc.grid().cellBackColor(index + 1, PaletteDocument::ColSwatch), swatch);
    QCOMPARE(f.doc.grid().Row(), index + 1);
    QCOMPARE(f.doc.grid().Col(), int(PaletteDocument::ColSat));
    QCOMPARE(f.doc.SnapshotRow(), index + 1);
    QCOMPARE(f.doc.SnapshotColour(), 9u + 256u * 9u + 65536u * 9u);
    QVERIFY(f.doc.undoEnabled());
    QCOMPARE(f.doc.shownColour(index),
             (PaletteEntry{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)}));
}

void tst_TakeColour::undoRestoresTheColourBefore()
{
    Fixture f;
    f.type(221, 10, 20, 30);
    f.type(101, 1, 2, 3); // the snapshot moves to row 101
    QCOMPARE(f.doc.SnapshotRow(), 101);

    // Two takes on row 221 keep the colour from before the first, as typing twice would.
    TakeTheirs::take(f.doc, 220, {200, 0, 0});
    TakeTheirs::take(f.doc, 220, {0, 200, 0});
    QCOMPARE(f.doc.SnapshotRow(), 221);
    f.doc.Undo();
    QCOMPARE(f.row(221).mid(0, 3), (QStringList{"10", "20", "30"}));
    QCOMPARE(f.row(101).mid(0, 3), (QStringList{"1", "2", "3"}));

    // Out of the palette: nothing happens.
    TakeTheirs::take(f.doc, 256, {1, 1, 1});
    TakeTheirs::take(f.doc, -1, {1, 1, 1});
    QCOMPARE(f.doc.SnapshotRow(), 221);
    QCOMPARE(f.doc.grid().Row(), 221);
}

void tst_TakeColour::shownColourHoldsCellsToBytes_data()
{
    QTest::addColumn<QString>("redText");
    QTest::addColumn<int>("shownRed");
    // clang-format off
    QTest::newRow("plain")        << "77"   << 77;
    QTest::newRow("above a byte") << "300"  << 255;
    QTest::newRow("negative")     << "-5"   << 0;
    QTest::newRow("no number")    << "abc"  << 0;
    QTest::newRow("empty")        << ""     << 0;
    QTest::newRow("half to even") << "2.5"  << 2;
    // clang-format on
}

void tst_TakeColour::shownColourHoldsCellsToBytes()
{
    QFETCH(QString, redText);
    QFETCH(int, shownRed);
    Fixture f;
    setEntry(f.doc, 5, 0, 100, 200);
    f.doc.grid().setTextMatrix(6, PaletteDocument::ColRed, redText);
    QCOMPARE(f.doc.shownColour(5), (PaletteEntry{std::uint8_t(shownRed), 100, 200}));
    QCOMPARE(f.doc.shownPalette().entries[5], f.doc.shownColour(5));
    QCOMPARE(f.doc.shownPalette().entries[4], PaletteEntry{});
}

QTEST_GUILESS_MAIN(tst_TakeColour)
#include "tst_TakeColour.moc"
