/*
 * Drives a PaletteDocument the way a user would and compares the grid's texts, swatches, snapshot
 * and saved bytes with what is expected. The fixture's dialogs take their answers from queues and
 * record each request and message; an answer must be queued before the command that asks, and an
 * empty queue acts as Cancel. Row 0 of the grid is the header, so entry i stands in row i + 1.
 * Columns 3 to 5 hold red, green and blue, columns 6 to 8 hue, saturation and luminance, and the
 * back colour of column 2 is the swatch.
 */
#include "DocumentFixture.h"
#include "TestFiles.h"
#include "base/ColourValue.h"
#include "colour/Functions.h"
#include "document/PaletteDocument.h"
#include "document/Transaction.h"
#include "editors/TribeEditor.h"

#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

using NavKey = GridModel::NavKey;
using Side = PaletteDocument::Side;

namespace {

// TPE_TEST_DATA is a string literal set by the build, joined with the path at compile time. The
// tests share this palette, so those that save work on a copy or use Save As to another path; a
// plain Save after opening it would change the input of the others.
const QString kPal0 = QStringLiteral(TPE_TEST_DATA "/PAL0.DAT");

// What stands at a path to open other than a file of some length.
enum NotAFile { Folder = -1, Missing = -2, Fifo = -3, DanglingLink = -4, RemovedAfterDialog = -5 };

// The one described row most tests start with: row 8, index 7.
const QByteArray kSea("007 Sea\r\n");

// The grid holds text, so expected numbers are turned into their plain decimal form to be compared
// with the six value cells that the fixture's row() returns.
QStringList cells(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out;
}

} // namespace

// Every slot builds its own DocumentFixture, so no grid, snapshot, copied colour or dialog queue
// passes from one test to the next, and the slots may be moved or run alone.
class tst_PaletteDocument : public QObject
{
    Q_OBJECT

private slots:
    // start-up
    void startUpLaysOutTheGrid();
    void startUpReadsDescriptions();
    void startUpStopsAtABadLine_data();
    void startUpStopsAtABadLine();
    void startUpReadsAnyBytes_data();
    void startUpReadsAnyBytes();
    // files
    void openFillsTheGrid();
    void openThenSaveGivesTheSameBytes();
    void openRefusesWhatIsNoPalette_data();
    void openRefusesWhatIsNoPalette();
    void cancelledDialogsChangeNothing();
    void fileNameOfferedByTheDialogs();
    void openByPath_data();
    void openByPath();
    void savesAndOpensAreReportedForTheRecentList();
    void saveFailuresKeepTheOldFile_data();
    void saveFailuresKeepTheOldFile();
    void saveAsOntoALongerFile();
    void saveWritesTheFileOpenedThroughALinkAndDotDot();
    void saveAsksBeforeOverwritingAnotherProgramsChange_data();
    void saveAsksBeforeOverwritingAnotherProgramsChange();
    void saveAsOntoAChangedFileAsksOnce();
    void newResetsTheRows();
    void paletteOfTheRows();
    void tribeRampsOfTheWorkedExamples();
    // recalculation and typing
    void typing_data();
    void typing();
    void typingRecalculatesTheRow();
    void enterWalksTheCells_data();
    void enterWalksTheCells();
    void rowsAddedPastThePaletteNeverEndTheProgram();
    // undo
    void undoRestoresTheLastRowOnly();
    void undoOfBlackAndOfNoColour();
    void undoStateAfterNewAndOpen();
    // edit colour
    void editColour_data();
    void editColour();
    void editColourCancelledTakesTheSnapshotOnly();
    // cut, copy, paste
    void copyAndPaste();
    void pasteWithAnyColumnCurrent_data();
    void pasteWithAnyColumnCurrent();
    void cutThenPasteAndUndo();
    void redAndGreenTravelAsTextBlueAsNumber();
    // help
    void helpShowsTheFileOrSaysItIsMissing();
};

// A start without descriptions gives one warning, but the grid must still be laid out in full: a
// header row, 256 entries numbered from 0, and every value 0.
void tst_PaletteDocument::startUpLaysOutTheGrid()
{
    DocumentFixture f(DocumentFixture::Descriptions::None);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(f.dialogs.messages[0].title, QString("Terravane Palette Editor"));
    QCOMPARE(f.dialogs.messages[0].text, "Error reading " + f.dir.path() + "/Descriptions.txt");

    const QStringList
        headers{"Index", "Use in Terravane", "Colour", "Red", "Green", "Blue", "Hue", "Sat.", "Lum."};
    const QList<int> widths{600, 5000, 1000, 600, 600, 600, 600, 600, 600};
    QCOMPARE(f.grid().Rows(), 257);
    QCOMPARE(f.grid().Cols(), 9);
    for (int c = 0; c < 9; ++c) {
        QCOMPARE(f.grid().TextMatrix(0, c), headers[c]);
        QCOMPARE(f.grid().ColWidth(c), widths[c]);
        QCOMPARE(f.grid().ColAlignment(c), c == 1 ? 0 : 3);
    }
    for (int r = 1; r <= 256; ++r) {
        QCOMPARE(f.grid().TextMatrix(r, 0), QString::number(r - 1));
        QCOMPARE(f.row(r), cells({0, 0, 0, 0, 0, 0}));
        // Without a description the swatch stays 0, meaning no colour was ever set. That differs
        // from 1, which is how a black swatch is stored; Undo treats the two differently.
        QCOMPARE(f.grid().cellBackColor(r, 2), 0u);
        QCOMPARE(f.grid().TextMatrix(r, 1), QString());
    }
    QVERIFY(!f.doc.undoEnabled());
    QVERIFY(!f.doc.saveEnabled());
    QVERIFY(!f.doc.pasteEnabled());
    QCOMPARE(f.doc.title(), QString("Terravane Palette Editor"));
    QCOMPARE(f.doc.open1().InitDir, QString("c:\\Program Files\\Quarnfold\\Terravane\\data"));
}

void tst_PaletteDocument::startUpReadsDescriptions()
{
    // The number is the entry's index and lands one row lower, so 7 goes to row 8. Index 300 has
    // no row and is passed over without a warning. Index 12 comes twice, and the later text
    // stands.
    DocumentFixture f("  7 Sea\r\n300 Far\r\n12\r\n012 later wins\r\n");
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.grid().TextMatrix(8, 1), QString("Sea"));
    // A description also sets the row's swatch to 1, the stored black, while row 9, which has
    // none, keeps 0.
    QCOMPARE(f.grid().cellBackColor(8, 2), 1u);
    QCOMPARE(f.grid().TextMatrix(13, 1), QString("later wins"));
    QCOMPARE(f.grid().cellBackColor(13, 2), 1u);
    QCOMPARE(f.grid().cellBackColor(9, 2), 0u);
    // A complete reading ends with the current cell on the red value of the first entry. The
    // reading moves the current cell as it goes, as the test with a bad line shows.
    QCOMPARE(f.grid().Row(), 1);
    QCOMPARE(f.grid().Col(), 3);
    QVERIFY(!f.doc.undoEnabled());
}

// In both rows a good line comes before the bad one and another good line after it, so the test
// can tell stopping at the bad line from skipping it. An empty line counts as bad too.
void tst_PaletteDocument::startUpStopsAtABadLine_data()
{
    QTest::addColumn<QByteArray>("descriptions");
    QTest::addColumn<int>("describedRow");
    QTest::newRow("three letters") << QByteArray("004 Four\r\nabc x\r\n009 Nine\r\n") << 5;
    QTest::newRow("empty line") << QByteArray("004 Four\r\n\r\n009 Nine\r\n") << 5;
}

