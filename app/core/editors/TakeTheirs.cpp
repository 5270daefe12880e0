/*
 * Copies colours from another palette into the document, each call committing a single history
 * step. A single entry goes in as three channel texts followed by the document's own colour-change
 * handling, which also makes its row current. A list goes in as whole colours and leaves the
 * current cell alone.
 */
#include "editors/TakeTheirs.h"

#include "base/NumberText.h"
#include "document/PaletteDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace TakeTheirs {

void take(PaletteDocument &document, int index, const PaletteEntry &colour)
{
    if (index < 0 || index >= PaletteDocument::PaletteRows)
        return;
    Transaction step(document, {index});
    {
        GridModel::Batch batch(document.grid());
        document.setCurrentEntry(index);
        step.writeText(index, PaletteDocument::ColRed, NumberText::text(colour.red));
        step.writeText(index, PaletteDocument::ColGreen, NumberText::text(colour.green));
        step.writeText(index, PaletteDocument::ColBlue, NumberText::text(colour.blue));
    }
    // All three channels must be in their cells by now, because hue, saturation and luminance are
    // derived from them.
    document.Colour_Changed(PaletteDocument::Side::Rgb);
    step.commit(QCoreApplication::translate("PaletteDocument", "Take Theirs at entry %1").arg(index));
}

void takeAll(PaletteDocument &document,
             const QList<PaletteDifference> &differences,
             int count,
             const QString &otherPath)
{
    if (differences.isEmpty())
        return;
    Transaction step(document);
    {
        GridModel::Batch batch(document.grid());
        for (const PaletteDifference &d : differences) {
            // With a count of 16, a difference at entry 20 is skipped: the other file has no
            // colour there.
            if (d.index < count)
                step.writeColour(d.index, d.theirs);
        }
    }
    step.commit(
        QCoreApplication::translate("frmCompare", "Take All from %1").arg(QFileInfo(otherPath).fileName()));
}

} // namespace TakeTheirs
