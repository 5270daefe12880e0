/*
 * Drives a real main window through its menus, keys, mouse and dialogs, and checks what the user
 * would see: captions, geometry, cell texts, window titles and messages. A fresh window is loaded
 * and shown for every test and data row, working in a temporary folder and writing its settings to
 * another. Dialogs are scripted: a test queues answers before the action that asks for them, then
 * reads back the recorded requests and messages. Cells are set and read through the document's
 * grid model, while keys and clicks go to the widgets, so view and model are tested together.
 */
#include "GridView.h"
#include "ScriptedDialogs.h"
#include "base/ColourValue.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class tst_frmMain : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase();
    // Qt Test calls this before every test function and again before every row of its data table,
    // with cleanup() after each, so no test sees the window or dialogs of another.
    void init();
    void cleanup();
    void windowFrameAndSize();
    void opensCentredWithoutMoving();
    void menus_data();
    void menus();
    void keepsItsWidthAndTheGridFollowsTheHeight();
    void typingIntoTheGrid_data();
    void typingIntoTheGrid();
    void ctrlKeysTypeControlCharacters_data();
    void ctrlKeysTypeControlCharacters();
    void enterMovesAfterTheHandler();
    void navigationKeysAreTheGrids();
    void shortcutsRunTheCommands();
    void doubleClickEditsTheColour_data();
    void doubleClickEditsTheColour();
    void menuStatesFollowTheDocument();
    void aboutBox();
    void aboutClosesWithEnterEscAndOk_data();
    void aboutClosesWithEnterEscAndOk();
    void recentPalettes();
    void recentCaptionsOfOddPaths();

private:
    // Lives as long as the test object, so files put here by one test are still there for the
    // next. Only the window and the dialogs are renewed.
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    // Menus are found by object name, not by caption, so the lookup depends on the names given in
    // the window's code.
    QMenu *fileMenu() const { return m_window->menuBar()->findChild<QMenu *>("File"); }
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
    GridView *grid() const { return m_window->findChild<GridView *>("Grid1"); }
    // Two row numberings meet in these tests. Row(), TextMatrix() and setCurrentCell() count the
    // header as row 0, while index() counts body rows from 0: Row 257 is index row 256. Columns
    // have the same number in both.
    GridModel &model() const { return m_window->document().grid(); }
};

// Has to run before a window is created, because QSettings::setPath does not affect QSettings
// objects that already exist.
void tst_frmMain::initTestCase()
{
    // The recent list goes to a settings folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

// Leaves the window active with the focus in the grid, which the tests that send keys rely on.
void tst_frmMain::init()
{
    // Removes what the previous test stored, so each test starts with an empty recent list.
    // recentPalettes depends on this when it expects a disabled submenu at first.
    QFile::remove(m_settingsDir.filePath("terravane-palette-editor/terravane-palette-editor.conf"));
    // QFile::copy does not overwrite, so the copy made for the first test stays in use for the
    // later ones.
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir.filePath("Descriptions.txt"));
    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    m_window->show();
    m_window->activateWindow();
    // Showing and activating are asynchronous. Without the wait, focus and shortcuts could still
    // be missing when the test sends its first key.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    grid()->setFocus();
}

void tst_frmMain::cleanup()
{
    // The window goes first because it was given the dialogs pointer and must not outlive what it
    // points to.
    delete m_window;
    delete m_dialogs;
    m_window = nullptr;
    m_dialogs = nullptr;
}

void tst_frmMain::windowFrameAndSize()
{
    QCOMPARE(m_window->objectName(), QString("frmMain"));
    // [*] is Qt's placeholder for the unsaved-changes mark. windowTitle() returns it as it stands,
    // whether or not the mark is being shown.
    QCOMPARE(m_window->windowTitle(), QString("Terravane Palette Editor[*]"));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!m_window->windowIcon().isNull());
    QCOMPARE(m_window->centralWidget()->width(), 703);
    QCOMPARE(m_window->centralWidget()->height(), 497);
    QCOMPARE(grid()->geometry(), QRect(0, 0, 703, 497));
    // Load() found Descriptions.txt in the folder, and starting up gave no message.
    QVERIFY(m_dialogs->messages.isEmpty());
    // Column widths in pixels: 15 twips each.
    QCOMPARE(grid()->columnWidth(1), 5000 / 15);
    QCOMPARE(grid()->columnWidth(3), 40);
    QCOMPARE(grid()->model()->headerData(8, Qt::Horizontal).toString(), QString("Lum."));
}

