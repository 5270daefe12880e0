// Apply Order to Pictures and Entry Usage as a user drives them from the menus: sorting entries 16..31
// by luminance, then applying the order to a folder of indexed art, leaves every picture looking pixel
// for pixel as before; usage shows on the board, filters it and follows the palette's moves.
#include "ScriptedDialogs.h"
#include "SwatchBoard.h"
#include "TestFiles.h"
#include "document/EntrySelection.h"
#include "editors/ArtUsage.h"
#include "editors/IndexedArt.h"
#include "frmApplyOrder.h"
#include "frmEntryUsage.h"
#include "frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

// The value ends in a slash, so a picture's name can be appended as it stands.
const QString kArt = QStringLiteral(TPE_TEST_DATA "/art/");
// The expected texts below depend on these four pictures: adding one changes the counts of 4, the
// list of unused entries and the 175 of 256.
const QStringList kPictures{QStringLiteral("art-8bit.png"),
                            QStringLiteral("art-8bit.bmp"),
                            QStringLiteral("art-4bit.png"),
                            QStringLiteral("art-1bit.bmp")};

// The fixtures' palette: entry i is (i, 37 i mod 256, 255 - i).
Palette artPalette()
{
    // Entry 7 is (7, 3, 248), since 37 * 7 = 259 and the mask keeps 3. Red equals the index, so no
    // two entries share a colour, and a pixel sent to a wrong entry shows up as a different
    // colour.
    Palette p;
    for (int i = 0; i < Palette::Size; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t((i * 37) & 255), std::uint8_t(255 - i)};
    return p;
}

// The picture's pixels as colours, row by row. Indexes, colour tables and depths drop out, so a
// 4-bit picture and its 8-bit rewrite compare equal if they look the same. Fully transparent
// pixels become 0, because the colour stored under them can't be seen. A picture that can't be
// loaded gives an empty list.
QList<QRgb> shown(const QString &path)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours << (qAlpha(image.pixel(x, y)) == 0 ? 0u : image.pixel(x, y));
    return colours;
}

} // namespace

// QtTest runs init() before each test function and cleanup() after it, so a test starts with a new
// folder, a new main window and empty dialog scripts. Tests queue the answers for dialogs in
// m_dialogs before they trigger what asks for them.
class tst_frmApplyOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sortThenApplyKeepsEveryPicture();
    void inPlaceOnlyWhenConfirmed();
    void otherTablesAndMadeColoursAreNamed();
    void stepsFromTheLastSave();
    void usageOnTheBoard();
    void sortByUsageFromTheMenu();

private:
    frmApplyOrder *applyOrder(const QStringList &pictures);
    QString summaryOf(frmApplyOrder *window);

    // Replaced by init(), which removes the folder of the test before. By then cleanup() has
    // deleted the window that worked in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
};

// The pictures are copied to an art folder of the test's own, because some tests write over them
// and compare the result with the fixtures in kArt. The palette is set after Load(), so that the
// document holds the very colours of the pictures' tables; otherwise they would count as drawn
// with another palette.
void tst_frmApplyOrder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir->filePath("Descriptions.txt"));
    QDir().mkpath(m_dir->filePath("art"));
    for (const QString &name : kPictures)
        QVERIFY(QFile::copy(kArt + name, m_dir->filePath("art/" + name)));
    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir->path(), m_dialogs);
    m_window->Load();
    m_window->document().setPalette(artPalette());
    m_window->show();
}

// The window goes first, because it was handed the dialogs and may hold on to them until it is
// gone.
void tst_frmApplyOrder::cleanup()
{
    delete m_window;
    delete m_dialogs;
    m_window = nullptr;
    m_dialogs = nullptr;
}

// Opens the window through its menu item, as a user would, and gives it the files or folders to
// work on. Returns null if no window came up. The window is a child of the main window, which
// deletes it.
frmApplyOrder *tst_frmApplyOrder::applyOrder(const QStringList &pictures)
{
    m_window->action("mnuApplyOrder")->trigger();
    frmApplyOrder *window = m_window->findChild<frmApplyOrder *>();
    if (window)
        window->setPictures(pictures);
    return window;
}

