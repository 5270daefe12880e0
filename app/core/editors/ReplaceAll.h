#pragma once

#include "editors/ReplaceBoxes.h"

#include <QString>

class Dialogs;
class PaletteDocument;

// Find and replace over a range of palette indices, as the Replace window's OK runs it: the rows
// replaced as one step of the history, then the count in a message box.
namespace ReplaceAll {

// The message for a run that replaced count rows.
QString resultText(int count);

// Walks the palette from the boxes' From entry to their To entry, finds the entries whose values in
// the boxes' mode match the Find What texts ("?" matches anything, anything else only the same text,
// character for character), writes the Replace With texts into them unchanged ("?" keeps the cell)
// and brings each replaced row's other colour space and swatch into line, taking the undo snapshot
// first. Returns the number of entries replaced. The current row ends on the last entry of the range
// when any was visited; the column never moves.
int replace(PaletteDocument &document, const ReplaceBoxes::State &state);

// Runs replace, shows the result and returns the number of rows replaced.
int run(PaletteDocument &document, Dialogs &dialogs, const ReplaceBoxes::State &state);

} // namespace ReplaceAll
