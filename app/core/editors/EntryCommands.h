#pragma once

#include "document/PaletteDocument.h"
#include "editors/IndexedArt.h"
#include "palette/Palette.h"
#include "palette/Reordering.h"

#include <QList>
#include <QString>

#include <optional>

// Commands on many palette entries at once: gradients, reversing, sorting, swapping, adjusting,
// moving and copying. Each is planned on a Palette as a list of writes, so a dialog can preview the
// result without touching the grid; the document commands then write the plan through
// a Transaction as one step. The window and the command line call the same code.
namespace EntryCommands {

using Writes = QList<PaletteDocument::EntryColour>;

enum class Space { Rgb, Hsl, OkLab };
enum class SortKey { Hue, Luminance, Saturation, OkLabLightness };
enum class SortOrder { Ascending, Descending };

// "rgb", "hsl", "oklab" and back; nothing for another word.
QString spaceName(Space space);
std::optional<Space> spaceNamed(const QString &name);
// "hue", "lum", "sat", "oklab-lightness" and back.
QString sortKeyName(SortKey key);
std::optional<SortKey> sortKeyNamed(const QString &name);

// count colours from 'from' to 'to', both ends exactly as given. RGB mixes each channel; HSL mixes
// the program's hue (the shorter way round its circle of 239), saturation and luminance and converts
// with HslToRgb, a grey end taking the other end's hue; OKLab mixes L, a and b.
QList<PaletteEntry> gradient(const PaletteEntry &from, const PaletteEntry &to, int count, Space space);

// The colours ordered by the program's hue, luminance or saturation, or by OKLab's lightness L (the
// order that looks even to the eye), lowest first or highest first; colours with the same value keep
// their order either way.
QList<PaletteEntry> sorted(const QList<PaletteEntry> &colours,
                           SortKey key,
                           SortOrder order = SortOrder::Ascending);

// Hue, saturation and lightness move by whole steps of the program's HSL scale (hue -239..239 wraps
// round, saturation and lightness -239..239 are held to 0..239); then contrast (-100..100 percent,
// around the middle grey) and brightness (-255..255, added to each channel).
struct Adjustment
{
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
    int brightness = 0;
    int contrast = 0;
    bool isNull() const { return !hue && !saturation && !lightness && !brightness && !contrast; }
};
// A colour whose hue, saturation and lightness come out as they were keeps its red, green and blue
// exactly, as the program's HSL does not give every colour back.
PaletteEntry adjusted(const PaletteEntry &colour, const Adjustment &adjustment);

// Plans over the entries given (palette indexes, any order, each once; they are taken lowest first).
// A gradient runs from the first entry's colour to the last's across all of them.
Writes planGradient(const Palette &palette, const QList<int> &indexes, Space space);
Writes planReverse(const Palette &palette, const QList<int> &indexes);
Writes planSort(const Palette &palette,
                const QList<int> &indexes,
                SortKey key,
                SortOrder order = SortOrder::Ascending);
Writes planSwap(const Palette &palette, int a, int b);
// The entries' colours ordered by how much the art uses each entry, most used first (by pictures,
// then pixels); entries used alike keep their order. Each colour's usage goes with it.
Writes planSortByUsage(const Palette &palette, const QList<int> &indexes, const IndexedArt::Usage &usage);
Reordering usageOrder(const QList<int> &indexes, const IndexedArt::Usage &usage);
Writes planAdjust(const Palette &palette, const QList<int> &indexes, const Adjustment &adjustment);
// Moves the entries to start at target, the entries between shifting to fill their places (as a list
// moves items); with copy, their colours are written from target on and nothing else changes. The
// block is kept inside the palette.
Writes planMove(const Palette &palette, const QList<int> &indexes, int target, bool copy);

// Where each entry's colour goes under a reverse, a swap or a move (not a copy) of these entries.
Reordering reverseOrder(const QList<int> &indexes);
Reordering swapOrder(int a, int b);
Reordering moveOrder(const QList<int> &indexes, int target);
// The reordering that writes, which only rearrange the colours of the entries given, make of the
// palette: each entry goes where its colour went, entries of one colour keeping their order among
// themselves (as a stable sort keeps them). Nothing when the writes make colours.
std::optional<Reordering> orderOfWrites(const Palette &palette,
                                        const QList<int> &indexes,
                                        const Writes &writes);

// The palette with the writes made: what a preview shows.
Palette applied(Palette palette, const Writes &writes);

// Where a paste of count colours goes: into the selected entries (when more than one is selected),
// else from the current entry to the end of the palette. At most as many as there are places.
QList<int> pasteTargets(int count, int current, const QList<int> &selection);

// "entries 16 to 31", "entry 7", "5 entries from 16 to 31" for a selection with gaps.
QString entriesText(const QList<int> &indexes);

// Writes whole colours into palette entries as one step of the history named 'what' ("Gradient:
// entries 16 to 31"): each row's red, green and blue, its hue, saturation and luminance and its
// swatch. The current cell stays and the one-row undo snapshot is not taken; nothing is added when
// no cell changed, and indexes outside the palette are passed over.
void apply(PaletteDocument &document, const QString &what, const Writes &writes);
// The same for a command that moves colours between entries: the step keeps the reordering.
void apply(PaletteDocument &document,
           const QString &what,
           const Writes &writes,
           const std::optional<Reordering> &reordering);

// The document commands: each one step of the history, nothing when there is nothing to do.
void gradient(PaletteDocument &document, const QList<int> &indexes, Space space);
void reverse(PaletteDocument &document, const QList<int> &indexes);
void sort(PaletteDocument &document,
          const QList<int> &indexes,
          SortKey key,
          SortOrder order = SortOrder::Ascending);
void swap(PaletteDocument &document, int a, int b);
void sortByUsage(PaletteDocument &document, const QList<int> &indexes, const IndexedArt::Usage &usage);
void adjust(PaletteDocument &document, const QList<int> &indexes, const Adjustment &adjustment);
void move(PaletteDocument &document, const QList<int> &indexes, int target, bool copy);

// Writes colours from a paste (the first of 'total' colours read) as one step; returns the sentence
// that tells the user what happened, empty when every colour found a place.
QString paste(PaletteDocument &document,
              const QList<PaletteEntry> &colours,
              int total,
              int current,
              const QList<int> &selection);

} // namespace EntryCommands
