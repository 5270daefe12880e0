// The Swatches board and the Entries menu in the main window: what only the widgets show (mouse and
// key selection, moving by drag, previews while a dialog is open, the clipboard, the menu's states).
// The commands' colours themselves are checked on the core in tst_EntryCommands.
#include "GridView.h"
#include "HistoryDock.h"
#include "ScriptedDialogs.h"
#include "SwatchBoard.h"
#include "document/EntrySelection.h"
#include "editors/ColourText.h"
#include "editors/EntryCommands.h"
#include "frmAdjust.h"
#include "frmApplyOrder.h"
#include "frmEntryUsage.h"
#include "frmGradient.h"
#include "frmMain.h"
#include "frmPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoView>
#include <QtTest>

#include <functional>

class tst_SwatchBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boardShowsBesideTheWindowAndIsRemembered();
    void exitKeepsTheBoardAsTheUserLeftIt();
    void toolWindowsStandApartAndEscCloses();
    void boardComesBackWhereTheUserPutIt();
    void clickMakesTheRowCurrent();
    void selectionByMouseAndKeys();
    void hoverTextNamesTheEntry();
    void dragMovesAndCtrlDragCopies();
    void entriesMenuFollowsTheSelection();
    void selectAllAndNoneKeys();
    void gradientPreviewsUntilOk();
    void adjustCancelledChangesNothing();
    void copyAsTextAndPaste();
    void importIntoTheSelectedEntries();

private:
    SwatchBoard *board() const { return m_window->swatchBoard(); }
    GridModel &model() const { return m_window->document().grid(); }
    QPoint centre(int index) const { return board()->cellRect(index).center(); }
    QStringList rgbOf(int index) const
    {
        QStringList cells;
        for (int c = PaletteDocument::ColRed; c <= PaletteDocument::ColBlue; ++c)
            cells << model().TextMatrix(index + 1, c);
        return cells;
    }
    void writeRamp()
    {
        // Entry i: red i, green 255 - i, blue 7.
        QList<PaletteDocument::EntryColour> all;
        for (int i = 0; i < 256; ++i)
            all << PaletteDocument::EntryColour{i, {std::uint8_t(i), std::uint8_t(255 - i), 7}};
        EntryCommands::apply(m_window->document(), QStringLiteral("test ramp"), all);
    }
    // Runs 'answer' on the modal dialog the next call opens.
    template<typename Dialog>
    void whenOpen(std::function<void(Dialog *)> answer)
    {
        QTimer::singleShot(0, this, [answer] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(dialog);
        });
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
};

void tst_SwatchBoard::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

void tst_SwatchBoard::init()
{
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir.filePath("Descriptions.txt"));
    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    m_window->showCentred(); // as the program shows it
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY(m_window->swatchDock()->isVisible());
    board()->resize(board()->sizeHint());
}

void tst_SwatchBoard::cleanup()
{
    delete m_window;
    delete m_dialogs;
    m_window = nullptr;
}

