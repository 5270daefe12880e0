#pragma once

#include "Palette.h"

#include <QList>
#include <QString>
#include <QStringList>

// The palette formats the command line reads and writes, by the names users give to --to, with the
// extensions that pick them. Reading detects a file's format; writing goes through the same safe
// writer as the window's Save.
namespace FileFormats {

struct Format
{
    QString name;           // as --to takes it
    QString description;    // as check reports it
    QStringList extensions; // lower case, no dot; the first is the one written
    bool writable = true;
};

const QList<Format> &all();
const Format *byName(const QString &name);
// The format a file of this name is written in, chosen by its extension; nullptr when none fits.
const Format *forWriting(const QString &path);
// True for a file whose extension some format reads: what a folder's palettes are.
bool isPaletteName(const QString &path);

struct ReadResult
{
    PaletteReadResult read;
    const Format *format = nullptr; // the format found, when read succeeded
};

// Reads a palette of any supported format. On failure the error names the file.
ReadResult read(const QString &path);

// Writes a palette in a format, as the window saves: never half a file. Returns an error naming the
// file, or nothing on success.
QString write(const QString &path, const Palette &palette, const Format &format);

// The game's own palette format.
const Format &game();

} // namespace FileFormats