void tst_PaletteDocument::startUpStopsAtABadLine()
{
    QFETCH(QByteArray, descriptions);
    QFETCH(int, describedRow);
    DocumentFixture f(descriptions);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].text, "Error reading " + f.dir.path() + "/Descriptions.txt");
    QCOMPARE(f.grid().TextMatrix(describedRow, 1), QString("Four"));
    // Row 10 would hold "Nine" had the reading gone on past the bad line. What was read before the
    // line is kept.
    QCOMPARE(f.grid().TextMatrix(10, 1), QString());
    // The current cell stays where the reading left it.
    QCOMPARE(f.grid().Row(), describedRow);
    QCOMPARE(f.grid().Col(), 2);
}

// "warned" tells whether the reading met a line it could not use. Odd bytes inside a description
// are no reason to warn; odd bytes where the index should stand are.
void tst_PaletteDocument::startUpReadsAnyBytes_data()
{
    QTest::addColumn<QByteArray>("descriptions");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("texts");

    const QByteArray mib(1024 * 1024, 'x');
    // The long line is cut to 1,000 characters, but the rest of it must still be consumed:
    // otherwise the remainder would be taken for a new line and row 10 would not get "Nine".
    QTest::newRow("1 MiB line keeps its first 1,000 characters")
        << "007 " + mib + "\r\n009 Nine\r\n"
        << false << QList<int>{8, 10} << QStringList{QString(1000, u'x'), "Nine"};
    // A lone CR, a lone LF and the pair CR LF each end one line, and the last line counts without
    // any ending. Were CR LF taken as two endings, the empty line between them would stop the
    // reading before "Eleven".
    QTest::newRow("mixed CR, LF and CR LF")
        << QByteArray("007 Sea\r009 Nine\n010 Ten\r\n011 Eleven") << false << QList<int>{8, 10, 11, 12}
        << QStringList{"Sea", "Nine", "Ten", "Eleven"};
    // The length 19 is given because the text holds a zero byte, at which a QByteArray made from
    // the literal alone would end. Each byte becomes the character of the same number: 0xff gives
    // U+00FF and 0x81 gives U+0081, so the text is not read as UTF-8.
    QTest::newRow("binary bytes in a description")
        << QByteArray("007 a\0b\xff\x81\r\n009 Nine", 19) << false << QList<int>{8, 10}
        << QStringList{QString::fromUtf16(u"a\0b\u00ff\u0081", 5), "Nine"};
    QTest::newRow("binary line after good ones") << QByteArray("007 Sea\n\0\x01\x02 x\n009 Nine", 23) << true
                                                 << QList<int>{8, 10} << QStringList{"Sea", ""};
}

void tst_PaletteDocument::startUpReadsAnyBytes()
{
    QFETCH(QByteArray, descriptions);
    QFETCH(bool, warned);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, texts);
    DocumentFixture f(descriptions);
    QCOMPARE(f.dialogs.messages.size(), warned ? 1 : 0);
    for (qsizetype i = 0; i < rows.size(); ++i)
        QVERIFY2(f.grid().TextMatrix(rows[i], 1) == texts[i], qPrintable(QString::number(rows[i])));
    // The palette itself is untouched and saves.
    QCOMPARE(f.row(8), cells({0, 0, 0, 0, 0, 0}));
    const QString path = f.dir.filePath("PALDESC.DAT");
    f.dialogs.messages.clear();
    f.dialogs.fileAnswers << path;
    f.doc.Saveas_Click();
    // Descriptions have no place in the saved palette. All value cells are 0, and the fourth byte
    // of each entry is written as 0, so the whole 1024 bytes are zero.
    QCOMPARE(readBytes(path), QByteArray(1024, '\0'));
}

// Opening fills all 256 rows, moves to the first red cell, sets the title once and takes a
// snapshot of row 1. That snapshot is why Undo is available before anything has been edited.
void tst_PaletteDocument::openFillsTheGrid()
{
    DocumentFixture f(kSea);
    QSignalSpy titles(&f.doc, &PaletteDocument::titleChanged);
    f.open(kPal0);
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.doc.CurrentFile(), kPal0);
    QCOMPARE(f.doc.title(), "Terravane Palette Editor - " + kPal0);
    QCOMPARE(titles.count(), 1);
    QVERIFY(f.doc.saveEnabled());
    QVERIFY(f.doc.undoEnabled());
    QCOMPARE(f.doc.SnapshotRow(), 1);

    const QByteArray bytes = readBytes(kPal0);
    for (int i = 0; i < 256; ++i) {
        // An entry takes four bytes, of which the first three are red, green and blue. The casts
        // through quint8 matter where char is signed: byte 200 would otherwise arrive as -56.
        const std::int16_t r = quint8(bytes[4 * i]), g = quint8(bytes[4 * i + 1]),
                           b = quint8(bytes[4 * i + 2]);
        // The expected hue, saturation and luminance come from the same function that colours go
        // through elsewhere, so this checks that the right values reach the right cells, not the
        // arithmetic itself.
        const Functions::ColourTriple hsl = Functions::RgbToHsl(r, g, b);
        QCOMPARE(f.row(i + 1), cells({r, g, b, hsl[0], hsl[1], hsl[2]}));
        QCOMPARE(f.grid().cellBackColor(i + 1, 2), ColourValue::swatch(ColourValue::of(r, g, b)));
    }
    QCOMPARE(f.grid().cellBackColor(6, 2), 1u); // entry 5 is black
    QCOMPARE(f.grid().TextMatrix(8, 1), QString("Sea"));
    QCOMPARE(f.grid().TextMatrix(8, 0), QString("7"));
    QCOMPARE(f.grid().Row(), 1);
    QCOMPARE(f.grid().Col(), 3);
}

void tst_PaletteDocument::openThenSaveGivesTheSameBytes()
{
    DocumentFixture f(kSea);
    const QString copy = f.dir.filePath("PALCOPY.DAT");
    QVERIFY(QFile::copy(kPal0, copy));
    f.open(copy);
    f.doc.Save();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(f.dialogs.messages[0].title, QString("Terravane Palette Editor"));
    QCOMPARE(f.dialogs.messages[0].text, copy + " saved");

    QByteArray expected = readBytes(kPal0);
    // Save writes 0 into the fourth byte of each entry (bytes 3, 7, 11 and so on) whatever the
    // opened file held there. The colour bytes must come back unchanged.
    for (int i = 3; i < 1024; i += 4)
        expected[i] = 0;
    QCOMPARE(readBytes(copy), expected);
}

// A length of 0 or more makes a file of that many bytes; the negative values of NotAFile pick
// something else to put at the path. A wrong length and an unreadable path also differ in the
// title: the second one ends with a full stop.
void tst_PaletteDocument::openRefusesWhatIsNoPalette_data()
{
    QTest::addColumn<int>("length"); // or one of the kinds below
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    const QString lengthMessage = "The file length of %1 is %2 bytes. This is not a 1024 byte palette file.";
    // The two-argument arg() fills both places in one pass, so the "%1" put in for the first one
    // is not replaced again. It stays in the message until the test knows the path and fills it
    // in.
    QTest::newRow("empty") << 0 << "Terravane Palette Editor" << lengthMessage.arg("%1", "0");
    QTest::newRow("1023 bytes") << 1023 << "Terravane Palette Editor" << lengthMessage.arg("%1", "1023");
    QTest::newRow("1025 bytes") << 1025 << "Terravane Palette Editor" << lengthMessage.arg("%1", "1025");
    QTest::newRow("2048 bytes, no grouping")
        << 2048 << "Terravane Palette Editor" << lengthMessage.arg("%1", "2048");
    QTest::newRow("10 MiB") << 10 * 1024 * 1024 << "Terravane Palette Editor"
                            << lengthMessage.arg("%1", "10485760");
    QTest::newRow("a folder") << int(Folder) << "Terravane Palette Editor." << QString("Error reading %1");
    QTest::newRow("missing") << int(Missing) << "Terravane Palette Editor." << QString("Error reading %1");
    // A plain blocking open of a FIFO for reading waits until something opens it for writing.
    // Nothing does so here, so such an open would hang the test instead of failing it.
    QTest::newRow("a FIFO, not waited on")
        << int(Fifo) << "Terravane Palette Editor." << QString("Error reading %1");
    QTest::newRow("a dangling symlink")
        << int(DanglingLink) << "Terravane Palette Editor." << QString("Error reading %1");
    QTest::newRow("removed after the dialog returned")
        << int(RemovedAfterDialog) << "Terravane Palette Editor." << QString("Error reading %1");
}

