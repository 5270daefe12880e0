#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a small palette of tribe colours. Drawn in code so every size is sharp and
// the installed pictures can be made from the same drawing.
namespace AppIcon {

QImage image(int size);
QIcon icon();

} // namespace AppIcon
