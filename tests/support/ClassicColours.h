#pragma once

#include "palette/Palette.h"

#include <QColor>
#include <QList>
#include <QString>

// The sixteen colours of the classic 16-colour text-mode palette, which several fixtures hold.
inline const char *const Classic16 = "000000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa "
                                     "555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff";

// Entries from a list of rrggbb words, as fixtures and expectations write them.
inline QList<PaletteEntry> colours(const QString &list)
{
    QList<PaletteEntry> out;
    for (const QString &word : list.split(u' ', Qt::SkipEmptyParts)) {
        const QColor c(u'#' + word);
        out.append({std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())});
    }
    return out;
}