void tst_PaletteDocument::openRefusesWhatIsNoPalette()
{
    QFETCH(int, length);
    QFETCH(QString, title);
    QFETCH(QString, message);
    DocumentFixture f(kSea);
    // A good palette is opened first, so that a refused file can be seen to leave the file name,
    // title, Save state and rows as they were.
    f.open(kPal0);
    f.dialogs.messages.clear();
    const QStringList before = f.row(100);

    const QString path = f.dir.filePath("PALBAD.DAT");
    if (length >= 0)
        QVERIFY(writeBytes(path, QByteArray(length, '\x7f')));
    else if (length == Folder)
        QVERIFY(QDir(f.dir.path()).mkdir("PALBAD.DAT"));
    else if (length == Fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (length == DanglingLink)
        QVERIFY(QFile::link(f.dir.filePath("PALGONE.DAT"), path));
    else if (length == RemovedAfterDialog) {
        QVERIFY(QFile::copy(kPal0, path));
        // The hook runs when the dialog hands over its answer, which removes the file between the
        // choice and the reading. A check made before the dialog returns would not notice.
        f.dialogs.onFileAnswer = [](const QString &answer) { QVERIFY(QFile::remove(answer)); };
    }
    f.open(path);

    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(f.dialogs.messages[0].title, title);
    QCOMPARE(f.dialogs.messages[0].text, message.arg(path));
    QCOMPARE(f.doc.CurrentFile(), kPal0);
    QCOMPARE(f.doc.title(), "Terravane Palette Editor - " + kPal0);
    QVERIFY(f.doc.saveEnabled());
    QCOMPARE(f.row(100), before);
}

// With nothing queued both dialogs are cancelled. The file name must not be taken over before the
// answer is known, or the title and Save would change here.
void tst_PaletteDocument::cancelledDialogsChangeNothing()
{
    DocumentFixture f(kSea);
    f.doc.Open_Click(); // no answer queued: cancelled
    f.doc.Saveas_Click();
    QCOMPARE(f.doc.CurrentFile(), QString());
    QCOMPARE(f.doc.title(), QString("Terravane Palette Editor"));
    QVERIFY(!f.doc.saveEnabled());
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.row(1), cells({0, 0, 0, 0, 0, 0}));
}

void tst_PaletteDocument::fileNameOfferedByTheDialogs()
{
    DocumentFixture f(kSea);
    const QString target = f.dir.filePath("PALOUT.DAT");
    f.open(kPal0);
    f.dialogs.fileAnswers << target;
    f.doc.Saveas_Click();
    f.doc.Open_Click();
    f.doc.Saveas_Click();
    // The four requests are the Open inside f.open, the Save As that gets the target, and an Open
    // and a Save As that are both cancelled for want of an answer.
    QCOMPARE(f.dialogs.fileRequests.size(), 4);
    QCOMPARE(f.dialogs.fileRequests[0].mode, Dialogs::FileMode::Open);
    QCOMPARE(f.dialogs.fileRequests[0].nameFilter, QString("TerravanePaletteFiles (PAL*.DAT)"));
    QCOMPARE(f.dialogs.fileRequests[1].mode, Dialogs::FileMode::Save);
    QCOMPARE(f.dialogs.fileRequests[1].fileName, QString()); // Save As always starts empty
    QCOMPARE(f.dialogs.fileRequests[2].fileName, target);    // Open offers the last name
    QCOMPARE(f.dialogs.fileRequests[3].fileName, QString());
    // A later dialog starts in the folder of the file last chosen.
    QCOMPARE(f.dialogs.fileRequests[1].startDir, QFileInfo(kPal0).absolutePath());
    // Save As set the title and file before saving, and kept Save enabled.
    QCOMPARE(f.doc.CurrentFile(), target);
    QCOMPARE(f.doc.title(), "Terravane Palette Editor - " + target);
    QVERIFY(f.doc.saveEnabled());
    QCOMPARE(f.grid().Row(), 1);
    QCOMPARE(f.grid().Col(), 3);
}

void tst_PaletteDocument::openByPath_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("missing file") << QByteArray() << "Terravane Palette Editor." << "Error reading %1";
    QTest::newRow("1023 bytes") << QByteArray(1023, 'a') << "Terravane Palette Editor" << "The file length of %1 is 1023 bytes. This is not a 1024 byte palette file.";
    // clang-format on
}

// Opening a named file (the command line, the recent list) is File, Open without its dialog: the
// same messages, and nothing changes when it fails.
void tst_PaletteDocument::openByPath()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, message);
    DocumentFixture f(kSea);
    const QString bad = f.dir.filePath("PALBAD.DAT");
    if (!bytes.isEmpty())
        QVERIFY(writeBytes(bad, bytes));
    // fileUsed is what the recent list hears about. It must come once for the file that opens and
    // not at all for the one that fails, so the count is still 1 at the end.
    QSignalSpy used(&f.doc, &PaletteDocument::fileUsed);

    QVERIFY(f.doc.openFile(kPal0).ok());
    // No file dialog may have been asked for: the path is given, and only the steps after the
    // dialog are shared with File, Open.
    QVERIFY(f.dialogs.fileRequests.isEmpty());
    QVERIFY(f.dialogs.messages.isEmpty());
    // Entry 0 of the fixture is 0, 0, 255; entry 100 is 100, 188, 155.
    QCOMPARE(f.grid().TextMatrix(1, 5), QString("255"));
    QCOMPARE(f.grid().TextMatrix(101, 3), QString("100"));
    QCOMPARE(f.grid().TextMatrix(101, 4), QString("188"));
    QCOMPARE(f.grid().TextMatrix(101, 5), QString("155"));
    QCOMPARE(f.doc.title(), "Terravane Palette Editor - " + kPal0);
    QVERIFY(f.doc.saveEnabled());
    QCOMPARE(used.size(), 1);

    QVERIFY(!f.doc.openFile(bad).ok());
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(f.dialogs.messages[0].title, title);
    QCOMPARE(f.dialogs.messages[0].text, message.arg(bad));
    QCOMPARE(f.doc.CurrentFile(), kPal0);
    QCOMPARE(f.grid().TextMatrix(101, 4), QString("188"));
    QCOMPARE(used.size(), 1);
}

void tst_PaletteDocument::savesAndOpensAreReportedForTheRecentList()
{
    DocumentFixture f(kSea);
    QSignalSpy used(&f.doc, &PaletteDocument::fileUsed);
    const QString target = f.dir.filePath("PALNEW.DAT");
    f.open(kPal0);
    f.dialogs.fileAnswers << target;
    f.doc.Saveas_Click();
    // Text in the red cell of row 3 makes the following Save fail. Neither that Save nor the
    // cancelled Open may be reported, which leaves the first Open and the Save As as the two
    // entries.
    f.grid().setTextMatrix(3, 3, "abc"); // Save now fails
    f.doc.Save();
    f.doc.Open_Click(); // cancelled
    QCOMPARE(used.size(), 2);
    QCOMPARE(used[0][0].toString(), kPal0);
    QCOMPARE(used[1][0].toString(), target);
}

