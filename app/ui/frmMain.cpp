#include "frmMain.h"
#include "storage/DescriptionsFile.h"

#include "AppIcon.h"
#include "editors/ColourText.h"
#include "document/EntrySelection.h"
#include "FirstFrame.h"
#include "GridView.h"
#include "palette/PaletteFormats.h"
#include "base/PosixName.h"
#include "storage/RecentFiles.h"
#include "SwatchBoard.h"
#include "frmAbout.h"
#include "frmAdjust.h"
#include "frmColoursFromPicture.h"
#include "frmCompare.h"
#include "frmGradient.h"
#include "frmPreview.h"
#include "frmRecover.h"
#include "frmRemap.h"
#include "frmReplace.h"
#include "frmTribes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoView>

#include <sys/stat.h>

frmMain::frmMain(const QString &programDir, Dialogs *dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("frmMain"));
    if (!dialogs) {
        m_ownDialogs = std::make_unique<QtDialogs>(this);
        dialogs = m_ownDialogs.get();
    }
    m_dialogs = dialogs;
    m_document = std::make_unique<PaletteDocument>(*dialogs);
    m_unsaved = std::make_unique<UnsavedWork>(*m_document, *dialogs, UnsavedWork::defaultFolder());
    // Exit quits without closing the window: either way the grid's unsaved work is put aside.
    connect(qApp, &QCoreApplication::aboutToQuit, m_unsaved.get(), &UnsavedWork::close);
    m_settings = std::make_unique<QSettings>(QSettings::NativeFormat,
                                             QSettings::UserScope,
                                             QStringLiteral("terravane-palette-editor"),
                                             QStringLiteral("terravane-palette-editor"));
    m_recent = std::make_unique<RecentFiles>(*m_settings);
    m_selection = std::make_unique<EntrySelection>();

    // Resizable frame with a minimise button but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The small drawings only: the large sizes cost the first frame time, so they come after it.
    setWindowIcon(AppIcon::small());
    // "[*]" after the title: Qt shows it as "*" while the palette has unsaved changes.
    setWindowTitle(m_document->title() + QStringLiteral("[*]"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(central);
    m_grid = new GridView(central);
    m_grid->setGridModel(&m_document->grid());

    m_grid->setEntrySelection(m_selection.get());

    buildMenus();
    connectUnsavedWork();
    buildSwatches();
    m_grid->setAccessibleName(tr("Palette"));
    menuBar()->setAccessibleName(tr("Menu bar"));
    // Assistive technology reads a menu by its window title: the caption without its mnemonic.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        menu->setWindowTitle(menu->menuAction()->iconText());

    connect(m_document.get(), &PaletteDocument::titleChanged, this, [this](const QString &title) {
        setWindowTitle(title + QStringLiteral("[*]"));
    });
    connect(m_document.get(), &PaletteDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_document.get(),
            &PaletteDocument::saveEnabledChanged,
            m_actions.value("Save"),
            &QAction::setEnabled);
    connect(m_document.get(),
            &PaletteDocument::undoEnabledChanged,
            m_actions.value("undo"),
            &QAction::setEnabled);
    connect(m_document.get(),
            &PaletteDocument::pasteEnabledChanged,
            m_actions.value("Paste"),
            &QAction::setEnabled);
    connect(m_grid, &GridView::KeyPress, this, &frmMain::gridKeyPress);
    connect(m_grid, &GridView::KeyDown, m_document.get(), &PaletteDocument::KeyDown);
    connect(m_grid, &GridView::DblClick, m_document.get(), &PaletteDocument::EditColour);

    // The user changes only the height; the grid follows it.
    setFixedWidth(designWidth());
    setMinimumHeight(menuBar()->sizeHint().height() + 3 * m_grid->verticalHeader()->defaultSectionSize());
    resize(clientWidth(), DesignClientHeight + menuBar()->sizeHint().height());
    connect(m_grid, &GridView::columnsResized, this, [this] {
        keepWidthForHistory();
        layoutGrid();
    });
    m_grid->setFocus();
    setAcceptDrops(true);
}

frmMain::~frmMain()
{
    // The document goes before the window's widgets: its history must not reach them on the way.
    m_document->history().disconnect(this);
    if (m_historyView)
        m_historyView->setStack(nullptr);
    m_closing = true;
    // The docks hide as the window's widgets go, after this window has stopped being a frmMain.
    for (QDockWidget *dock : findChildren<QDockWidget *>()) {
        dock->disconnect(this);
        dock->toggleViewAction()->disconnect(this);
    }
}

namespace {

// The one local file a drag carries; empty for anything else.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return {};
    return PosixName::localFile(mime->urls().first());
}

} // namespace

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended, so the program the file came from is not kept waiting by a message.
    QMetaObject::invokeMethod(
        this, [this, path] { dropPalette(path); }, Qt::QueuedConnection);
}

