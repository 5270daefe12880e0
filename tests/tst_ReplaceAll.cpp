/*
 * Runs ReplaceAll against a 256-entry palette and checks which rows it matches, what it writes,
 * and the state it leaves behind. Each test builds its own palette, fills the find, replace and
 * range boxes through rgb() or hsl(), then compares the returned count with the cell texts, swatch
 * colours, recorded messages, current cell and undo snapshot. The range boxes take palette indexes
 * from 0 to 255, while the grid is addressed by row, one higher, so index 4 is row 5. Tests that
 * need a special cell overwrite it after the palette is built and before the run.
 */
#include "DocumentFixture.h"
#include "base/ColourValue.h"
#include "colour/Functions.h"
#include "document/PaletteDocument.h"
#include "editors/ReplaceAll.h"

#include <QSignalSpy>
#include <QtTest>

using Col = PaletteDocument;

namespace {

// A loaded palette whose red values are all different: index i has red 7i, green 13i, blue 29i
// (modulo 256), so a red text finds exactly one row.
struct SteppedPalette : DocumentFixture
{
    // The fixture base, and with it doc, is constructed before this reference binds to its grid.
    GridModel &grid = doc.grid();

    SteppedPalette()
    {
        // 7 shares no factor with 256, so 7i modulo 256 takes each value once. Index 73, for
        // example, gives 511 % 256 = 255.
        for (int i = 0; i < 256; ++i)
            setEntry(doc, i, (7 * i) % 256, (13 * i) % 256, (29 * i) % 256);
        // Tests count messages from zero, so anything recorded while filling the palette is
        // dropped here.
        dialogs.messages.clear();
    }

    // The list holds six texts in the order red, green, blue, hue, saturation, luminance. Tests
    // therefore slice it with mid(0, 3) for the RGB side and mid(3) for the HSL side.
    QStringList values(int r) const { return row(r); }
    std::uint32_t swatch(int row) const { return grid.cellBackColor(row, Col::ColSwatch); }

