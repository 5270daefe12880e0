// The history: every command that changes palette rows is one step; stepping back and forward gives
// the grid exactly as the step found and left it.
#include "DocumentFixture.h"
#include "TestFiles.h"
#include "editors/EntryCommands.h"
#include "editors/ReplaceAll.h"
#include "editors/TakeTheirs.h"
#include "editors/TribeEditor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using Command = std::function<void(DocumentFixture &)>;
// Lets a row of the data table carry a lambda, so each row brings its own setup and command.
Q_DECLARE_METATYPE(Command)

namespace {

using Doc = PaletteDocument;

// Everything a user could see of the grid: every cell's text and background, and the current cell.
struct Grid
{
    int rows = 0;
    QStringList texts;
    // Both lists run row by row with nine cells to a row, so cell r, c stands at r * 9 + c in
    // each.
    QList<std::uint32_t> backs;
    int row = 0, col = 0;
};

// Covers the header row and any rows past the palette as well, since the loops run over Rows() and
// Cols().
Grid capture(const GridModel &g)
{
    Grid grid;
    grid.rows = g.Rows();
    for (int r = 0; r < g.Rows(); ++r) {
        for (int c = 0; c < g.Cols(); ++c) {
            grid.texts << g.TextMatrix(r, c);
            grid.backs << g.cellBackColor(r, c);
        }
    }
    grid.row = g.Row();
    grid.col = g.Col();
    return grid;
}

// The first difference, for a readable failure; empty when the grids are the same.
QString difference(const Grid &a, const Grid &b)
{
    // Comparing the row counts first keeps the loop below inside b's lists: the grids here have
    // nine columns, so equal rows mean equal lengths. The loop turns an index back into a cell,
    // for example 20 into row 20 / 9 = 2 and column 20 % 9 = 2.
    if (a.rows != b.rows)
        return QStringLiteral("rows %1 / %2").arg(a.rows).arg(b.rows);
    for (int i = 0; i < a.texts.size(); ++i) {
        if (a.texts[i] != b.texts[i] || a.backs[i] != b.backs[i])
            return QStringLiteral("cell %1,%2: \"%3\" %4 / \"%5\" %6")
                .arg(i / 9)
                .arg(i % 9)
                .arg(a.texts[i])
                .arg(a.backs[i])
                .arg(b.texts[i])
                .arg(b.backs[i]);
    }
    if (a.row != b.row || a.col != b.col)
        return QStringLiteral("current cell %1,%2 / %3,%4").arg(a.row).arg(a.col).arg(b.row).arg(b.col);
    return {};
}

// Entry i holds red i, green 255 - i and blue i * 7 mod 256, so red alone identifies the entry:
// entry 5 is 5, 250, 35. Tests below rely on these numbers.
QByteArray rampPalette()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        const char entry[4] = {char(i), char(255 - i), char(i * 7 % 256), 0};
        // The explicit length is needed: the fourth byte is 0, and so are others such as the red
        // of entry 0, where a plain C string would end.
        bytes += QByteArray(entry, 4);
    }
    return bytes;
}

// Fills only the red replacement and the range, which is given in entry numbers and not grid rows.
// The find boxes stay empty, so each row in the range is replaced.
ReplaceBoxes::State redTo(const QString &with, const QString &from, const QString &to)
{
    ReplaceBoxes::State s;
    s.with[ReplaceBoxes::Red] = with;
    s.fromRow = from;
    s.toRow = to;
    return s;
}

// Opens a palette of distinct colours and, outside the history, leaves what a session leaves: a red
// text that is no plain number in entry 9 and rows typed past the palette.
void prepare(DocumentFixture &f)
{
    f.openBytes(rampPalette());
    ReplaceAll::replace(f.doc, redTo(QStringLiteral("1e2"), QStringLiteral("9"), QStringLiteral("9")));
    // Enter from the last column of row 256 leads past the palette, so the 5 lands in an added
    // row. The test that types at entry 256 needs grid row 257 to exist.
    f.grid().setCurrentCell(256, Doc::ColLum);
    f.type(QStringLiteral("\r\r5"));
    // Without this the steps made here would stand before the tested one, and the checks for a
    // count of 1 and for text(0) would fail.
    f.doc.history().clear();
    f.grid().setCurrentCell(6, Doc::ColRed);
}

