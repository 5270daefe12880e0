/*
 * Drives the main window's Import and Export menu items and its drag and drop, with file choices
 * and messages going through a scripted dialog object in place of real dialogs. Before each test,
 * init builds a fresh folder, script and visible window. A test queues a file answer, triggers an
 * action or sends drop events, then checks the recorded messages, the grid, the title or the
 * written bytes. Answers have to be queued before the action is triggered, because the command
 * asks for its file while it runs.
 */
#include "CliRun.h"
#include "GridView.h"
#include "ScriptedDialogs.h"
#include "frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

class tst_frmMainImportExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importAndExportFollowSaveAs();
    void theItemsRunTheCommands();
    void exportToPngWritesWhatConvertWrites();
    void droppingAFileOpensOrImportsIt();
    void dragsOfOtherThingsAreRefused_data();
    void dragsOfOtherThingsAreRefused();

private:
    QStringList fileMenuNames() const;
    // Drags mime onto the middle of the window and drops it there; true when the window took it.
    bool dragAndDrop(QMimeData *mime);

    // Not reset in cleanup: the folder stays on disk until the next init replaces it or the test
    // object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<frmMain> m_window;
};

void tst_frmMainImportExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The window is given this folder as its path, so the descriptions file is put there before
    // the window is built.
    QVERIFY(
        QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir->filePath("Descriptions.txt")));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_window = std::make_unique<frmMain>(m_dir->path(), m_dialogs.get());
    m_window->Load();
    m_window->show();
    // Gives up after a timeout and returns false, which fails init, and QtTest then skips the test
    // function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_frmMainImportExport::cleanup()
{
    // The window was given a plain pointer to the dialogs, so it has to go first.
    m_window.reset();
    m_dialogs.reset();
}

// Every action adds one name, an unnamed one an empty string, so an index in the list is a
// position in the menu. Without a menu named File the list is empty.
QStringList tst_frmMainImportExport::fileMenuNames() const
{
    QStringList names;
    if (auto *file = m_window->menuBar()->findChild<QMenu *>(QStringLiteral("File"))) {
        for (const QAction *a : file->actions())
            names << a->objectName();
    }
    return names;
}

// Both events go out through sendEvent, so the window's handlers have finished when this returns.
// The caller keeps ownership of mime and may fill it again for another drop.
bool tst_frmMainImportExport::dragAndDrop(QMimeData *mime)
{
    const QPoint middle = m_window->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Starting from refused means that a later isAccepted() is the window's own answer and not the
    // event's initial state.
    enter.setAccepted(false);
    QApplication::sendEvent(m_window.get(), &enter);
    // Qt delivers no drop after a refused enter, so none is sent here either.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(middle, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(m_window.get(), &drop);
    return drop.isAccepted();
}

void tst_frmMainImportExport::importAndExportFollowSaveAs()
{
    const QStringList names = fileMenuNames();
    const qsizetype saveAs = names.indexOf(QStringLiteral("Saveas"));
    // indexOf gives -1 for a missing item; saveAs + 1 would then be 0 and the next check would
    // look at the first item of the menu.
    QVERIFY(saveAs >= 0);
    // value() returns an empty string past the end, so a missing item fails the comparison instead
    // of reading out of range.
    QCOMPARE(names.value(saveAs + 1), QStringLiteral("mnuImport"));
    QCOMPARE(names.value(saveAs + 2), QStringLiteral("mnuExport"));
    QVERIFY(names.indexOf(QStringLiteral("line1")) > saveAs + 2);
    QCOMPARE(m_window->action(QStringLiteral("mnuImport"))->text(), QStringLiteral("&Import..."));
    QCOMPARE(m_window->action(QStringLiteral("mnuExport"))->text(), QStringLiteral("&Export..."));
    QVERIFY(m_window->action(QStringLiteral("mnuImport"))->isEnabled());
    QVERIFY(m_window->action(QStringLiteral("mnuExport"))->isEnabled());
    QVERIFY(m_window->action(QStringLiteral("mnuImport"))->shortcut().isEmpty());
    QVERIFY(m_window->action(QStringLiteral("mnuExport"))->shortcut().isEmpty());
}