// Where the window stands when it is shown.
class ShowPosition : public QObject
{
public:
    // Keeps this value until a Show event comes, so a window that was never shown does not pass
    // for one placed at 0,0.
    QPoint atShow{-1, -1};

protected:
    // Records the position while the Show event is being delivered, before the widget itself
    // handles it. The watched object must be a widget, since it is cast without a check.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            atShow = static_cast<QWidget *>(watched)->pos();
        // False lets the event go on to the window; true would swallow it and change the showing
        // under test.
        return false;
    }
};

// Uses a window of its own because the one from init() is already visible, and the position at the
// moment of showing is what counts here.
void tst_frmMain::opensCentredWithoutMoving()
{
    // Declared before the window, so it is destroyed after it.
    ScriptedDialogs dialogs;
    frmMain window(m_dir.path(), &dialogs);
    window.Load();
    ShowPosition shown;
    // The filter has to be in place before showCentred(), or the Show event would pass unseen.
    window.installEventFilter(&shown);
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets a move that is still queued take effect, so that it would show up in the comparison
    // below.
    QCoreApplication::processEvents();
    // Centred before it was shown: it opens in its place and is not moved after its first paint.
    QCOMPARE(shown.atShow, window.pos());
    const QPoint offset = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    // Offscreen windows have a thin frame, which is not known before the first showing.
    QVERIFY2(qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

// The table describes a freshly loaded window: the enabled column holds only before a palette is
// opened or a row copied. Save and undo become enabled after an open, Paste after a copy.
void tst_frmMain::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("new") << "File"
                         << "new"
                         << "&New" << QKeySequence("Ctrl+N") << true;
    QTest::newRow("Open") << "File"
                          << "Open"
                          << "&Open" << QKeySequence("Ctrl+O") << true;
    // Save has no shortcut; Ctrl+S belongs to Save As in the next row.
    QTest::newRow("Save") << "File"
                          << "Save"
                          << "&Save" << QKeySequence() << false;
    QTest::newRow("Saveas") << "File"
                            << "Saveas"
                            << "Save &As" << QKeySequence("Ctrl+S") << true;
    QTest::newRow("mnuRecover") << "File"
                                << "mnuRecover"
                                << "Recover &Unsaved Work..." << QKeySequence() << true;
    QTest::newRow("Exit") << "File"
                          << "Exit"
                          << "E&xit" << QKeySequence("Ctrl+Q") << true;
    QTest::newRow("undo") << "edit"
                          << "undo"
                          << "&Undo" << QKeySequence("Ctrl+Z") << false;
    QTest::newRow("cut") << "edit"
                         << "cut"
                         << "&Cut" << QKeySequence("Ctrl+X") << true;
    QTest::newRow("Copy") << "edit"
                          << "Copy"
                          << "Co&py" << QKeySequence("Ctrl+C") << true;
    QTest::newRow("Paste") << "edit"
                           << "Paste"
                           << "Pa&ste" << QKeySequence("Ctrl+V") << false;
    QTest::newRow("Replace") << "edit"
                             << "Replace"
                             << "&Replace" << QKeySequence("Ctrl+R") << true;
    QTest::newRow("editcol") << "edit"
                             << "editcol"
                             << "E&dit Colour" << QKeySequence("Ctrl+E") << true;
    QTest::newRow("mnuTribes") << "edit"
                               << "mnuTribes"
                               << "Edit &Tribes" << QKeySequence() << true;
    QTest::newRow("help2") << "help"
                           << "help2"
                           << "He&lp" << QKeySequence("F1") << true;
    QTest::newRow("About") << "help"
                           << "About"
                           << "&About Terravane Palette Editor" << QKeySequence() << true;
}

// An item must be found by name inside the menu the row gives, so moving it to another menu fails
// the test even if its caption and shortcut stay the same.
void tst_frmMain::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, enabled);
    auto *m = m_window->menuBar()->findChild<QMenu *>(menu);
    QVERIFY(m);
    QAction *item = nullptr;
    // Goes through the menu's own action list, which holds just what the menu displays, instead of
    // searching the window's children.
    for (QAction *a : m->actions())
        if (a->objectName() == name)
            item = a;
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QCOMPARE(item->isEnabled(), enabled);
}