void frmMain::startUnsavedWork()
{
    m_unsaved->start();
}

void frmMain::offerRecovery()
{
    m_unsaved->offerRecovery();
}

namespace {

// The Recover window, made when first asked for: its buttons' icons cost the first frame time.
class DeferredRecoveryChooser : public RecoveryChooser
{
public:
    explicit DeferredRecoveryChooser(QWidget *owner)
        : m_owner(owner)
    {}
    int choose(const QList<KeptCopy> &copies) override
    {
        if (!m_window)
            m_window = new frmRecover(m_owner);
        return m_window->choose(copies);
    }

private:
    QWidget *m_owner;
    QPointer<frmRecover> m_window;
};

} // namespace

void frmMain::connectUnsavedWork()
{
    m_recoveryChooser = std::make_unique<DeferredRecoveryChooser>(this);
    m_unsaved->setChooser(m_recoveryChooser.get());
    connect(m_unsaved.get(), &UnsavedWork::statusMessage, this, &frmMain::showUnsavedWorkMessage);
}

void frmMain::showUnsavedWorkMessage(const QString &text)
{
    // The bar appears with its first message; the grid gives it the room at once.
    statusBar()->showMessage(text);
    layout()->activate();
    layoutGrid();
}

void frmMain::Load()
{
    DescriptionsFile::startDocument(*m_document, *m_dialogs, m_programDir);
}

void frmMain::centreOnScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void frmMain::showCentred()
{
    centreOnScreen();
    show();
}

void frmMain::showAtStart(std::function<void()> then)
{
    showCentred();
    FirstFrame::after(this, [this, then = std::move(then)] {
        setWindowIcon(AppIcon::icon());
        startUnsavedWork();
        // Asked once the window is on screen, so the question has a window to sit over.
        offerRecovery();
        if (then)
            then();
    });
}

QAction *frmMain::addItem(
    QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut, bool enabled)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    m_actions.insert(name, action);
    return action;
}

void frmMain::addSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    m_actions.insert(name, separator);
}