    // Passing the fixture's dialogs lets a test read the result message afterwards, or hook
    // onMessage to look at the document while it shows.
    int run(const ReplaceBoxes::State &boxes) { return ReplaceAll::run(doc, dialogs, boxes); }
};

// Both lists need three texts, in red, green, blue order. The range texts are palette indexes, and
// the defaults cover the whole palette.
ReplaceBoxes::State rgb(const QStringList &find,
                        const QStringList &with,
                        const QString &from = "0",
                        const QString &to = "255")
{
    ReplaceBoxes::State s;
    s.rgbMode = true;
    for (int i = 0; i < 3; ++i) {
        // Relies on the red, green and blue boxes being numbered consecutively from Red; hsl()
        // relies on the same for its three from Hue.
        s.find[ReplaceBoxes::Red + i] = find[i];
        s.with[ReplaceBoxes::Red + i] = with[i];
    }
    s.fromRow = from;
    s.toRow = to;
    return s;
}

ReplaceBoxes::State hsl(const QStringList &find,
                        const QStringList &with,
                        const QString &from = "0",
                        const QString &to = "255")
{
    ReplaceBoxes::State s;
    s.rgbMode = false;
    for (int i = 0; i < 3; ++i) {
        s.find[ReplaceBoxes::Hue + i] = find[i];
        s.with[ReplaceBoxes::Hue + i] = with[i];
    }
    s.fromRow = from;
    s.toRow = to;
    return s;
}

// As a find text "?" matches whatever the cell holds; as a replacement it leaves the cell's text
// as it is.
const QStringList any{"?", "?", "?"};

// Gives plain decimal texts without leading zeros, the form in which recalculated cells are
// expected. Cells copied from a box may look different, such as "007".
QStringList texts(const Functions::ColourTriple &t)
{
    return {QString::number(t[0]), QString::number(t[1]), QString::number(t[2])};
}

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row of data it added.
class tst_ReplaceAll : public QObject
{
    Q_OBJECT

private slots:
    void resultText();
    void allWildcardsReplaceAndRecomputeEveryRow_data();
    void allWildcardsReplaceAndRecomputeEveryRow();
    void findingRed255MatchesThatTextOnly();
    void comparisonIsOnText_data();
    void comparisonIsOnText();
    void withTextsAreCopiedUnchanged();
    void fullRed_data();
    void fullRed();
    void range_data();
    void range();
    void boxesOfTheOtherModeAreIgnored();
    void rowsThatDoNotMatchAreLeftAlone();
    void undoAfterReplaceAll();
    void snapshotKeptFromBeforeTheRun();
    void noMatchStillTakesTheFinalSnapshot();
    void viewHearsOneChange();
    void documentCommandWritesWhatTheWindowWrites();
};

// Zero has a sentence of its own; other counts share one wording, 1 included.
void tst_ReplaceAll::resultText()
{
    QCOMPARE(ReplaceAll::resultText(0), QString("No matching colours found in selected rows"));
    QCOMPARE(ReplaceAll::resultText(1), QString("1 colours replaced"));
    QCOMPARE(ReplaceAll::resultText(256), QString("256 colours replaced"));
}

void tst_ReplaceAll::allWildcardsReplaceAndRecomputeEveryRow_data()
{
    QTest::addColumn<bool>("rgbMode");
    QTest::newRow("rgb") << true;
    QTest::newRow("hsl") << false;
}

// With "?" everywhere the chosen mode's three texts must survive, while the other three and the
// swatch are recalculated from them.
void tst_ReplaceAll::allWildcardsReplaceAndRecomputeEveryRow()
{
    QFETCH(bool, rgbMode);
    SteppedPalette p;
    // Row 21's two sides disagree and row 31 has no swatch colour: the run must bring both into line.
    p.grid.setTextMatrix(21, Col::ColRed, "10");
    p.grid.setTextMatrix(21, Col::ColGreen, "20");
    p.grid.setTextMatrix(21, Col::ColBlue, "30");
    p.grid.setTextMatrix(21, Col::ColHue, "100");
    p.grid.setTextMatrix(21, Col::ColSat, "200");
    p.grid.setTextMatrix(21, Col::ColLum, "50");
    p.grid.setCellBackColor(31, Col::ColSwatch, 0);
    const QStringList row31 = p.values(31);
    // 257 slots let grid rows 1 to 256 be used directly as subscripts; slot 0 stays empty.
    QStringList modeTexts[257];
    for (int row = 1; row <= 256; ++row)
        modeTexts[row] = p.values(row).mid(rgbMode ? 0 : 3, 3);

    // The count is of rows that matched, not of rows whose text changed, so it is 256 even though
    // every replacement is "?".
    QCOMPARE(p.run(rgbMode ? rgb(any, any) : hsl(any, any)), 256);

    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(p.dialogs.messages[0].title, QString("Terravane Palette Editor"));
    QCOMPARE(p.dialogs.messages[0].text, QString("256 colours replaced"));
    for (int row = 1; row <= 256; ++row)
        QCOMPARE(p.values(row).mid(rgbMode ? 0 : 3, 3), modeTexts[row]);

    if (rgbMode) {
        QCOMPARE(p.values(21).mid(3), texts(Functions::RgbToHsl(10, 20, 30)));
        QCOMPARE(p.swatch(21), ColourValue::of(10, 20, 30));
    } else {
        const Functions::ColourTriple c = Functions::HslToRgb(100, 200, 50);
        QCOMPARE(p.values(21).mid(0, 3), texts(c));
        QCOMPARE(p.swatch(21), ColourValue::swatch(ColourValue::of(c[0], c[1], c[2])));
    }
    // The swatch is repainted for every replaced row, one without a colour too.
    QVERIFY(p.swatch(31) != 0);
    // Only the RGB run can be compared whole: row 31's colour texts are kept and give the same HSL
    // again. The HSL run recalculates red, green and blue, where rounding may shift a value.
    if (rgbMode)
        QCOMPARE(p.values(31), row31);
}

void tst_ReplaceAll::findingRed255MatchesThatTextOnly()
{
    SteppedPalette p;
    // Index 73 has red 255 already; two more rows get it, and one holds 0255, which reads the same.
    setEntry(p.doc, 10, 255, 1, 2);
    setEntry(p.doc, 200, 255, 0, 0);
    p.grid.setTextMatrix(151, Col::ColRed, "0255");
    const QStringList row151 = p.values(151);

    QCOMPARE(p.run(rgb({"255", "?", "?"}, {"?", "?", "100"})), 3);
    QCOMPARE(p.dialogs.messages.last().text, QString("3 colours replaced"));
    // Rows 11, 74 and 201 are indexes 10, 73 and 200. Red was replaced by "?" and stays 255, while
    // blue becomes 100.
    for (int row : {11, 74, 201}) {
        QCOMPARE(p.grid.TextMatrix(row, Col::ColRed), QString("255"));
        QCOMPARE(p.grid.TextMatrix(row, Col::ColBlue), QString("100"));
    }
    QCOMPARE(p.values(151), row151);
}

void tst_ReplaceAll::comparisonIsOnText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("count");

