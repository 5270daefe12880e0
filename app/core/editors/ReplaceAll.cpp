#include "editors/ReplaceAll.h"

#include "base/Dialogs.h"
#include "base/NumberText.h"
#include "document/PaletteDocument.h"
#include "document/Transaction.h"

#include <QCoreApplication>

namespace ReplaceAll {

QString resultText(int count)
{
    if (count == 0)
        return QCoreApplication::translate("ReplaceAll", "No matching colours found in selected rows");
    return QCoreApplication::translate("ReplaceAll", "%1 colours replaced").arg(NumberText::text(count));
}

int replace(PaletteDocument &document, const ReplaceBoxes::State &state)
{
    using Side = PaletteDocument::Side;
    // The window corrects every box before a run; correcting again changes nothing then, and keeps a
    // caller that did not from writing texts into the palette that are no numbers.
    const ReplaceBoxes::State boxes = ReplaceBoxes::validated(state);

    const int firstChannel = boxes.rgbMode ? ReplaceBoxes::Red : ReplaceBoxes::Hue;
    const int firstColumn = boxes.rgbMode ? PaletteDocument::ColRed : PaletteDocument::ColHue;
    const Side side = boxes.rgbMode ? Side::Rgb : Side::Hsl;

    // Validated row texts read as 0..255; 3.5 to 3.4 reads as 4 to 3 and walks nothing.
    const int last = NumberText::toInt16OrZero(boxes.toRow);
    const int first = NumberText::toInt16OrZero(boxes.fromRow);

    QList<int> indexes;
    for (int index = first; index <= last; ++index)
        indexes << index;
    Transaction step(document, indexes);

    int count = 0;
    {
        // The view repaints once for the whole run.
        GridModel::Batch batch(document.grid());
        for (int index = first; index <= last; ++index) {
            document.setCurrentEntry(index);
            bool matches = true;
            for (int i = 0; i < 3 && matches; ++i) {
                const QString &find = boxes.find[firstChannel + i];
                matches = find == ReplaceBoxes::Wildcard || document.text(index, firstColumn + i) == find;
            }
            if (!matches)
                continue;
            ++count;
            for (int i = 0; i < 3; ++i) {
                const QString &with = boxes.with[firstChannel + i];
                if (with != ReplaceBoxes::Wildcard)
                    step.writeText(index, firstColumn + i, with);
            }
            // Colour_Changed takes the snapshot while the swatch still shows the old colour, then derives
            // the other colour space from the cells just written and repaints the swatch.
            document.Colour_Changed(side);
        }
    }
    step.commit(count == 1 ? QCoreApplication::translate("PaletteDocument",
                                                         "Replace All: 1 entry\nReplace All (1 entry)")
                           : QCoreApplication::translate("PaletteDocument",
                                                         "Replace All: %1 entries\nReplace All (%1 entries)")
                                 .arg(count));
    return count;
}

int run(PaletteDocument &document, Dialogs &dialogs, const ReplaceBoxes::State &state)
{
    const int count = replace(document, state);
    // The view has repainted the whole run before the result is shown.
    dialogs.message(Dialogs::Icon::Information, PaletteDocument::AppTitle, resultText(count));
    document.Set_UnDo();
    return count;
}

} // namespace ReplaceAll
