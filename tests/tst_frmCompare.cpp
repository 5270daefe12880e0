/*
 * Drives the window that compares the open palette with another palette file, from its menu item
 * to the single cells of its list. init() opens a copy of a fixture palette in a new main window;
 * a test then writes a changed copy of that palette, queues its path as the file dialog's answer
 * and triggers the menu item. What the list shows is checked against the document's grid, in both
 * directions: taking colours from the list changes the grid, and editing the grid changes the
 * list. Entries count from 0, but their grid rows from 1, so entry 220 stands in row 221.
 */
#include "GridView.h"
#include "ScriptedDialogs.h"
#include "frmCompare.h"
#include "frmMain.h"
#include "palette/PaletteFile.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

class tst_frmCompare : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuItems();
    void listsTheDifferencesWithBothColours();
    void takeTheirsWritesTheRowAsATypedChange();
    void theListFollowsGridEdits();
    void comparesWithOtherFormats();
    void takeAllWritesEveryListedEntry();
    void aSelectedRowStillShowsItsSwatches();
    void escapeCloses();
    void opensBesideTheMainWindow();
    void refusesWhatIsNoPalette_data();
    void refusesWhatIsNoPalette();

private:
    // Writes a palette file: the fixture's palette with some entries changed.
    QString writeOther(const QList<QPair<int, PaletteEntry>> &changes);
    frmCompare *compareWith(const QString &path);
    QStringList listedIndexes() const;
    QStringList rgb(int row) const;

    // One folder for the whole run, unlike the window and the dialogs, which init() makes anew.
    // Files left by one test are still there in the next.
    QTemporaryDir m_dir;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
    // The palette as read from the fixture, independent of the window: the base for writeOther()
    // and the source of the expected colours on our side.
    Palette m_loaded;
    QString m_file;
};

void tst_frmCompare::init()
{
    // From the second test on this copy does nothing, since QFile::copy() doesn't write over a
    // file that exists.
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir.filePath("Descriptions.txt"));
    m_file = m_dir.filePath("PAL1.DAT");
    // For the same reason the last test's palette has to go first, or the checked copy below would
    // fail.
    QFile::remove(m_file);
    QVERIFY(QFile::copy(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"), m_file));
    const PaletteFile::ReadResult read = PaletteFile::read(m_file);
    QCOMPARE(read.status, PaletteFile::ReadResult::Status::Ok);
    m_loaded = read.palette;

    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    m_window->show();
    // The path must be queued before Open is triggered, because the dialog takes its answer during
    // the call.
    m_dialogs->fileAnswers << m_file;
    m_window->action("Open")->trigger();
    QCOMPARE(m_window->document().CurrentFile(), m_file);
}

void tst_frmCompare::cleanup()
{
    delete m_window;
    delete m_dialogs;
    m_window = nullptr;
    m_dialogs = nullptr;
}

// Takes pairs of entry index (0 to 255) and new colour. The path is the same on each call, so a
// later file replaces an earlier one. An empty string means that the file couldn't be written.
QString tst_frmCompare::writeOther(const QList<QPair<int, PaletteEntry>> &changes)
{
    Palette other = m_loaded;
    for (const auto &[index, colour] : changes)
        other.entries[std::size_t(index)] = colour;
    QString path = m_dir.filePath("PAL2.DAT");
    QFile::remove(path);
    if (PaletteFile::write(path, other) != PaletteFile::WriteStatus::Ok)
        return {};
    return path;
}

// Returns the compare window, or null if none is open after the menu item has run. If one was
// already open, the same window comes back with the new file's differences.
frmCompare *tst_frmCompare::compareWith(const QString &path)
{
    m_dialogs->fileAnswers << path;
    m_window->action("mnuCompare")->trigger();
    return m_window->compareWindow();
}

// The entry numbers in the order of the list. A compare window must be open, since its pointer is
// used unchecked.
QStringList tst_frmCompare::listedIndexes() const
{
    QStringList out;
    const QTableWidget *table = m_window->compareWindow()->table();
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, frmCompare::ColIndex)->text();
    return out;
}

// Red, green and blue as the grid shows them. The argument is a grid row, one more than the entry:
// rgb(6) is entry 5.
QStringList tst_frmCompare::rgb(int row) const
{
    const GridModel &g = m_window->document().grid();
    return {g.TextMatrix(row, 3), g.TextMatrix(row, 4), g.TextMatrix(row, 5)};
}

