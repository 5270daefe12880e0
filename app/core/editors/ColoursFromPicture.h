#pragma once

#include "palette/EntryRange.h"
#include "palette/Palette.h"

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>

class PaletteDocument;

// Fills a range of palette entries with the colours that best represent a picture, through the
// libimagequant quantizer. The entries outside the range go in as fixed colours, so the new ones fill
// the palette's gaps instead of repeating what it already holds. Built into its own library, which
// links libimagequant (GPL-3+); the rest of the core does not.
namespace ColoursFromPicture {

struct Result
{
    // The new colours for entries first, first + 1...: at most the range's size (fewer when the
    // picture holds fewer new colours), darkest first by relative luminance.
    QList<PaletteEntry> colours;
    QString error; // a sentence for the user, empty on success
    bool ok() const { return error.isEmpty(); }
};

// first..last: the range to fill, within 0..255.
Result quantize(const QImage &picture, const Palette &palette, int first, int last);

// The same for any entries, as a text of entries gives them ("0..215, 248..255"): the colours are
// for the entries lowest first. cancel, when given, is looked at as the quantizer goes and stops it
// with an error; progress, when given, receives a percentage.
Result quantize(const QImage &picture,
                const Palette &palette,
                const EntryRange::Entries &entries,
                const std::atomic<bool> *cancel = nullptr,
                std::atomic<int> *progress = nullptr);

// Writes the colours found into the entries from first on, as one step of the history; the current
// cell and the one-row undo snapshot stay.
void fill(PaletteDocument &document, int first, int last, const QList<PaletteEntry> &colours);
// The same for any entries, lowest first; the history names them as their text does.
void fill(PaletteDocument &document, const EntryRange::Entries &entries, const QList<PaletteEntry> &colours);

} // namespace ColoursFromPicture