// Clicks Apply and returns the text that the applied signal carries. The spy has to exist before
// the click to record the signal. wait() counts signals that arrive after it is called, so this
// relies on the work ending after click() has returned. After 20 seconds without a signal the
// placeholder text comes back, and the caller's comparison fails with it in view.
QString tst_frmApplyOrder::summaryOf(frmApplyOrder *window)
{
    QSignalSpy spy(window, &frmApplyOrder::applied);
    window->findChild<QPushButton *>("cmdApply")->click();
    if (!spy.wait(20000))
        return QStringLiteral("<no summary>");
    return spy.front().front().toString();
}

void tst_frmApplyOrder::sortThenApplyKeepsEveryPicture()
{
    m_window->selection().selectRange(16, 31);
    m_window->action("mnuSortLum")->trigger();
    // Had the sort changed nothing, the comparisons below would hold without any renumbering.
    QVERIFY(!(m_window->document().shownPalette() == artPalette()));

    // A folder is passed here, not files: the window has to find the four pictures in it.
    frmApplyOrder *window = applyOrder({m_dir->filePath("art")});
    QVERIFY(window);
    QCOMPARE(window->pictures().size(), 4);
    // The first picture, before and after, looks the same.
    QVERIFY(!window->beforeImage().isNull());
    // Both are converted to one format first, since QImage's comparison should judge colours here,
    // not how the pixels are stored.
    QCOMPARE(window->afterImage().convertToFormat(QImage::Format_ARGB32),
             window->beforeImage().convertToFormat(QImage::Format_ARGB32));
    QVERIFY(!window->afterView()->pixmap().isNull());

    // The answer for the folder dialog that cmdBrowse opens. The test doesn't create this folder
    // itself.
    m_dialogs->fileAnswers << m_dir->filePath("out");
    window->findChild<QPushButton *>("cmdBrowse")->click();
    QCOMPARE(window->outputFolder()->text(), m_dir->filePath("out"));
    const QString summary = summaryOf(window);
    QCOMPARE(summary, QStringLiteral("Pictures renumbered into %1: 4.").arg(m_dir->filePath("out")));
    QCOMPARE(m_dialogs->messages.size(), 1);
    for (const QString &name : kPictures) {
        QCOMPARE(shown(m_dir->filePath("out/" + name)), shown(m_dir->filePath("art/" + name)));
        // Looking the same is not enough: the written file's colour table must also follow the
        // sorted palette.
        const IndexedArt::Read read = IndexedArt::read(m_dir->filePath("out/" + name));
        QVERIFY(read.ok());
        QVERIFY(IndexedArt::tableDifferences(read.picture, m_window->document().shownPalette()).isEmpty());
    }
    // The originals are untouched.
    QCOMPARE(readBytes(m_dir->filePath("art/art-8bit.png")), readBytes(kArt + "art-8bit.png"));
}

void tst_frmApplyOrder::inPlaceOnlyWhenConfirmed()
{
    // Without a change of order there would be nothing to renumber, and the file's bytes could not
    // tell whether it was written.
    EntryCommands::swap(m_window->document(), 0, 1);
    frmApplyOrder *window = applyOrder({m_dir->filePath("art/art-4bit.png")});
    window->inPlace()->setChecked(true);
    // Answers the question with no. The button is clicked directly, because summaryOf() would sit
    // waiting for a signal that a refused run is not expected to send.
    m_dialogs->askAnswers << false;
    window->findChild<QPushButton *>("cmdApply")->click();
    QCOMPARE(m_dialogs->goAheadButtons, QStringList{"Write Over"});
    QVERIFY(!window->applying());
    QCOMPARE(readBytes(m_dir->filePath("art/art-4bit.png")), readBytes(kArt + "art-4bit.png"));

    m_dialogs->askAnswers << true;
    QCOMPARE(summaryOf(window), QStringLiteral("Pictures renumbered in place: 1."));
    // The two checks belong together: different bytes show that the file was rewritten, equal
    // colours that its pixels followed the swap.
    QVERIFY(readBytes(m_dir->filePath("art/art-4bit.png")) != readBytes(kArt + "art-4bit.png"));
    QCOMPARE(shown(m_dir->filePath("art/art-4bit.png")), shown(kArt + "art-4bit.png"));
}

