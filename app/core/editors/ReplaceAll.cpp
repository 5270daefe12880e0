#include "editors/ReplaceAll.h"

#include "base/Dialogs.h"
#include "base/NumberText.h"
#include "document/PaletteDocument.h"

#include <QCoreApplication>

namespace ReplaceAll {

QString resultText(int count)
{
    if (count == 0)
        return QCoreApplication::translate("ReplaceAll", "No matching colours found in selected rows");
    return QCoreApplication::translate("ReplaceAll", "%1 colours replaced").arg(NumberText::text(count));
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