void frmMain::buildMenus()
{
    PaletteDocument *doc = m_document.get();

    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File"));
    connect(addItem(file, "new", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), true),
            &QAction::triggered,
            this,
            &frmMain::newPalette);
    connect(addItem(file, "Open", tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), true),
            &QAction::triggered,
            this,
            &frmMain::openPalette);
    connect(addItem(file, "Save", tr("&Save"), {}, false), &QAction::triggered, doc, &PaletteDocument::Save);
    connect(addItem(file, "Saveas", tr("Save &As"), QKeySequence(Qt::CTRL | Qt::Key_S), true),
            &QAction::triggered,
            doc,
            &PaletteDocument::Saveas_Click);
    connect(addItem(file, "mnuImport", tr("&Import..."), {}, true),
            &QAction::triggered,
            doc,
            &PaletteDocument::Import_Click);
    connect(addItem(file, "mnuExport", tr("&Export..."), {}, true),
            &QAction::triggered,
            doc,
            &PaletteDocument::Export_Click);
    connect(addItem(file, "mnuImportRange", tr("Import into Ent&ries..."), {}, true),
            &QAction::triggered,
            this,
            &frmMain::importIntoEntries);
    connect(addItem(file, "mnuRemap", tr("Re&map Picture..."), {}, true),
            &QAction::triggered,
            this,
            &frmMain::showRemap);
    connect(addItem(file, "mnuRecover", tr("Recover &Unsaved Work..."), {}, true),
            &QAction::triggered,
            m_unsaved.get(),
            &UnsavedWork::Recover_Click);
    buildRecentMenu(file);
    addSeparator(file, "line1");
    connect(addItem(file, "Exit", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), true),
            &QAction::triggered,
            this,
            &frmMain::exitProgram,
            Qt::QueuedConnection);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("edit"));
    connect(addItem(edit, "undo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), false),
            &QAction::triggered,
            doc,
            &PaletteDocument::Undo);
    addSeparator(edit, "line2");
    connect(addItem(edit, "cut", tr("&Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), true),
            &QAction::triggered,
            doc,
            &PaletteDocument::Cut);
    connect(addItem(edit, "Copy", tr("Co&py"), QKeySequence(Qt::CTRL | Qt::Key_C), true),
            &QAction::triggered,
            doc,
            &PaletteDocument::Copy);
    connect(addItem(edit, "Paste", tr("Pa&ste"), QKeySequence(Qt::CTRL | Qt::Key_V), false),
            &QAction::triggered,
            doc,
            &PaletteDocument::Paste);
    connect(addItem(edit, "Replace", tr("&Replace"), QKeySequence(Qt::CTRL | Qt::Key_R), true),
            &QAction::triggered,
            this,
            &frmMain::showReplace);
    addSeparator(edit, "line3");
    connect(addItem(edit, "editcol", tr("E&dit Colour"), QKeySequence(Qt::CTRL | Qt::Key_E), true),
            &QAction::triggered,
            doc,
            &PaletteDocument::EditColour);
    connect(addItem(edit, "mnuTribes", tr("Edit &Tribes"), {}, true),
            &QAction::triggered,
            this,
            &frmMain::showTribes);
    addSeparator(edit, "line4");
    connect(addItem(edit, "mnuCompare", tr("Co&mpare With..."), {}, true),
            &QAction::triggered,
            this,
            &frmMain::showCompare);
    edit->addMenu(entriesMenu());
    entriesMenu()->addSeparator();
    connect(addItem(entriesMenu(), "mnuColoursFromPicture", tr("Colours from &Picture..."), {}, true),
            &QAction::triggered,
            this,
            [this] { showColoursFromPicture(); });

    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("view"));
    connect(addItem(view, "mnuPreview", tr("&Preview Picture..."), {}, true),
            &QAction::triggered,
            this,
            &frmMain::showPreview);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("help"));
    connect(addItem(help, "help2", tr("He&lp"), QKeySequence(Qt::Key_F1), true),
            &QAction::triggered,
            this,
            [this] { m_document->Help(m_programDir); });

    buildHistoryItems(edit, view);
    connect(addItem(help, "About", tr("&About Terravane Palette Editor"), {}, true),
            &QAction::triggered,
            this,
            &frmMain::showAbout);
}

void frmMain::buildRecentMenu(QMenu *file)
{
    m_recentMenu = file->addMenu(tr("Recen&t Palettes"));
    m_recentMenu->setObjectName(QStringLiteral("mnuRecent"));
    m_recentMenu->menuAction()->setObjectName(QStringLiteral("mnuRecent"));
    m_actions.insert(QStringLiteral("mnuRecent"), m_recentMenu->menuAction());
    // Another copy of the program may have changed the list meanwhile.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &frmMain::fillRecentMenu);
    connect(m_document.get(), &PaletteDocument::fileUsed, this, [this](const QString &path) {
        m_recent->add(path);
        fillRecentMenu();
    });
    fillRecentMenu();
}

namespace {

// A menu caption for a path: control characters shown escaped (a tab would split the caption into
// a shortcut column), and a long path cut in the middle so the menu never fills the screen.
QString recentCaption(const QString &path)
{
    constexpr qsizetype MaxChars = 80;
    QString shown;
    for (const QChar c : QDir::toNativeSeparators(PosixName::shown(path))) {
        if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    if (shown.size() > MaxChars)
        shown = shown.left(MaxChars / 2 - 1) + QChar(0x2026) + shown.right(MaxChars / 2);
    return shown.replace(u'&', QStringLiteral("&&"));
}

} // namespace

void frmMain::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = m_recent->files();
    for (int i = 0; i < files.size(); ++i) {
        const QString caption = recentCaption(files[i]);
        QAction *item = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setObjectName(QStringLiteral("mnuRecent%1").arg(i));
        item->setToolTip(QDir::toNativeSeparators(PosixName::shown(files[i])));
        connect(item, &QAction::triggered, this, [this, path = files[i]] { openRecent(path); });
    }
    m_recentMenu->addSeparator();
    QAction *clear = m_recentMenu->addAction(tr("&Clear List"));
    clear->setObjectName(QStringLiteral("mnuRecentClear"));
    connect(clear, &QAction::triggered, this, [this] {
        m_recent->clear();
        fillRecentMenu();
    });
    m_recentMenu->menuAction()->setEnabled(!files.isEmpty());
}