// Delete, then the keys: a value typed afresh into one cell.
void retype(DocumentFixture &f, int row, int col, const QString &keys)
{
    f.grid().setCurrentCell(row, col);
    // Delete leaves 0 in the cell, so the keys that follow do not add to the old text.
    f.doc.KeyDown(46, 0);
    f.type(keys);
}

} // namespace

Q_DECLARE_METATYPE(PaletteDocument::Leaving)

class tst_History : public QObject
{
    Q_OBJECT

private slots:
    void historyKeepsToItsBudget();
    void eachCommandStepsBackAndForward_data();
    void eachCommandStepsBackAndForward();
    void typedKeysMerge();
    void nothingChangedAddsNoStep();
    void cleanPoint();
    void undoInsideTheHistory();
    void importKeepsTheSnapshot();
    void editColourStartsOnTheRowsColour();
    void saveChangesFirst_data();
    void saveChangesFirst();
    void questionNamesWhatTheUserDoes_data();
    void questionNamesWhatTheUserDoes();
    void restoreIsOneStep();
};

void tst_History::eachCommandStepsBackAndForward_data()
{
    // setup: what the user does first, outside the step (moving the current cell, say).
    QTest::addColumn<Command>("setup");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    const Command none = [](DocumentFixture &) {};

    QTest::newRow("typed digits") << Command([](DocumentFixture &f) { f.grid().setRow(1); })
                                  << Command([](DocumentFixture &f) { f.type("127"); })
                                  << "Typed red 127 at entry 0";
    QTest::newRow("Backspace") << none << Command([](DocumentFixture &f) { f.type("\b"); })
                               << "Typed red 0 at entry 5";
    QTest::newRow("Delete") << Command([](DocumentFixture &f) { f.grid().setCol(Doc::ColSat); })
                            << Command([](DocumentFixture &f) { f.doc.KeyDown(46, 0); })
                            << "Typed saturation 0 at entry 5";
    QTest::newRow("typed past the palette")
        << Command([](DocumentFixture &f) { f.grid().setCurrentCell(257, Doc::ColBlue); })
        << Command([](DocumentFixture &f) { f.type("42"); }) << "Typed blue 42 at entry 256";
    // Row 10 holds the text "1e2" from prepare(). Stepping back must bring back that text itself,
    // which a step that kept only colour numbers could not do.
    QTest::newRow("Cut of a text that is no number")
        << Command([](DocumentFixture &f) { f.grid().setRow(10); })
        << Command([](DocumentFixture &f) { f.doc.Cut(); }) << "Cut entry 9";
    // Copy runs in the setup and must add no step, since the history has to hold just the Paste.
    QTest::newRow("Paste") << Command([](DocumentFixture &f) {
        f.grid().setRow(10);
        f.doc.Copy();
        f.grid().setRow(3);
    }) << Command([](DocumentFixture &f) { f.doc.Paste(); })
                           << "Paste into entry 2";
    // The answer has to be queued before EditColour() asks; with none queued the dialog counts as
    // cancelled.
    QTest::newRow("Edit Colour") << none << Command([](DocumentFixture &f) {
        f.dialogs.colourAnswers << 0x123456u;
        f.doc.EditColour();
    }) << "Edit Colour at entry 5";
    // The direct write to the grid bypasses the history, so the Undo that follows is the first
    // step. Set_UnDo() has to run before that write to keep the old row.
    QTest::newRow("Undo") << Command([](DocumentFixture &f) {
        f.grid().setRow(20);
        f.doc.Set_UnDo();
        f.grid().setTextMatrix(20, Doc::ColRed, QStringLiteral("7"));
    }) << Command([](DocumentFixture &f) { f.doc.Undo(); })
                          << "Undo at entry 19";
    QTest::newRow("Replace All") << none << Command([](DocumentFixture &f) {
        ReplaceAll::run(f.doc,
                        f.dialogs,
                        redTo(QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("3")));
    }) << "Replace All: 4 entries";
    // A single entry changes the wording to "1 entry", and stepping back has to restore the text
    // "1e2".
    QTest::newRow("Replace All over a text") << none << Command([](DocumentFixture &f) {
        ReplaceAll::replace(f.doc, redTo(QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("9")));
    }) << "Replace All: 1 entry";
    QTest::newRow("tribe colours") << none << Command([](DocumentFixture &f) {
        TribeEditor::TribeRamp ramp;
        ramp.firstIndex = 8;
        for (int k = 0; k < 8; ++k)
            ramp.shades[k] = {std::uint8_t(k * 30), 10, 20};
        TribeEditor::applyRamps(f.doc, {ramp});
    }) << "Tribe colours";
    QTest::newRow("Import") << none << Command([](DocumentFixture &f) {
        f.doc.importFile(f.writeFile("PAL.gpl", "GIMP Palette\nName: x\n1 2 3\n4 5 6\n7 8 9\n250 251 252\n"));
    }) << "Imported PAL.gpl";
    QTest::newRow("Take Theirs") << none << Command([](DocumentFixture &f) {
        TakeTheirs::take(f.doc, 200, {9, 8, 7});
    }) << "Take Theirs at entry 200";
    // Entry 300 lies past the palette's 0 to 255; the call must still make one step that reverses
    // exactly.
    QTest::newRow("many entries") << none << Command([](DocumentFixture &f) {
        EntryCommands::apply(f.doc,
                             QStringLiteral("Gradient: entries 16 to 18"),
                             {{16, {1, 1, 1}}, {17, {2, 2, 2}}, {18, {3, 3, 3}}, {300, {4, 4, 4}}});
    }) << "Gradient: entries 16 to 18";
}