void tst_SwatchBoard::boardShowsBesideTheWindowAndIsRemembered()
{
    // The window keeps its width; the board stands to its right.
    QCOMPARE(m_window->width(), 703);
    QVERIFY(m_window->swatchDock()->isFloating());
    // Whole on the screen, clear of the menu bar (the test's screen has no room beside the window).
    const QRect frame = m_window->swatchDock()->frameGeometry();
    QVERIFY(m_window->screen()->availableGeometry().contains(frame));
    const QMenuBar *bar = m_window->menuBar();
    QVERIFY(!frame.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    QAction *toggle = m_window->action(QStringLiteral("mnuSwatches"));
    QVERIFY(toggle && toggle->isCheckable() && toggle->isChecked());
    toggle->trigger();
    QVERIFY(!m_window->swatchDock()->isVisible());
    // A new window starts with the board as the user left it.
    cleanup();
    {
        m_dialogs = new ScriptedDialogs;
        m_window = new frmMain(m_dir.path(), m_dialogs);
        m_window->Load();
        m_window->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTest::qWait(50);
        QVERIFY(!m_window->swatchDock()->isVisible());
        QVERIFY(!m_window->action(QStringLiteral("mnuSwatches"))->isChecked());
        m_window->action(QStringLiteral("mnuSwatches"))->trigger();
        QVERIFY(m_window->swatchDock()->isVisible());
    }
    // Closing the window with the board shown keeps it shown for the next start.
    cleanup();
    init();
    QVERIFY(m_window->swatchDock()->isVisible());
}

void tst_SwatchBoard::exitKeepsTheBoardAsTheUserLeftIt()
{
    // File, Exit with the board shown. Quitting closes the windows in an order of the system's: the
    // floating board may go before the main window does.
    QAction *exit = m_window->action(QStringLiteral("Exit"));
    QCOMPARE(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    exit->trigger();
    QCoreApplication::processEvents(); // Exit runs once the menu has closed
    m_window->swatchDock()->close();
    m_window->close();
    cleanup();
    init();
    QVERIFY(m_window->swatchDock()->isVisible());
    QVERIFY(m_window->action(QStringLiteral("mnuSwatches"))->isChecked());
}

void tst_SwatchBoard::toolWindowsStandApartAndEscCloses()
{
    QDockWidget *boardWindow = m_window->swatchDock();
    m_window->action(QStringLiteral("mnuHistory"))->trigger();
    QDockWidget *history = m_window->historyWindow();
    QVERIFY(history && history->isVisible() && history->isFloating());
    const QRect screen = m_window->screen()->availableGeometry();
    const QMenuBar *bar = m_window->menuBar();
    const QRect menu(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    for (const QWidget *tool : {static_cast<QWidget *>(boardWindow), static_cast<QWidget *>(history)}) {
        QVERIFY2(screen.contains(tool->frameGeometry()), qPrintable(tool->objectName()));
        QVERIFY2(!tool->frameGeometry().intersects(menu), qPrintable(tool->objectName()));
    }
    QVERIFY(!history->frameGeometry().intersects(boardWindow->frameGeometry()));

    // Esc closes each, as it closes Compare and Preview.
    boardWindow->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), boardWindow);
    board()->setFocus();
    QTest::keyClick(board(), Qt::Key_Escape);
    QVERIFY(!boardWindow->isVisible());
    QVERIFY(history->isVisible());
    QVERIFY(!m_window->action(QStringLiteral("mnuSwatches"))->isChecked());
    history->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), history);
    m_window->historyView()->setFocus();
    QTest::keyClick(m_window->historyView(), Qt::Key_Escape);
    QVERIFY(!history->isVisible());

    // Entry Usage and Apply Order to Pictures, tool windows too: whole on the screen, and closed by
    // Esc; Entry Usage, small enough for the test's screen, clear of the menu bar and the board.
    m_window->action(QStringLiteral("mnuSwatches"))->trigger();
    for (QWidget *tool : {static_cast<QWidget *>(m_window->showEntryUsage()),
                          static_cast<QWidget *>(m_window->showApplyOrder())}) {
        QVERIFY(tool && tool->isVisible());
        QVERIFY2(screen.contains(tool->frameGeometry()), qPrintable(tool->objectName()));
        if (tool->objectName() == QLatin1String("frmEntryUsage")) {
            QVERIFY(!tool->frameGeometry().intersects(menu));
            QVERIFY(!tool->frameGeometry().intersects(boardWindow->frameGeometry()));
        }
        tool->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), tool);
        QTest::keyClick(tool, Qt::Key_Escape);
        QVERIFY2(!tool->isVisible(), qPrintable(tool->objectName()));
    }
    m_window->action(QStringLiteral("mnuSwatches"))->trigger();
    m_window->action(QStringLiteral("mnuSwatches"))->trigger();
}

void tst_SwatchBoard::boardComesBackWhereTheUserPutIt()
{
    QDockWidget *boardWindow = m_window->swatchDock();
    const QPoint put(40, 420);
    boardWindow->move(put);
    QAction *toggle = m_window->action(QStringLiteral("mnuSwatches"));
    toggle->trigger();
    QVERIFY(!boardWindow->isVisible());
    toggle->trigger();
    QCOMPARE(boardWindow->pos(), put);
    // And at the next start.
    cleanup();
    init();
    QCOMPARE(m_window->swatchDock()->pos(), put);
    // A place no screen holds any more is not kept to: the board opens whole on the screen.
    m_window->swatchDock()->move(5000, 5000);
    cleanup();
    init();
    QVERIFY(m_window->screen()->availableGeometry().contains(m_window->swatchDock()->frameGeometry()));
}