void tst_frmApplyOrder::otherTablesAndMadeColoursAreNamed()
{
    // A picture drawn with another palette: entry 3 of its table differs.
    IndexedArt::Read other = IndexedArt::read(kArt + "art-4bit.png");
    // Entry 3 of the fixtures' palette is (3, 111, 252), so this grey makes exactly one entry of
    // the table differ.
    other.picture.indices.setColor(3, qRgb(99, 99, 99));
    QVERIFY(writeBytes(m_dir->filePath("art/other.png"), IndexedArt::encode(other.picture)));
    // The last argument chooses between moving (false) and copying (true).
    EntryCommands::move(m_window->document(), {0, 1, 2}, 100, false);
    // A gradient computes new colours, so there is no old place to which an index could be
    // followed. The summary has to say so and name the step.
    EntryCommands::gradient(m_window->document(), {200, 201, 202, 203}, EntryCommands::Space::Rgb);

    frmApplyOrder *window = applyOrder(
        {m_dir->filePath("art/art-4bit.png"), m_dir->filePath("art/other.png")});
    window->outputFolder()->setText(m_dir->filePath("out"));
    const QString summary = summaryOf(window);
    QVERIFY2(summary.startsWith(QStringLiteral("Pictures renumbered into %1: 1.").arg(m_dir->filePath("out"))),
             qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("made colours rather than moving them")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("Gradient in RGB: entries 200 to 203")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("not this palette (check \"Also renumber\" to go on): 1\n")),
             qPrintable(summary));
    QVERIFY2(summary.contains(
                 QStringLiteral("other.png: left alone: its colour table differs from the palette at 3.")),
             qPrintable(summary));
    QCOMPARE(m_dialogs->messages.back().icon, Dialogs::Icon::Warning);
    QVERIFY(!QFile::exists(m_dir->filePath("out/other.png")));
    // The 4-bit picture's entries 0..2 went to 100..102: it is 8 bits a pixel now, and looks the same.
    QCOMPARE(IndexedArt::read(m_dir->filePath("out/art-4bit.png")).picture.depth, 8);
    QCOMPARE(shown(m_dir->filePath("out/art-4bit.png")), shown(kArt + "art-4bit.png"));

    // With the box checked a differing table no longer holds a picture back, so both are written:
    // 2 instead of 1.
    window->anyTable()->setChecked(true);
    QVERIFY(summaryOf(window).startsWith(
        QStringLiteral("Pictures renumbered into %1: 2.").arg(m_dir->filePath("out"))));
}

void tst_frmApplyOrder::stepsFromTheLastSave()
{
    // Queued for the file dialog that Saveas_Click() opens. Saving between the two swaps is what
    // makes the middle step the saved one.
    const QString palette = m_dir->filePath("PAL1.DAT");
    m_dialogs->fileAnswers << palette;
    EntryCommands::swap(m_window->document(), 5, 6);
    m_window->document().Saveas_Click();
    QVERIFY(QFile::exists(palette));
    EntryCommands::swap(m_window->document(), 0, 1);
    frmApplyOrder *window = applyOrder({m_dir->filePath("art/art-4bit.png")});
    // Offered: the palette as opened, the first swap (saved), the second; the save is chosen.
    QCOMPARE(window->fromStep()->count(), 3);
    // The steps count from 0, the palette as opened, so 1 is the state after the first swap.
    QCOMPARE(window->fromIndex(), 1);
    QVERIFY(window->fromStep()->currentText().endsWith(QStringLiteral("(saved)")));
    // The picture was drawn before the first swap: from there, it is not this palette's at 5 and 6.
    window->outputFolder()->setText(m_dir->filePath("out"));
    QVERIFY(summaryOf(window).startsWith(
        QStringLiteral("Pictures renumbered into %1: 0.").arg(m_dir->filePath("out"))));
    // From step 0 the picture's table matches the palette, and both swaps are applied to its
    // pixels: 5 and 6 change places, and so do 0 and 1.
    window->setFromIndex(0);
    QCOMPARE(summaryOf(window), QStringLiteral("Pictures renumbered into %1: 1.").arg(m_dir->filePath("out")));
    QCOMPARE(shown(m_dir->filePath("out/art-4bit.png")), shown(kArt + "art-4bit.png"));
}