void tst_frmCompare::menuItems()
{
    auto *edit = m_window->menuBar()->findChild<QMenu *>("edit");
    QVERIFY(edit);
    const QList<QAction *> items = edit->actions();
    // The place of Compare With is checked relative to this item, so items added higher up in the
    // menu don't matter.
    const qsizetype tribes = items.indexOf(m_window->action("mnuTribes"));
    QVERIFY(tribes >= 0);
    QVERIFY(items.value(tribes + 1)->isSeparator());
    QAction *compare = items.value(tribes + 2);
    QCOMPARE(compare->objectName(), QStringLiteral("mnuCompare"));
    QCOMPARE(compare->text(), QStringLiteral("Co&mpare With..."));
    QVERIFY(compare->shortcut().isEmpty());

    // View sits between Edit and Help.
    QStringList menus;
    for (QAction *a : m_window->menuBar()->actions())
        menus << a->menu()->objectName();
    QCOMPARE(menus.mid(menus.indexOf("edit"), 3), (QStringList{"edit", "view", "help"}));
    auto *view = m_window->menuBar()->findChild<QMenu *>("view");
    QCOMPARE(view->title(), QStringLiteral("&View"));
    QCOMPARE(view->actions().value(0)->objectName(), QStringLiteral("mnuPreview"));
    QCOMPARE(view->actions().value(0)->text(), QStringLiteral("&Preview Picture..."));

    // Cancelling the file dialog opens nothing.
    m_window->action("mnuCompare")->trigger();
    // With no answer queued, the scripted file dialog acts as cancelled.
    QVERIFY(!m_window->compareWindow());
    QCOMPARE(m_dialogs->fileRequests.size(), 2); // Open, then Compare With
    QCOMPARE(m_dialogs->fileRequests.last().mode, Dialogs::FileMode::Open);
    QVERIFY(m_dialogs->fileRequests.last().nameFilter.contains("*.gpl"));
}

void tst_frmCompare::listsTheDifferencesWithBothColours()
{
    // Two entries far apart: the list must hold exactly these, in rising order, so list row 1 is
    // entry 220.
    const QString other = writeOther({{5, {1, 2, 3}}, {220, {200, 10, 10}}});
    frmCompare *compare = compareWith(other);
    QVERIFY(compare);
    QVERIFY(compare->isVisible());
    QVERIFY(!compare->isModal());
    QCOMPARE(listedIndexes(), (QStringList{"5", "220"}));
    QVERIFY(compare->countLabel()->text().startsWith("2 entries differ from "));

    QTableWidget *table = compare->table();
    const PaletteEntry ours = m_loaded.entries[220];
    QCOMPARE(table->item(1, frmCompare::ColOurValues)->text(),
             QStringLiteral("%1, %2, %3").arg(ours.red).arg(ours.green).arg(ours.blue));
    QCOMPARE(table->item(1, frmCompare::ColTheirValues)->text(), QStringLiteral("200, 10, 10"));
    QCOMPARE(table->item(1, frmCompare::ColTheirs)->background().color(), QColor(200, 10, 10));
    QCOMPARE(table->item(1, frmCompare::ColOurs)->background().color(),
             QColor(ours.red, ours.green, ours.blue));
    QCOMPARE(table->item(1, frmCompare::ColDescription)->text(),
             m_window->document().grid().TextMatrix(221, 1));
    QVERIFY(compare->takeButton(0));
    QCOMPARE(compare->takeButton(0)->text(), QStringLiteral("Take Theirs"));

    // The same file: nothing differs.
    compareWith(m_file);
    // The window is used again, which is also why the table pointer from above may still be read.
    QCOMPARE(m_window->compareWindow(), compare);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(compare->countLabel()->text().startsWith("No entry differs from "));
}

void tst_frmCompare::takeTheirsWritesTheRowAsATypedChange()
{
    frmCompare *compare = compareWith(writeOther({{5, {1, 2, 3}}, {220, {255, 0, 0}}}));
    QVERIFY(compare);
    PaletteDocument &doc = m_window->document();
    const QStringList before = rgb(221);

    // takeButton() counts list rows: 1 is the second difference, entry 220, which is written to
    // grid row 221.
    QTest::mouseClick(compare->takeButton(1), Qt::LeftButton);
    QCOMPARE(rgb(221), (QStringList{"255", "0", "0"}));
    // Hue, saturation and luminance follow: pure red is 0, 239, 119.
    QCOMPARE(doc.grid().TextMatrix(221, 6), QStringLiteral("0"));
    QCOMPARE(doc.grid().TextMatrix(221, 7), QStringLiteral("239"));
    QCOMPARE(doc.grid().TextMatrix(221, 8), QStringLiteral("119"));
    // The grid keeps red in the lowest byte, so pure red is 255. As a QRgb it would be 0xffff0000.
    QCOMPARE(doc.grid().cellBackColor(221, 2), 255u);
    // The written row becomes the current one, as it would be if the user had typed there.
    QCOMPARE(doc.grid().Row(), 221);
    QCOMPARE(listedIndexes(), (QStringList{"5"}));
    QVERIFY(compare->countLabel()->text().startsWith("1 entry differs from "));

    // Undo puts the row back as for a typed change, and the entry is listed again.
    QVERIFY(m_window->action("undo")->isEnabled());
    // The snapshot that undo restores belongs to the row just written.
    QCOMPARE(doc.SnapshotRow(), 221);
    m_window->action("undo")->trigger();
    QCOMPARE(rgb(221), before);
    QCOMPARE(listedIndexes(), (QStringList{"5", "220"}));
}

