#pragma once

#include "document/Transaction.h"
#include "palette/Palette.h"
#include "palette/PaletteDiff.h"

#include <QList>
#include <QString>

class PaletteDocument;

// Compare With's writes: another palette's colour taken into the one being edited.
namespace TakeTheirs {

// Writes a colour into a palette entry's row as typing it would: the row becomes current (the column
// stays), the undo snapshot keeps the row's colour from before, and hue, saturation, luminance and
// the swatch follow. One step of the history; indexes outside the palette do nothing.
void take(PaletteDocument &document, int index, const PaletteEntry &colour);

// Take All: every listed difference whose entry the other file holds (its first 'count' entries),
// as one step named after the file; the current cell stays.
void takeAll(PaletteDocument &document,
             const QList<PaletteDifference> &differences,
             int count,
             const QString &otherPath);

} // namespace TakeTheirs
