/*
 * Builds the whole set of program windows over one document so tests can inspect them together.
 * The constructor redirects settings, open() makes the main window first and then hangs the rest
 * on it, and window() finds them afterwards by object name. Windows held by a unique_ptr are
 * returned from their members, while the others belong to the main window and are looked up
 * through it. The order matters throughout: file answers are queued before the action that asks
 * for them, and the main window is made first and destroyed last.
 */
#include "EveryWindow.h"

#include "HistoryDock.h"
#include "frmAbout.h"
#include "frmAdjust.h"
#include "frmApplyOrder.h"
#include "frmColoursFromPicture.h"
#include "frmCompare.h"
#include "frmEntryUsage.h"
#include "frmGradient.h"
#include "frmHelp.h"
#include "frmMain.h"
#include "frmPreview.h"
#include "frmRecover.h"
#include "frmRemap.h"
#include "frmTribes.h"
#include "palette/Palette.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QSettings>
#include <QtTest>

EveryWindow::EveryWindow()
{
    // setPath affects QSettings objects made after the call, so it has to run before open()
    // constructs the main window.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

// Children go before the main window that owns them.
EveryWindow::~EveryWindow()
{
    // These windows have two owners, a unique_ptr here and the main window as parent. Deleting
    // them first takes them off the parent's child list; the other way round they would be deleted
    // twice. After an open() that stopped early some pointers are still null, and reset() on those
    // does nothing.
    m_help.reset();
    m_coloursFromPicture.reset();
    m_preview.reset();
    m_compare.reset();
    m_tribes.reset();
    m_main.reset();
}

bool EveryWindow::open(const QString &palette)
{
    // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which does not
    // compile in a function returning bool. The void lambda takes that return, and open() then
    // reads the outcome from the test's failed state.
    [this, &palette] {
        // QFile::copy does not overwrite, so a second open() on the same fixture fails here. The
        // copy must be in place before the main window is made on this folder.
        QVERIFY(QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"),
                            m_dir.filePath("Descriptions.txt")));
        m_main = std::make_unique<frmMain>(m_dir.path(), &m_dialogs);
        m_main->Load();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        if (!palette.isEmpty()) {
            // The answer must be queued before Open_Click() asks for a file, since an empty queue
            // answers as a cancelled dialog.
            m_dialogs.fileAnswers << palette;
            m_main->Open_Click();
            QCOMPARE(m_main->document().CurrentFile(), palette);
        }

        m_main->action(QStringLiteral("Replace"))->trigger();
        m_main->action(QStringLiteral("About"))->trigger();
        QVERIFY(m_main->aboutWindow());

        PaletteDocument &document = m_main->document();
        m_tribes = std::make_unique<frmTribes>(document, m_dialogs, m_main.get());
        QVERIFY(m_tribes->loaded());
        m_tribes->show();

        Palette other;
        // One entry is made to differ so that Compare has something to list; tst_Accessibility
        // expects its button to read "Take theirs for index 5".
        other.entries[5] = {1, 2, 3};
        m_compare = std::make_unique<frmCompare>(document, m_main.get());
        m_compare->setOther(other, m_dir.filePath("other.gpl"));
        m_compare->show();

        m_preview = std::make_unique<frmPreview>(document, m_dialogs, m_main.get());
        QVERIFY(m_preview->openPicture(QStringLiteral(TPE_TEST_DATA "/indexed-16.png")));
        m_preview->show();

        // Remap Picture as File, Remap Picture opens it, over a picture of all colours; Colours
        // from Picture over the board's selection.
        m_dialogs.fileAnswers << QStringLiteral(TPE_TEST_DATA "/indexed-16.png");
        m_main->action(QStringLiteral("mnuRemap"))->trigger();
        // A plain pointer, because the main window made this one; the destructor therefore leaves
        // it alone.
        m_remap = m_main->remapWindow();
        QVERIFY(m_remap && m_remap->isVisible());
        m_coloursFromPicture = std::make_unique<frmColoursFromPicture>(document,
                                                                       m_dialogs,
                                                                       QStringLiteral("128..191"),
                                                                       m_main.get());
        m_coloursFromPicture->show();

        // The Entries dialogs over two selected entries (the main window runs them modally), the
        // History and the Swatches board.
        auto *gradient = new frmGradient(document.shownPalette(), {16, 31}, m_main.get());
        gradient->show();
        // Like the gradient dialog above, this has no member here: the main window, as parent,
        // deletes it, and window() finds it by object name.
        auto *adjust = new frmAdjust(document.shownPalette(), {16, 31}, m_main.get());
        adjust->show();
        m_main->action(QStringLiteral("mnuHistory"))->trigger();
        QVERIFY(m_main->historyWindow() && m_main->historyWindow()->isVisible());
        QTRY_VERIFY(m_main->swatchDock()->isVisible());
        // View, Entry Usage and Edit, Entries, Apply Order to Pictures, before any art is chosen.
        QVERIFY(m_main->showEntryUsage());
        QVERIFY(m_main->showApplyOrder());

        // Recover Unsaved Work's list, modeless here, with a copy of a file and an untitled one. The
        // main window makes it when first asked to choose a copy; here it is made as it makes it.
        auto *recover = new frmRecover(m_main.get());
        recover->setCopies({{m_dir.filePath("PAL1 2026-01-01 10.00.00.json"),
                             m_dir.filePath("PAL1.DAT"),
                             QDateTime(QDate(2026, 1, 1), QTime(10, 0)),
                             3},
                            {m_dir.filePath("Untitled 2026-01-01 09.00.00.DAT"),
                             QString(),
                             QDateTime(QDate(2026, 1, 1), QTime(9, 0)),
                             -1}});
        recover->show();

        m_help = std::make_unique<frmHelp>(m_dialogs, m_main.get());
        QVERIFY(m_help->load(QStringLiteral(TPE_APP_DATA "/Readme-help.txt")));
        m_help->show();
    }();
    // False also when the test had failed before open() was called.
    return !QTest::currentTestFailed();
}