void tst_History::eachCommandStepsBackAndForward()
{
    QFETCH(Command, setup);
    QFETCH(Command, command);
    QFETCH(QString, name);
    DocumentFixture f;
    prepare(f);
    setup(f);
    // Taken after the setup, because the step must bring back the current cell as the command
    // found it, not as prepare() left it.
    const Grid before = capture(f.grid());

    command(f);
    const Grid after = capture(f.grid());
    // A command that changed nothing would pass the later comparisons without testing anything.
    QVERIFY(!difference(before, after).isEmpty());
    QCOMPARE(f.doc.history().count(), 1);
    QCOMPARE(f.doc.history().text(0), name);
    // Read after the command, which may itself take a snapshot; from here on only steps run, and
    // they must leave it alone.
    const int snapshotRow = f.doc.SnapshotRow();
    const std::uint32_t snapshotColour = f.doc.SnapshotColour();
    const bool undoEnabled = f.doc.undoEnabled();

    f.doc.stepBackward();
    QCOMPARE(difference(capture(f.grid()), before), QString());
    f.doc.stepForward();
    QCOMPARE(difference(capture(f.grid()), after), QString());
    // The second way back shows that stepping forward left the step able to undo again.
    f.doc.stepBackward();
    QCOMPARE(difference(capture(f.grid()), before), QString());

    // Stepping takes no snapshot of the one-row Undo.
    QCOMPARE(f.doc.SnapshotRow(), snapshotRow);
    QCOMPARE(f.doc.SnapshotColour(), snapshotColour);
    QCOMPARE(f.doc.undoEnabled(), undoEnabled);
}