// The read-only row uses "12", a valid value, so that the write is the one thing that can fail. In
// the other rows the file is writable and the cell is at fault: no number, or a number outside 0
// to 255.
void tst_PaletteDocument::saveFailuresKeepTheOldFile_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("readOnly");
    // The cause follows the message where the write itself failed.
    QTest::newRow("read-only file") << "12" << true;
    QTest::newRow("cell not numeric") << "abc" << false;
    QTest::newRow("cell empty") << "" << false;
    QTest::newRow("cell above 255") << "256" << false;
    QTest::newRow("cell below 0") << "-1" << false;
    QTest::newRow("cell overflowing") << "1e9" << false;
}

void tst_PaletteDocument::saveFailuresKeepTheOldFile()
{
    QFETCH(QString, cell);
    QFETCH(bool, readOnly);
    DocumentFixture f(kSea);
    const QString path = f.dir.filePath("PALKEEP.DAT");
    QVERIFY(QFile::copy(kPal0, path));
    const QByteArray old = readBytes(path);
    f.open(path);
    // The text is put straight into the grid because typing would not let it in: letters are
    // ignored and values are held to their range. Row 200, column 4 is the green value of entry
    // 199.
    f.grid().setTextMatrix(200, 4, cell);
    if (readOnly)
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    f.doc.Save();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(f.dialogs.messages[0].text,
             "Error saving " + path + ". Check that file properties are not set to read-only."
                 + (readOnly ? " Permission denied." : ""));
    // Every old byte must survive. A save that wrote the rows as it read them would have cut the
    // file short by the time it met the bad cell in row 200, so the cells have to be checked
    // before the file is touched.
    QCOMPARE(readBytes(path), old);
    QCOMPARE(f.doc.CurrentFile(), path);
    QCOMPARE(f.grid().TextMatrix(200, 4), cell);
}

// "asked" is what the document should do by itself, "overwrite" the answer waiting for it. In the
// unchanged row the queued answer is false, so a needless question would also show as a save that
// did not happen.
void tst_PaletteDocument::saveAsksBeforeOverwritingAnotherProgramsChange_data()
{
    QTest::addColumn<QString>("change"); // what another program does to the file after Open
    QTest::addColumn<bool>("overwrite"); // the answer, when asked
    QTest::addColumn<bool>("asked");
    QTest::newRow("unchanged: no question") << "none" << false << false;
    QTest::newRow("rewritten, Cancel keeps its bytes") << "bytes" << false << true;
    QTest::newRow("rewritten, Overwrite saves") << "bytes" << true << true;
    QTest::newRow("grown, Cancel") << "size" << false << true;
    QTest::newRow("replaced by another file, Cancel") << "inode" << false << true;
}

void tst_PaletteDocument::saveAsksBeforeOverwritingAnotherProgramsChange()
{
    QFETCH(QString, change);
    QFETCH(bool, overwrite);
    QFETCH(bool, asked);
    DocumentFixture f(kSea);
    const QString path = f.dir.filePath("PAL1.DAT");
    QVERIFY(QFile::copy(kPal0, path));
    f.open(path);
    // As long as a real palette, so in the "bytes" case the size gives nothing away. The value 5
    // in every byte makes it easy to tell afterwards whose content the file holds.
    const QByteArray theirs(1024, '\x05');
    // Another second on the clock, so the change shows on file systems of coarse times too.
    const QDateTime later = QFileInfo(path).lastModified().addSecs(2);
    if (change == QLatin1String("bytes"))
        QVERIFY(writeBytes(path, theirs));
    if (change == QLatin1String("size"))
        QVERIFY(writeBytes(path, theirs + "x"));
    // The new file at the path has the very bytes that were opened. Save must ask all the same:
    // the file is a different one, even though its content is equal.
    if (change == QLatin1String("inode")) {
        const QString other = f.dir.filePath("other.DAT");
        QVERIFY(writeBytes(other, readBytes(path)));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
    }
    if (change != QLatin1String("none")) {
        QFile touched(path);
        // setFileTime needs an open file. ReadWrite is used because it keeps the content, while
        // WriteOnly on its own would empty the file that has just been prepared.
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(later, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readBytes(path);
    f.dialogs.askAnswers << overwrite;
    f.doc.Save();

    QCOMPARE(f.dialogs.questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(f.dialogs.questions[0].text,
                 QStringLiteral(
                     "PAL1.DAT was changed by another program since it was opened. Overwrite it?"));
        QCOMPARE(f.dialogs.goAheadButtons, QStringList{"Overwrite"});
    }
    // A save goes through when there was nothing to ask or when the answer was Overwrite.
    // Otherwise the file must keep the other program's bytes, and no message follows the question.
    const bool saved = !asked || overwrite;
    if (saved) {
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, path + " saved");
        QCOMPARE(readBytes(path).size(), 1024);
        QVERIFY(readBytes(path) != theirs);
        // Saved, the file is ours again: the next Save asks nothing.
        f.doc.Save();
        QCOMPARE(f.dialogs.questions.size(), asked ? 1 : 0);
    } else {
        QCOMPARE(f.dialogs.messages.size(), 0);
        QCOMPARE(readBytes(path), before);
    }
}

void tst_PaletteDocument::saveAsOntoAChangedFileAsksOnce()
{
    // Save As onto the file opened, changed by another program meanwhile: the file dialog has asked
    // before replacing it (Qt's question), so Save asks nothing more.
    DocumentFixture f(kSea);
    const QString path = f.dir.filePath("PAL1.DAT");
    QVERIFY(QFile::copy(kPal0, path));
    f.open(path);
    const QByteArray theirs(1024, '\x05');
    // The extra byte changes the length to 1025, so the change can be seen without moving the
    // modification time as the test above does.
    QVERIFY(writeBytes(path, theirs + "x"));
    f.dialogs.fileAnswers << path;
    f.doc.Saveas_Click();
    QCOMPARE(f.dialogs.fileRequests.last().mode, Dialogs::FileMode::Save);
    QVERIFY(f.dialogs.questions.isEmpty());
    QCOMPARE(readBytes(path).size(), 1024);
    QVERIFY(readBytes(path) != theirs);
    // Saved, the file is ours: a change after it is asked about again.
    QVERIFY(writeBytes(path, theirs + "y"));
    f.doc.Save();
    // No answer is queued for this question. What matters is that it is put at all, since the Save
    // As in between must have renewed what the document knows of the file.
    QCOMPARE(f.dialogs.questions.size(), 1);
}

void tst_PaletteDocument::saveWritesTheFileOpenedThroughALinkAndDotDot()
{
    // lnk leads to a/b, so lnk/.. is a, and lnk/../PAL1.DAT is a/PAL1.DAT; the PAL1.DAT beside lnk is
    // another file, which taking ".." out by text would write instead.
    DocumentFixture f;
    const QString root = f.dir.path();
    QVERIFY(QDir(root).mkpath(QStringLiteral("a/b")));
    QVERIFY(QFile::link(QStringLiteral("a/b"), root + QStringLiteral("/lnk")));
    // All bytes but one are zero, the fourth byte of each entry included. As Save writes those as
    // 0 anyway, the expected file below differs from this one just in the three bytes that are
    // edited.
    QByteArray opened(1024, '\0');
    opened[0] = char(200); // entry 0 red 200; every other byte 0
    QVERIFY(writeBytes(root + QStringLiteral("/a/PAL1.DAT"), opened));
    const QByteArray beside(1024, char(17));
    QVERIFY(writeBytes(root + QStringLiteral("/PAL1.DAT"), beside));

    const QString path = root + QStringLiteral("/lnk/../PAL1.DAT");
    f.open(path);
    QCOMPARE(f.row(1).front(), QStringLiteral("200")); // read from a/PAL1.DAT
    {
        // The inner block ends the transaction before Save runs. The change has to be committed
        // inside it to be part of what is saved.
        Transaction change(f.doc);
        // The first argument is the entry, not the grid row: entry 1 takes bytes 4 to 6 of the
        // file, which is where the expected bytes change below.
        change.writeColour(1, PaletteEntry{1, 2, 3});
        change.commit(QStringLiteral("Entry 1"));
    }
    f.dialogs.messages.clear();
    f.doc.Save();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(f.dialogs.messages[0].text, path + " saved");

    QByteArray expected = opened;
    expected[4] = char(1);
    expected[5] = char(2);
    expected[6] = char(3);
    QCOMPARE(readBytes(root + QStringLiteral("/a/PAL1.DAT")), expected);
    QCOMPARE(readBytes(root + QStringLiteral("/PAL1.DAT")), beside);
    // Both folders are listed with hidden files included, so a temporary file left behind by the
    // save would show up under any name, even one starting with a dot.
    QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{"PAL1.DAT"});
    QCOMPARE(QDir(root + QStringLiteral("/a")).entryList(QDir::Files | QDir::Hidden), QStringList{"PAL1.DAT"});
}

