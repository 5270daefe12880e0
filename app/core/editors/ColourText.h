#pragma once

#include "palette/Palette.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Colours as text, for the clipboard: what Copy as Text writes and what Paste reads. Other programs
// and web palette sites pass colours around as hex lists, "r g b" lines or whole palette files.
namespace ColourText {

// One "#rrggbb" line a colour, each ended by a line feed.
QString hexLines(const QList<PaletteEntry> &colours);
// A GIMP palette holding just these colours, named by names (else "Index N" from firstIndex on).
QByteArray gimpPalette(const QList<PaletteEntry> &colours,
                       const QStringList &names,
                       int firstIndex,
                       const QString &title);

// The clipboard type a GIMP palette travels under.
inline constexpr char GimpPaletteMime[] = "application/x-gimp-palette";

// Longest text read: far more than any palette needs.
constexpr qsizetype MaxTextSize = 4 * 1024 * 1024;

struct ReadResult
{
    QList<PaletteEntry> colours; // the first Palette::Size colours of the text
    int count = 0;               // how many the text held
    QString error;               // for the user; empty when the text was read
    bool ok() const { return error.isEmpty(); }
};

// Reads a whole GIMP or JASC palette, a list of hex colours ("#rrggbb" or "rrggbb", either case, one
// or more a line, separated by blanks, commas or semicolons), or "r g b" lines (blanks or commas
// between, a name after them allowed). Blank lines, lines of separators alone, and lines starting
// with "#" followed by a blank, or "//" or ";" are passed over. An error names the line.
ReadResult read(const QString &text);

} // namespace ColourText