void tst_frmMainImportExport::theItemsRunTheCommands()
{
    m_dialogs->fileAnswers << QStringLiteral(TPE_TEST_DATA "/riff-16.pal");
    m_window->action(QStringLiteral("mnuImport"))->trigger();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             QStringLiteral("16 colours imported into entries 0 to 15; entries 16 to 255 unchanged"));
    // Entry 9 of the file is 85, 85, 255.
    const GridModel &grid = m_window->document().grid();
    // Row 0 is not a palette entry, so entry n sits in row n + 1: entry 9 is read from row 10.
    QCOMPARE(grid.TextMatrix(10, PaletteDocument::ColBlue), QStringLiteral("255"));
    // An import leaves the palette without a file name. windowTitle() returns Qt's [*] placeholder
    // as it stands, so this check says nothing about whether the document counts as changed.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Terravane Palette Editor[*]"));

    const QString out = m_dir->filePath(QStringLiteral("out.hex"));
    m_dialogs->fileAnswers << out;
    m_window->action(QStringLiteral("mnuExport"))->trigger();
    // Messages pile up over the test: index 0 is still the import's, index 1 the export's.
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[1].text, out + QStringLiteral(" exported (Hex colour list)"));
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Three colours at six hex digits and a newline each make 3 * 7 = 21 bytes; they are entries 0
    // to 2 as the import left them.
    QCOMPARE(written.readAll().left(21), QByteArray("000000\n0000aa\n00aa00\n"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Terravane Palette Editor[*]"));
}

// The window and the command line tool export the same palette file, and the two pictures must
// match byte for byte.
void tst_frmMainImportExport::exportToPngWritesWhatConvertWrites()
{
    const QString palette = QStringLiteral(TPE_TEST_DATA "/PAL0.DAT");
    QVERIFY(m_window->document().openFile(palette).ok());
    const QString exported = m_dir->filePath(QStringLiteral("window.png"));
    m_dialogs->fileAnswers << exported;
    m_window->action(QStringLiteral("mnuExport"))->trigger();
    QCOMPARE(m_dialogs->messages.last().text, exported + QStringLiteral(" exported (PNG picture)"));

    const QString converted = m_dir->filePath(QStringLiteral("cli.png"));
    const CliRun run = runCli(QStringLiteral(TPE_CLI),
                              {QStringLiteral("convert"), palette, QStringLiteral("-o"), converted});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QFile window(exported);
    QFile cli(converted);
    QVERIFY(window.open(QIODevice::ReadOnly) && cli.open(QIODevice::ReadOnly));
    // Kept in a variable because readAll leaves the file at its end and the same bytes are decoded
    // as an image below.
    const QByteArray bytes = window.readAll();
    QCOMPARE(bytes, cli.readAll());
    // 96 dpi whatever the screen: 96 / 0.0254 = 3779.5 dots a metre, stored as 3780.
    const QImage image = QImage::fromData(bytes, "png");
    QCOMPARE(image.dotsPerMeterX(), 3780);
    QCOMPARE(image.dotsPerMeterY(), 3780);
}

void tst_frmMainImportExport::droppingAFileOpensOrImportsIt()
{
    // The grid does not take drops itself, so a drop anywhere on it reaches the window.
    GridView *grid = m_window->Grid1();
    QVERIFY(!grid->acceptDrops() && !grid->viewport()->acceptDrops());

    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({QUrl::fromLocalFile(QStringLiteral(TPE_TEST_DATA "/gimp-columns-crlf.gpl"))});
    QVERIFY(dragAndDrop(mime.get()));
    // The import runs once the drop has ended.
    QVERIFY(m_dialogs->messages.isEmpty());
    // Runs the event loop until the message arrives or the wait times out; the import cannot start
    // without it.
    QTRY_COMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             QStringLiteral("4 colours imported into entries 0 to 3; entries 4 to 255 unchanged"));
    const GridModel &model = m_window->document().grid();
    // Row 2 is entry 1 of the palette.
    QCOMPARE(model.TextMatrix(2, PaletteDocument::ColGreen), QStringLiteral("128"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Terravane Palette Editor[*]"));

    // A game palette opens, naming itself in the title.
    mime->setUrls({QUrl::fromLocalFile(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"))});
    QVERIFY(dragAndDrop(mime.get()));
    QTRY_COMPARE(m_window->windowTitle(),
                 QStringLiteral("Terravane Palette Editor - " TPE_TEST_DATA "/PAL0.DAT[*]"));
    // Still only the import's message: opening a palette adds none.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_window->action(QStringLiteral("Save"))->isEnabled());

    // A palette whose name is Latin-1 bytes, as a file manager's URL names it: it opens, and the
    // title shows the byte that is no UTF-8.
    const QByteArray latin1 = QFile::encodeName(m_dir->path()) + "/PAL\xe9.DAT";
    QFile source(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // Created with the system call because the name must hold the single byte E9. A QString name
    // encoded as UTF-8 would give the two bytes C3 A9 instead. O_EXCL makes the call fail if the
    // file is already there.
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    QCOMPARE(::close(fd), 0);
    // Built as text because fromLocalFile would write the letter as %C3%A9, which names a
    // different file.
    mime->setUrls({QUrl(QStringLiteral("file://") + m_dir->path() + QStringLiteral("/PAL%E9.DAT"))});
    QVERIFY(dragAndDrop(mime.get()));
    QTRY_COMPARE(m_window->windowTitle(),
                 QStringLiteral("Terravane Palette Editor - ") + m_dir->path()
                     + QStringLiteral("/PAL\\xe9.DAT[*]"));
    QCOMPARE(m_dialogs->messages.size(), 1);
}

void tst_frmMainImportExport::dragsOfOtherThingsAreRefused_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");

    // A single local .gpl file is accepted in the drop test, so in the first row it is the number
    // of files that has to cause the refusal.
    const QUrl gpl = QUrl::fromLocalFile(QStringLiteral(TPE_TEST_DATA "/gimp-no-columns.gpl"));
    // clang-format off
    QTest::newRow("two files") << QList<QUrl>{gpl, gpl} << QString();
    QTest::newRow("a web address") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.gpl"))} << QString();
    QTest::newRow("text") << QList<QUrl>() << QStringLiteral("GIMP Palette\n1 2 3\n");
    // clang-format on
}

void tst_frmMainImportExport::dragsOfOtherThingsAreRefused()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    auto mime = std::make_unique<QMimeData>();
    // Only the filled column is set, so each drag carries either URLs or text and not an empty
    // second format.
    if (!urls.isEmpty())
        mime->setUrls(urls);
    if (!text.isEmpty())
        mime->setText(text);
    QVERIFY(!dragAndDrop(mime.get()));
    // An accepted file is handled after the drop has ended, so waiting events get their turn
    // before the test concludes that nothing happened.
    QCoreApplication::processEvents();
    QVERIFY(m_dialogs->messages.isEmpty());
    // Row 1 is entry 0, black in a new palette. Had the dropped text 1 2 3 been imported, its red
    // would read 1.
    QCOMPARE(m_window->document().grid().TextMatrix(1, PaletteDocument::ColRed), QStringLiteral("0"));
}

QTEST_MAIN(tst_frmMainImportExport)
#include "tst_frmMainImportExport.moc"