void tst_PaletteDocument::saveAsOntoALongerFile()
{
    DocumentFixture f(kSea);
    f.open(kPal0);
    const QString target = f.dir.filePath("PALLONG.DAT");
    // The target is longer than a palette. Writing over its start alone would leave 5000 bytes, so
    // the size of 1024 afterwards shows that the old tail is gone.
    QVERIFY(writeBytes(target, QByteArray(5000, 'z')));
    f.grid().setTextMatrix(1, 3, "12.5"); // a fraction goes to the even integer
    f.grid().setTextMatrix(1, 4, "13.5");
    f.dialogs.fileAnswers << target;
    f.doc.Saveas_Click();
    const QByteArray saved = readBytes(target);
    QCOMPARE(saved.size(), 1024);
    QCOMPARE(quint8(saved[0]), quint8(12));
    QCOMPARE(quint8(saved[1]), quint8(14));
    QCOMPARE(f.dialogs.messages.last().text, target + " saved");
}

// New clears the values but keeps the descriptions, the title and the file name. It switches off
// Save and Undo, so the cleared rows cannot be written over the file that is still named in the
// title by a plain Save.
void tst_PaletteDocument::newResetsTheRows()
{
    DocumentFixture f(kSea);
    f.open(kPal0);
    f.type("5");
    f.doc.New();
    for (int r = 1; r <= 256; ++r) {
        QCOMPARE(f.row(r), cells({0, 0, 0, 0, 0, 0}));
        // New stores black as 1 in every swatch, unlike start-up, where rows without a description
        // have 0.
        QCOMPARE(f.grid().cellBackColor(r, 2), 1u);
        QCOMPARE(f.grid().TextMatrix(r, 0), QString::number(r - 1));
    }
    QCOMPARE(f.grid().TextMatrix(8, 1), QString("Sea"));
    QVERIFY(!f.doc.saveEnabled());
    QVERIFY(!f.doc.undoEnabled());
    QCOMPARE(f.doc.title(), "Terravane Palette Editor - " + kPal0);
    QCOMPARE(f.doc.CurrentFile(), kPal0);
}

void tst_PaletteDocument::paletteOfTheRows()
{
    DocumentFixture f(kSea);
    Palette palette;
    palette.entries[0] = {255, 0, 0};
    palette.entries[7] = {255, 255, 255};
    palette.entries[255] = {1, 2, 3};
    f.doc.setPalette(palette);
    // Hue, saturation and luminance by hand on the 239 scale: red is (0, 239, floor(0.5 * 239)).
    QCOMPARE(f.row(1), cells({255, 0, 0, 0, 239, 119}));
    QCOMPARE(f.grid().cellBackColor(1, 2), 255u);
    QCOMPARE(f.row(8), cells({255, 255, 255, 0, 0, 239}));
    QCOMPARE(f.row(2), cells({0, 0, 0, 0, 0, 0}));
    QCOMPARE(f.grid().cellBackColor(2, 2), 1u); // black is stored as 1
    // A swatch keeps red in the lowest byte: (1, 2, 3) is 1 + 2 * 256 + 3 * 65536, or 0x030201.
    // For the same reason pure red above is 255.
    QCOMPARE(f.grid().cellBackColor(256, 2), 0x030201u);

    const std::optional<Palette> back = f.doc.palette();
    QVERIFY(back);
    QCOMPARE(back->entries, palette.entries);
    QCOMPARE(back->names.size(), 256);
    QCOMPARE(back->nameOf(7), QString("Sea"));
    QCOMPARE(back->nameOf(6), QString());

    // A palette row whose value cell is no byte has no palette, as Save refuses it.
    f.grid().setTextMatrix(256, 5, QStringLiteral("256"));
    // palette() reads the cells anew on each call, so it gives nothing while one cell is out of
    // range or no number, and a palette again as soon as the cell is put right.
    QVERIFY(!f.doc.palette());
    f.grid().setTextMatrix(256, 5, QStringLiteral("x"));
    QVERIFY(!f.doc.palette());
    f.grid().setTextMatrix(256, 5, QStringLiteral("3"));
    QVERIFY(f.doc.palette());
}

void tst_PaletteDocument::tribeRampsOfTheWorkedExamples()
{
    DocumentFixture f(kSea);
    f.open(kPal0);
    // Row 226 holds entry 225. The ramps cover entries 216 to 223 and 240 to 247, so this row lies
    // between them and must not change.
    const QStringList untouched = f.row(226);
    const QList<TribeEditor::TribeRamp> ramps = {
        TribeEditor::tribeRamp(0, ColourValue::of(51, 63, 203)), // Blue: the middle ramp
        TribeEditor::tribeRamp(1, ColourValue::of(255, 0, 0)),   // Red
    };
    QCOMPARE(ramps[0].firstIndex, 216);
    QCOMPARE(ramps[1].firstIndex, 240);
    // The sixth shade is close to the tribe colour but not equal to it: (51, 63, 203) gives (52,
    // 64, 204), and red (255, 0, 0) below gives (255, 1, 1). The five before it are darker, the
    // last two lighter.
    const std::array<PaletteEntry, 8> blue = {{{8, 10, 34},
                                               {17, 21, 68},
                                               {25, 32, 102},
                                               {34, 42, 136},
                                               {42, 53, 170},
                                               {52, 64, 204},
                                               {86, 96, 212},
                                               {137, 144, 225}}};
    const std::array<PaletteEntry, 8> red = {{{42, 0, 0},
                                              {85, 0, 0},
                                              {128, 0, 0},
                                              {170, 0, 0},
                                              {213, 0, 0},
                                              {255, 1, 1},
                                              {255, 43, 43},
                                              {255, 107, 107}}};
    QCOMPARE(ramps[0].shades, blue);
    QCOMPARE(ramps[1].shades, red);

    TribeEditor::applyRamps(f.doc, ramps);
    // Each ramp starts one row below its first index: entry 216 is row 217 and entry 240 is row
    // 241.
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(f.row(217 + k).mid(0, 3), cells({blue[k].red, blue[k].green, blue[k].blue}));
        QCOMPARE(f.grid().cellBackColor(241 + k, 2), ColourValue::of(red[k].red, red[k].green, red[k].blue));
    }
    // Hue, saturation and luminance follow: (255, 0, 0)'s red shade 5 is (255, 1, 1), hue 0.
    QCOMPARE(f.grid().TextMatrix(246, 6), QString("0"));
    QCOMPARE(f.row(226), untouched);
    // The current cell ends on the swatch of the last row written, entry 247 in row 248.
    QCOMPARE(f.grid().Row(), 248);
    QCOMPARE(f.grid().Col(), 2);
}

