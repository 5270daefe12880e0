#pragma once

#include "editors/ReplaceBoxes.h"

#include <QString>

class Dialogs;
class PaletteDocument;

// Find and replace over a range of palette indices, as the Replace window's OK runs it: the
// document's replaceAll, then the count in a message box.
namespace ReplaceAll {

// The message for a run that replaced count rows.
QString resultText(int count);

// Runs Replace All on the document (see PaletteDocument::replaceAll), shows the result and returns
// the number of rows replaced.
int run(PaletteDocument &document, Dialogs &dialogs, const ReplaceBoxes::State &state);

} // namespace ReplaceAll