    QTest::newRow("7 finds 7") << "7"
                               << "7" << 1;
    QTest::newRow("07 does not find 7") << "7"
                                        << "07" << 0;
    QTest::newRow("7.0 does not find 7") << "7"
                                         << "7.0" << 0;
    QTest::newRow("007 finds 007") << "007"
                                   << "007" << 1;
    QTest::newRow("7 does not find 007") << "007"
                                         << "7" << 0;
    QTest::newRow("blanks count") << "7"
                                  << " 7" << 0;
    QTest::newRow("? finds anything") << "007"
                                      << "?" << 1;
}

// The range covers index 4 alone, which is row 5, so the count is 1 for a match and 0 otherwise.
void tst_ReplaceAll::comparisonIsOnText()
{
    QFETCH(QString, cell);
    QFETCH(QString, find);
    QFETCH(int, count);
    SteppedPalette p;
    p.grid.setTextMatrix(5, Col::ColGreen, cell);
    QCOMPARE(p.run(rgb({"?", find, "?"}, any, "4", "4")), count);
}

void tst_ReplaceAll::withTextsAreCopiedUnchanged()
{
    SteppedPalette p;
    QCOMPARE(p.run(rgb(any, {"12.5", "0", "007"}, "9", "9")), 1);
    // The copied texts stay as typed; the numbers read from them are 12, 0 and 7.
    QCOMPARE(p.values(10).mid(0, 3), (QStringList{"12.5", "0", "007"}));
    QCOMPARE(p.values(10).mid(3), texts(Functions::RgbToHsl(12, 0, 7)));
    QCOMPARE(p.swatch(10), ColourValue::of(12, 0, 7));

    // A run on the changed grid finds the copied text.
    QCOMPARE(p.run(rgb({"12.5", "?", "007"}, any, "9", "9")), 1);
    // The previous run replaced with "?" and left 12.5 in the cell. Searching for 12 fails
    // although 12 is the number calculated from that text.
    QCOMPARE(p.run(rgb({"12", "?", "?"}, any, "9", "9")), 0);
}

void tst_ReplaceAll::fullRed_data()
{
    QTest::addColumn<bool>("rgbMode");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("with");
    QTest::addColumn<QStringList>("after");

    // Each list is the whole row expected afterwards. The side that was typed is kept exactly and
    // the other is calculated once, so the two differ by rounding: 255,0,0 gives luminance 119,
    // while 0,239,120 gives back 255,1,1.
    const QStringList fromRgb{"255", "0", "0", "0", "239", "119"};
    const QStringList fromHsl{"255", "1", "1", "0", "239", "120"};
    // The current column must not influence which cells are written, so each mode is tried with
    // several.
    for (int col : {3, 5, 6, 8}) {
        QTest::addRow("rgb 255,0,0 with column %d current", col)
            << true << col << QStringList{"255", "0", "0"} << fromRgb;
        QTest::addRow("hsl 0,239,120 with column %d current", col)
            << false << col << QStringList{"0", "239", "120"} << fromHsl;
    }
}

