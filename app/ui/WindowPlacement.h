#pragma once

#include <QList>
#include <QRect>
#include <QSize>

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

// Moves (and, where it must, narrows) a top-level window before it is first shown, beside the main
// window, keeping that window's menu bar and grid value columns in view.
void placeBeside(QWidget *window, QWidget *main);

} // namespace WindowPlacement