void tst_frmCompare::theListFollowsGridEdits()
{
    frmCompare *compare = compareWith(writeOther({{5, {1, 2, 3}}}));
    QVERIFY(compare);
    PaletteDocument &doc = m_window->document();
    GridView *grid = m_window->findChild<GridView *>("Grid1");

    // Typing entry 5's colour as the other file has it takes it off the list.
    const QString digits[3] = {"1", "2", "3"};
    for (int c = 0; c < 3; ++c) {
        doc.grid().setCurrentCell(6, 3 + c);
        // Three backspaces clear a value of up to three digits before the new one is typed.
        QTest::keyClicks(grid, QStringLiteral("\b\b\b"));
        QTest::keyClicks(grid, digits[c]);
    }
    QCOMPARE(rgb(6), (QStringList{"1", "2", "3"}));
    // The three cells were typed one after the other; with the last one the entry equals the other
    // file's, and the open window must drop it by itself.
    QVERIFY(listedIndexes().isEmpty());

    // Cutting row 10 makes it differ.
    doc.grid().setCurrentCell(11, 3);
    // Cutting sets the row's colour to 0, 0, 0, and grid row 11 is entry 10.
    m_window->action("cut")->trigger();
    QCOMPARE(listedIndexes(), (QStringList{"10"}));
    QCOMPARE(compare->table()->item(0, frmCompare::ColOurValues)->text(), QStringLiteral("0, 0, 0"));
}

void tst_frmCompare::comparesWithOtherFormats()
{
    // A JASC palette of 3 colours: only entries 0 to 2 are compared, the rest is no difference.
    frmCompare *compare = compareWith(QStringLiteral(TPE_TEST_DATA "/jasc-lf.pal"));
    QVERIFY(compare);
    QVERIFY(m_dialogs->messages.isEmpty());
    for (const PaletteDifference &d : compare->differences())
        QVERIFY2(d.index < 3, qPrintable(QString::number(d.index)));
    // Without this the loop above would also pass on an empty list.
    QVERIFY(!compare->differences().isEmpty());
    QVERIFY2(compare->countLabel()->text().contains("3 colours compared"),
             qPrintable(compare->countLabel()->text()));

    // Take Theirs past the file's count would write black: it writes nothing.
    const QStringList before = rgb(201);
    // takeTheirs() is given the entry, not the list row that takeButton() is given. Entry 200 lies
    // past the three colours of the file, so grid row 201 must stay as it is.
    compare->takeTheirs(200);
    QCOMPARE(rgb(201), before);
    compare->takeTheirs(1);
    QCOMPARE(rgb(2), (QStringList{"40", "50", "60"}));
}

void tst_frmCompare::takeAllWritesEveryListedEntry()
{
    // Entry 255 is the last one, in grid row 256, so a loop that stops one short would show here.
    frmCompare *compare = compareWith(writeOther({{5, {1, 2, 3}}, {220, {255, 0, 0}}, {255, {9, 8, 7}}}));
    QVERIFY(compare);
    QVERIFY(compare->takeAllButton()->isEnabled());
    QCOMPARE(compare->takeAllButton()->text(), QStringLiteral("Take &All"));
    QTest::mouseClick(compare->takeAllButton(), Qt::LeftButton);
    QCOMPARE(rgb(6), (QStringList{"1", "2", "3"}));
    QCOMPARE(rgb(221), (QStringList{"255", "0", "0"}));
    QCOMPARE(rgb(256), (QStringList{"9", "8", "7"}));
    // Hue, saturation and luminance follow as for any write: pure red is 0, 239, 119.
    QCOMPARE(m_window->document().grid().TextMatrix(221, 6), QStringLiteral("0"));
    QCOMPARE(m_window->document().grid().TextMatrix(221, 8), QStringLiteral("119"));
    QVERIFY(listedIndexes().isEmpty());
    // With nothing left to take, the button is disabled.
    QVERIFY(!compare->takeAllButton()->isEnabled());
}

