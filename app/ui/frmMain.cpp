#include "frmMain.h"
#include "storage/DescriptionsFile.h"

#include "AccessibleWindows.h"
#include "AppIcon.h"
#include "FirstFrame.h"
#include "GridView.h"
#include "HistoryDock.h"
#include "RecentMenu.h"
#include "SwatchBoard.h"
#include "WindowPlacement.h"
#include "base/PosixName.h"
#include "document/EntrySelection.h"
#include "editors/ArtUsage.h"
#include "editors/ColourText.h"
#include "frmAbout.h"
#include "frmAdjust.h"
#include "frmApplyOrder.h"
#include "frmColoursFromPicture.h"
#include "frmCompare.h"
#include "frmEntryUsage.h"
#include "frmGradient.h"
#include "frmPreview.h"
#include "frmRecover.h"
#include "frmRemap.h"
#include "frmReplace.h"
#include "frmTribes.h"
#include "palette/EntryRange.h"
#include "palette/PaletteFormats.h"
#include "storage/RecentFiles.h"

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
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>

#include <sys/stat.h>

frmMain::frmMain(const QString &programDir, Dialogs *dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("frmMain"));
    AccessibleWindows::install();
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
    m_toolWindows = std::make_unique<WindowPlacement::ToolWindows>(this, *m_settings);
    m_selection = std::make_unique<EntrySelection>();
    m_artUsage = std::make_unique<ArtUsage>(*m_document);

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

    buildSwatches();
    buildMenus();
    connectHistoryItems();
    connect(m_selection.get(), &EntrySelection::changed, this, &frmMain::updateEntryActions);
    updateEntryActions();
    connectUnsavedWork();
    m_grid->setAccessibleName(tr("Palette"));
    menuBar()->setAccessibleName(tr("Menu bar"));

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
    m_closing = true;
    m_toolWindows->keepAll();
    m_toolWindows.reset();
    // Remap writes its settings as it goes, while the settings it was given are still here.
    delete m_remap;
    // The docks hide as the window's widgets go, after this window has stopped being a frmMain.
    for (QDockWidget *dock : findChildren<QDockWidget *>()) {
        dock->disconnect(this);
        dock->toggleViewAction()->disconnect(this);
    }
    // The History window, Apply Order and Entry Usage read the document and its history: they go first.
    delete m_historyDock;
    m_historyDock = nullptr;
    delete m_applyOrder;
    delete m_entryUsage;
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
    connect(m_document.get(), &PaletteDocument::manyEntriesChanged, this, &frmMain::showHowToTakeBack);
}

void frmMain::showUnsavedWorkMessage(const QString &text)
{
    showStatus(text, 0);
}

void frmMain::showStatus(const QString &text, int timeout)
{
    // The bar appears with its first message; the grid gives it the room at once.
    statusBar()->showMessage(text, timeout);
    layout()->activate();
    layoutGrid();
}