void tst_History::typedKeysMerge()
{
    DocumentFixture f;
    f.openBytes(rampPalette());
    const QStringList opened = f.row(6);
    QUndoStack &h = f.doc.history();
    // Six keys, Delete, 1, 2, Enter, Delete and 3, make one step: red and green belong to the same
    // side of the same row.
    retype(f, 6, Doc::ColRed, "12");
    f.type("\r");
    f.doc.KeyDown(46, 0);
    f.type("3");
    QCOMPARE(h.count(), 1);
    QCOMPARE(h.text(0), QStringLiteral("Typed red 12, green 3 at entry 5"));
    f.type("\b");
    QCOMPARE(h.count(), 1);
    QCOMPARE(h.text(0), QStringLiteral("Typed red 12, green 0 at entry 5"));

    // The other side of the same row, then another row: new steps.
    retype(f, 6, Doc::ColHue, "9");
    // Hue belongs to the other side, so it does not join the red and green step although the row
    // is the same.
    QCOMPARE(h.count(), 2);
    QCOMPARE(h.text(1), QStringLiteral("Typed hue 9 at entry 5"));
    retype(f, 7, Doc::ColHue, "9");
    QCOMPARE(h.count(), 3);
    QCOMPARE(h.text(2), QStringLiteral("Typed hue 9 at entry 6"));

    // A step taken after stepping back drops the steps ahead and merges with nothing.
    f.doc.stepBackward();
    retype(f, 6, Doc::ColHue, "8");
    // The step now on top also typed hue in entry 5, so row and side would allow a merge; having
    // stepped back rules it out. The dropped step was the one for entry 6, so the count stays 3.
    QCOMPARE(h.count(), 3);
    QCOMPARE(h.text(2), QStringLiteral("Typed hue 8 at entry 5"));

    // Nor does typing merge into the step Save marked.
    f.doc.Save();
    retype(f, 6, Doc::ColHue, "7");
    // Again the same row and side. Merging would change the step that stands for the saved file.
    QCOMPARE(h.count(), 4);

    // Back to the start: the row as opened, before the first key.
    h.setIndex(0);
    QCOMPARE(f.row(6), opened);
}

void tst_History::nothingChangedAddsNoStep()
{
    DocumentFixture f;
    f.openBytes(rampPalette());
    f.grid().setCurrentCell(6, Doc::ColRed);
    f.type("255");
    QCOMPARE(f.doc.history().count(), 1);
    // Marks the present state clean, so isModified() at the end also tells whether anything below
    // added a step.
    f.doc.Save();
    f.type("9"); // 255 stays 255
    ReplaceBoxes::State none = redTo(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("3"));
    // Entries 0 to 3 have reds 0 to 3, so none matches 254.
    none.find[ReplaceBoxes::Red] = QStringLiteral("254");
    QCOMPARE(ReplaceAll::replace(f.doc, none), 0);
    // Entry 0 of the ramp already is 0, 255, 0.
    EntryCommands::apply(f.doc, QStringLiteral("Same"), {{0, {0, 255, 0}}});
    QCOMPARE(f.doc.history().count(), 1);
    QVERIFY(!f.doc.isModified());
}

void tst_History::cleanPoint()
{
    DocumentFixture f;
    QVERIFY(!f.doc.isModified());
    QCOMPARE(f.doc.historyOrigin(), QStringLiteral("New palette"));
    f.openBytes(rampPalette());
    QCOMPARE(f.doc.historyOrigin(), QStringLiteral("Opened PAL1.DAT"));
    // Connected after opening, so only the four changes below count: typing, Save, step back and
    // step forward.
    QSignalSpy modified(&f.doc, &Doc::modifiedChanged);
    f.type("1");
    QVERIFY(f.doc.isModified());
    f.doc.Save();
    QVERIFY(!f.doc.isModified());
    f.doc.stepBackward();
    QVERIFY(f.doc.isModified());
    f.doc.stepForward();
    QVERIFY(!f.doc.isModified());
    QCOMPARE(modified.size(), 4);

    // The clean step dropped: no step is clean until the next Save.
    f.doc.stepBackward();
    f.grid().setCurrentCell(9, Doc::ColRed);
    f.type("4");
    // Back at the start the grid is as it was opened, but Save has since written the typed change
    // to the file, so this state no longer matches it and must count as modified.
    f.doc.stepBackward();
    QVERIFY(f.doc.isModified());

    f.doc.New();
    QVERIFY(!f.doc.isModified());
    QCOMPARE(f.doc.history().count(), 0);
    QCOMPARE(f.doc.historyOrigin(), QStringLiteral("New palette"));
}