void tst_SwatchBoard::clickMakesTheRowCurrent()
{
    QTest::mouseClick(board(), Qt::LeftButton, {}, centre(37));
    QCOMPARE(model().Row(), 38);
    QCOMPARE(model().Col(), int(PaletteDocument::ColRed));
    QCOMPARE(m_window->selection().indexes(), QList<int>{37});
    // The grid shows the selected row in its index column.
    const QRect cell = m_window->Grid1()->visualRect(m_window->Grid1()->model()->index(37, 0));
    const QImage grid = m_window->Grid1()->viewport()->grab().toImage();
    QCOMPARE(QColor(grid.pixel(cell.center())), m_window->Grid1()->palette().color(QPalette::Highlight));
    const QRect other = m_window->Grid1()->visualRect(m_window->Grid1()->model()->index(38, 0));
    QVERIFY(QColor(grid.pixel(other.center())) != m_window->Grid1()->palette().color(QPalette::Highlight));
}

void tst_SwatchBoard::selectionByMouseAndKeys()
{
    EntrySelection &s = m_window->selection();
    QTest::mouseClick(board(), Qt::LeftButton, {}, centre(16));
    QTest::mouseClick(board(), Qt::LeftButton, Qt::ShiftModifier, centre(31));
    QCOMPARE(s.first(), 16);
    QCOMPARE(s.last(), 31);
    QCOMPARE(s.count(), 16);
    QTest::mouseClick(board(), Qt::LeftButton, Qt::ControlModifier, centre(20));  // out
    QTest::mouseClick(board(), Qt::LeftButton, Qt::ControlModifier, centre(100)); // in
    QCOMPARE(s.count(), 16);
    QVERIFY(!s.contains(20));
    QVERIFY(s.contains(100));

    // A drag from an unselected entry selects the range it passes over.
    QTest::mousePress(board(), Qt::LeftButton, {}, centre(50));
    QMouseEvent move(QEvent::MouseMove,
                     centre(53),
                     board()->mapToGlobal(centre(53)),
                     Qt::NoButton,
                     Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(board(), &move);
    QTest::mouseRelease(board(), Qt::LeftButton, {}, centre(53));
    QCOMPARE(s.indexes(), (QList<int>{50, 51, 52, 53}));
    QCOMPARE(model().Row(), 54);

    // Shift+arrows grow it from where it was last reached; a plain arrow starts afresh.
    board()->setFocus();
    QTest::keyClick(board(), Qt::Key_Down, Qt::ShiftModifier); // 53 + 16
    QCOMPARE(s.first(), 50);
    QCOMPARE(s.last(), 69);
    QCOMPARE(model().Row(), 70);
    QTest::keyClick(board(), Qt::Key_Left);
    QCOMPARE(s.indexes(), QList<int>{68});
}

void tst_SwatchBoard::hoverTextNamesTheEntry()
{
    EntryCommands::apply(m_window->document(), QStringLiteral("one"), {{37, {12, 200, 45}}});
    const QString description = model().TextMatrix(38, PaletteDocument::ColDescription);
    const QString text = board()->entryText(37);
    if (description.isEmpty())
        QCOMPARE(text, QStringLiteral("Entry 37: 12, 200, 45 (#0cc82d)"));
    else
        QCOMPARE(text, QStringLiteral("Entry 37: 12, 200, 45 (#0cc82d) - ") + description);
    QCOMPARE(board()->entryText(0).section(u'-', 1).trimmed(), model().TextMatrix(1, 1));
    QCOMPARE(board()->entryAt(board()->cellRect(255).center()), 255);
    QCOMPARE(board()->entryAt(QPoint(-5, -5)), -1);
}

void tst_SwatchBoard::dragMovesAndCtrlDragCopies()
{
    writeRamp();
    EntrySelection &s = m_window->selection();
    s.selectRange(2, 3);
    auto drag = [&](int from, int to, Qt::KeyboardModifiers mods) {
        QTest::mousePress(board(), Qt::LeftButton, mods, centre(from));
        QMouseEvent move(QEvent::MouseMove,
                         centre(to),
                         board()->mapToGlobal(centre(to)),
                         Qt::NoButton,
                         Qt::LeftButton,
                         mods);
        QApplication::sendEvent(board(), &move);
        QTest::mouseRelease(board(), Qt::LeftButton, mods, centre(to));
    };
    // Entries 2 and 3 dragged by entry 3 onto entry 6: the block starts at 5, 4..6 shift back.
    drag(3, 6, Qt::NoModifier);
    QCOMPARE(rgbOf(5), (QStringList{"2", "253", "7"}));
    QCOMPARE(rgbOf(6), (QStringList{"3", "252", "7"}));
    QCOMPARE(rgbOf(2), (QStringList{"4", "251", "7"}));
    QCOMPARE(rgbOf(4), (QStringList{"6", "249", "7"}));
    QCOMPARE(s.indexes(), (QList<int>{5, 6}));
    // Ctrl: a copy onto 200 and 201; the block stays where it was too.
    drag(5, 200, Qt::ControlModifier);
    QCOMPARE(rgbOf(200), (QStringList{"2", "253", "7"}));
    QCOMPARE(rgbOf(201), (QStringList{"3", "252", "7"}));
    QCOMPARE(rgbOf(5), (QStringList{"2", "253", "7"}));
    QCOMPARE(rgbOf(202), (QStringList{"202", "53", "7"}));
}

void tst_SwatchBoard::entriesMenuFollowsTheSelection()
{
    QMenu *edit = m_window->menuBar()->findChild<QMenu *>(QStringLiteral("edit"));
    QMenu *entries = m_window->entriesMenu();
    QCOMPARE(entries, m_window->entriesMenu()); // built once
    QCOMPARE(entries->objectName(), QStringLiteral("mnuEntries"));
    QCOMPARE(entries->title(), QStringLiteral("E&ntries"));
    QVERIFY(edit->actions().contains(entries->menuAction()));
    auto enabled = [&](const char *name) { return m_window->action(QLatin1String(name))->isEnabled(); };
    EntrySelection &s = m_window->selection();
    s.clear();
    QVERIFY(!enabled("mnuGradient") && !enabled("mnuSwap") && !enabled("mnuAdjust"));
    QVERIFY(enabled("mnuCopyText") && enabled("mnuPasteText"));
    s.select(4);
    QVERIFY(!enabled("mnuGradient") && !enabled("mnuReverse") && enabled("mnuAdjust"));
    s.extendTo(5);
    QVERIFY(enabled("mnuGradient") && enabled("mnuSwap") && enabled("mnuSortBy"));
    s.extendTo(6);
    QVERIFY(!enabled("mnuSwap"));

    // Swap and Reverse through the menu.
    writeRamp();
    s.selectRange(10, 11);
    m_window->action(QStringLiteral("mnuSwap"))->trigger();
    QCOMPARE(rgbOf(10).front(), QStringLiteral("11"));
    s.selectRange(0, 3);
    m_window->action(QStringLiteral("mnuReverse"))->trigger();
    QCOMPARE(rgbOf(0).front(), QStringLiteral("3"));
    QCOMPARE(rgbOf(3).front(), QStringLiteral("0"));
    // Ctrl+Z takes back one row only: the status bar says what takes back the whole step.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Step Backward (Ctrl+Alt+Z) takes back: Reverse, entries 0 to 3"));
    // Taken back, the hint goes; stepped forward again, the entries are reversed once more.
    m_window->action(QStringLiteral("mnuStepBackward"))->trigger();
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    QCOMPARE(rgbOf(0).front(), QStringLiteral("0"));
    m_window->action(QStringLiteral("mnuStepForward"))->trigger();
    QCOMPARE(rgbOf(0).front(), QStringLiteral("3"));
    // Entries 0..3 now (3, 252, 7) up to (0, 255, 7): green weighs more than red in lightness, so
    // highest OKLab lightness first puts them back as they were.
    QAction *descending = m_window->action(QStringLiteral("mnuSortDescending"));
    QVERIFY(descending->isCheckable() && !descending->isChecked());
    m_window->action(QStringLiteral("mnuSortOkLab"))->trigger();
    QCOMPARE(rgbOf(0).front(), QStringLiteral("3"));
    descending->setChecked(true);
    m_window->action(QStringLiteral("mnuSortOkLab"))->trigger();
    QCOMPARE(rgbOf(0).front(), QStringLiteral("0"));
    QCOMPARE(rgbOf(3).front(), QStringLiteral("3"));
    QCOMPARE(m_window->document().history().undoText(),
             QStringLiteral("Sort by OKLab lightness, highest first: entries 0 to 3"));
    descending->setChecked(false);
    // The established Paste of a row's colour keeps Ctrl+V.
    QCOMPARE(m_window->action(QStringLiteral("Paste"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QVERIFY(m_window->action(QStringLiteral("mnuPasteText"))->shortcut().isEmpty());
}

void tst_SwatchBoard::selectAllAndNoneKeys()
{
    EntrySelection &s = m_window->selection();
    GridView *grid = m_window->Grid1();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    // Typing into a grid cell, Ctrl+A is the grid's key: it reaches cell editing (which ignores
    // it) and selects nothing.
    s.clear();
    grid->setFocus();
    model().setCurrentCell(5, PaletteDocument::ColRed);
    QTest::keyClick(grid, Qt::Key_7);
    QCOMPARE(model().TextMatrix(5, PaletteDocument::ColRed), QStringLiteral("7"));
    QSignalSpy keyDown(grid, &GridView::KeyDown);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!keyDown.isEmpty());
    QCOMPARE(keyDown.last().at(0).toInt(), int('A')); // the key code, after the Ctrl key's own
    QCOMPARE(s.count(), 0);
    QCOMPARE(model().TextMatrix(5, PaletteDocument::ColRed), QStringLiteral("7"));

    // Elsewhere in the window Ctrl+A selects every entry and Ctrl+Shift+A none; the menu shows them.
    QCOMPARE(m_window->action(QStringLiteral("mnuSelectAll"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(m_window->action(QStringLiteral("mnuSelectNone"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    QTest::keyClick(m_window->menuBar(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(s.count(), 256);
    // Ctrl+Shift+A takes no key from the grid: it clears the selection from there too.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.count(), 0);
    // And on the board, a window of its own.
    m_window->swatchDock()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window->swatchDock()));
    board()->setFocus();
    QTest::keyClick(board(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(s.count(), 256);
    QTest::keyClick(board(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.count(), 0);
}

void tst_SwatchBoard::gradientPreviewsUntilOk()
{
    writeRamp();
    EntryCommands::apply(m_window->document(),
                         QStringLiteral("ends"),
                         {{16, {0, 0, 0}}, {31, {255, 255, 255}}});
    m_window->selection().selectRange(16, 31);
    const QStringList before = rgbOf(20);
    // Preview Picture open on a 16 x 16 picture whose pixel i holds entry i.
    QImage indexed(16, 16, QImage::Format_Indexed8);
    indexed.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        indexed.scanLine(i / 16)[i % 16] = uchar(i);
    const QString picture = m_dir.filePath(QStringLiteral("every-entry.png"));
    QVERIFY(indexed.save(picture));
    m_dialogs->fileAnswers << picture;
    m_window->action(QStringLiteral("mnuPreview"))->trigger();
    QVERIFY(m_window->previewWindow());
    bool previewed = false;
    whenOpen<frmGradient>([&](frmGradient *dialog) {
        // While it is open the board and the picture show the ramp, the grid does not.
        previewed = board()->previewing();
        dialog->findChild<QRadioButton *>(QStringLiteral("optRgb"))->click();
        QCOMPARE(dialog->result().entries[20], (PaletteEntry{68, 68, 68})); // 255 * 4 / 15
        QCOMPARE(m_window->previewWindow()->picture().pixel(4, 1), qRgb(68, 68, 68));
        QCOMPARE(rgbOf(20), before);
        dialog->accept();
    });
    m_window->showGradient();
    QVERIFY(previewed);
    QVERIFY(!board()->previewing());
    QCOMPARE(rgbOf(20), (QStringList{"68", "68", "68"}));
    QCOMPARE(rgbOf(31), (QStringList{"255", "255", "255"}));
    QCOMPARE(rgbOf(32), (QStringList{"32", "223", "7"}));
    QCOMPARE(m_window->previewWindow()->picture().pixel(0, 2), qRgb(32, 223, 7));
    QCOMPARE(m_window->previewWindow()->picture().pixel(4, 1), qRgb(68, 68, 68));
}

void tst_SwatchBoard::adjustCancelledChangesNothing()
{
    writeRamp();
    m_window->selection().selectRange(0, 255);
    const Palette before = m_window->document().shownPalette();
    whenOpen<frmAdjust>([&](frmAdjust *dialog) {
        dialog->box(frmAdjust::Lightness)->setValue(100);
        QVERIFY(board()->previewing());
        QCOMPARE(dialog->slider(frmAdjust::Lightness)->value(), 100);
        dialog->reject();
    });
    m_window->showAdjust();
    QVERIFY(!board()->previewing());
    QVERIFY(m_window->document().shownPalette() == before);

    whenOpen<frmAdjust>([&](frmAdjust *dialog) {
        dialog->box(frmAdjust::Brightness)->setValue(10);
        dialog->accept();
    });
    m_window->showAdjust();
    QCOMPARE(rgbOf(0), (QStringList{"10", "255", "17"}));
}

void tst_SwatchBoard::copyAsTextAndPaste()
{
    writeRamp();
    m_window->selection().selectRange(0, 15);
    m_window->action(QStringLiteral("mnuCopyText"))->trigger();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    const QStringList lines = copied->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines.front(), QStringLiteral("#00ff07"));
    QCOMPARE(lines.back(), QStringLiteral("#0ff007"));
    QVERIFY(copied->data(QLatin1String(ColourText::GimpPaletteMime)).startsWith("GIMP Palette\n"));

    // A hex list from a palette site, pasted with entry 128 current and nothing selected.
    QGuiApplication::clipboard()->setText(QStringLiteral("ff0044\n0a0b0c\n#FFFFFF\n"));
    m_window->selection().clear();
    model().setCurrentCell(129, PaletteDocument::ColRed);
    m_window->action(QStringLiteral("mnuPasteText"))->trigger();
    QCOMPARE(rgbOf(128), (QStringList{"255", "0", "68"}));
    QCOMPARE(rgbOf(130), (QStringList{"255", "255", "255"}));
    QCOMPARE(rgbOf(131), (QStringList{"131", "124", "7"}));
    QVERIFY(m_dialogs->messages.isEmpty());

    // Text that is no colours: a warning, nothing written.
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    m_window->action(QStringLiteral("mnuPasteText"))->trigger();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(rgbOf(128), (QStringList{"255", "0", "68"}));

    // A comma alone is no colours either (it once stopped the editor).
    m_dialogs->messages.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral(","));
    m_window->action(QStringLiteral("mnuPasteText"))->trigger();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(rgbOf(128), (QStringList{"255", "0", "68"}));
}

void tst_SwatchBoard::importIntoTheSelectedEntries()
{
    writeRamp();
    m_window->selection().selectRange(128, 131);
    m_dialogs->fileAnswers << QStringLiteral(TPE_TEST_DATA "/riff-16.pal");
    whenOpen<QDialog>([](QDialog *dialog) {
        // The selection is offered; the user widens it to 128..255.
        QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("txtFrom"))->value(), 128);
        QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("txtTo"))->value(), 131);
        dialog->findChild<QSpinBox *>(QStringLiteral("txtTo"))->setValue(255);
        dialog->accept();
    });
    m_window->action(QStringLiteral("mnuImportRange"))->trigger();
    // The 16 classic colours from 128 on: 0000aa at 129, ffffff at 143; 144 as it was.
    QCOMPARE(rgbOf(127), (QStringList{"127", "128", "7"}));
    QCOMPARE(rgbOf(129), (QStringList{"0", "0", "170"}));
    QCOMPARE(rgbOf(143), (QStringList{"255", "255", "255"}));
    QCOMPARE(rgbOf(144), (QStringList{"144", "111", "7"}));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_dialogs->messages[0].text.startsWith(
        QStringLiteral("16 colours imported into entries 128 to 143")));
}

QTEST_MAIN(tst_SwatchBoard)
#include "tst_SwatchBoard.moc"