void tst_frmMain::keepsItsWidthAndTheGridFollowsTheHeight()
{
    // The size hints hold the width at 703, while the height may grow. The grid must take up the
    // central area, which is what the menu bar leaves of the window.
    m_window->resize(1000, 800);
    QCOMPARE(m_window->width(), 703);
    QCOMPARE(grid()->width(), 703);
    QCOMPARE(grid()->height(), m_window->centralWidget()->height());
    QVERIFY(grid()->height() > 497);
    m_window->resize(703, 300);
    QCOMPARE(grid()->height(), m_window->centralWidget()->height());

    // Under a window manager that ignores the size hints the width is free to change: the resize
    // handler itself puts it back and keeps the new height.
    m_window->setMinimumWidth(0);
    // With both limits lifted, a resize to 1000 x 600 really reaches the handler, unlike the one
    // to 1000 x 800 above.
    m_window->setMaximumWidth(QWIDGETSIZE_MAX);
    m_window->resize(1000, 600);
    // The window may need further events before it settles, so these two checks are retried while
    // the event loop runs.
    QTRY_COMPARE(m_window->width(), 703);
    QTRY_COMPARE(m_window->height(), 600);
    QCOMPARE(grid()->width(), 703);
    QCOMPARE(grid()->height(), m_window->centralWidget()->height());
}

// Every row starts from a cell that holds 0 in a new palette. Columns 3 to 5 are red, green and
// blue, and column 6 is the hue.
void tst_frmMain::typingIntoTheGrid_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    // 2, 5, 9 would make 259, which is cut to 255, the highest colour value.
    QTest::newRow("digits capped") << 3 << QList<int>{Qt::Key_2, Qt::Key_5, Qt::Key_9} << "255";
    QTest::newRow("two digits") << 4 << QList<int>{Qt::Key_1, Qt::Key_2} << "12";
    QTest::newRow("backspace") << 5 << QList<int>{Qt::Key_9, Qt::Key_8, Qt::Key_Backspace} << "9";
    // Delete sets the cell to 0 instead of leaving it empty.
    QTest::newRow("delete") << 6 << QList<int>{Qt::Key_9, Qt::Key_Delete} << "0";
    QTest::newRow("letters and signs ignored")
        << 7 << QList<int>{Qt::Key_A, Qt::Key_Minus, Qt::Key_Space, Qt::Key_Period} << "0";
    // 2, 4, 5 would make 245; the hue stops at 240, not at 255 as the colours do.
    QTest::newRow("hue capped at 240") << 6 << QList<int>{Qt::Key_2, Qt::Key_4, Qt::Key_5} << "240";
}

void tst_frmMain::typingIntoTheGrid()
{
    QFETCH(int, col);
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    // Row 10 is an ordinary body row. The checks on Row() and Col() at the end make sure that
    // typing does not move the current cell.
    model().setCurrentCell(10, col);
    for (int key : keys)
        QTest::keyClick(grid(), Qt::Key(key));
    QCOMPARE(model().TextMatrix(10, col), text);
    QCOMPARE(model().Row(), 10);
    QCOMPARE(model().Col(), col);
}

void tst_frmMain::ctrlKeysTypeControlCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // Ctrl+Backspace types 127 and Ctrl+Enter 10: characters the grid ignores.
    // clang-format off
    QTest::newRow("ctrl backspace keeps the digits") << int(Qt::Key_Backspace) << "\b";
    QTest::newRow("ctrl enter does not move") << int(Qt::Key_Return) << "\r";
    QTest::newRow("ctrl keypad enter does not move") << int(Qt::Key_Enter) << "\r";
    QTest::newRow("ctrl A types nothing") << int(Qt::Key_A) << "\x01";
    // clang-format on
}

// Types 42 first, so that a key wrongly taken as a plain Backspace would leave 4, and one taken as
// a plain Enter would leave column 4.
void tst_frmMain::ctrlKeysTypeControlCharacters()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    model().setCurrentCell(10, 4);
    QTest::keyClick(grid(), Qt::Key_4);
    QTest::keyClick(grid(), Qt::Key_2);
    // sendKeyEvent is used because it takes the event's text explicitly, so key, text and modifier
    // arrive exactly as the row gives them.
    QTest::sendKeyEvent(QTest::Click, grid(), Qt::Key(key), text, Qt::ControlModifier);
    // A plain Enter moves through a queued call, so the queue must be emptied before the position
    // can prove that nothing moved.
    QCoreApplication::processEvents();
    QCOMPARE(model().TextMatrix(10, 4), QString("42"));
    QCOMPARE(model().Row(), 10);
    QCOMPARE(model().Col(), 4);
}

