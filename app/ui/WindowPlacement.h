#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QSettings;
class QWidget;

// Where the Compare and Preview windows open: beside the main window, whole on its screen, and
// never over the parts of it that a user watches while working in them.
namespace WindowPlacement {

// A window frame of `size` beside `main` (a frame) on `screen` (its available area): to the right,
// else to the left, else narrowed down to `minimum` width to fit either side. Where there is no room
// beside it, the window may cover the main window but none of the keepClear rectangles (its menu bar,
// its value columns); where even that fails, it only stays on the screen.
QRect beside(const QRect &main,
             const QList<QRect> &keepClear,
             const QSize &size,
             const QSize &minimum,
             const QRect &screen);

// As beside(), with the tool windows already open (`taken`) left uncovered too: the window stands
// beside the main window or beside one of them, nearest the main window first, right before left,
// top first; with no such room it goes where beside() puts it, clear of them where it can be, the
// main window's kept parts giving way before they do.
QRect besideOthers(const QRect &main,
                   const QList<QRect> &taken,
                   const QList<QRect> &keepClear,
                   const QSize &size,
                   const QSize &minimum,
                   const QRect &screen);

// Moves (and, where it must, narrows) a top-level window before it is first shown, beside the main
// window and the other open tool windows (`taken`, frames), keeping the main window's menu bar and
// grid value columns in view.
void placeBeside(QWidget *window, QWidget *main, const QList<QRect> &taken = {});

// The main window's tool windows (History, the board, Compare, Preview, Remap): each opens the first
// time beside the main window and beside the others open then, and after that where the user last
// put it, in this run and the next (kept in settings under "windows/" and its object name), as long
// as that place is still whole on a screen. Docked windows are left to the main window.
class ToolWindows : public QObject
{
public:
    ToolWindows(QWidget *main, QSettings &settings);
    void manage(QWidget *window);
    // Keeps where every open tool window stands (the program is closing).
    void keepAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(QWidget *window);
    void keep(QWidget *window);
    QWidget *m_main;
    QSettings &m_settings;
    QList<QPointer<QWidget>> m_windows;
};

} // namespace WindowPlacement