void frmMain::openRecent(const QString &path)
{
    if (!m_document->saveChangesFirst())
        return;
    // As File, Open with this file chosen; a palette gone from its place leaves the list.
    struct stat st
    {};
    if (!m_document->openFile(path) && !PosixName::statOf(path, st)) {
        m_recent->remove(path);
        fillRecentMenu();
    }
}

void frmMain::showReplace()
{
    // One Replace window for the run: hidden by Cancel, shown again as it was left.
    if (!m_replace)
        m_replace = new frmReplace(*m_document, *m_dialogs, this);
    m_replace->showWindow();
}

void frmMain::showTribes()
{
    // Modal; its state lives only while it is open.
    frmTribes tribes(*m_document, *m_dialogs, this);
    if (tribes.loaded())
        tribes.exec();
}

void frmMain::showCompare()
{
    Dialogs &dialogs = *m_dialogs;
    const QString current = m_document->CurrentFile();
    const QString start = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    const QString path = dialogs.pickFile(Dialogs::FileMode::Open, start, frmCompare::fileFilter(), current);
    if (path.isEmpty())
        return;
    const PaletteReadResult read = readPaletteFile(path);
    if (!read.ok()) {
        dialogs.message(Dialogs::Icon::Warning, PaletteDocument::AppTitle, read.error);
        return;
    }
    // One Compare window: a second Compare With compares it with the new file.
    if (!m_compare) {
        m_compare = new frmCompare(*m_document, this);
        m_compare->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_compare->setOther(read.palette, path, read.count);
    m_compare->show();
    m_compare->raise();
    m_compare->activateWindow();
}

void frmMain::showPreview()
{
    // One Preview window, kept when closed so it comes back with its picture, zoom and vision.
    if (!m_preview)
        m_preview = new frmPreview(*m_document, *m_dialogs, this);
    if (!m_preview->isVisible() && m_preview->picturePath().isEmpty() && !m_preview->choosePicture())
        return;
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void frmMain::showRemap()
{
    // One Remap window, kept when closed so it comes back with its picture and settings.
    if (!m_remap)
        m_remap = new frmRemap(*m_document, *m_dialogs, *m_settings, this);
    if (!m_remap->isVisible() && m_remap->picturePath().isEmpty() && !m_remap->choosePicture())
        return;
    m_remap->show();
    m_remap->raise();
    m_remap->activateWindow();
}

frmRemap *frmMain::remapWindow() const
{
    return m_remap;
}

frmColoursFromPicture *frmMain::showColoursFromPicture(const QString &range)
{
    QString offered = range;
    if (offered.isEmpty() && m_grid->selectionModel()) {
        // Model row i is entry i; a selection over several rows is the range offered.
        int first = Palette::Size, last = -1;
        for (const QModelIndex &index : m_grid->selectionModel()->selectedIndexes()) {
            const int entry = index.row();
            if (entry < 0 || entry >= Palette::Size)
                continue;
            first = std::min(first, entry);
            last = std::max(last, entry);
        }
        if (last > first)
            offered = QStringLiteral("%1..%2").arg(first).arg(last);
    }
    auto *dialog = new frmColoursFromPicture(*m_document, *m_dialogs, offered, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

frmCompare *frmMain::compareWindow() const
{
    return m_compare;
}

frmPreview *frmMain::previewWindow() const
{
    return m_preview;
}

frmAbout *frmMain::aboutWindow() const
{
    return m_about;
}

void frmMain::showAbout()
{
    // One About window at a time; OK unloads it, and the next About makes it afresh.
    if (!m_about) {
        m_about = new frmAbout(this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->centreOnOwner();
    m_about->raise();
    m_about->activateWindow();
}

void frmMain::gridKeyPress(int keyAscii)
{
    const QList<GridModel::NavKey> keys = m_document->KeyPress(keyAscii);
    m_grid->feedKeys(keys);
}

void frmMain::layoutGrid()
{
    if (!centralWidget())
        return;
    m_grid->setGeometry(0, 0, clientWidth(), centralWidget()->height());
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutGrid();
    keepWidth();
}

void frmMain::keepWidth()
{
    // The fixed width is only a hint that a window manager may ignore: put it back by hand. A
    // manager that gives the same width again at once (a tiling one) is left alone, so the two
    // never trade resizes for ever.
    if (width() == designWidth() || isMinimized()) {
        m_refusedWidth = 0;
        return;
    }
    if (width() == m_refusedWidth)
        return;
    m_refusedWidth = width();
    resize(designWidth(), height());
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!m_closeAsked && !m_document->saveChangesFirst()) {
        event->ignore();
        return;
    }
    m_closeAsked = true;
    // Closing the main window ends the program, taking the Replace and About windows with it.
    m_closing = true;
    event->accept();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void frmMain::buildHistoryItems(QMenu *edit, QMenu *view)
{
    PaletteDocument *doc = m_document.get();
    QUndoStack *history = &doc->history();

    // After Undo, before the line under it.
    QAction *line = m_actions.value(QStringLiteral("line2"));
    QAction *back = new QAction(this);
    back->setObjectName(QStringLiteral("mnuStepBackward"));
    back->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    edit->insertAction(line, back);
    m_actions.insert(back->objectName(), back);
    connect(back, &QAction::triggered, doc, &PaletteDocument::stepBackward);
    QAction *forward = new QAction(this);
    forward->setObjectName(QStringLiteral("mnuStepForward"));
    forward->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->insertAction(line, forward);
    m_actions.insert(forward->objectName(), forward);
    connect(forward, &QAction::triggered, doc, &PaletteDocument::stepForward);
    connect(history, &QUndoStack::indexChanged, this, &frmMain::updateStepItems);
    connect(history, &QUndoStack::undoTextChanged, this, &frmMain::updateStepItems);
    connect(history, &QUndoStack::redoTextChanged, this, &frmMain::updateStepItems);
    updateStepItems();

    connect(addItem(view, "mnuHistory", tr("&History"), {}, true),
            &QAction::triggered,
            this,
            &frmMain::showHistory);
}

void frmMain::makeHistoryWindow()
{
    // Made when first shown: a dock and its list cost the first frame time.
    PaletteDocument *doc = m_document.get();
    m_historyDock = new QDockWidget(tr("History"), this);
    m_historyDock->setObjectName(QStringLiteral("historyDock"));
    m_historyDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_historyView = new QUndoView(&doc->history(), m_historyDock);
    m_historyView->setObjectName(QStringLiteral("historyView"));
    m_historyView->setAccessibleName(tr("History"));
    m_historyView->setEmptyLabel(doc->historyOrigin());
    connect(doc, &PaletteDocument::historyStarted, this, [this] {
        m_historyView->setEmptyLabel(m_document->historyOrigin());
    });
    m_historyDock->setWidget(m_historyView);
    addDockWidget(Qt::RightDockWidgetArea, m_historyDock);
    // It opens floating beside the window, so the grid keeps its width until the user docks it.
    m_historyDock->setFloating(true);
    m_historyDock->hide();
    connect(m_historyDock, &QDockWidget::topLevelChanged, this, &frmMain::keepWidthForHistory);
    connect(m_historyDock, &QDockWidget::visibilityChanged, this, &frmMain::keepWidthForHistory);
}

void frmMain::updateStepItems()
{
    const QUndoStack &history = m_document->history();
    auto caption = [](const QString &base, const QString &step) {
        QString escaped = step;
        escaped.replace(u'&', QStringLiteral("&&"));
        return step.isEmpty() ? base : base + QStringLiteral(": ") + escaped;
    };
    QAction *back = m_actions.value(QStringLiteral("mnuStepBackward"));
    QAction *forward = m_actions.value(QStringLiteral("mnuStepForward"));
    back->setText(caption(tr("Step &Backward"), history.canUndo() ? history.undoText() : QString()));
    back->setEnabled(history.canUndo());
    forward->setText(caption(tr("Step &Forward"), history.canRedo() ? history.redoText() : QString()));
    forward->setEnabled(history.canRedo());
}

void frmMain::showHistory()
{
    if (!m_historyDock)
        makeHistoryWindow();
    if (!m_historyDock->isVisible() && m_historyDock->isFloating()) {
        // Beside the window on the side with room, as tall as the grid.
        const QRect frame = frameGeometry();
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        const int width = 260;
        int x = frame.right() + 1;
        if (screen.isValid() && x + width > screen.right() + 1 && frame.left() - width >= screen.left())
            x = frame.left() - width;
        m_historyDock->setGeometry(x, geometry().top(), width, geometry().height());
    }
    m_historyDock->show();
    m_historyDock->raise();
    m_historyDock->activateWindow();
}

int frmMain::designWidth() const
{
    if (m_historyDock && m_historyDock->isVisible() && !m_historyDock->isFloating())
        return clientWidth() + m_historyDock->width();
    return clientWidth();
}

int frmMain::clientWidth() const
{
    return DesignClientWidth + m_grid->widthBeyondDesign();
}

void frmMain::keepWidthForHistory()
{
    // Docked, the History window sits beside the grid, which keeps its own width.
    setFixedWidth(designWidth());
}

void frmMain::newPalette()
{
    if (m_document->saveChangesFirst())
        m_document->New();
}

void frmMain::openPalette()
{
    if (m_document->saveChangesFirst())
        m_document->Open_Click();
}

void frmMain::exitProgram()
{
    if (!m_document->saveChangesFirst())
        return;
    m_closeAsked = true;
    QCoreApplication::quit();
}

void frmMain::dropPalette(const QString &path)
{
    // An import adds a step and loses nothing; a palette that opens replaces the grid.
    if (detectPaletteFileFormat(path) == PaletteFormat::Game && !m_document->saveChangesFirst())
        return;
    m_document->dropFile(path);
}

void frmMain::buildSwatches()
{
    m_board = new SwatchBoard(*m_document, *m_selection);
    m_swatchDock = new QDockWidget(tr("Swatches"), this);
    m_swatchDock->setObjectName(QStringLiteral("swatchDock"));
    m_swatchDock->setWidget(m_board);
    // The window keeps its width: the board stands beside it as a window of its own, not inside it.
    m_swatchDock->setAllowedAreas(Qt::NoDockWidgetArea);
    m_swatchDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                              | QDockWidget::DockWidgetFloatable);
    m_swatchDock->setFloating(true);
    m_swatchDock->resize(m_board->sizeHint() + QSize(8, 24));
    m_board->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_board, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int index = m_board->entryAt(pos);
        // A right click outside the selection selects the entry under it first.
        if (index >= 0 && !m_selection->contains(index))
            m_selection->select(index);
        entriesMenu()->popup(m_board->mapToGlobal(pos));
    });

    QMenu *view = menuBar()->findChild<QMenu *>(QStringLiteral("view"));
    QAction *toggle = m_swatchDock->toggleViewAction();
    toggle->setText(tr("S&watches"));
    toggle->setObjectName(QStringLiteral("mnuSwatches"));
    m_actions.insert(QStringLiteral("mnuSwatches"), toggle);
    view->addAction(toggle);
    const bool shown = m_settings->value(QStringLiteral("view/swatches"), true).toBool();
    m_swatchDock->setVisible(false);
    m_swatchDock->setProperty("wanted", shown);
    connect(toggle, &QAction::toggled, this, [this](bool on) {
        // Remembered for what the user chose while the window shows, not for the window's own closing.
        if (isVisible() && !m_closing)
            m_settings->setValue(QStringLiteral("view/swatches"), on);
    });
    // Kept beside the window: a double click on its title would otherwise try to dock it.
    connect(m_swatchDock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (!floating)
            m_swatchDock->setFloating(true);
    });
    toggle->setChecked(false);
    connect(m_selection.get(), &EntrySelection::changed, this, &frmMain::updateEntryActions);
    updateEntryActions();
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_swatchDockPlaced && m_swatchDock->property("wanted").toBool()) {
        m_swatchDockPlaced = true;
        placeSwatchDock();
        m_swatchDock->show();
    }
}

void frmMain::placeSwatchDock()
{
    // Beside the window's right edge, at its top, kept on the screen.
    const QRect frame = frameGeometry();
    QPoint at(frame.right() + 8, frame.top());
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + m_swatchDock->width() > room.right())
            at.setX(std::max(room.left(), room.right() - m_swatchDock->width()));
    }
    m_swatchDock->move(at);
}

