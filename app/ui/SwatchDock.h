#pragma once

#include <QDockWidget>

#include <functional>

class EntrySelection;
class PaletteDocument;
class QMenu;
class QSettings;
class SwatchBoard;

// View, Swatches: the board as a tool window of its own beside the main window, never docked into
// it. Its toggle (toggleViewAction) is remembered in the settings as the user sets it while the
// main window shows; a right click on the board pops up the Entries menu.
class SwatchDock : public QDockWidget
{
    Q_OBJECT

public:
    // remembering tells whether a change of the toggle is the user's (not the window's closing).
    SwatchDock(PaletteDocument &document,
               EntrySelection &selection,
               QSettings &settings,
               const std::function<QMenu *()> &entriesMenu,
               const std::function<bool()> &remembering,
               QWidget *parent);

    SwatchBoard *board() const { return m_board; }
    // The state the settings ask for, shown once the main window shows.
    bool wanted() const { return m_wanted; }

private:
    SwatchBoard *m_board = nullptr;
    bool m_wanted = true;
};
