#pragma once

#include "ReplaceBoxes.h"

#include <QString>

class PaletteDocument;

// Find and replace over a range of palette indices. Walks the palette rows from the Replace window's
// From row to its To row, finds the rows whose values in the window's mode match the Find What texts
// ("?" matches anything, anything else only the same text, character for character), writes the
// Replace With texts into them unchanged ("?" keeps the cell), brings each replaced row's other colour
// space and swatch into line, and reports the count in a message box.
namespace ReplaceAll {

inline const QString NoMatchText = QStringLiteral("No matching colours found in selected rows");

// The message for a run that replaced count rows.
QString resultText(int count);

// Runs Replace All on the document's grid and returns the number of rows replaced. The grid's current
// row ends on the last row of the range when any was visited; its current column never moves.
int run(PaletteDocument &document, const ReplaceBoxes::State &state);

} // namespace ReplaceAll