void tst_History::undoInsideTheHistory()
{
    DocumentFixture f;
    f.openBytes(rampPalette());
    retype(f, 6, Doc::ColRed, "99");
    retype(f, 8, Doc::ColRed, "88");
    f.doc.Undo(); // entry 7 back to its colour from before the Delete
    QCOMPARE(f.grid().TextMatrix(8, Doc::ColRed), QStringLiteral("7"));
    // Undo is itself recorded, so stepping back from it brings 88 again instead of going to the
    // step before.
    QCOMPARE(f.doc.history().count(), 3);
    QCOMPARE(f.doc.history().text(2), QStringLiteral("Undo at entry 7"));

    f.doc.stepBackward();
    QCOMPARE(f.grid().TextMatrix(8, Doc::ColRed), QStringLiteral("88"));
    f.doc.stepBackward();
    f.doc.stepBackward();
    QCOMPARE(f.grid().TextMatrix(6, Doc::ColRed), QStringLiteral("5"));
    QCOMPARE(f.grid().TextMatrix(8, Doc::ColRed), QStringLiteral("7"));
    // Ctrl+Z still restores the row it kept, and is a step of its own that drops those ahead.
    retype(f, 8, Doc::ColRed, "1");
    f.doc.Undo();
    QCOMPARE(f.grid().TextMatrix(8, Doc::ColRed), QStringLiteral("7"));
    // The retyping dropped the three steps ahead and is now the first; Undo is the second.
    QCOMPARE(f.doc.history().count(), 2);
}

void tst_History::importKeepsTheSnapshot()
{
    DocumentFixture f;
    f.openBytes(rampPalette());
    f.grid().setCurrentCell(6, Doc::ColRed);
    f.type("99");
    f.doc.importFile(f.writeFile("x.gpl", "GIMP Palette\nName: x\n1 2 3\n"));
    // The import changes rows but leaves the one-row snapshot at row 6. Undo therefore restores
    // entry 5 to red 5 while the imported entry 0 keeps red 1.
    QCOMPARE(f.doc.SnapshotRow(), 6);
    f.doc.Undo();
    QCOMPARE(f.grid().TextMatrix(6, Doc::ColRed), QStringLiteral("5"));
    QCOMPARE(f.grid().TextMatrix(1, Doc::ColRed), QStringLiteral("1"));
}

void tst_History::editColourStartsOnTheRowsColour()
{
    DocumentFixture f;
    f.openBytes(rampPalette());
    f.grid().setRow(6); // entry 5: 5, 250, 35
    f.doc.EditColour();
    // Red sits in the lowest byte, then green, then blue: 5 + 250 * 256 + 35 * 65536 = 2357765.
    QCOMPARE(f.dialogs.colourInitials, (QList<std::uint32_t>{5u + 250u * 256u + 35u * 65536u}));
    QCOMPARE(f.doc.history().count(), 0); // cancelled
}

void tst_History::saveChangesFirst_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("change");
    QTest::addColumn<QList<Dialogs::SaveAnswer>>("answers");
    QTest::addColumn<QStringList>("saveAsAnswers");
    // Empty means that no question may be asked. The goesOn column is the value saveChangesFirst()
    // must return.
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");

    using A = Dialogs::SaveAnswer;
    const QString named = QStringLiteral("Save changes to PAL1.DAT before closing?");
    const QString fresh = QStringLiteral("Save changes to the new palette before closing?");
    QTest::newRow("nothing to lose") << true << false << QList<A>{} << QStringList() << QString() << true
                                     << false;
    QTest::newRow("Discard") << true << true << QList<A>{A::Discard} << QStringList() << named << true
                             << false;
    QTest::newRow("Cancel") << true << true << QList<A>{A::Cancel} << QStringList() << named << false
                            << false;
    QTest::newRow("Save") << true << true << QList<A>{A::Save} << QStringList() << named << true << true;
    // A cancelled Save As stops the whole action, just as Cancel does; going on would lose the
    // unsaved palette.
    QTest::newRow("Save, new palette, Save As cancelled")
        << false << true << QList<A>{A::Save} << QStringList() << fresh << false << false;
    QTest::newRow("Save, new palette, Save As")
        << false << true << QList<A>{A::Save} << QStringList{"NEW.DAT"} << fresh << true << true;
}