QMenu *frmMain::entriesMenu()
{
    if (m_entriesMenu)
        return m_entriesMenu;
    m_entriesMenu = new QMenu(tr("E&ntries"), this);
    m_entriesMenu->setObjectName(QStringLiteral("mnuEntries"));
    m_entriesMenu->menuAction()->setObjectName(QStringLiteral("mnuEntries"));
    QMenu *menu = m_entriesMenu;
    connect(addItem(menu, "mnuGradient", tr("&Gradient..."), {}, false),
            &QAction::triggered,
            this,
            &frmMain::showGradient);
    connect(addItem(menu, "mnuReverse", tr("&Reverse"), {}, false),
            &QAction::triggered,
            this,
            &frmMain::reverseEntries);
    QMenu *sortBy = menu->addMenu(tr("&Sort by"));
    sortBy->setObjectName(QStringLiteral("mnuSortBy"));
    sortBy->menuAction()->setObjectName(QStringLiteral("mnuSortBy"));
    m_actions.insert(QStringLiteral("mnuSortBy"), sortBy->menuAction());
    const struct
    {
        const char *name;
        const char *caption;
        EntryCommands::SortKey key;
    } sorts[] = {{"mnuSortHue", QT_TR_NOOP("&Hue"), EntryCommands::SortKey::Hue},
                 {"mnuSortLum", QT_TR_NOOP("&Luminance"), EntryCommands::SortKey::Luminance},
                 {"mnuSortSat", QT_TR_NOOP("&Saturation"), EntryCommands::SortKey::Saturation}};
    for (const auto &sort : sorts) {
        connect(addItem(sortBy, sort.name, tr(sort.caption), {}, true),
                &QAction::triggered,
                this,
                [this, key = sort.key] { sortEntries(key); });
    }
    connect(addItem(menu, "mnuSwap", tr("S&wap"), {}, false),
            &QAction::triggered,
            this,
            &frmMain::swapEntries);
    connect(addItem(menu, "mnuAdjust", tr("&Adjust..."), {}, false),
            &QAction::triggered,
            this,
            &frmMain::showAdjust);
    menu->addSeparator();
    connect(addItem(menu, "mnuCopyText", tr("&Copy as Text"), {}, true),
            &QAction::triggered,
            this,
            &frmMain::copyEntriesAsText);
    connect(addItem(menu, "mnuPasteText", tr("&Paste"), {}, true),
            &QAction::triggered,
            this,
            &frmMain::pasteEntries);
    menu->addSeparator();
    connect(addItem(menu, "mnuSelectAll", tr("Select A&ll"), {}, true),
            &QAction::triggered,
            m_selection.get(),
            &EntrySelection::selectAll);
    connect(addItem(menu, "mnuSelectNone", tr("Select &None"), {}, true),
            &QAction::triggered,
            m_selection.get(),
            &EntrySelection::clear);
    for (QMenu *m : {menu, sortBy})
        m->setWindowTitle(m->menuAction()->iconText());
    return m_entriesMenu;
}

