// The history as the main window shows it: Step Backward and Forward, the History window, the
// title's mark, and the question before unsaved changes would be lost.
#include "GridView.h"
#include "HistoryDock.h"
#include "ScriptedDialogs.h"
#include "editors/ReplaceAll.h"
#include "frmMain.h"

#include <QAction>
#include <QDockWidget>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

class tst_frmMainHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stepItemsAndHistoryWindow();
    void historyLinesFollowEachChange();
    void questionBeforeLosingChanges_data();
    void questionBeforeLosingChanges();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
    GridView *grid() const { return m_window->Grid1(); }
    GridModel &model() const { return m_window->document().grid(); }
};

void tst_frmMainHistory::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    qputenv("XDG_STATE_HOME", m_dir.filePath("state").toUtf8());
}

void tst_frmMainHistory::init()
{
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir.filePath("Descriptions.txt"));
    QFile::copy(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"), m_dir.filePath("PAL1.DAT"));
    QFile::setPermissions(m_dir.filePath("PAL1.DAT"), QFile::ReadOwner | QFile::WriteOwner);
    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    grid()->setFocus();
}

void tst_frmMainHistory::cleanup()
{
    delete m_window;
    delete m_dialogs;
    m_window = nullptr;
    m_dialogs = nullptr;
    QFile::remove(m_dir.filePath("PAL1.DAT"));
}

void tst_frmMainHistory::stepItemsAndHistoryWindow()
{
    QAction *back = m_window->action("mnuStepBackward");
    QAction *forward = m_window->action("mnuStepForward");
    QVERIFY(back && forward);
    // In the Edit menu right after Undo.
    const QList<QAction *> edit = m_window->menuBar()->findChild<QMenu *>("edit")->actions();
    const int undo = int(edit.indexOf(m_window->action("undo")));
    QCOMPARE(edit.value(undo + 1), back);
    QCOMPARE(edit.value(undo + 2), forward);
    QCOMPARE(back->shortcut(), QKeySequence("Ctrl+Alt+Z"));
    QCOMPARE(forward->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    QCOMPARE(back->text(), QStringLiteral("Step &Backward"));
    QVERIFY(!back->isEnabled());
    QVERIFY(!forward->isEnabled());

    m_dialogs->fileAnswers << m_dir.filePath("PAL1.DAT");
    m_window->action("Open")->trigger();
    QCOMPARE(m_window->windowTitle(), "Terravane Palette Editor - " + m_dir.filePath("PAL1.DAT") + "[*]");
    QVERIFY(!m_window->isWindowModified());
    const QStringList opened = {model().TextMatrix(1, 3),
                                model().TextMatrix(2, 3),
                                model().TextMatrix(3, 3),
                                model().TextMatrix(4, 3)};

    ReplaceBoxes::State boxes;
    boxes.with[ReplaceBoxes::Red] = QStringLiteral("9");
    boxes.fromRow = QStringLiteral("0");
    boxes.toRow = QStringLiteral("3");
    ReplaceAll::run(m_window->document(), *m_dialogs, boxes);
    QCOMPARE(back->text(), QStringLiteral("Step &Backward: Replace All (4 entries)"));
    QVERIFY(back->isEnabled());
    QVERIFY(m_window->isWindowModified());

    // Ctrl+Z alone still restores one row; Step Backward then takes the rest back.
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(model().TextMatrix(4, 3), opened[3]);
    QCOMPARE(model().TextMatrix(1, 3), QStringLiteral("9"));
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(model().TextMatrix(row, 3), opened[row - 1]);
    QVERIFY(!back->isEnabled());
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(forward->text(), QStringLiteral("Step &Forward: Replace All (4 entries)"));
    QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(model().TextMatrix(row, 3), QStringLiteral("9"));

    // View, History: the palette as opened at the top; clicking a line goes there.
    QAction *history = m_window->action("mnuHistory");
    QCOMPARE(history->text(), QStringLiteral("&History"));
    history->trigger();
    QDockWidget *dock = m_window->historyWindow();
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->windowTitle(), QStringLiteral("History"));
    QListView *view = m_window->historyView();
    QCOMPARE(view->model()->rowCount(), 3);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("Opened PAL1.DAT"));
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("Replace All: 4 entries"));
    QCOMPARE(view->model()->index(2, 0).data().toString(), QStringLiteral("Undo at entry 3"));
    const QRect top = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, top.center());
    QCOMPARE(m_window->document().history().index(), 0);
    QCOMPARE(model().TextMatrix(1, 3), opened[0]);

    // Docked beside the grid, the grid keeps its width.
    dock->setFloating(false);
    QTRY_VERIFY(m_window->width() > frmMain::DesignClientWidth);
    QCOMPARE(grid()->width(), frmMain::DesignClientWidth);
}