void tst_History::saveChangesFirst()
{
    QFETCH(bool, opened);
    QFETCH(bool, change);
    QFETCH(QList<Dialogs::SaveAnswer>, answers);
    QFETCH(QStringList, saveAsAnswers);
    QFETCH(QString, question);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);

    DocumentFixture f;
    const QByteArray original = rampPalette();
    if (opened)
        f.openBytes(original);
    f.grid().setCurrentCell(1, Doc::ColRed);
    if (change)
        f.type("7");
    // Taken after the change: whatever the answer, the grid must keep the typed value. Even
    // Discard only lets the caller go on, and the document stays modified.
    const QStringList before = f.row(1);
    f.dialogs.saveAnswers = answers;
    for (const QString &name : saveAsAnswers)
        f.dialogs.fileAnswers << f.dir.filePath(name);

    QCOMPARE(f.doc.saveChangesFirst(), goesOn);
    QCOMPARE(f.dialogs.saveQuestions.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QCOMPARE(f.dialogs.saveQuestions.first().text, question);
    QCOMPARE(f.row(1), before);
    QCOMPARE(f.doc.isModified(), change && !saved);
    const QString file = f.dir.filePath(opened ? "PAL1.DAT" : "NEW.DAT");
    // The first byte of the file is the red of entry 0, where 7 was typed. With no save, an opened
    // file must still hold its old bytes.
    if (saved)
        QCOMPARE(readBytes(file).left(1), QByteArray("\x07"));
    else if (opened)
        QCOMPARE(readBytes(file), original);
}

void tst_History::questionNamesWhatTheUserDoes_data()
{
    using L = Doc::Leaving;
    QTest::addColumn<bool>("opened");
    QTest::addColumn<Doc::Leaving>("leaving");
    QTest::addColumn<QString>("question");
    QTest::newRow("closing") << true << L::Closing << "Save changes to PAL1.DAT before closing?";
    QTest::newRow("opening") << true << L::Opening
                             << "Save changes to PAL1.DAT before opening another palette?";
    QTest::newRow("new") << true << L::New << "Save changes to PAL1.DAT before starting a new palette?";
    QTest::newRow("new palette, opening")
        << false << L::Opening << "Save changes to the new palette before opening another palette?";
    QTest::newRow("new palette, new")
        << false << L::New << "Save changes to the new palette before starting another one?";
}

void tst_History::questionNamesWhatTheUserDoes()
{
    QFETCH(bool, opened);
    QFETCH(Doc::Leaving, leaving);
    QFETCH(QString, question);
    DocumentFixture f;
    if (opened)
        f.openBytes(rampPalette());
    f.grid().setCurrentCell(1, Doc::ColRed);
    f.type("7");
    f.dialogs.saveAnswers = {Dialogs::SaveAnswer::Cancel};
    QVERIFY(!f.doc.saveChangesFirst(leaving));
    QCOMPARE(f.dialogs.saveQuestions.size(), 1);
    QCOMPARE(f.dialogs.saveQuestions.first().text, question);
}

void tst_History::restoreIsOneStep()
{
    DocumentFixture f;
    f.openBytes(rampPalette());
    const Grid before = capture(f.grid());
    History::WholeGrid kept = f.doc.wholeGrid();
    kept.rows = 300;
    // Both lists must grow along with rows, at nine cells to a row: 300 * 9 = 2700.
    kept.texts.resize(300 * 9);
    kept.backs.resize(300 * 9);
    kept.texts[6 * 9 + Doc::ColRed] = QStringLiteral("x7");
    kept.texts[299 * 9 + Doc::ColDescription] = QStringLiteral("far");
    // The file name, title and save state are part of the step too, so stepping back must return
    // them along with the cells.
    kept.currentFile.clear();
    kept.title = Doc::AppTitle;
    kept.saveEnabled = false;
    f.doc.restoreWholeGrid(kept);
    const Grid after = capture(f.grid());
    QCOMPARE(after.rows, 300);
    QCOMPARE(f.doc.history().text(0), QStringLiteral("Restored unsaved work"));
    QVERIFY(f.doc.isModified());
    QVERIFY(!f.doc.undoEnabled());

    f.doc.stepBackward();
    QCOMPARE(difference(capture(f.grid()), before), QString());
    QCOMPARE(f.doc.CurrentFile(), f.dir.filePath("PAL1.DAT"));
    QVERIFY(f.doc.saveEnabled());
    f.doc.stepForward();
    QCOMPARE(difference(capture(f.grid()), after), QString());
    QCOMPARE(f.doc.title(), Doc::AppTitle);
    QVERIFY(!f.doc.saveEnabled());
}