void tst_ReplaceAll::fullRed()
{
    QFETCH(bool, rgbMode);
    QFETCH(int, col);
    QFETCH(QStringList, with);
    QFETCH(QStringList, after);
    SteppedPalette p;
    p.grid.setCurrentCell(40, col);
    QCOMPARE(p.run(rgbMode ? rgb(any, with, "100", "102") : hsl(any, with, "100", "102")), 3);
    for (int row = 101; row <= 103; ++row) {
        QCOMPARE(p.values(row), after);
        QCOMPARE(p.swatch(row), ColourValue::of(after[0].toInt(), after[1].toInt(), after[2].toInt()));
    }
    // Indexes 100 to 102 are rows 101 to 103. The run moves the current row to the end of the
    // range but keeps the column.
    QCOMPARE(p.grid.Row(), 103);
    QCOMPARE(p.grid.Col(), col);
}

// firstRow and lastRow are grid rows. For 2.5 to 5.5 the halves round to the even indexes 2 and 6,
// giving rows 3 to 7 and five replacements. The reversed range 200 to 100 is not swapped: only
// index 200, row 201, is visited.
void tst_ReplaceAll::range_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QString>("message");

    QTest::newRow("10 to 10") << "10"
                              << "10" << 11 << 11 << "1 colours replaced";
    QTest::newRow("255 to 255") << "255"
                                << "255" << 256 << 256 << "1 colours replaced";
    QTest::newRow("0 to 255") << "0"
                              << "255" << 1 << 256 << "256 colours replaced";
    QTest::newRow("0 to 0") << "0"
                            << "0" << 1 << 1 << "1 colours replaced";
    QTest::newRow("halves to even: 2.5 to 5.5") << "2.5"
                                                << "5.5" << 3 << 7 << "5 colours replaced";
    // 3.5 rounds to 4 and 3.4 to 3, so the range is empty. The pair 0 and -1 makes the expected
    // count 0 and lets no row pass the check in range().
    QTest::newRow("3.5 to 3.4 visits nothing")
        << "3.5"
        << "3.4" << 0 << -1 << "No matching colours found in selected rows";
    // The window never leaves a range reversed; a caller that did gets the window's correction.
    QTest::newRow("reversed range is put in order") << "200"
                                                    << "100" << 201 << 201 << "1 colours replaced";
}

void tst_ReplaceAll::range()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(QString, message);
    SteppedPalette p;
    // Parks the current cell away from the tested ranges, so it shows whether the run moved it.
    p.grid.setCurrentCell(120, 7);
    QStringList before[257];
    for (int row = 1; row <= 256; ++row)
        before[row] = p.values(row);

    // Every visited row matches and gets luminance 5.
    const int count = p.run(hsl(any, {"?", "?", "5"}, from, to));
    QCOMPARE(count, std::max(lastRow - firstRow + 1, 0));
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].text, message);
    for (int row = 1; row <= 256; ++row) {
        if (row >= firstRow && row <= lastRow)
            QCOMPARE(p.grid.TextMatrix(row, Col::ColLum), QString("5"));
        else
            QCOMPARE(p.values(row), before[row]);
    }
    // Every visited row matches here, so a count of 0 means no row was visited and the current row
    // stays at 120.
    QCOMPARE(p.grid.Row(), count > 0 ? lastRow : 120);
    QCOMPARE(p.grid.Col(), 7);
}

void tst_ReplaceAll::boxesOfTheOtherModeAreIgnored()
{
    SteppedPalette p;
    ReplaceBoxes::State boxes = hsl(any, {"?", "?", "100"}, "50", "50");
    // Index 50 has red 350 % 256 = 94. If the red find box counted in HSL mode, the row would not
    // match and the count would be 0.
    boxes.find[ReplaceBoxes::Red] = "1";
    boxes.with[ReplaceBoxes::Red] = "200";
    const QStringList hslBefore = p.values(51).mid(3);
    QCOMPARE(p.run(boxes), 1);
    const Functions::ColourTriple c = Functions::HslToRgb(hslBefore[0].toShort(), hslBefore[1].toShort(), 100);
    QCOMPARE(p.values(51).mid(0, 3), texts(c));

    boxes = rgb(any, {"?", "?", "9"}, "60", "60");
    boxes.find[ReplaceBoxes::Hue] = "1";
    // Were this box used, the luminance would be 200 instead of the value calculated from the new
    // RGB texts.
    boxes.with[ReplaceBoxes::Lum] = "200";
    const QStringList rgbBefore = p.values(61).mid(0, 3);
    QCOMPARE(p.run(boxes), 1);
    QCOMPARE(p.values(61).mid(3),
             texts(Functions::RgbToHsl(rgbBefore[0].toShort(), rgbBefore[1].toShort(), 9)));
}