QStringList EveryWindow::names()
{
    return {QStringLiteral("frmMain"),
            QStringLiteral("frmReplace"),
            QStringLiteral("frmTribes"),
            QStringLiteral("frmAbout"),
            QStringLiteral("frmCompare"),
            QStringLiteral("frmPreview"),
            QStringLiteral("frmRemap"),
            QStringLiteral("frmColoursFromPicture"),
            QStringLiteral("frmGradient"),
            QStringLiteral("frmAdjust"),
            QStringLiteral("historyDock"),
            QStringLiteral("swatchDock"),
            QStringLiteral("frmEntryUsage"),
            QStringLiteral("frmApplyOrder"),
            QStringLiteral("frmHelp"),
            QStringLiteral("frmRecover")};
}

QWidget *EveryWindow::window(const QString &name) const
{
    // A null m_main means open() has not got as far as making the main window, and the lookups
    // below would dereference it.
    if (!m_main)
        return nullptr;
    if (name == QLatin1String("frmMain"))
        return m_main.get();
    if (name == QLatin1String("frmTribes"))
        return m_tribes.get();
    if (name == QLatin1String("frmCompare"))
        return m_compare.get();
    if (name == QLatin1String("frmPreview"))
        return m_preview.get();
    if (name == QLatin1String("frmHelp"))
        return m_help.get();
    if (name == QLatin1String("frmRemap"))
        return m_remap;
    if (name == QLatin1String("frmColoursFromPicture"))
        return m_coloursFromPicture.get();
    if (name == QLatin1String("frmAbout"))
        return m_main->aboutWindow();
    // The remaining names, such as frmReplace, historyDock and frmRecover, are found by a
    // recursive search of the main window's children; an unknown name gives nullptr.
    return m_main->findChild<QWidget *>(name);
}
