/*
 * Checks the window that lists kept copies of unsaved work, and how the main window restores the
 * chosen one. Two tests hand the list made-up copies directly. The other two run the main window
 * with XDG_STATE_HOME pointing into a temporary folder, so that kept work is sought there and not
 * in the user's own state folder. The variable belongs to the whole process, so it is set before
 * the window is built and removed again afterwards.
 */
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "document/GridModel.h"
#include "frmMain.h"
#include "frmRecover.h"

#include <QAction>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

class tst_frmRecover : public QObject
{
    Q_OBJECT

private slots:
    void listShowsEachCopy();
    void keysChooseOrCancel_data();
    void keysChooseOrCancel();
    void menuItemRestoresTheChosenCopy();
    void untrustedFolderIsToldInTheStatusBar();

private:
    QTemporaryDir m_dir;
};

namespace {

// Newest first, the order in which the list is expected to show them. The second copy covers the
// special cases: an empty original path is shown as Untitled palette, and -1 as a file that cannot
// be read.
QList<KeptCopy> twoCopies()
{
    return {{QStringLiteral("/state/recovered/PAL1 2026-03-04 05.06.07.json"),
             QStringLiteral("/game/PAL1.DAT"),
             QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)),
             3},
            {QStringLiteral("/state/recovered/Untitled 2026-03-01 10.00.00.DAT"),
             QString(),
             QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)),
             -1}};
}

// Runs keys on the list once the modal window is up.
void pressLater(frmRecover &window, const QList<int> &keys)
{
    // The zero timer fires once an event loop runs, which is the one inside choose(). keys is
    // captured by value because this function has returned by then; window is captured by
    // reference and must still exist.
    QTimer::singleShot(0, &window, [&window, keys] {
        for (int key : keys)
            QTest::keyClick(window.list(), Qt::Key(key));
    });
}

} // namespace

void tst_frmRecover::listShowsEachCopy()
{
    frmRecover window;
    window.setCopies(twoCopies());
    QTreeWidget *list = window.list();
    QCOMPARE(list->topLevelItemCount(), 2);
    const QStringList first = {list->topLevelItem(0)->text(0),
                               list->topLevelItem(0)->text(1),
                               list->topLevelItem(0)->text(2)};
    QCOMPARE(first, QStringList({"/game/PAL1.DAT", "2026-03-04 05:06:07", "3"}));
    const QStringList second = {list->topLevelItem(1)->text(0),
                                list->topLevelItem(1)->text(1),
                                list->topLevelItem(1)->text(2)};
    QCOMPARE(second, QStringList({"Untitled palette", "2026-03-01 10:00:00", "file cannot be read"}));
    // The first row is chosen before any key is pressed, so Enter alone takes the newest copy.
    QCOMPARE(window.chosen(), 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("Recover Unsaved Work"));
}

void tst_frmRecover::keysChooseOrCancel_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("chosen");
    QTest::newRow("Enter takes the newest") << QList<int>{Qt::Key_Return} << 0;
    QTest::newRow("Down, Enter takes the next") << QList<int>{Qt::Key_Down, Qt::Key_Return} << 1;
    QTest::newRow("Escape takes none") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << -1;
}

void tst_frmRecover::keysChooseOrCancel()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, chosen);
    frmRecover window;
    pressLater(window, keys);
    // Blocks until the queued keys close the window; -1 means that none was taken, even though
    // Down had moved the selection.
    QCOMPARE(window.choose(twoCopies()), chosen);
}

void tst_frmRecover::menuItemRestoresTheChosenCopy()
{
    const QString state = m_dir.filePath(QStringLiteral("menu-state"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    const QString palette = m_dir.filePath(QStringLiteral("PAL1.DAT"));
    QVERIFY(writeBytes(palette, QByteArray(1024, '\0')));
    {
        // A run that changed entry 0's red and was closed.
        ScriptedDialogs dialogs;
        // Leaving this scope destroys the window with its change unsaved. That has to happen
        // before the second window starts, which then finds the copy.
        frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
        window.Load();
        window.startUnsavedWork();
        QVERIFY(window.document().openFile(palette).ok());
        window.document().grid().setCurrentCell(1, 3);
        // Row 1, column 3 is entry 0's red, 0 in the all-zero file, so the cell becomes 7.
        window.document().KeyPress('7');
    }
    ScriptedDialogs dialogs;
    frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
    window.Load();
    window.startUnsavedWork();
    QString listed;
    // Set up before trigger(), which does not return while the recover window is open. If another
    // window or none is active, listed stays empty and the comparison below fails.
    QTimer::singleShot(0, &window, [&listed] {
        auto *recover = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        if (!recover)
            return;
        // Column 1, the time, is left out because it differs from run to run. Column 2 reads 1 for
        // the single changed entry.
        listed = recover->list()->topLevelItem(0)->text(0) + u'|' + recover->list()->topLevelItem(0)->text(2);
        QTest::keyClick(recover->list(), Qt::Key_Return);
    });
    window.action(QStringLiteral("mnuRecover"))->trigger();
    QCOMPARE(listed, QDir::toNativeSeparators(palette) + QStringLiteral("|1"));
    QCOMPARE(window.document().grid().TextMatrix(1, 3), QStringLiteral("7"));
    // The restored work belongs to the original palette file, not to the copy it was read from.
    QCOMPARE(window.document().CurrentFile(), palette);
    qunsetenv("XDG_STATE_HOME");
}

void tst_frmRecover::untrustedFolderIsToldInTheStatusBar()
{
    const QString state = m_dir.filePath(QStringLiteral("open-state/terravane-palette-editor"));
    QVERIFY(QDir().mkpath(state));
    // mkpath creates folders within the process's umask, so write permission for others has to be
    // set explicitly.
    QCOMPARE(::chmod(QFile::encodeName(state).constData(), 0777), 0);
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("open-state"))));
    ScriptedDialogs dialogs;
    frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
    window.Load();
    window.startUnsavedWork();
    // Not needed once the work has started, and removed before the checks so that a failing one
    // cannot leave it set.
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Unsaved work is not kept: other users can write to %1.").arg(state));
    // Besides the message, no folder for unsaved work may have been created.
    QVERIFY(!QFileInfo::exists(state + QStringLiteral("/unsaved")));
}

QTEST_MAIN(tst_frmRecover)
#include "tst_frmRecover.moc"