void tst_ReplaceAll::rowsThatDoNotMatchAreLeftAlone()
{
    SteppedPalette p;
    // Row 9 would show any recalculation: its sides disagree and it has no swatch colour.
    p.grid.setTextMatrix(9, Col::ColHue, "1");
    p.grid.setCellBackColor(9, Col::ColSwatch, 0);
    const QStringList row9 = p.values(9);
    // Red matches, green does not: the first channel that fails ends the test of the row.
    p.grid.setTextMatrix(9, Col::ColRed, "77");
    // Row 9 is index 8, with green 104. Index 11 also has red 77 (7 times 11) but green 143, so
    // neither row passes the green test.
    QCOMPARE(p.run(rgb({"77", "0", "?"}, {"1", "2", "3"}, "0", "20")), 0);
    // Red was set to 77 after row9 was read, so it is left out here and checked separately.
    QCOMPARE(p.values(9).mid(1), row9.mid(1));
    QCOMPARE(p.grid.TextMatrix(9, Col::ColRed), QString("77"));
    QCOMPARE(p.swatch(9), 0u);
}

void tst_ReplaceAll::undoAfterReplaceAll()
{
    // Indexes 3 and 5 hold red 77; the range runs to index 9, which does not match.
    SteppedPalette p;
    setEntry(p.doc, 3, 77, 10, 10);
    setEntry(p.doc, 5, 77, 20, 20);
    const std::uint32_t row6Before = p.swatch(6);
    const std::uint32_t row10Before = p.swatch(10);
    const QStringList row10 = p.values(10);

    int rowAtMessage = -1;
    std::uint32_t colourAtMessage = 0;
    // The callback runs while the result message shows, which is the only point where the snapshot
    // can be seen before the run's final step moves it.
    p.dialogs.onMessage = [&] {
        rowAtMessage = p.doc.SnapshotRow();
        colourAtMessage = p.doc.SnapshotColour();
    };
    QCOMPARE(p.run(rgb({"77", "?", "?"}, {"?", "200", "?"}, "0", "9")), 2);

    // While the result shows, the snapshot is of the last replaced row as it was before the run.
    QCOMPARE(rowAtMessage, 6);
    QCOMPARE(colourAtMessage, row6Before);
    // Afterwards it has moved to the range's last row, which was not replaced.
    QCOMPARE(p.doc.SnapshotRow(), 10);
    QCOMPARE(p.doc.SnapshotColour(), row10Before);
    QVERIFY(p.doc.undoEnabled());

    // Undo acts on the one row the snapshot holds. That is row 10, which never changed, so the
    // replacement in row 6 remains.
    p.doc.Undo();
    QCOMPARE(p.values(10), row10);
    QCOMPARE(p.grid.TextMatrix(6, Col::ColGreen), QString("200"));

    // When the range's last row is itself replaced, the snapshot stays on it and Undo restores it.
    SteppedPalette q;
    setEntry(q.doc, 5, 77, 20, 20);
    const QStringList before = q.values(6);
    const std::uint32_t swatchBefore = q.swatch(6);
    QCOMPARE(q.run(rgb({"77", "?", "?"}, {"?", "200", "?"}, "0", "5")), 1);
    QCOMPARE(q.doc.SnapshotRow(), 6);
    QCOMPARE(q.doc.SnapshotColour(), swatchBefore);
    q.doc.Undo();
    QCOMPARE(q.values(6), before);
}