void frmMain::showHowToTakeBack(const QString &step)
{
    QAction *back = m_actions.value(QStringLiteral("mnuStepBackward"));
    QString name = step;
    // "Gradient in OKLab: entries 16 to 31" reads on after the colon as "..., entries 16 to 31".
    const qsizetype colon = name.indexOf(QStringLiteral(": "));
    if (colon > 0)
        name.replace(colon, 2, QStringLiteral(", "));
    m_takeBackHint = tr("Step Backward (%1) takes back: %2")
                         .arg(back->shortcut().toString(QKeySequence::NativeText), name);
    showStatus(m_takeBackHint, 15000);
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

std::vector<frmMain::MenuItem> frmMain::menuTable()
{
    using Kind = MenuItem::Kind;
    using Enabling = MenuItem::Enabling;
    PaletteDocument *doc = m_document.get();
    auto menu = [](const char *parent, const char *name, const char *caption, QMenu *own = nullptr) {
        return MenuItem{Kind::Submenu, parent, name, caption, {}, {}, Enabling::Always, own};
    };
    auto item = [](const char *parent,
                   const char *name,
                   const char *caption,
                   QList<QKeySequence> keys,
                   std::function<void()> run,
                   Enabling enabling = Enabling::Always) {
        return MenuItem{Kind::Item, parent, name, caption, std::move(keys), std::move(run), enabling};
    };
    auto line = [](const char *parent, const char *name = nullptr) {
        return MenuItem{Kind::Separator, parent, name};
    };
    auto key = [](QKeyCombination combination) { return QList<QKeySequence>{QKeySequence(combination)}; };
    const auto ctrl = Qt::ControlModifier;

    // clang-format off
    return {
        menu(nullptr, "File", QT_TR_NOOP("&File")),
        item("File", "new", QT_TR_NOOP("&New"), key(ctrl | Qt::Key_N), [this] { newPalette(); }),
        item("File", "Open", QT_TR_NOOP("&Open"), key(ctrl | Qt::Key_O), [this] { openPalette(); }),
        item("File", "Save", QT_TR_NOOP("&Save"), {}, [doc] { doc->Save(); }, Enabling::Later),
        item("File", "Saveas", QT_TR_NOOP("Save &As"), key(ctrl | Qt::Key_S), [doc] { doc->Saveas_Click(); }),
        item("File", "mnuImport", QT_TR_NOOP("&Import..."), {}, [doc] { doc->Import_Click(); }),
        item("File", "mnuExport", QT_TR_NOOP("&Export..."), {}, [doc] { doc->Export_Click(); }),
        item("File", "mnuImportRange", QT_TR_NOOP("Import into Ent&ries..."), {}, [this] { importIntoEntries(); }),
        item("File", "mnuRemap", QT_TR_NOOP("Re&map Picture..."), {}, [this] { showRemap(); }),
        item("File", "mnuRecover", QT_TR_NOOP("Recover &Unsaved Work..."), {}, [this] { m_unsaved->Recover_Click(); }),
        menu("File", "mnuRecent", QT_TR_NOOP("Recen&t Palettes"), m_recentMenu),
        line("File", "line1"),
        // After the menu has closed, so the question before discarding has the screen to itself.
        item("File", "Exit", QT_TR_NOOP("E&xit"), key(ctrl | Qt::Key_Q), [this] {
            QMetaObject::invokeMethod(this, &frmMain::exitProgram, Qt::QueuedConnection);
        }),

        menu(nullptr, "edit", QT_TR_NOOP("&Edit")),
        item("edit", "undo", QT_TR_NOOP("&Undo"), key(ctrl | Qt::Key_Z), [doc] { doc->Undo(); }, Enabling::Later),
        item("edit", "mnuStepBackward", QT_TR_NOOP("Step &Backward"), key(ctrl | Qt::AltModifier | Qt::Key_Z),
             [doc] { doc->stepBackward(); }, Enabling::Later),
        item("edit", "mnuStepForward", QT_TR_NOOP("Step &Forward"),
             {QKeySequence(ctrl | Qt::ShiftModifier | Qt::Key_Z), QKeySequence(ctrl | Qt::Key_Y)},
             [doc] { doc->stepForward(); }, Enabling::Later),
        line("edit", "line2"),
        item("edit", "cut", QT_TR_NOOP("&Cut"), key(ctrl | Qt::Key_X), [doc] { doc->Cut(); }),
        item("edit", "Copy", QT_TR_NOOP("Co&py"), key(ctrl | Qt::Key_C), [doc] { doc->Copy(); }),
        item("edit", "Paste", QT_TR_NOOP("Pa&ste"), key(ctrl | Qt::Key_V), [doc] { doc->Paste(); }, Enabling::Later),
        item("edit", "Replace", QT_TR_NOOP("&Replace"), key(ctrl | Qt::Key_R), [this] { showReplace(); }),
        line("edit", "line3"),
        item("edit", "editcol", QT_TR_NOOP("E&dit Colour"), key(ctrl | Qt::Key_E), [doc] { doc->EditColour(); }),
        item("edit", "mnuTribes", QT_TR_NOOP("Edit &Tribes"), {}, [this] { showTribes(); }),
        line("edit", "line4"),
        item("edit", "mnuCompare", QT_TR_NOOP("Co&mpare With..."), {}, [this] { showCompare(); }),

        // Edit, Entries, also the board's context menu: the commands on the board's selection.
        menu("edit", "mnuEntries", QT_TR_NOOP("E&ntries")),
        item("mnuEntries", "mnuGradient", QT_TR_NOOP("&Gradient..."), {}, [this] { showGradient(); }, Enabling::TwoSelected),
        item("mnuEntries", "mnuReverse", QT_TR_NOOP("&Reverse"), {}, [this] { reverseEntries(); }, Enabling::TwoSelected),
        menu("mnuEntries", "mnuSortBy", QT_TR_NOOP("&Sort by")),
        item("mnuSortBy", "mnuSortHue", QT_TR_NOOP("&Hue"), {}, [this] { sortEntries(EntryCommands::SortKey::Hue); }),
        item("mnuSortBy", "mnuSortLum", QT_TR_NOOP("&Luminance"), {}, [this] { sortEntries(EntryCommands::SortKey::Luminance); }),
        item("mnuSortBy", "mnuSortSat", QT_TR_NOOP("&Saturation"), {}, [this] { sortEntries(EntryCommands::SortKey::Saturation); }),
        item("mnuSortBy", "mnuSortOkLab", QT_TR_NOOP("&OKLab Lightness"), {}, [this] { sortEntries(EntryCommands::SortKey::OkLabLightness); }),
        item("mnuSortBy", "mnuSortUsage", QT_TR_NOOP("&Usage"), {}, [this] { sortEntriesByUsage(); }),
        line("mnuSortBy"),
        // A check that the sorts above follow: highest first while it is on.
        item("mnuSortBy", "mnuSortDescending", QT_TR_NOOP("&Descending"), {}, [] {}),
        item("mnuEntries", "mnuSwap", QT_TR_NOOP("S&wap"), {}, [this] { swapEntries(); }, Enabling::PairSelected),
        item("mnuEntries", "mnuAdjust", QT_TR_NOOP("&Adjust..."), {}, [this] { showAdjust(); }, Enabling::OneSelected),
        line("mnuEntries"),
        item("mnuEntries", "mnuCopyText", QT_TR_NOOP("&Copy as Text"), {}, [this] { copyEntriesAsText(); }),
        item("mnuEntries", "mnuPasteText", QT_TR_NOOP("&Paste"), {}, [this] { pasteEntries(); }),
        line("mnuEntries"),
        // Keys no Part gives; the grid keeps Ctrl+A for its cells.
        item("mnuEntries", "mnuSelectAll", QT_TR_NOOP("Select A&ll"), key(ctrl | Qt::Key_A), [this] { m_selection->selectAll(); }),
        item("mnuEntries", "mnuSelectNone", QT_TR_NOOP("Select &None"), key(ctrl | Qt::ShiftModifier | Qt::Key_A), [this] { m_selection->clear(); }),
        line("mnuEntries"),
        item("mnuEntries", "mnuColoursFromPicture", QT_TR_NOOP("Colours &from Picture..."), {}, [this] { showColoursFromPicture(); }),
        item("mnuEntries", "mnuApplyOrder", QT_TR_NOOP("Apply &Order to Pictures..."), {}, [this] { showApplyOrder(); }),

        menu(nullptr, "view", QT_TR_NOOP("&View")),
        item("view", "mnuPreview", QT_TR_NOOP("&Preview Picture..."), {}, [this] { showPreview(); }),
        item("view", "mnuHistory", QT_TR_NOOP("&History"), {}, [this] { showHistory(); }),
        item("view", "mnuEntryUsage", QT_TR_NOOP("Entry &Usage..."), {}, [this] { showEntryUsage(); }),
        MenuItem{Kind::Existing, "view", "mnuSwatches", QT_TR_NOOP("S&watches"), {}, {}, Enabling::Always,
                 nullptr, m_swatchDock->toggleViewAction()},

        menu(nullptr, "help", QT_TR_NOOP("&Help")),
        item("help", "help2", QT_TR_NOOP("He&lp"), {QKeySequence(Qt::Key_F1)}, [this] { m_document->Help(m_programDir); }),
        item("help", "About", QT_TR_NOOP("&About Terravane Palette Editor"), {}, [this] { showAbout(); }),
    };
    // clang-format on
}

void frmMain::buildMenus()
{
    m_recentMenu = new RecentMenu(*m_recent, this);
    connect(m_recentMenu, &RecentMenu::chosen, this, &frmMain::openRecent);
    connect(m_document.get(), &PaletteDocument::fileUsed, m_recentMenu, &RecentMenu::add);

    QHash<QString, QMenu *> menus;
    for (MenuItem &row : menuTable()) {
        const QString name = QString::fromLatin1(row.name);
        QMenu *into = row.menu ? menus.value(QString::fromLatin1(row.menu)) : nullptr;
        Q_ASSERT(into || (!row.menu && row.kind == MenuItem::Kind::Submenu));
        QAction *action = nullptr;
        switch (row.kind) {
        case MenuItem::Kind::Submenu: {
            QMenu *sub = row.ownMenu ? row.ownMenu
                                     : new QMenu(into ? static_cast<QWidget *>(into) : menuBar());
            sub->setTitle(tr(row.caption));
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            // Assistive technology reads a menu by its window title: the caption without its mnemonic.
            sub->setWindowTitle(sub->menuAction()->iconText());
            if (into)
                into->addMenu(sub);
            else
                menuBar()->addMenu(sub);
            menus.insert(name, sub);
            action = sub->menuAction();
            break;
        }
        case MenuItem::Kind::Separator:
            action = into->addSeparator();
            break;
        case MenuItem::Kind::Existing:
            action = row.action;
            action->setText(tr(row.caption));
            into->addAction(action);
            break;
        case MenuItem::Kind::Item:
            action = into->addAction(tr(row.caption));
            connect(action, &QAction::triggered, this, std::move(row.run));
            break;
        }
        if (!name.isEmpty()) {
            action->setObjectName(name);
            m_actions.insert(name, action);
        }
        action->setShortcuts(row.shortcuts);
        switch (row.enabling) {
        case MenuItem::Enabling::Always:
            break;
        case MenuItem::Enabling::Later:
            action->setEnabled(false);
            break;
        default:
            action->setEnabled(false);
            m_bySelection.insert(action, row.enabling);
        }
    }
    m_entriesMenu = menus.value(QStringLiteral("mnuEntries"));
    m_actions.value(QStringLiteral("mnuSortDescending"))->setCheckable(true);
}

void frmMain::openRecent(const QString &path)
{
    if (!m_document->saveChangesFirst(PaletteDocument::Leaving::Opening))
        return;
    // As File, Open with this file chosen; a palette gone from its place leaves the list.
    struct stat st
    {};
    if (!m_document->openFile(path).ok() && !PosixName::statOf(path, st))
        m_recentMenu->remove(path);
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
        m_toolWindows->manage(m_compare);
    }
    m_compare->setOther(read.palette, path, read.count);
    m_compare->show();
    m_compare->raise();
    m_compare->activateWindow();
}

