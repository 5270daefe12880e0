#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a small palette of tribe colours. Drawn in code so every size is sharp and
// the installed pictures can be made from the same drawing.
namespace AppIcon {

QImage image(int size);
// The 16 and 32 pixel drawings: cheap enough to set before the first frame.
QIcon small();
// The installed theme's icon of the program (the desktop file's name), else the drawing at every
// size up to 256 pixels.
QIcon icon();
// The drawing at every size up to 256 pixels.
QIcon drawn();

} // namespace AppIcon