// A digit is added to the end of the cell's text and the whole is read as a number, rounded and
// held to the column's range: 0 to 255 for red, green and blue, 0 to 240 for hue, 0 to 239 for
// saturation and luminance. Backspace takes off the last character.
void tst_PaletteDocument::typing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");

    QTest::newRow("0 then 7 gives 7") << 3 << "0"
                                      << "7"
                                      << "7";
    QTest::newRow("25 then 9 capped at 255") << 3 << "25"
                                             << "9"
                                             << "255";
    QTest::newRow("255 then 1 stays 255") << 5 << "255"
                                          << "1"
                                          << "255";
    QTest::newRow("sat 24 then 0 capped at 239") << 7 << "24"
                                                 << "0"
                                                 << "239";
    QTest::newRow("lum 24 then 0 capped at 239") << 8 << "24"
                                                 << "0"
                                                 << "239";
    // "240" is the largest hue, so it stands as typed, while the same keys in the saturation and
    // luminance columns above are held to 239.
    QTest::newRow("hue 24 then 0 stays 240") << 6 << "24"
                                             << "0"
                                             << "240";
    QTest::newRow("hue 24 then 5 capped at 240") << 6 << "24"
                                                 << "5"
                                                 << "240";
    QTest::newRow("digits in a row") << 4 << "0"
                                     << "123"
                                     << "123";
    // Taking the last digit leaves no text, which becomes "0". A cell that was empty to begin
    // with, as in a row further down, stays empty.
    QTest::newRow("backspace on 7 gives 0") << 3 << "7"
                                            << "\b"
                                            << "0";
    QTest::newRow("backspace on 0 gives 0") << 3 << "0"
                                            << "\b"
                                            << "0";
    QTest::newRow("backspace on 123") << 3 << "123"
                                      << "\b"
                                      << "12";
    QTest::newRow("backspace on empty changes nothing") << 3 << ""
                                                        << "\b"
                                                        << "";
    QTest::newRow("letters, minus, space, point ignored") << 3 << "12"
                                                          << "a- .Z"
                                                          << "12";
    // The digit joins the text first: "12.5" and 3 make "12.53", which rounds to 13. Rounding
    // before adding the digit would give 123.
    QTest::newRow("fraction then digit rounds") << 3 << "12.5"
                                                << "3"
                                                << "13";
    // "2E2" and 0 make "2E20", a valid number far beyond 16 bits. It has to end at the top of the
    // range, 255, and not at 0 as a text without a number would.
    QTest::newRow("exponent grown past 16 bits") << 3 << "2E2"
                                                 << "0"
                                                 << "255";
    QTest::newRow("leading zeros rewritten") << 3 << "007"
                                             << "1"
                                             << "71";
    // Texts Replace All copies unchanged must stay numbers whatever is typed after them.
    QTest::newRow("backspace on exponent leaves no number") << 3 << "1e2"
                                                            << "\b"
                                                            << "0";
    QTest::newRow("backspace on blank before digit") << 4 << " 7"
                                                     << "\b"
                                                     << "0";
    // Without its last character "-0" is just a sign, which is no number, so the cell falls back
    // to "0". The blank and the lone point in the rows around it do the same.
    QTest::newRow("backspace on signed zero") << 6 << "-0"
                                              << "\b"
                                              << "0";
    QTest::newRow("backspace on point fraction") << 5 << ".5"
                                                 << "\b"
                                                 << "0";
    // "12." still reads as 12, so the text is kept as it is and not rewritten.
    QTest::newRow("backspace on fraction keeps the point") << 3 << "12.5"
                                                           << "\b"
                                                           << "12.";
    // "-0" and 5 make "-05", which is -5, below the range and so held to 0.
    QTest::newRow("digit after signed zero held to 0") << 3 << "-0"
                                                       << "5"
                                                       << "0";
    QTest::newRow("digit after signed zeros held to 0") << 8 << "-00"
                                                        << "7"
                                                        << "0";
}

void tst_PaletteDocument::typing()
{
    QFETCH(int, col);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    DocumentFixture f(kSea);
    // The starting text is placed directly, since many of these texts could not be typed. Column
    // and row are checked at the end because typing must not move the current cell.
    f.grid().setTextMatrix(20, col, before);
    f.grid().setCurrentCell(20, col);
    f.type(keys);
    QCOMPARE(f.grid().TextMatrix(20, col), after);
    QCOMPARE(f.grid().Row(), 20);
    QCOMPARE(f.grid().Col(), col);
}

void tst_PaletteDocument::typingRecalculatesTheRow()
{
    DocumentFixture f(kSea);
    // Red: hue, saturation, luminance and the swatch follow; the typed side stays as typed.
    f.grid().setCurrentCell(30, 3);
    // The cell holds "0", so Backspace leaves "0" and the digits then give 2, 20 and 200.
    f.type("\b200");
    f.grid().setCurrentCell(30, 4);
    f.type("100");
    f.grid().setCurrentCell(30, 5);
    f.type("50");
    // Luminance is (200 + 50) / 510 * 239 = 117.2 and saturation 150 / 250 * 239 = 143.4, both cut
    // to whole numbers.
    QCOMPARE(f.row(30), cells({200, 100, 50, 13, 143, 117}));
    QCOMPARE(f.grid().cellBackColor(30, 2), ColourValue::of(200, 100, 50));

    // Hue: red, green and blue follow from the three HSL cells.
    f.grid().setTextMatrix(40, 7, "239");
    f.grid().setTextMatrix(40, 8, "120");
    f.grid().setCurrentCell(40, 6);
    // Typing recalculates the other side and leaves its own alone. The hue, saturation and
    // luminance entered stay 40, 239 and 120 even though red, green and blue are rounded to whole
    // numbers.
    f.type("40");
    QCOMPARE(f.row(40), cells({253, 255, 1, 40, 239, 120}));
    QCOMPARE(f.grid().cellBackColor(40, 2), ColourValue::of(253, 255, 1));

    // Delete writes 0 in any value column and recalculates; all zeros make a black swatch of 1.
    f.grid().setCurrentCell(30, 3);
    f.doc.KeyDown(46, 0);
    f.grid().setCurrentCell(30, 4);
    // The second argument is 3 here and 0 for the other two cells; Delete has to work the same
    // with either.
    f.doc.KeyDown(46, 3);
    f.grid().setCurrentCell(30, 5);
    f.doc.KeyDown(46, 0);
    QCOMPARE(f.row(30), cells({0, 0, 0, 0, 0, 0}));
    QCOMPARE(f.grid().cellBackColor(30, 2), 1u);
    QCOMPARE(f.grid().Col(), 5);
    // Other keys reaching KeyDown do nothing.
    f.doc.KeyDown(65, 0);
    QCOMPARE(f.row(30), cells({0, 0, 0, 0, 0, 0}));
}

// Enter goes one column to the right and from luminance, the last column, to red in the next row.
// On the last row of the grid there is no next one, so a row is added and the count goes from 257
// to 258.
void tst_PaletteDocument::enterWalksTheCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");
    QTest::addColumn<int>("rows");
    QTest::newRow("red to green") << 1 << 3 << 1 << 4 << 257;
    QTest::newRow("sat to lum") << 5 << 7 << 5 << 8 << 257;
    QTest::newRow("lum of row 10 to red of row 11") << 10 << 8 << 11 << 3 << 257;
    QTest::newRow("lum of row 256 adds row 257") << 256 << 8 << 257 << 3 << 258;
}

