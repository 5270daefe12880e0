#include "frmMain.h"

#include "AppIcon.h"
#include "FirstFrame.h"
#include "GridView.h"
#include "PaletteFormats.h"
#include "RecentFiles.h"
#include "frmAbout.h"
#include "frmCompare.h"
#include "frmPreview.h"
#include "frmReplace.h"
#include "frmTribes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>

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

    // Resizable frame with a minimise button but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The small drawings only: the large sizes cost the first frame time, so they come after it.
    setWindowIcon(AppIcon::small());
    setWindowTitle(m_document->title());

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(central);
    m_grid = new GridView(central);
    m_grid->setGridModel(&m_document->grid());

    buildMenus();
    m_grid->setAccessibleName(tr("Palette"));
    menuBar()->setAccessibleName(tr("Menu bar"));
    // Assistive technology reads a menu by its window title: the caption without its mnemonic.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        menu->setWindowTitle(menu->menuAction()->iconText());

    connect(m_document.get(), &PaletteDocument::titleChanged, this, &QWidget::setWindowTitle);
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
    setFixedWidth(DesignClientWidth);
    setMinimumHeight(menuBar()->sizeHint().height() + 3 * m_grid->verticalHeader()->defaultSectionSize());
    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
    m_grid->setFocus();
    setAcceptDrops(true);
}

frmMain::~frmMain() = default;

namespace {

// The one local file a drag carries; empty for anything else.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return {};
    return mime->urls().first().toLocalFile();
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
        m_document.get(), [doc = m_document.get(), path] { doc->dropFile(path); }, Qt::QueuedConnection);
}

void frmMain::startUnsavedWork()
{
    m_unsaved->start();
}

void frmMain::offerRecovery()
{
    m_unsaved->offerRecovery();
}

void frmMain::Load()
{
    m_document->Load(m_programDir);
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
            doc,
            &PaletteDocument::New);
    connect(addItem(file, "Open", tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), true),
            &QAction::triggered,
            doc,
            &PaletteDocument::Open_Click);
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
    connect(addItem(file, "mnuRecover", tr("Recover &Unsaved Work..."), {}, true),
            &QAction::triggered,
            m_unsaved.get(),
            &UnsavedWork::Recover_Click);
    buildRecentMenu(file);
    addSeparator(file, "line1");
    connect(addItem(file, "Exit", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), true),
            &QAction::triggered,
            qApp,
            &QCoreApplication::quit,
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
    for (const QChar c : QDir::toNativeSeparators(path)) {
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
        item->setToolTip(QDir::toNativeSeparators(files[i]));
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
    // As File, Open with this file chosen; a palette gone from its place leaves the list.
    if (!m_document->openFile(path) && !QFileInfo::exists(path)) {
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
    m_grid->setGeometry(0, 0, DesignClientWidth, centralWidget()->height());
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
    if (width() == DesignClientWidth || isMinimized()) {
        m_refusedWidth = 0;
        return;
    }
    if (width() == m_refusedWidth)
        return;
    m_refusedWidth = width();
    resize(DesignClientWidth, height());
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, taking the Replace and About windows with it.
    event->accept();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