void frmMain::showPreview()
{
    // One Preview window, kept when closed so it comes back with its picture, zoom and vision.
    if (!m_preview) {
        m_preview = new frmPreview(*m_document, *m_dialogs, this);
        m_toolWindows->manage(m_preview);
    }
    if (!m_preview->isVisible() && m_preview->picturePath().isEmpty() && !m_preview->choosePicture())
        return;
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void frmMain::showRemap()
{
    // One Remap window, kept when closed so it comes back with its picture and settings.
    if (!m_remap) {
        m_remap = new frmRemap(*m_document, *m_dialogs, *m_settings, this);
        m_toolWindows->manage(m_remap);
    }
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

frmApplyOrder *frmMain::showApplyOrder()
{
    // One window, kept when closed so it comes back with its pictures and folder.
    if (!m_applyOrder) {
        m_applyOrder = new frmApplyOrder(*m_document, *m_dialogs, this);
        closeOnEscape(m_applyOrder);
        m_toolWindows->manage(m_applyOrder);
    }
    m_applyOrder->show();
    m_applyOrder->raise();
    m_applyOrder->activateWindow();
    return m_applyOrder;
}

frmEntryUsage *frmMain::showEntryUsage()
{
    if (!m_entryUsage) {
        m_entryUsage = new frmEntryUsage(*m_document, *m_dialogs, *m_artUsage, m_board, this);
        closeOnEscape(m_entryUsage);
        m_toolWindows->manage(m_entryUsage);
    }
    // The board shows the usage beside the list.
    if (m_swatchDock && !m_swatchDock->isVisible())
        m_swatchDock->show();
    m_entryUsage->show();
    m_entryUsage->raise();
    m_entryUsage->activateWindow();
    if (!m_artUsage->has() && !m_entryUsage->counting())
        m_entryUsage->chooseFolder();
    return m_entryUsage;
}

void frmMain::sortEntriesByUsage()
{
    if (!m_artUsage->has()) {
        frmEntryUsage *window = showEntryUsage();
        if (!window->counting())
            return;
        // Sorts once the art is counted, the selection as it is then.
        connect(
            window,
            &frmEntryUsage::counted,
            this,
            [this] {
                if (m_artUsage->has())
                    EntryCommands::sortByUsage(*m_document, m_selection->indexes(), m_artUsage->usage());
            },
            Qt::SingleShotConnection);
        return;
    }
    EntryCommands::sortByUsage(*m_document, m_selection->indexes(), m_artUsage->usage());
}

frmColoursFromPicture *frmMain::showColoursFromPicture(const QString &range)
{
    // The board's selection is what the command works on, as every command of the Entries menu does.
    QString offered = range;
    if (offered.isEmpty() && !m_selection->isEmpty()) {
        EntryRange::Entries entries;
        for (int i : m_selection->indexes())
            entries.set(std::size_t(i));
        offered = EntryRange::text(entries);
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

void frmMain::connectHistoryItems()
{
    const QUndoStack *history = &m_document->history();
    connect(history, &QUndoStack::indexChanged, this, &frmMain::updateStepItems);
    // Once the step is taken back (or the history moves elsewhere) the hint no longer holds.
    connect(history, &QUndoStack::indexChanged, this, [this] {
        if (!m_takeBackHint.isEmpty() && m_document->history().index() < m_document->history().count()
            && statusBar()->currentMessage() == m_takeBackHint) {
            statusBar()->clearMessage();
            m_takeBackHint.clear();
        }
    });
    connect(history, &QUndoStack::undoTextChanged, this, &frmMain::updateStepItems);
    connect(history, &QUndoStack::redoTextChanged, this, &frmMain::updateStepItems);
    connect(m_document.get(), &PaletteDocument::historyTrimmed, this, &frmMain::updateStepItems);
    connect(m_document.get(), &PaletteDocument::statusMessage, this, &frmMain::showUnsavedWorkMessage);
    updateStepItems();
}

void frmMain::makeHistoryWindow()
{
    // Made when first shown: a dock and its list cost the first frame time.
    m_historyDock = new HistoryDock(*m_document, this);
    addDockWidget(Qt::RightDockWidgetArea, m_historyDock);
    // It opens floating beside the window, so the grid keeps its width until the user docks it.
    m_historyDock->setFloating(true);
    m_historyDock->hide();
    closeOnEscape(m_historyDock);
    m_toolWindows->manage(m_historyDock);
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
    // As tall as the grid the first time; the tool windows' keeper puts it beside the window and
    // the others, or where the user left it.
    if (!m_historyDock->isVisible() && m_historyDock->isFloating()
        && !m_historyDock->property("tpePlaced").toBool())
        m_historyDock->resize(260, geometry().height());
    m_historyDock->show();
    m_historyDock->raise();
    m_historyDock->activateWindow();
}

QListView *frmMain::historyView() const
{
    return m_historyDock ? m_historyDock->view() : nullptr;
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
    if (m_document->saveChangesFirst(PaletteDocument::Leaving::New))
        m_document->New();
}

void frmMain::openPalette()
{
    if (m_document->saveChangesFirst(PaletteDocument::Leaving::Opening))
        m_document->Open_Click();
}

void frmMain::exitProgram()
{
    if (!m_document->saveChangesFirst())
        return;
    m_closeAsked = true;
    // Quitting closes the windows in no fixed order: the board going first is not the user
    // turning it off.
    m_closing = true;
    QCoreApplication::quit();
}

void frmMain::dropPalette(const QString &path)
{
    // An import adds a step and loses nothing; a palette that opens replaces the grid.
    if (detectPaletteFileFormat(path) == PaletteFormat::Game
        && !m_document->saveChangesFirst(PaletteDocument::Leaving::Opening))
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
    // It shows after the window does and must not take the keyboard from it (or from a window
    // opened meanwhile).
    m_swatchDock->setAttribute(Qt::WA_ShowWithoutActivating);
    m_swatchDock->resize(m_board->sizeHint() + QSize(8, 24));
    m_board->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_board, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int index = m_board->entryAt(pos);
        // A right click outside the selection selects the entry under it first.
        if (index >= 0 && !m_selection->contains(index))
            m_selection->select(index);
        entriesMenu()->popup(m_board->mapToGlobal(pos));
    });

    // View, Swatches (the menu table puts it there).
    QAction *toggle = m_swatchDock->toggleViewAction();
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
    closeOnEscape(m_swatchDock);
    m_toolWindows->manage(m_swatchDock);
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_swatchDockPlaced && m_swatchDock->property("wanted").toBool()) {
        m_swatchDockPlaced = true;
        m_swatchDock->show();
    }
}

void frmMain::closeOnEscape(QWidget *window)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, window, &QWidget::close);
}

QMenu *frmMain::entriesMenu()
{
    return m_entriesMenu;
}

void frmMain::updateEntryActions()
{
    const int count = m_selection->count();
    for (auto it = m_bySelection.cbegin(); it != m_bySelection.cend(); ++it) {
        bool on = false;
        switch (it.value()) {
        case MenuItem::Enabling::OneSelected:
            on = count >= 1;
            break;
        case MenuItem::Enabling::TwoSelected:
            on = count >= 2;
            break;
        case MenuItem::Enabling::PairSelected:
            on = count == 2;
            break;
        default:
            on = true;
        }
        it.key()->setEnabled(on);
    }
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
    const bool descending = m_actions.value(QStringLiteral("mnuSortDescending"))->isChecked();
    EntryCommands::sort(*m_document,
                        m_selection->indexes(),
                        key,
                        descending ? EntryCommands::SortOrder::Descending
                                   : EntryCommands::SortOrder::Ascending);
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
    const int current = m_document->currentEntry();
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
        names << m_document->text(i, PaletteDocument::ColDescription);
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
                                              m_document->currentEntry(),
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
