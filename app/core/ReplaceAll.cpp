#include "ReplaceAll.h"

#include "Dialogs.h"
#include "NumberText.h"
#include "PaletteDocument.h"

namespace ReplaceAll {

QString resultText(int count)
{
    if (count == 0)
        return NoMatchText;
    return NumberText::text(count) + QStringLiteral(" colours replaced");
}

int run(PaletteDocument &document, Dialogs &dialogs, const ReplaceBoxes::State &state)
{
    const int count = document.replaceAll(state);
    // The view has repainted the whole run before the result is shown.
    dialogs.message(Dialogs::Icon::Information, PaletteDocument::AppTitle, resultText(count));
    document.Set_UnDo();
    return count;
}

} // namespace ReplaceAll