void frmMain::updateEntryActions()
{
    if (!m_entriesMenu)
        return;
    const int count = m_selection->count();
    m_actions.value("mnuGradient")->setEnabled(count >= 2);
    m_actions.value("mnuReverse")->setEnabled(count >= 2);
    m_actions.value("mnuSortBy")->setEnabled(count >= 2);
    m_actions.value("mnuSwap")->setEnabled(count == 2);
    m_actions.value("mnuAdjust")->setEnabled(count >= 1);
}

void frmMain::showPreviewPalette(const std::optional<Palette> &palette)
{
    m_board->setPreview(palette);
    if (m_preview)
        m_preview->setPreviewPalette(palette);
}

void frmMain::showGradient()
{
    const QList<int> indexes = m_selection->indexes();
    if (indexes.size() < 2)
        return;
    frmGradient dialog(m_document->shownPalette(), indexes, this);
    connect(&dialog, &frmGradient::previewed, this, [this](const Palette &p) { showPreviewPalette(p); });
    showPreviewPalette(dialog.result());
    const bool ok = dialog.exec() == QDialog::Accepted;
    showPreviewPalette(std::nullopt);
    if (ok)
        EntryCommands::gradient(*m_document, indexes, dialog.space());
}

void frmMain::showAdjust()
{
    const QList<int> indexes = m_selection->indexes();
    if (indexes.isEmpty())
        return;
    frmAdjust dialog(m_document->shownPalette(), indexes, this);
    connect(&dialog, &frmAdjust::previewed, this, [this](const Palette &p) { showPreviewPalette(p); });
    const bool ok = dialog.exec() == QDialog::Accepted;
    showPreviewPalette(std::nullopt);
    if (ok)
        EntryCommands::adjust(*m_document, indexes, dialog.adjustment());
}