// The History window's lines and its current line after each kind of change to the history: a key
// merged into the step before, a step in place of the one stepped back over (the same number of lines),
// a step in place of several, a click and a key in the list, and a new history.
void tst_frmMainHistory::historyLinesFollowEachChange()
{
    PaletteDocument &doc = m_window->document();
    auto key = [&](int row, int col, int key) {
        model().setCurrentCell(row, col);
        doc.KeyPress(key);
    };
    m_window->action("mnuHistory")->trigger();
    QListView *view = m_window->historyView();
    QAbstractItemModel *lines = view->model();
    auto shown = [&] {
        QStringList texts;
        for (int row = 0; row < lines->rowCount(); ++row)
            texts << lines->index(row, 0).data().toString();
        return texts;
    };
    auto current = [&] { return view->currentIndex().row(); };
    QSignalSpy changed(lines, &QAbstractItemModel::dataChanged);
    auto toldLine = [&](int line) {
        for (const QList<QVariant> &signal : changed) {
            const auto from = signal.at(0).value<QModelIndex>(), to = signal.at(1).value<QModelIndex>();
            if (from.row() <= line && line <= to.row())
                return true;
        }
        return false;
    };

    QCOMPARE(shown(), QStringList{"New palette"});
    QCOMPARE(current(), 0);
    // A key in row 1, one in row 2, and one more in row 2, which joins the step before it.
    key(1, PaletteDocument::ColRed, '7');
    key(2, PaletteDocument::ColRed, '7');
    QCOMPARE(lines->rowCount(), 3);
    const QString oneKey = shown().at(2);
    changed.clear();
    key(2, PaletteDocument::ColGreen, '5');
    QCOMPARE(lines->rowCount(), 3);
    QVERIFY(shown().at(2) != oneKey);
    QCOMPARE(shown().at(2), doc.history().text(1));
    QVERIFY(toldLine(2));
    QCOMPARE(current(), 2);

    // One step back and a new step: still three lines, the last one new, and the view is told.
    doc.stepBackward();
    QCOMPARE(current(), 1);
    changed.clear();
    key(3, PaletteDocument::ColBlue, '9');
    QCOMPARE(lines->rowCount(), 3);
    QCOMPARE(shown().at(2), doc.history().text(1));
    QVERIFY(shown().at(2) != oneKey);
    QVERIFY(toldLine(2));
    QCOMPARE(current(), 2);
    // Stepping changes no line.
    changed.clear();
    doc.stepBackward();
    doc.stepForward();
    QVERIFY(changed.isEmpty());

    // Two steps back and a new step: two lines go, one comes.
    key(4, PaletteDocument::ColRed, '1');
    QCOMPARE(lines->rowCount(), 4);
    doc.stepBackward();
    doc.stepBackward();
    QCOMPARE(current(), 1);
    key(5, PaletteDocument::ColRed, '2');
    QCOMPARE(lines->rowCount(), 3);
    QCOMPARE(shown().mid(1), (QStringList{doc.history().text(0), doc.history().text(1)}));
    QCOMPARE(current(), 2);

    // A click on a line goes there; Up in the list goes one step further back.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(lines->index(1, 0)).center());
    QCOMPARE(doc.history().index(), 1);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(doc.history().index(), 0);
    QCOMPARE(model().TextMatrix(1, 3), QStringLiteral("0"));

    // Open starts a new history: one line, naming the file.
    doc.stepForward();
    m_dialogs->fileAnswers << m_dir.filePath("PAL1.DAT");
    m_window->action("Open")->trigger();
    QCOMPARE(shown(), QStringList{"Opened PAL1.DAT"});
    QCOMPARE(current(), 0);
}

