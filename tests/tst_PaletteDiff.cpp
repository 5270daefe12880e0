/*
 * Checks which entries diffPalettes reports for two palettes, in which order, and with which
 * colour on which side. Most cases start from two equal grey ramps and change a few entries, so
 * whatever is reported comes from those changes. An optional count limits the comparison to the
 * leading entries, for palettes read from files with fewer colours.
 */
#include "palette/PaletteDiff.h"

#include <QtTest>

namespace {

// Entry i is the grey (i, i, i), so no two entries are alike and an expected colour can be read
// off its index: entry 220 is (220, 220, 220).
Palette greyRamp()
{
    Palette p;
    for (int i = 0; i < Palette::Size; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        p.entries[static_cast<std::size_t>(i)] = {v, v, v};
    }
    return p;
}

} // namespace

class tst_PaletteDiff : public QObject
{
    Q_OBJECT

private slots:
    void samePalettesHaveNoDifferences();
    void listsEachDifferingEntryWithBothColours();
    void comparesOnlyTheEntriesAFileHolds();
    void oneComponentIsEnough_data();
    void oneComponentIsEnough();
};

void tst_PaletteDiff::samePalettesHaveNoDifferences()
{
    Palette a = greyRamp();
    Palette b = greyRamp();
    // Names and title differ here while the colours do not: only the colours count as a
    // difference.
    a.names = {QStringLiteral("water"), QStringLiteral("sand")};
    b.title = QStringLiteral("Other name");
    QVERIFY(diffPalettes(a, b).isEmpty());
    QVERIFY(diffPalettes(Palette{}, Palette{}).isEmpty());
}

void tst_PaletteDiff::listsEachDifferingEntryWithBothColours()
{
    const Palette ours = greyRamp();
    Palette theirs = greyRamp();
    // The entries are changed in the order 255, 0, 220, but the differences must come back by
    // rising index.
    theirs.entries[255] = {1, 2, 3};
    theirs.entries[0] = {200, 0, 0};
    theirs.entries[220] = {51, 63, 203};

    const QList<PaletteDifference> d = diffPalettes(ours, theirs);
    const QList<PaletteDifference> expected{
        {0, {0, 0, 0}, {200, 0, 0}},
        {220, {220, 220, 220}, {51, 63, 203}},
        {255, {255, 255, 255}, {1, 2, 3}},
    };
    QCOMPARE(d, expected);

    // Swapping the sides swaps the colours, not the rows.
    const QList<PaletteDifference> back = diffPalettes(theirs, ours);
    QCOMPARE(back.size(), 3);
    QCOMPARE(back.at(1).index, 220);
    QCOMPARE(back.at(1).ours, (PaletteEntry{51, 63, 203}));
    QCOMPARE(back.at(1).theirs, (PaletteEntry{220, 220, 220}));
}

// A file of 16 colours leaves entries 16 to 255 black: they are no difference.
void tst_PaletteDiff::comparesOnlyTheEntriesAFileHolds()
{
    const Palette ours = greyRamp();
    Palette theirs; // black past entry 15
    for (int i = 0; i < 16; ++i)
        theirs.entries[std::size_t(i)] = ours.entries[std::size_t(i)];
    theirs.entries[3] = {9, 9, 9};
    const QList<PaletteDifference> expected{{3, {3, 3, 3}, {9, 9, 9}}};
    QCOMPARE(diffPalettes(ours, theirs, 16), expected);
    QCOMPARE(diffPalettes(ours, theirs).size(), 1 + 240); // entries 16..255 (grey 16..255) against black
    // A count of 3 compares entries 0 to 2, so the change in entry 3 lies just outside.
    QVERIFY(diffPalettes(ours, theirs, 3).isEmpty());
    QVERIFY(diffPalettes(ours, theirs, 0).isEmpty());
}

void tst_PaletteDiff::oneComponentIsEnough_data()
{
    QTest::addColumn<int>("component");
    // clang-format off
    QTest::newRow("red")   << 0;
    QTest::newRow("green") << 1;
    QTest::newRow("blue")  << 2;
    // clang-format on
}

void tst_PaletteDiff::oneComponentIsEnough()
{
    QFETCH(int, component);
    const Palette ours = greyRamp();
    Palette theirs = greyRamp();
    // One component goes from 17 to 18, the smallest possible step, and must still be reported.
    PaletteEntry &e = theirs.entries[17];
    (component == 0 ? e.red : component == 1 ? e.green : e.blue) = 18;

    const QList<PaletteDifference> d = diffPalettes(ours, theirs);
    QCOMPARE(d.size(), 1);
    QCOMPARE(d.first().index, 17);
    QCOMPARE(d.first().ours, (PaletteEntry{17, 17, 17}));
}

QTEST_GUILESS_MAIN(tst_PaletteDiff)
#include "tst_PaletteDiff.moc"
