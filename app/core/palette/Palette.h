#pragma once

#include "base/PaletteEntry.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// One palette as every format holds it: 256 entries of red, green and blue, and, where a format
// carries them, a name per entry. The game's file, the interchange formats, the command line and the
// compare view all speak this type; only the document knows the grid's text cells.
struct Palette
{
    static constexpr int Size = 256;

    std::array<PaletteEntry, Size> entries{};
    // Names by entry index; shorter than Size (or empty) where a format names fewer entries.
    QStringList names;
    // The palette's own name, where a format carries one (a GIMP palette's "Name:").
    QString title;

    QString nameOf(int index) const
    {
        return index >= 0 && index < names.size() ? names.at(index) : QString();
    }

    // Two palettes are the same palette when their colours are: names and titles are labels.
    friend bool operator==(const Palette &a, const Palette &b) { return a.entries == b.entries; }
};

// What a reader of any format gives back: a palette, how many entries the file really held (a file
// of 16 colours fills entries 0..15), or an error that names the file and, for text, the line.
struct PaletteReadResult
{
    Palette palette;
    int count = 0;
    QString error; // empty when the read succeeded
    int line = 0;  // 1-based line of a text format's error, 0 where none applies

    bool ok() const { return error.isEmpty(); }
};
