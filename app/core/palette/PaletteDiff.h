#pragma once

#include "palette/Palette.h"

#include <QList>

// One entry whose colour differs between two palettes, with both colours.
struct PaletteDifference
{
    int index = 0;
    PaletteEntry ours;
    PaletteEntry theirs;

    friend bool operator==(const PaletteDifference &, const PaletteDifference &) = default;
};

// The entries whose colours differ among the first count entries, in index order. A file of 16 colours
// says nothing about entries 16 to 255, so a caller passes the smaller of the two files' counts rather
// than have them compared as black. Names and titles are labels and never count as a difference.
// Shared by `terravane-palette diff` and the Compare window, so both list the same rows.
QList<PaletteDifference> diffPalettes(const Palette &ours, const Palette &theirs, int count = Palette::Size);