void frmMain::reverseEntries()
{
    EntryCommands::reverse(*m_document, m_selection->indexes());
}

void frmMain::sortEntries(EntryCommands::SortKey key)
{
    EntryCommands::sort(*m_document, m_selection->indexes(), key);
}

void frmMain::swapEntries()
{
    if (m_selection->count() == 2)
        EntryCommands::swap(*m_document, m_selection->first(), m_selection->last());
}

QList<int> frmMain::entriesToCopy() const
{
    if (!m_selection->isEmpty())
        return m_selection->indexes();
    const int current = m_document->grid().Row() - 1;
    if (current >= 0 && current < PaletteDocument::PaletteRows)
        return {current};
    return {};
}

void frmMain::copyEntriesAsText()
{
    const QList<int> indexes = entriesToCopy();
    if (indexes.isEmpty())
        return;
    QList<PaletteEntry> colours;
    QStringList names;
    for (int i : indexes) {
        colours << m_document->shownColour(i);
        names << m_document->grid().TextMatrix(i + 1, PaletteDocument::ColDescription);
    }
    auto *mime = new QMimeData;
    mime->setText(ColourText::hexLines(colours));
    mime->setData(QLatin1String(ColourText::GimpPaletteMime),
                  ColourText::gimpPalette(colours, names, indexes.front(), tr("Terravane entries")));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void frmMain::pasteEntries()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QString text;
    if (mime && mime->hasFormat(QLatin1String(ColourText::GimpPaletteMime)))
        text = QString::fromUtf8(mime->data(QLatin1String(ColourText::GimpPaletteMime)));
    else if (mime && mime->hasText())
        text = mime->text();
    const ColourText::ReadResult read = ColourText::read(text);
    if (!read.ok()) {
        m_dialogs->message(Dialogs::Icon::Warning,
                           PaletteDocument::AppTitle,
                           tr("Nothing pasted: %1").arg(read.error));
        return;
    }
    const QString said = EntryCommands::paste(*m_document,
                                              read.colours,
                                              read.count,
                                              m_document->grid().Row() - 1,
                                              m_selection->indexes());
    if (!said.isEmpty())
        m_dialogs->message(Dialogs::Icon::Information, PaletteDocument::AppTitle, said);
}

