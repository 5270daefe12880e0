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

int run(PaletteDocument &document, const ReplaceBoxes::State &state)
{
    // The window corrects every box before a run; correcting again changes nothing then, and keeps a
    // caller that did not from writing texts into the palette that are no numbers.
    const ReplaceBoxes::State boxes = ReplaceBoxes::validated(state);
    GridModel &grid = document.grid();

    const int firstChannel = boxes.rgbMode ? ReplaceBoxes::Red : ReplaceBoxes::Hue;
    const int firstColumn = boxes.rgbMode ? PaletteDocument::ColRed : PaletteDocument::ColHue;
    const PaletteDocument::Side side = boxes.rgbMode ? PaletteDocument::Side::Rgb
                                                     : PaletteDocument::Side::Hsl;

    // Validated row texts read as 0..255; 3.5 to 3.4 reads as 4 to 3 and walks nothing.
    const int last = NumberText::toInt16OrZero(boxes.toRow);
    const int first = NumberText::toInt16OrZero(boxes.fromRow);

    int count = 0;
    grid.beginBatch();
    for (int index = first; index <= last; ++index) {
        const int row = index + 1;
        grid.setRow(row);
        bool matches = true;
        for (int i = 0; i < 3 && matches; ++i) {
            const QString &find = boxes.find[firstChannel + i];
            matches = find == ReplaceBoxes::Wildcard || grid.TextMatrix(row, firstColumn + i) == find;
        }
        if (!matches)
            continue;
        ++count;
        for (int i = 0; i < 3; ++i) {
            const QString &with = boxes.with[firstChannel + i];
            if (with != ReplaceBoxes::Wildcard)
                grid.setTextMatrix(row, firstColumn + i, with);
        }
        // Colour_Changed takes the snapshot while the swatch still shows the old colour, then derives
        // the other colour space from the cells just written and repaints the swatch.
        document.Colour_Changed(side);
    }
    // The view repaints once for the whole run, before the result is shown.
    grid.endBatch();

    document.dialogs().message(Dialogs::Icon::Information, PaletteDocument::AppTitle, resultText(count));
    document.Set_UnDo();
    return count;
}

} // namespace ReplaceAll
