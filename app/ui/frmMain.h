#pragma once

#include "PaletteDocument.h"
#include "QtDialogs.h"
#include "UnsavedWork.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class GridView;
class frmAbout;
class frmCompare;
class frmPreview;
class frmReplace;
class QAction;
class QMenu;
class QSettings;
class RecentFiles;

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

private:
    void buildMenus();
    QAction *addItem(
        QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut, bool enabled);
    void addSeparator(QMenu *menu, const QString &name);
    void buildRecentMenu(QMenu *file);
    void fillRecentMenu();
    void openRecent(const QString &path);
    void gridKeyPress(int keyAscii);
    void layoutGrid();
    void keepWidth();
    void showAbout();
    void showReplace();
    void showTribes();
    void showCompare();
    void showPreview();

    QString m_programDir;
    std::unique_ptr<QtDialogs> m_ownDialogs;
    Dialogs *m_dialogs = nullptr; // never null after construction
    std::unique_ptr<PaletteDocument> m_document;
    std::unique_ptr<UnsavedWork> m_unsaved; // after the document: it goes first and stashes its grid
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<RecentFiles> m_recent;
    QMenu *m_recentMenu = nullptr;
    GridView *m_grid = nullptr;
    frmReplace *m_replace = nullptr; // created on first use, kept for the run
    QHash<QString, QAction *> m_actions;
    QPointer<frmAbout> m_about;
    QPointer<frmCompare> m_compare;
    QPointer<frmPreview> m_preview;
    int m_refusedWidth = 0; // a width the window manager kept after the width was put back
};