void tst_frmMain::enterMovesAfterTheHandler()
{
    // Row 256, column 7 is one step short of the row's last column, so two Enters cover both a
    // move within the row and one to the next.
    model().setCurrentCell(256, 7);
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(model().Col(), 7); // the move is queued, as if typed after this key
    QCoreApplication::processEvents();
    QCOMPARE(model().Col(), 8);
    // The keypad's Enter must act like Return. From column 8 it goes to column 3 of the next row,
    // 257, and 258 rows counting the header make that the last one.
    QTest::keyClick(grid(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    QCOMPARE(model().Rows(), 258);
    QCOMPARE(model().Row(), 257);
    QCOMPARE(model().Col(), 3);
    QCOMPARE(grid()->currentIndex(), model().index(256, 3));
    // The new cell is in view.
    QVERIFY(grid()->viewport()->rect().intersects(grid()->visualRect(grid()->currentIndex())));
}

void tst_frmMain::navigationKeysAreTheGrids()
{
    // Walks through the keys in turn: Right goes from column 5 to 6, Home to 3, Left stays at 3
    // because the columns before it are fixed, and Down goes from row 20 to 21.
    model().setCurrentCell(20, 5);
    QTest::keyClick(grid(), Qt::Key_Right);
    QCOMPARE(model().Col(), 6);
    QTest::keyClick(grid(), Qt::Key_Home);
    QCOMPARE(model().Col(), 3);
    QTest::keyClick(grid(), Qt::Key_Left);
    QCOMPARE(model().Col(), 3);
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(model().Row(), 21);
    QCOMPARE(grid()->currentIndex(), model().index(20, 3));
    // A click on a fixed column picks its row but not the column.
    const QRect swatch = grid()->visualRect(model().index(22, 2));
    // Index row 22 is Row 23. Column 2 is fixed, so the current column stays at 3.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, swatch.center());
    QCOMPARE(model().Row(), 23);
    QCOMPARE(model().Col(), 3);
}

void tst_frmMain::shortcutsRunTheCommands()
{
    // Copies row 12 and pastes it into row 14 while column 6 is current. The 7 still lands in
    // column 3, so the row is copied as a whole, whatever the current column. Undo then brings
    // back the 0.
    model().setCurrentCell(12, 3);
    QTest::keyClick(grid(), Qt::Key_7);
    // Sent to the window, not the grid, so the key has to be found as a menu shortcut.
    QTest::keyClick(m_window, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(m_window->action("Paste")->isEnabled());
    model().setCurrentCell(14, 6);
    QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(model().TextMatrix(14, 3), QString("7"));
    QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(model().TextMatrix(14, 3), QString("0"));
    QTest::keyClick(m_window, Qt::Key_F1);
    QCOMPARE(m_dialogs->messages.size(), 1); // no Readme-help.txt in the test's folder
    QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(m_dialogs->fileRequests[0].mode, Dialogs::FileMode::Open);
}

void tst_frmMain::doubleClickEditsTheColour_data()
{
    QTest::addColumn<bool>("onHeader");
    QTest::addColumn<int>("column");
    // clang-format off
    QTest::newRow("body cell picks its row") << false << 6;
    QTest::newRow("header row over a value column") << true << 6;
    QTest::newRow("header row over the description") << true << 1;
    // clang-format on
}

void tst_frmMain::doubleClickEditsTheColour()
{
    QFETCH(bool, onHeader);
    QFETCH(int, column);
    // Queued before the double click, because the colour dialog is asked for while the click is
    // being handled.
    m_dialogs->colourAnswers << ColourValue::of(18, 52, 86);
    // Starts in column 7 of row 9, so both the jump to column 3 and the choice of row can be seen.
    // A header click keeps row 9, while the body cell at index row 4 makes Row 5 current.
    model().setCurrentCell(9, 7);
    if (onHeader) {
        QHeaderView *header = grid()->horizontalHeader();
        // The section's middle in the header viewport's coordinates: its left edge plus half its
        // width, and half the header's height.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
    } else {
        const QRect cell = grid()->visualRect(model().index(4, column));
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Exactly as the menu item: one colour dialog, the current row written, Red made current.
    const int row = onHeader ? 9 : 5;
    QCOMPARE(m_dialogs->colourTitles.size(), 1);
    QCOMPARE(model().Row(), row);
    QCOMPARE(model().TextMatrix(row, 3), QString("18"));
    QCOMPARE(model().TextMatrix(row, 4), QString("52"));
    QCOMPARE(model().TextMatrix(row, 5), QString("86"));
    QCOMPARE(model().Col(), 3);
}

void tst_frmMain::menuStatesFollowTheDocument()
{
    // The path is queued first, since Open_Click() asks for a file at once.
    m_dialogs->fileAnswers << QStringLiteral(TPE_TEST_DATA "/PAL0.DAT");
    m_window->Open_Click();
    QVERIFY(m_window->action("Save")->isEnabled());
    QVERIFY(m_window->action("undo")->isEnabled());
    QCOMPARE(m_window->windowTitle(), QString("Terravane Palette Editor - " TPE_TEST_DATA "/PAL0.DAT[*]"));
    // Nothing was changed since the open, so no answer to a save question is scripted here.
    m_window->action("new")->trigger();
    QVERIFY(!m_window->action("Save")->isEnabled());
    QVERIFY(!m_window->action("undo")->isEnabled());
}

// Twips turn into pixels at 15 to one, so the window's 5730 x 2325 become 382 x 155.
void tst_frmMain::aboutBox()
{
    m_window->action("About")->trigger();
    frmAbout *about = m_window->aboutWindow();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowTitle(), QString("About Terravane Palette Editor"));
    // The designed 5730 x 2325 twips at 96 dpi, the labels where the layout puts them, and every
    // text whole inside its label in a font that can still be read.
    QCOMPARE(about->size(), QSize(382, 155));
    QCOMPARE(about->findChild<QLabel *>("lblDescription")->geometry(), QRect(70, 64, 259, 30));
    QCOMPARE(about->findChild<QLabel *>("lblDisclaimer")->geometry(), QRect(8, 128, 289, 15));
    QCOMPARE(about->findChild<QPushButton *>("cmdOK")->geometry(), QRect(296, 128, 84, 23));
    QVERIFY(about->font().pointSizeF() >= 7);
    // These labels hold a single line, so the text's advance width and the font's line height are
    // enough to show that nothing is cut off.
    for (const char *name : {"lblTitle", "lblVersion", "Label1", "lblDisclaimer"}) {
        const QLabel *l = about->findChild<QLabel *>(name);
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), name);
        QVERIFY2(l->fontMetrics().height() <= l->height(), name);
    }
    const QLabel *description = about->findChild<QLabel *>("lblDescription");
    // The description wraps, so its height has to be worked out for the label's width.
    QVERIFY(description->heightForWidth(description->width()) <= description->height());
    QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(about->windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(about->findChild<QLabel *>("lblTitle")->text(), QString("Terravane Palette Editor"));
    QCOMPARE(about->findChild<QLabel *>("lblVersion")->text(), QString("Version 1.3"));
    QCOMPARE(about->findChild<QLabel *>("lblDescription")->text(),
             QString("Edits Terravane palette (pal*.dat) files which define the colours used for rendering "
                     "screen graphics."));
    // No address that is not the project's own.
    QCOMPARE(about->findChild<QLabel *>("Label1")->text(), QString());
    QCOMPARE(about->findChild<QLabel *>("lblDisclaimer")->text(),
             QString("\u00a9 2026 Terravane Palette Editor contributors"));
    QVERIFY(about->findChild<QPushButton *>("cmdOK")->isDefault());
    QVERIFY(!about->findChild<QLabel *>("picIcon")->pixmap().isNull());
    // Centred on the main window.
    QCOMPARE(about->frameGeometry().center(), m_window->frameGeometry().center());
    // A second About shows the same window; the main window still takes input.
    m_window->action("About")->trigger();
    // Compares pointers: the window already open is used again, not replaced by an equal one.
    QCOMPARE(m_window->aboutWindow(), about);
    QVERIFY(!QApplication::activeModalWidget());
    // Types into the grid while the About box is still open, which a modal box would prevent.
    model().setCurrentCell(3, 3);
    QTest::keyClick(grid(), Qt::Key_5);
    QCOMPARE(model().TextMatrix(3, 3), QString("5"));
}

void tst_frmMain::aboutClosesWithEnterEscAndOk_data()
{
    QTest::addColumn<int>("how"); // 0 Enter, 1 Esc, 2 click OK
    QTest::newRow("Enter") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("OK") << 2;
}

void tst_frmMain::aboutClosesWithEnterEscAndOk()
{
    QFETCH(int, how);
    m_window->action("About")->trigger();
    // A QPointer turns null when its object is destroyed, which is what the last check waits for.
    // A plain pointer could not tell destroyed from hidden.
    QPointer<frmAbout> about = m_window->aboutWindow();
    QVERIFY(about);
    about->activateWindow();
    // Enter and Esc are sent only once the box is active, as they would be for a user.
    QVERIFY(QTest::qWaitForWindowActive(about));
    if (how == 0)
        QTest::keyClick(about, Qt::Key_Return);
    else if (how == 1)
        QTest::keyClick(about, Qt::Key_Escape);
    else
        QTest::mouseClick(about->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    QTRY_VERIFY(about.isNull()); // unloaded, not only hidden
}

// Follows one list through its life: empty, filled by Open, reordered, added to by Save As,
// shortened by a missing file, read again by a new window, and cleared. The steps build on each
// other, so the order matters.
void tst_frmMain::recentPalettes()
{
    QAction *recent = m_window->action("mnuRecent");
    QVERIFY(recent && recent->menu());
    QCOMPARE(recent->text(), QString("Recen&t Palettes"));
    QVERIFY(!recent->isEnabled()); // nothing opened yet
    // The submenu comes last before the line above Exit.
    const QList<QAction *> items = fileMenu()->actions();
    QCOMPARE(items.size() >= 7, true);
    QCOMPARE(items[items.size() - 1]->objectName(), QString("Exit"));
    QCOMPARE(items[items.size() - 2]->objectName(), QString("line1"));
    QCOMPARE(items[items.size() - 3], recent);

    // The & in the folder's name tests the escaping: a menu caption needs && to show one &, while
    // the title and the messages keep the path as it is.
    const QString folder = m_dir.filePath("my & pals");
    QVERIFY(QDir().mkpath(folder));
    const QString pal1 = folder + "/PAL1.DAT", pal2 = folder + "/PAL2.DAT", pal3 = folder + "/PAL3.DAT";
    QVERIFY(QFile::copy(TPE_TEST_DATA "/PAL0.DAT", pal1));
    QVERIFY(QFile::copy(TPE_TEST_DATA "/PAL0.DAT", pal2));
    // Two answers for the two Opens that follow, taken in this order, so PAL2 ends up as the
    // newest.
    m_dialogs->fileAnswers << pal1 << pal2;
    m_window->action("Open")->trigger();
    m_window->action("Open")->trigger();
    QVERIFY(recent->isEnabled());

    QMenu *list = recent->menu();
    // Captures list by reference, so after list is set to the second window's submenu the same
    // lambda looks there. Returns null for a position that has no entry.
    const auto item = [&](int i) { return list->findChild<QAction *>(QString("mnuRecent%1").arg(i)); };
    // Stands in for the user opening the submenu. The entries are read only after this signal,
    // here and after every later change.
    emit list->aboutToShow();
    QVERIFY(item(0) && item(1) && !item(2));
    QCOMPARE(item(0)->text(), QString("&1 " + m_dir.path() + "/my && pals/PAL2.DAT"));
    QCOMPARE(item(1)->text(), QString("&2 " + m_dir.path() + "/my && pals/PAL1.DAT"));

    // Choosing one opens it as File, Open does, without the dialog, and puts it first.
    model().setTextMatrix(5, 3, "77");
    // The 77 written just before must be gone afterwards, which shows that the file was really
    // read again. Still two file requests means that no dialog was asked.
    item(1)->trigger();
    QCOMPARE(m_dialogs->fileRequests.size(), 2);
    QCOMPARE(m_window->windowTitle(), "Terravane Palette Editor - " + pal1 + "[*]");
    QCOMPARE(model().TextMatrix(5, 3), QString("4")); // entry 4 of the fixture is 4, 28, 251
    emit list->aboutToShow();
    QCOMPARE(item(0)->text(), QString("&1 " + m_dir.path() + "/my && pals/PAL1.DAT"));

    // Saved palettes join the list too.
    m_dialogs->fileAnswers << pal3;
    // Save As takes pal3 from the queue; the file does not exist until then.
    m_window->action("Saveas")->trigger();
    emit list->aboutToShow();
    QCOMPARE(item(0)->text(), QString("&1 " + m_dir.path() + "/my && pals/PAL3.DAT"));

    // A palette gone missing gives Open's message and leaves the list.
    QVERIFY(QFile::remove(pal2));
    // Cleared so that the count below covers this one step only.
    m_dialogs->messages.clear();
    // The order is now PAL3, PAL1, PAL2, so position 2 is the file just removed. The title must
    // stay on pal3, as the failed open leaves the current palette in place.
    item(2)->trigger();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].title, QString("Terravane Palette Editor."));
    QCOMPARE(m_dialogs->messages[0].text, "Error reading " + pal2);
    QCOMPARE(m_window->windowTitle(), "Terravane Palette Editor - " + pal3 + "[*]");
    emit list->aboutToShow();
    QVERIFY(item(0) && item(1) && !item(2));
    QCOMPARE(item(1)->text(), QString("&2 " + m_dir.path() + "/my && pals/PAL1.DAT"));

    // The list outlives the window.
    delete m_window;
    // Assigned to the member, so cleanup() deletes this window instead. The submenu is enabled
    // without a call to Load().
    m_window = new frmMain(m_dir.path(), m_dialogs);
    recent = m_window->action("mnuRecent");
    QVERIFY(recent->isEnabled());
    list = recent->menu();
    emit list->aboutToShow();
    QCOMPARE(item(0)->text(), QString("&1 " + m_dir.path() + "/my && pals/PAL3.DAT"));
    list->findChild<QAction *>("mnuRecentClear")->trigger();
    QVERIFY(!recent->isEnabled());
}

// A tab in a path would split the caption; a long path would make the menu as wide as the screen.
void tst_frmMain::recentCaptionsOfOddPaths()
{
    // A real tab character in a folder name. In a menu caption Qt takes what follows a tab as the
    // shortcut column.
    const QString tabbed = m_dir.filePath("tab\there");
    // Two folder names of 100 letters push the path well past the 80 characters a caption may
    // show, and their different letters tell which part was kept.
    const QString deep = tabbed + "/" + QString(100, u'a') + "/" + QString(100, u'b');
    QVERIFY(QDir().mkpath(deep));
    const QString pal = deep + "/PAL1.DAT";
    QVERIFY(QFile::copy(TPE_TEST_DATA "/PAL0.DAT", pal));
    m_dialogs->fileAnswers << pal;
    m_window->action("Open")->trigger();
    QMenu *list = m_window->action("mnuRecent")->menu();
    emit list->aboutToShow();
    const QAction *item = list->findChild<QAction *>("mnuRecent0");
    QVERIFY(item);
    const QString text = item->text();
    QVERIFY2(!text.contains(u'\t'), qPrintable(text));
    // 3 for the prefix "&1 " and at most 80 for the path.
    QVERIFY2(text.length() <= 3 + 80, qPrintable(text));
    // The end to be kept is 39 characters: 30 letters b and the 9 of /PAL1.DAT.
    QVERIFY2(text.endsWith(QString(30, u'b') + "/PAL1.DAT"), qPrintable(text)); // the file's name stays
    QVERIFY2(text.startsWith("&1 " + m_dir.path().left(20)), qPrintable(text));
    // The ellipsis marks the cut between the kept beginning and the kept end.
    QVERIFY(text.contains(QChar(0x2026)));
    // The tool tip gives the full path, unshortened and with its real tab.
    QCOMPARE(item->toolTip(), pal);
    // A short path with a tab shows it as \t.
    const QString shortPal = tabbed + "/PAL2.DAT";
    QVERIFY(QFile::copy(TPE_TEST_DATA "/PAL0.DAT", shortPal));
    m_dialogs->fileAnswers << shortPal;
    m_window->action("Open")->trigger();
    emit list->aboutToShow();
    // The exact caption is known only if nothing is cut. The part after the temporary folder takes
    // 19 characters with the tab written as two, so a folder of up to 59 gives at most 78, within
    // the 80.
    if (m_dir.path().size() < 60)
        QCOMPARE(list->findChild<QAction *>("mnuRecent0")->text(),
                 "&1 " + m_dir.path() + "/tab\\there/PAL2.DAT");
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