// The highlight of a selected row must not paint over the two colours it is about.
void tst_frmCompare::aSelectedRowStillShowsItsSwatches()
{
    frmCompare *compare = compareWith(writeOther({{5, {200, 10, 10}}}));
    QVERIFY(compare);
    QVERIFY(QTest::qWaitForWindowExposed(compare));
    compare->resize(900, 420); // both swatch columns in view
    QTableWidget *table = compare->table();
    table->selectRow(0);
    // Lets the resize and the selection take effect before the picture is grabbed.
    QApplication::processEvents();
    const QImage shot = table->viewport()->grab().toImage();
    const QRect theirs = table->visualRect(table->model()->index(0, frmCompare::ColTheirs));
    // The centre of the cell lies away from its borders and focus frame, so the colour there must
    // match exactly; a highlight blended over it would change the value.
    QCOMPARE(QColor(shot.pixel(theirs.center())), QColor(200, 10, 10));
    const PaletteEntry o = m_loaded.entries[5];
    const QRect ours = table->visualRect(table->model()->index(0, frmCompare::ColOurs));
    QCOMPARE(QColor(shot.pixel(ours.center())), QColor(o.red, o.green, o.blue));
}

void tst_frmCompare::escapeCloses()
{
    // A QPointer turns null when its object is deleted, so the last check can accept either
    // outcome, a window closed and deleted or one merely hidden. A plain pointer might dangle
    // there.
    QPointer<frmCompare> compare = compareWith(writeOther({{5, {1, 2, 3}}}));
    QVERIFY(compare);
    compare->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(compare));
    // The key goes to the table rather than to the window itself: Escape has to work while the
    // list has the focus.
    QTest::keyClick(compare->table(), Qt::Key_Escape);
    QTRY_VERIFY(!compare || !compare->isVisible());
}

void tst_frmCompare::opensBesideTheMainWindow()
{
    frmCompare *compare = compareWith(writeOther({{5, {1, 2, 3}}}));
    QVERIFY(compare);
    // The available geometry leaves out areas such as a task bar. It is compared with the frame's
    // geometry, so the title bar has to fit as well.
    const QRect screen = m_window->screen()->availableGeometry();
    QVERIFY2(screen.contains(compare->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(compare->x())
                            .arg(compare->y())
                            .arg(compare->width())
                            .arg(compare->height())));
    // The menu bar and the value columns stay in view.
    const QMenuBar *bar = m_window->menuBar();
    // Frame geometry is in screen coordinates, so the menu bar's rectangle is mapped to them
    // before the two are compared.
    QVERIFY(!compare->frameGeometry().intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    GridView *grid = m_window->findChild<GridView *>("Grid1");
    // The left edge of the red column at the top of the rows, in screen coordinates. The check
    // below steps 2 pixels inwards to test a point within the cell instead of its border.
    const QPoint red = grid->viewport()->mapToGlobal(
        QPoint(grid->horizontalHeader()->sectionViewportPosition(PaletteDocument::ColRed), 0));
    QVERIFY(!compare->frameGeometry().contains(red + QPoint(2, 2)));
}

void tst_frmCompare::refusesWhatIsNoPalette_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // clang-format off
    QTest::newRow("missing")       << "gone.DAT"  << QByteArray();
    // Empty content means that no file is written. The test tells this row from the missing file
    // by its name alone, so the name must stay "folder".
    QTest::newRow("a folder")      << "folder"    << QByteArray();
    QTest::newRow("1023 bytes")    << "PAL3.DAT"  << QByteArray(1023, 'x');
    QTest::newRow("text")          << "notes.txt" << QByteArray("nothing of a palette\n");
    // clang-format on
}

void tst_frmCompare::refusesWhatIsNoPalette()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(name);
    if (name == "folder") {
        QVERIFY(QDir(m_dir.path()).mkpath(name));
    } else if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A refused file must leave no compare window behind, just one warning that names the file.
    QVERIFY(!compareWith(path));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().icon, Dialogs::Icon::Warning);
    QCOMPARE(m_dialogs->messages.first().title, QStringLiteral("Terravane Palette Editor"));
    QVERIFY2(m_dialogs->messages.first().text.contains(name), qPrintable(m_dialogs->messages.first().text));
}

QTEST_MAIN(tst_frmCompare)
#include "tst_frmCompare.moc"