void frmMain::importIntoEntries()
{
    CommonDialog &files = m_document->interchangeDialog();
    files.Filter = PaletteDocument::importFilter();
    if (!files.ShowOpen() || files.FileName.isEmpty())
        return;
    // The selection suggests where the colours go; else the whole palette.
    int from = 0, to = PaletteDocument::PaletteRows - 1;
    if (m_selection->count() > 1) {
        from = m_selection->first();
        to = m_selection->last();
    } else if (m_selection->count() == 1) {
        from = m_selection->first();
    }
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("frmImportRange"));
    ask.setWindowTitle(tr("Import into Entries"));
    auto *layout = new QFormLayout(&ask);
    auto *first = new QSpinBox(&ask);
    auto *last = new QSpinBox(&ask);
    first->setObjectName(QStringLiteral("txtFrom"));
    last->setObjectName(QStringLiteral("txtTo"));
    for (QSpinBox *box : {first, last})
        box->setRange(0, PaletteDocument::PaletteRows - 1);
    first->setValue(from);
    last->setValue(to);
    first->setAccessibleName(tr("First entry"));
    last->setAccessibleName(tr("Last entry"));
    layout->addRow(tr("&From entry:"), first);
    layout->addRow(tr("&To entry:"), last);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    layout->addRow(buttons);
    if (ask.exec() != QDialog::Accepted)
        return;
    m_document->importFile(files.FileName,
                           std::min(first->value(), last->value()),
                           std::max(first->value(), last->value()));
}