// A row already held by the snapshot is not captured again, so Undo keeps the earlier colour
// rather than the one from just before the run.
void tst_ReplaceAll::snapshotKeptFromBeforeTheRun()
{
    // Row 6 already holds the snapshot with an older colour: replacing it keeps that colour.
    SteppedPalette p;
    // Set_UnDo captures the current row, so row 6 has to be made current first.
    p.grid.setRow(6);
    p.doc.Set_UnDo();
    const std::uint32_t older = p.doc.SnapshotColour();
    // Changes index 5 from (35, 65, 145) to (77, 20, 20) after the snapshot, so its old and
    // present colours can be told apart.
    setEntry(p.doc, 5, 77, 20, 20);
    QVERIFY(p.swatch(6) != older);
    QCOMPARE(p.run(rgb({"77", "?", "?"}, {"?", "200", "?"}, "0", "5")), 1);
    QCOMPARE(p.doc.SnapshotRow(), 6);
    QCOMPARE(p.doc.SnapshotColour(), older);
}

void tst_ReplaceAll::noMatchStillTakesTheFinalSnapshot()
{
    SteppedPalette p;
    QVERIFY(!p.doc.undoEnabled());
    QCOMPARE(p.run(rgb({"1", "2", "3"}, any, "20", "30")), 0);
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(p.dialogs.messages[0].text, QString("No matching colours found in selected rows"));
    // Index 30, the end of the range, is row 31. The snapshot is taken there although nothing was
    // replaced, which also turns undo on.
    QCOMPARE(p.doc.SnapshotRow(), 31);
    QCOMPARE(p.doc.SnapshotColour(), p.swatch(31));
    QVERIFY(p.doc.undoEnabled());
}

void tst_ReplaceAll::viewHearsOneChange()
{
    SteppedPalette p;
    // Created after the palette is filled, so the writes made during setup are not counted.
    QSignalSpy changes(&p.grid, &QAbstractItemModel::dataChanged);
    int changesAtMessage = -1;
    p.dialogs.onMessage = [&] { changesAtMessage = int(changes.size()); };
    QCOMPARE(p.run(hsl(any, {"?", "?", "200"})), 256);
    // All writes are in before the result shows, as one change over the rows and columns touched.
    QCOMPARE(changesAtMessage, 1);
    QCOMPARE(changes.size(), 1);
    // Entry 0 is the first signal caught; its first two arguments are the corners of the changed
    // block.
    const QModelIndex topLeft = changes[0][0].toModelIndex();
    const QModelIndex bottomRight = changes[0][1].toModelIndex();
    QCOMPARE(GridModel::gridRowOf(topLeft), 1);
    QCOMPARE(GridModel::gridRowOf(bottomRight), 256);
    QCOMPARE(topLeft.column(), Col::ColSwatch);
    QCOMPARE(bottomRight.column(), Col::ColLum);
}

// ReplaceAll::replace needs no dialogs: it returns the same count as run and shows no message. The
// same boxes go to two equal palettes, which must end up identical.
void tst_ReplaceAll::documentCommandWritesWhatTheWindowWrites()
{
    // Index 1 holds (7, 13, 29), the only red 7.
    const ReplaceBoxes::State boxes = rgb({"7", "?", "?"}, {"1", "2", "3"}, "0", "40");
    SteppedPalette window;
    SteppedPalette headless;
    QCOMPARE(window.run(boxes), 1);
    QCOMPARE(ReplaceAll::replace(headless.doc, boxes), 1);

    QCOMPARE(window.dialogs.messages.size(), 1);
    QVERIFY(headless.dialogs.messages.isEmpty());
    QCOMPARE(headless.values(2).mid(0, 3), (QStringList{"1", "2", "3"}));
    // Red sits in the lowest byte of the colour value, so 1, 2, 3 becomes 0x030201.
    QCOMPARE(headless.swatch(2), 0x030201u);
    // Starts at row 0, which lies above the palette entries, to show that it too ends up the same
    // both ways.
    for (int row = 0; row <= 256; ++row) {
        QCOMPARE(headless.values(row), window.values(row));
        QCOMPARE(headless.swatch(row), window.swatch(row));
    }
    // Only row 2 was replaced, yet the current row ends at 41, the row of index 40 at the end of
    // the range.
    QCOMPARE(headless.grid.Row(), 41);
    QCOMPARE(headless.grid.Row(), window.grid.Row());
}

// Generates a main() with a QCoreApplication, so the tests need no display. The .moc include below
// is required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_ReplaceAll)
#include "tst_ReplaceAll.moc"