void tst_PaletteDocument::enterWalksTheCells()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    QFETCH(int, rows);
    DocumentFixture f(kSea);
    f.open(kPal0);
    const QStringList before = f.row(row);
    // Opening left the snapshot on row 1. Enter may move into another row, but moving is no edit,
    // so the snapshot must stay where it is.
    const int snapshot = f.doc.SnapshotRow();
    f.grid().setCurrentCell(row, col);
    f.type("\r");
    QCOMPARE(f.grid().Row(), toRow);
    QCOMPARE(f.grid().Col(), toCol);
    QCOMPARE(f.grid().Rows(), rows);
    QCOMPARE(f.row(row), before); // Enter changes no text and recalculates nothing
    QCOMPARE(f.doc.SnapshotRow(), snapshot);
}

void tst_PaletteDocument::rowsAddedPastThePaletteNeverEndTheProgram()
{
    DocumentFixture f(kSea);
    f.grid().setCurrentCell(256, 8);
    f.type("\r");
    QCOMPARE(f.grid().Rows(), 258);
    // An added row starts with empty cells, not with zeros as the 256 palette rows do. The steps
    // below check that each command copes with empty text.
    QCOMPARE(f.row(257), QStringList({"", "", "", "", "", ""}));
    f.grid().setCurrentCell(257, 8);
    f.type("\r");
    QCOMPARE(f.grid().Rows(), 259);
    QCOMPARE(f.grid().Row(), 258);

    // A digit in an empty cell: the other empty cells count as 0 and stay empty, as the
    // recalculation writes only the other side.
    f.grid().setCurrentCell(257, 3);
    f.type("7");
    // Luminance is 7 / 510 * 239 = 3.3, cut to 3. A colour of red alone is fully saturated, hence
    // 239.
    QCOMPARE(f.row(257), QStringList({"7", "", "", "0", "239", "3"}));
    f.grid().setCurrentCell(257, 7);
    // Backspace turns the saturation 239 into 23 and Delete then writes 0. Without saturation the
    // luminance of 3 gives the grey (3, 3, 3).
    f.type("\b");
    f.doc.KeyDown(46, 0);
    QCOMPARE(f.row(257), QStringList({"3", "3", "3", "0", "0", "3"}));
    // An empty row copies as black.
    f.grid().setCurrentCell(258, 4);
    f.doc.Copy();
    QCOMPARE(f.doc.CopiedRed(), QString("0"));
    QCOMPARE(f.doc.CopiedGreen(), QString("0"));
    QCOMPARE(f.doc.CopiedBlue(), std::int16_t(0));
    f.doc.Cut();
    f.doc.Paste();
    f.grid().setCurrentCell(20, 6);
    f.doc.Paste();
    QCOMPARE(f.row(20), cells({0, 0, 0, 0, 0, 0}));
    f.dialogs.colourAnswers << ColourValue::of(1, 2, 3);
    f.grid().setCurrentCell(258, 5);
    f.doc.EditColour();
    // The last three cells are compared with themselves here, so this line checks red, green and
    // blue; the next one checks that the other side was filled in as well.
    QCOMPARE(f.row(258), QStringList({"1", "2", "3"}) + f.row(258).mid(3));
    QVERIFY(!f.row(258)[3].isEmpty());
    QCOMPARE(f.grid().cellBackColor(258, 2), ColourValue::of(1, 2, 3));
    f.doc.Undo();
    // Saving still works: rows past the palette are not written.
    const QString path = f.dir.filePath("PALX.DAT");
    f.dialogs.fileAnswers << path;
    f.doc.Saveas_Click();
    QCOMPARE(QFileInfo(path).size(), 1024);
}

// There is one snapshot, of one row. Typing in row 7 replaces the snapshot of row 5, so the change
// in row 5 can no longer be undone.
void tst_PaletteDocument::undoRestoresTheLastRowOnly()
{
    DocumentFixture f(kSea);
    f.open(kPal0);
    const QStringList row5 = f.row(5), row7 = f.row(7);
    const std::uint32_t swatch7 = f.grid().cellBackColor(7, 2);
    f.grid().setCurrentCell(5, 3);
    // Three Backspaces bring any value of up to three digits down to 0, and the digit after them
    // then stands alone.
    f.type("\b\b\b9");
    f.grid().setCurrentCell(7, 4);
    f.type("\b\b\b1");
    f.type("2"); // a second change on the same row keeps the first snapshot
    const QStringList row5changed = f.row(5);
    QVERIFY(row5changed != row5);
    // The current cell is moved away to show that Undo goes by the snapshot's row and not by the
    // current one. Afterwards the current cell is on red in row 7.
    f.grid().setCurrentCell(100, 6);
    f.doc.Undo();
    QCOMPARE(f.row(7), row7);
    QCOMPARE(f.grid().cellBackColor(7, 2), swatch7);
    QCOMPARE(f.row(5), row5changed);
    QCOMPARE(f.grid().Row(), 7);
    QCOMPARE(f.grid().Col(), 3);
    f.doc.Undo(); // again: the same restoration
    QCOMPARE(f.row(7), row7);
    QVERIFY(f.doc.undoEnabled());
}

void tst_PaletteDocument::undoOfBlackAndOfNoColour()
{
    DocumentFixture f(kSea); // row 8 is described: black swatch stored as 1
    f.grid().setCurrentCell(8, 3);
    f.type("9");
    f.doc.Undo();
    // Undo rebuilds the values from the saved swatch colour, not from saved texts. The stored
    // black 1 unpacks to red 1, green 0, blue 0, which gives saturation 239 and a luminance of
    // 0.47, cut to 0.
    QCOMPARE(f.row(8), cells({1, 0, 0, 0, 239, 0}));
    QCOMPARE(f.grid().cellBackColor(8, 2), 1u);

    f.grid().setCurrentCell(9, 3); // never coloured: swatch 0
    f.type("9");
    QCOMPARE(f.grid().cellBackColor(9, 2), ColourValue::of(9, 0, 0));
    f.doc.Undo();
    // The swatch was 0 here, so it unpacks to three zeros and goes back to 0, not to 1.
    QCOMPARE(f.row(9), cells({0, 0, 0, 0, 0, 0}));
    QCOMPARE(f.grid().cellBackColor(9, 2), 0u);
}

void tst_PaletteDocument::undoStateAfterNewAndOpen()
{
    DocumentFixture f(kSea);
    QVERIFY(!f.doc.undoEnabled());
    f.open(kPal0);
    QVERIFY(f.doc.undoEnabled());
    // Opening took the snapshot of row 1, so typing there takes no new one, and Undo leads back to
    // the colours of the file.
    const QStringList row1 = f.row(1);
    f.grid().setCurrentCell(1, 3);
    f.type("\b\b\b77");
    f.doc.Undo();
    QCOMPARE(f.row(1), row1);

    f.doc.New();
    QVERIFY(!f.doc.undoEnabled());
    f.grid().setCurrentCell(1, 3); // the snapshot row: no new snapshot, Undo stays off
    f.type("4");
    QVERIFY(!f.doc.undoEnabled());
    f.grid().setCurrentCell(2, 3);
    // Row 2 is not the snapshot's row, so this edit takes a new snapshot and with it switches Undo
    // on again. The colour kept is the black that New stored, 1.
    f.type("4");
    QVERIFY(f.doc.undoEnabled());
    QCOMPARE(f.doc.SnapshotRow(), 2);
    QCOMPARE(f.doc.SnapshotColour(), 1u);

    // Open when row 1 already holds the snapshot keeps the colour it had before the Open.
    DocumentFixture g(kSea);
    g.open(kPal0);
    g.grid().setCurrentCell(1, 3);
    g.type("\b\b\b5");
    const std::uint32_t kept = g.doc.SnapshotColour();
    g.open(kPal0);
    QCOMPARE(g.doc.SnapshotColour(), kept);
}

