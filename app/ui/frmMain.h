#pragma once

#include "QtDialogs.h"
#include "document/PaletteDocument.h"
#include "editors/EntryCommands.h"
#include "storage/UnsavedWork.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class ArtUsage;
class EntrySelection;
class frmApplyOrder;
class frmEntryUsage;
class GridView;
class HistoryDock;
class QDockWidget;
class SwatchBoard;
class frmAbout;
class frmCompare;
class frmPreview;
class frmRemap;
class frmReplace;
class QAction;
class QDockWidget;
class QListView;
class QMenu;
class QSettings;
class RecentFiles;
class RecentMenu;
namespace WindowPlacement {
class ToolWindows;
}

// The main window: the palette grid and the menus that lead to every command. It routes menu items,
// shortcuts and the grid's events to the palette document and shows the document's state.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    // dialogs: the modal dialogs to use, the window's own Qt dialogs when null. programDir: the folder
    // holding Descriptions.txt and Readme-help.txt.
    explicit frmMain(const QString &programDir, Dialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~frmMain() override;

    // Start-up: lays out the grid and reads the descriptions; a failure is reported before the
    // window is first shown.
    void Load();
    // Centres the window on its screen; before the window is shown its frame is not known yet, and
    // the window itself is centred.
    void centreOnScreen();
    // Shows the window for the first time, centred on its screen before it is shown, so that it
    // opens in its place and paints once.
    void showCentred();
    // The program's start: shown centred, then, just after the first frame, the full-size icon, the
    // unsaved-work copy, the recovery question and last `then` (a file named on the command line).
    void showAtStart(std::function<void()> then = {});

    PaletteDocument &document() { return *m_document; }
    UnsavedWork &unsavedWork() { return *m_unsaved; }

    // Keeps unsaved work from now on (the program, after Load): see UnsavedWork::start.
    void startUnsavedWork();
    // After the window shows: asks once whether to restore work a killed run left behind.
    void offerRecovery();
    GridView *Grid1() const { return m_grid; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // The About window while it is open.
    frmAbout *aboutWindow() const;
    // The Compare and Preview windows while they exist.
    frmCompare *compareWindow() const;
    frmPreview *previewWindow() const;
    // The History window (a dock, floating beside the grid until docked) and its list; null until
    // View, History first shows them.
    HistoryDock *historyWindow() const { return m_historyDock; }
    QListView *historyView() const;

    // The Edit menu's Entries submenu, built on first call: the commands on the board's selection.
    QMenu *entriesMenu();
    EntrySelection &selection() { return *m_selection; }
    SwatchBoard *swatchBoard() const { return m_board; }
    QDockWidget *swatchDock() const { return m_swatchDock; }
    // Shows a palette in the board and the Preview Picture window in place of the grid's while a
    // dialog previews a change; the grid's again when nothing is given.
    void showPreviewPalette(const std::optional<Palette> &palette);

    // The Entries commands, as the menu runs them.
    void showGradient();
    void showAdjust();
    void reverseEntries();
    void sortEntries(EntryCommands::SortKey key);
    void swapEntries();
    void copyEntriesAsText();
    void pasteEntries();
    void importIntoEntries();
    frmRemap *remapWindow() const;
    // Edit, Entries, Apply Order to Pictures, and View, Entry Usage: their windows, made on first use.
    frmApplyOrder *showApplyOrder();
    frmEntryUsage *showEntryUsage();
    // Edit, Entries, Sort by, Usage: the selected entries by the chosen art's usage, most used first;
    // asks for the art first when none is chosen.
    void sortEntriesByUsage();
    ArtUsage &artUsage() { return *m_artUsage; }
    // Edit, Entries, Colours from Picture: the dialog, offering range ("128..191") or the rows
    // selected in the grid when range is empty. It is shown without blocking and returned.
    class frmColoursFromPicture *showColoursFromPicture(const QString &range = {});

    // Operations other windows use.
    void Open_Click() { m_document->Open_Click(); }
    void Saveas_Click() { m_document->Saveas_Click(); }
    void Colour_Changed(PaletteDocument::Side side = PaletteDocument::Side::ByCurrentColumn)
    {
        m_document->Colour_Changed(side);
    }
    void Set_UnDo() { m_document->Set_UnDo(); }

    static constexpr int DesignClientWidth = 703;  // 10545 twips
    static constexpr int DesignClientHeight = 497; // 7455 twips

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A palette file dropped on the window opens (the game's) or imports (any other format).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // One row of the menus. The window's menus are built from one table (menuTable()), in its order:
    // a new command is one row there.
    struct MenuItem
    {
        enum class Kind { Item, Separator, Submenu, Existing };
        // When the item can be chosen: always; off at start and set by the document's or the history's
        // signals; or by how many entries are selected on the board.
        enum class Enabling { Always, Later, OneSelected, TwoSelected, PairSelected };
        Kind kind = Kind::Item;
        const char *menu = nullptr;    // object name of the menu it goes into; none: the menu bar
        const char *name = nullptr;    // object name: how the code and the tests find it
        const char *caption = nullptr; // untranslated, in frmMain's context
        QList<QKeySequence> shortcuts;
        std::function<void()> run;
        Enabling enabling = Enabling::Always;
        QMenu *ownMenu = nullptr;  // Submenu: a menu of its own class, else a plain QMenu is made
        QAction *action = nullptr; // Existing: an action made elsewhere (a dock's toggle)
    };
    std::vector<MenuItem> menuTable();
    void buildMenus();
    void openRecent(const QString &path);
    void gridKeyPress(int keyAscii);
    void layoutGrid();
    void keepWidth();
    void showAbout();
    void showReplace();
    void showTribes();
    void showCompare();
    void showPreview();
    // Unsaved work's list of kept copies, and its messages in the status bar.
    void connectUnsavedWork();
    void showUnsavedWorkMessage(const QString &text);
    // After a step over many entries: which command takes it back, as Ctrl+Z does not.
    void showHowToTakeBack(const QString &step);
    void showStatus(const QString &text, int timeout);
    void buildSwatches();
    // Esc closes a tool window, as it closes Compare and Preview.
    void closeOnEscape(QWidget *window);
    void updateEntryActions();
    // The selected entries, or the current one when none is selected.
    QList<int> entriesToCopy() const;
    void showRemap();

    // The history: Step Backward and Forward in the Edit menu, View, History, the title's mark of
    // unsaved changes, and the question before anything unsaved would be lost.
    void connectHistoryItems();
    void updateStepItems();
    void showHistory();
    void makeHistoryWindow();
    void keepWidthForHistory();
    int designWidth() const;
    // The grid's width: the design's, or more where the headings need wider columns.
    int clientWidth() const;
    void newPalette();
    void openPalette();
    void exitProgram();
    void dropPalette(const QString &path);
    QString m_programDir;
    std::unique_ptr<QtDialogs> m_ownDialogs;
    // Before m_unsaved, which asks it.
    std::unique_ptr<RecoveryChooser> m_recoveryChooser;
    Dialogs *m_dialogs = nullptr; // never null after construction
    std::unique_ptr<PaletteDocument> m_document;
    std::unique_ptr<UnsavedWork> m_unsaved; // after the document: it goes first and stashes its grid
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<RecentFiles> m_recent;
    // After m_settings, which it writes to, and gone before it.
    std::unique_ptr<WindowPlacement::ToolWindows> m_toolWindows;
    RecentMenu *m_recentMenu = nullptr;
    GridView *m_grid = nullptr;
    frmReplace *m_replace = nullptr; // created on first use, kept for the run
    QHash<QString, QAction *> m_actions;
    QHash<QAction *, MenuItem::Enabling> m_bySelection; // the items that follow the board's selection
    QPointer<frmAbout> m_about;
    QPointer<frmCompare> m_compare;
    QPointer<frmPreview> m_preview;
    std::unique_ptr<EntrySelection> m_selection;
    SwatchBoard *m_board = nullptr;
    QDockWidget *m_swatchDock = nullptr;
    QMenu *m_entriesMenu = nullptr;
    bool m_swatchDockPlaced = false;
    bool m_closing = false; // the board hides with the window then, which is no choice of the user's
    QPointer<frmRemap> m_remap;
    std::unique_ptr<ArtUsage> m_artUsage;
    QPointer<frmApplyOrder> m_applyOrder;
    QPointer<frmEntryUsage> m_entryUsage;
    int m_refusedWidth = 0; // a width the window manager kept after the width was put back
    HistoryDock *m_historyDock = nullptr;
    QString m_takeBackHint;    // the status bar's hint after a step over many entries, while it shows
    bool m_closeAsked = false; // Exit has asked already: closing the window does not ask again
};