void tst_frmMainHistory::questionBeforeLosingChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("answer"); // Dialogs::SaveAnswer, -1 for none expected
    QTest::addColumn<bool>("goesOn");

    using A = Dialogs::SaveAnswer;
    for (const char *how : {"close", "Exit", "new", "Open", "recent", "drop"}) {
        QTest::addRow("%s, nothing to lose", how) << QString(how) << false << -1 << true;
        QTest::addRow("%s, Cancel", how) << QString(how) << true << int(A::Cancel) << false;
        QTest::addRow("%s, Discard", how) << QString(how) << true << int(A::Discard) << true;
    }
    QTest::newRow("close, Save") << "close" << true << int(A::Save) << true;
}

void tst_frmMainHistory::questionBeforeLosingChanges()
{
    QFETCH(QString, how);
    QFETCH(bool, change);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);

    const QString pal1 = m_dir.filePath("PAL1.DAT");
    const QByteArray original = [&] {
        QFile f(pal1);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_dialogs->fileAnswers << pal1;
    m_window->action("Open")->trigger();
    model().setCurrentCell(1, 3);
    if (change) {
        QTest::keyClick(grid(), Qt::Key_Delete);
        QTest::keyClick(grid(), Qt::Key_7);
    }
    const QString red = model().TextMatrix(1, 3);
    if (answer >= 0)
        m_dialogs->saveAnswers << Dialogs::SaveAnswer(answer);
    QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);

    bool closed = false;
    if (how == "close") {
        closed = m_window->close();
    } else if (how == "Exit") {
        m_window->action("Exit")->trigger();
        QCoreApplication::processEvents();
    } else if (how == "new") {
        m_window->action("new")->trigger();
    } else if (how == "Open") {
        m_dialogs->fileAnswers << pal1;
        m_window->action("Open")->trigger();
    } else if (how == "recent") {
        QMenu *recent = m_window->action("mnuRecent")->menu();
        emit recent->aboutToShow();
        recent->findChild<QAction *>("mnuRecent0")->trigger();
    } else {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(pal1)});
        const QPoint middle = m_window->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_window, &enter);
        QDropEvent drop(middle, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_window, &drop);
        QVERIFY(drop.isAccepted());
        QCoreApplication::processEvents();
    }

    QCOMPARE(m_dialogs->saveQuestions.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        // What the user is doing: closing (the frame, Exit), opening another palette (Open, a
        // recent one, a palette dropped) or starting a new one.
        const QString doing = how == "new"                      ? QStringLiteral("starting a new palette")
                              : how == "close" || how == "Exit" ? QStringLiteral("closing")
                                                                : QStringLiteral("opening another palette");
        QCOMPARE(m_dialogs->saveQuestions[0].text,
                 QStringLiteral("Save changes to PAL1.DAT before %1?").arg(doing));
    }
    if (how == "close")
        QCOMPARE(closed, goesOn);
    if (!goesOn) {
        // Cancel changes nothing: the window, the change and the file stay.
        QVERIFY(m_window->isVisible());
        QCOMPARE(model().TextMatrix(1, 3), red);
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(quit.size(), 0);
    } else if (how == "new" || how == "Open" || how == "recent" || how == "drop") {
        QVERIFY(!m_window->isWindowModified());
    }
    QFile f(pal1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll() != original, answer == int(Dialogs::SaveAnswer::Save));
}

QTEST_MAIN(tst_frmMainHistory)
#include "tst_frmMainHistory.moc"