// Colours are given as packed numbers, red lowest; 16777215 is 255 in all three parts. The current
// column differs from row to row because it must not affect which cells are written.
void tst_PaletteDocument::editColour_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<quint32>("swatch");
    QTest::newRow("white") << 6 << quint32(16777215) << cells({255, 255, 255, 0, 0, 239})
                           << quint32(16777215);
    QTest::newRow("18, 52, 86") << 4 << ColourValue::of(18, 52, 86) << [] {
        const auto hsl = Functions::RgbToHsl(18, 52, 86);
        return cells({18, 52, 86, hsl[0], hsl[1], hsl[2]});
    }() << ColourValue::of(18, 52, 86);
    // A chosen black arrives as 0. It has to count as an answer and not as Cancel, and it is
    // stored in the swatch as 1.
    QTest::newRow("black applies, stored as 1") << 3 << quint32(0) << cells({0, 0, 0, 0, 0, 0}) << quint32(1);
}

void tst_PaletteDocument::editColour()
{
    QFETCH(int, col);
    QFETCH(quint32, colour);
    QFETCH(QStringList, row);
    QFETCH(quint32, swatch);
    DocumentFixture f(kSea);
    f.open(kPal0);
    f.grid().setCurrentCell(50, col);
    f.dialogs.colourAnswers << colour;
    f.doc.EditColour();
    QCOMPARE(f.row(50), row);
    QCOMPARE(f.grid().cellBackColor(50, 2), swatch);
    QCOMPARE(f.grid().Row(), 50);
    // After an accepted colour the current cell is on red, whichever value column it was on
    // before.
    QCOMPARE(f.grid().Col(), 3);
    QCOMPARE(f.doc.SnapshotRow(), 50);
}

// The snapshot is taken before the dialog is answered, so Cancel leaves the row and the current
// column alone but still moves the snapshot to row 60. An Undo would now act on that row.
void tst_PaletteDocument::editColourCancelledTakesTheSnapshotOnly()
{
    DocumentFixture f(kSea);
    f.open(kPal0);
    const QStringList before = f.row(60);
    f.grid().setCurrentCell(60, 7);
    f.doc.EditColour(); // no answer queued: cancelled
    QCOMPARE(f.row(60), before);
    QCOMPARE(f.doc.SnapshotRow(), 60);
    QCOMPARE(f.grid().Col(), 7);
}

void tst_PaletteDocument::copyAndPaste()
{
    DocumentFixture f(kSea);
    f.open(kPal0);
    QVERIFY(!f.doc.pasteEnabled());
    const QStringList row11 = f.row(11), row12 = f.row(12);
    f.grid().setCurrentCell(11, 5);
    f.doc.Copy();
    QVERIFY(f.doc.pasteEnabled());
    QCOMPARE(f.doc.SnapshotRow(), 1); // Copy takes no snapshot
    f.grid().setCurrentCell(12, 4);
    f.doc.Copy(); // the second copy wins
    f.grid().setCurrentCell(21, 3);
    f.doc.Paste();
    QCOMPARE(f.row(21), row12);
    QCOMPARE(f.grid().cellBackColor(21, 2), f.grid().cellBackColor(12, 2));
    QCOMPARE(f.row(11), row11);
    // New and Open replace the rows but not the copied colour, so Paste stays available across
    // both and a colour can be carried from one palette to another.
    f.doc.New();
    QVERIFY(f.doc.pasteEnabled());
    f.open(kPal0);
    QVERIFY(f.doc.pasteEnabled());
}

void tst_PaletteDocument::pasteWithAnyColumnCurrent_data()
{
    QTest::addColumn<int>("col");
    for (int col = 3; col <= 8; ++col)
        QTest::addRow("column %d", col) << col;
}

// Paste has to fill all six value cells of the row from whichever column is current, and leave the
// current cell there. Edit Colour differs: it moves to red.
void tst_PaletteDocument::pasteWithAnyColumnCurrent()
{
    QFETCH(int, col);
    DocumentFixture f(kSea);
    f.open(kPal0);
    f.grid().setCurrentCell(11, 3);
    f.doc.Copy();
    const std::uint32_t before = f.grid().cellBackColor(21, 2);
    f.grid().setCurrentCell(21, col);
    f.doc.Paste();
    QCOMPARE(f.row(21), f.row(11));
    QCOMPARE(f.grid().Row(), 21);
    QCOMPARE(f.grid().Col(), col);
    QCOMPARE(f.doc.SnapshotRow(), 21);
    // The snapshot must hold the swatch from before the paste. Taken after it, Undo would bring
    // back the pasted colour.
    QCOMPARE(f.doc.SnapshotColour(), before);
}

// Cut copies the row's colour, then blackens the row. Undo brings the row back from the snapshot,
// and Paste brings it back from the copied colour; each way has to work on its own.
void tst_PaletteDocument::cutThenPasteAndUndo()
{
    DocumentFixture f(kSea);
    f.open(kPal0);
    const QStringList row30 = f.row(30);
    const std::uint32_t swatch30 = f.grid().cellBackColor(30, 2);
    f.grid().setCurrentCell(30, 7);
    f.doc.Cut();
    QCOMPARE(f.row(30), cells({0, 0, 0, 0, 0, 0}));
    QCOMPARE(f.grid().cellBackColor(30, 2), 1u);
    QVERIFY(f.doc.pasteEnabled());
    f.doc.Undo();
    QCOMPARE(f.row(30), row30);
    QCOMPARE(f.grid().cellBackColor(30, 2), swatch30);
    f.grid().setCurrentCell(30, 3);
    f.doc.Cut();
    f.doc.Paste();
    QCOMPARE(f.row(30), row30);
}

// Red and green keep their spelling when copied, so "007" and "12.5" arrive as they are. Blue is
// turned into a 16-bit number first and arrives as "7".
void tst_PaletteDocument::redAndGreenTravelAsTextBlueAsNumber()
{
    DocumentFixture f(kSea);
    f.grid().setTextMatrix(40, 3, "007");
    f.grid().setTextMatrix(40, 4, "12.5");
    f.grid().setTextMatrix(40, 5, "007");
    f.grid().setCurrentCell(40, 3);
    f.doc.Copy();
    QCOMPARE(f.doc.CopiedBlue(), std::int16_t(7));
    f.grid().setCurrentCell(41, 8);
    f.doc.Paste();
    QCOMPARE(f.grid().TextMatrix(41, 3), QString("007"));
    QCOMPARE(f.grid().TextMatrix(41, 4), QString("12.5"));
    QCOMPARE(f.grid().TextMatrix(41, 5), QString("7"));
    // For the calculation the texts are read as whole numbers: "007" is 7, and "12.5" ties to the
    // even 12.
    const auto hsl = Functions::RgbToHsl(7, 12, 7);
    QCOMPARE(f.row(41).mid(3), cells({hsl[0], hsl[1], hsl[2]}));
}

void tst_PaletteDocument::helpShowsTheFileOrSaysItIsMissing()
{
    DocumentFixture f(kSea);
    // The fixture's folder holds no Readme-help.txt, so a warning naming the full path must come
    // and no viewer may be asked for.
    f.doc.Help(f.dir.path());
    QCOMPARE(f.dialogs.shownTextFiles.size(), 0);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::Warning);
    QVERIFY(f.dialogs.messages[0].text.contains(f.dir.path() + "/Readme-help.txt"));

    // A folder with spaces and shell characters is passed on as it is, as one argument.
    const QString odd = f.dir.filePath("my games; rm -rf x");
    QVERIFY(QDir().mkpath(odd));
    QVERIFY(writeBytes(odd + "/Readme-help.txt", "help"));
    f.doc.Help(odd);
    QCOMPARE(f.dialogs.shownTextFiles, QStringList{odd + "/Readme-help.txt"});
}

QTEST_GUILESS_MAIN(tst_PaletteDocument)
#include "tst_PaletteDocument.moc"