// A history over a budget of 64 KB: the oldest steps go and the newest stay, stepping back reaches the
// palette as the oldest kept step found it, the saved point stays clean while it is kept and is gone
// with its step, and the status bar is told once.
void tst_History::historyKeepsToItsBudget()
{
    DocumentFixture f;
    f.openBytes(rampPalette());
    constexpr qint64 budget = 96 * 1024;
    f.doc.setHistoryBudget(budget);
    QSignalSpy told(&f.doc, &Doc::statusMessage);
    QSignalSpy trimmed(&f.doc, &Doc::historyTrimmed);
    auto reds = [&] {
        QStringList texts;
        for (int row = 1; row <= Doc::PaletteRows; ++row)
            texts << f.grid().TextMatrix(row, Doc::ColRed);
        return texts;
    };
    // Keys into one row after another, so no two merge, each changing its cell: a digit into "0",
    // Backspace on anything else.
    QList<QStringList> states{reds()};
    // states[n] is the red column after n keys, with states[0] the start. The row, i % 256 + 1,
    // moves on with each key and wraps after row 256.
    auto key = [&](int i) {
        f.grid().setCurrentCell(i % Doc::PaletteRows + 1, Doc::ColRed);
        // 8 is Backspace. It would change nothing on "0", and a key that changes nothing adds no
        // step, so "0" gets a 7 instead.
        f.doc.KeyPress(f.grid().Text() == QStringLiteral("0") ? '7' : 8);
        states << reds();
    };
    for (int i = 0; i < 100; ++i)
        key(i);
    f.doc.Save(); // after key 100
    for (int i = 100; i < 150; ++i)
        key(i);
    const int whole = f.doc.history().count();
    QCOMPARE(whole, 150); // a budget of 96 KB holds these, at about 450 bytes a typed step
    QCOMPARE(trimmed.size(), 0);

    for (int i = 150; i < 400; ++i)
        key(i);
    const int kept = f.doc.history().count();
    // At about 450 bytes a step, roughly 218 steps fit into 98,304 bytes, so 400 keys must
    // overflow the budget. The bounds are loose because the size of a step is only approximate.
    QVERIFY2(kept < 400 && kept > 50, qPrintable(QString::number(kept)));
    QVERIFY(f.doc.historyBytes() <= budget);
    QVERIFY(!trimmed.isEmpty());
    // Steps may be dropped many times, but the message comes once for each history.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(),
             QStringLiteral("The history is full (96 kB): its oldest steps are dropped as new ones come."));

    // Back over every step kept: the palette as it was after the keys that went.
    int steps = 0;
    bool sawClean = false;
    while (f.doc.history().canUndo()) {
        f.doc.stepBackward();
        ++steps;
        sawClean = sawClean || !f.doc.isModified();
        if (400 - steps == 100)
            QVERIFY(!f.doc.isModified());
    }
    QCOMPARE(steps, kept);
    // The first 400 - kept keys lost their steps and cannot be undone; with 218 kept, the way back
    // would end at states[182].
    QCOMPARE(reds(), states[400 - kept]);
    // The saved point (after key 100) is clean exactly when its step is still kept.
    QCOMPARE(sawClean, 400 - kept <= 100);
    while (f.doc.history().canRedo())
        f.doc.stepForward();
    QCOMPARE(reds(), states[400]);

    // More keys: still within the budget, and nothing more is said.
    for (int i = 400; i < 1200; ++i)
        key(i);
    QVERIFY(f.doc.historyBytes() <= budget);
    QCOMPARE(told.size(), 1);
    // The saved point went with its step: no step is clean now.
    while (f.doc.history().canUndo()) {
        f.doc.stepBackward();
        QVERIFY(f.doc.isModified());
    }
    // count() includes undone steps, so it still gives the number kept after the walk back.
    QCOMPARE(reds(), states[1200 - f.doc.history().count()]);
    // A new history says it again when it fills.
    f.openBytes(rampPalette());
    for (int i = 0; i < 400; ++i)
        key(i);
    // The spy counts across both histories: one message from the first, one from this.
    QCOMPARE(told.size(), 2);
}

QTEST_GUILESS_MAIN(tst_History)
#include "tst_History.moc"