void tst_frmApplyOrder::usageOnTheBoard()
{
    // Opening the usage window asks for a folder straight away, so the answer must be waiting.
    m_dialogs->fileAnswers << m_dir->filePath("art");
    m_window->action("mnuEntryUsage")->trigger();
    frmEntryUsage *window = m_window->findChild<frmEntryUsage *>();
    QVERIFY(window);
    // The count may finish after the menu item has returned, so this polls until the result is
    // there.
    QTRY_VERIFY(m_window->artUsage().has());
    QCOMPARE(m_dialogs->fileRequests.back().nameFilter, QStringLiteral("<folder>"));
    SwatchBoard *board = m_window->swatchBoard();
    // The 8-bit pictures draw with 3x + 5y: never 1, 2, 4 or 7 (the 1- and 4-bit ones do), nor 85 on.
    QCOMPARE(board->usageText(85), QStringLiteral("Entry 85: used by no picture"));
    QVERIFY2(board->usageText(0).startsWith(QStringLiteral("Entry 0: used by 4 pictures, ")),
             qPrintable(board->usageText(0)));
    // The top of the range mirrors the bottom: 84 less 7, 4, 2 and 1 gives 77, 80, 82 and 83,
    // which 3x + 5y misses too. Together with 85 to 255 that makes 4 + 171 = 175 unused entries,
    // the number in the summary.
    QCOMPARE(EntryRange::text(m_window->artUsage().usage().unused()),
             QStringLiteral("77, 80, 82..83, 85..255"));
    QCOMPARE(window->summary()->text(), QStringLiteral("Pictures counted: 4; entries unused: 175 of 256."));

    window->filter()->setCurrentIndex(1); // only unused
    QVERIFY(board->filteredOut(0));
    QVERIFY(!board->filteredOut(85));
    QVERIFY(window->list()->isRowHidden(0));
    window->filter()->setCurrentIndex(2); // only used
    QVERIFY(board->filteredOut(85));

    // The list sorts by pixels, most first.
    window->list()->sortByColumn(2, Qt::DescendingOrder);
    // Row 0 now holds entry 0, the one with the most pixels. The number is read through the
    // display role, as the cell shows it.
    QCOMPARE(window->list()->item(0, 0)->data(Qt::DisplayRole).toInt(), 0);

    // Moving entry 0 to 200 takes its usage along; stepping back brings it back.
    const qint64 pixels = m_window->artUsage().usage().pixels[0];
    EntryCommands::move(m_window->document(), {0}, 200, false);
    QCOMPARE(m_window->artUsage().usage().pixels[200], pixels);
    QCOMPARE(board->usageText(200).left(26), QStringLiteral("Entry 200: used by 4 pictu"));
    m_window->document().stepBackward();
    QCOMPARE(m_window->artUsage().usage().pixels[0], pixels);
    QCOMPARE(m_window->artUsage().usage().pixels[200], 0);
    // A copy is no move: the usage stays.
    EntryCommands::move(m_window->document(), {0}, 200, true);
    QCOMPARE(m_window->artUsage().usage().pixels[200], 0);
}

void tst_frmApplyOrder::sortByUsageFromTheMenu()
{
    // Two answers, used in order: the empty one cancels the folder dialog, and the second stands
    // for a choice of two files, joined by a line break.
    m_dialogs->fileAnswers << QString()
                           << m_dir->filePath("art/art-1bit.bmp") + u'\n'
                                  + m_dir->filePath("art/art-4bit.png");
    m_window->action("mnuEntryUsage")->trigger();
    frmEntryUsage *window = m_window->findChild<frmEntryUsage *>();
    // The folder dialog was cancelled (no answer queued for it): choose pictures instead.
    QVERIFY(!m_window->artUsage().has());
    QVERIFY(window->choosePictures());
    QTRY_VERIFY(m_window->artUsage().has());
    m_window->selection().selectRange(0, 20);
    m_window->action("mnuSortUsage")->trigger();
    const Palette sorted = m_window->document().shownPalette();
    // Entries 0 and 1 are used by both pictures and stay first; 16..20, unused, stay last in order.
    QCOMPARE(sorted.entries[0], artPalette().entries[0]);
    QCOMPARE(sorted.entries[1], artPalette().entries[1]);
    // These five tie at no pixels, so their order holds only if the sort keeps equal entries as
    // they were.
    for (int i = 16; i <= 20; ++i)
        QCOMPARE(sorted.entries[std::size_t(i)], artPalette().entries[std::size_t(i)]);
    // The history's index stands one past the step done last, hence the - 1.
    QVERIFY(m_window->document()
                .history()
                .text(m_window->document().history().index() - 1)
                .startsWith(QStringLiteral("Sort by usage: entries 0 to 20")));
}

QTEST_MAIN(tst_frmApplyOrder)
#include "tst_frmApplyOrder.moc"
