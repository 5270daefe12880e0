#pragma once

#include "base/FileResult.h"
#include "palette/Palette.h"
#include "palette/PaletteFormats.h"

#include <QList>
#include <QString>
#include <QStringList>

// The palette formats as the command line names them (--to), over the core's codecs. Reading
// detects a file's format by its extension and content; writing goes through the same safe writer
// as the window's Save.
namespace FileFormats {

struct Format
{
    PaletteFormat id = PaletteFormat::Unknown;
    QString name;        // as --to takes it
    QString description; // as check reports it
};

const QList<Format> &all();
const Format *byName(const QString &name);
const Format *byId(PaletteFormat id);
// The format a file of this name is written in, by its extension; nullptr when none.
const Format *forWriting(const QString &path);
// The extension written for a format, without the dot.
QString extension(const Format &format);
// True for what a folder's palettes are: the game's PAL*.DAT (any case) and files with an interchange
// format's extension. The game's other .DAT files are not palettes.
bool isFolderPalette(const QString &path);

struct ReadResult
{
    PaletteReadResult read;
    const Format *format = nullptr; // the format found, when the read succeeded
};

// Reads a palette of any supported format. On failure the error names the file.
ReadResult read(const QString &path);

// Writes a palette in a format as the window saves: never half a file.
FileResult write(const QString &path, const Palette &palette, const Format &format);

// Why a file read as `file` may not be written over itself in `written`: a picture, a file that does
// not hold 256 colours, or one that would change format. Empty when it may.
QString inPlaceRefusal(const QString &path, const ReadResult &file, const Format &written);

// What a run says about a file that held other than 256 colours; empty when it held 256.
QString countNote(const QString &path, int count);
// Before a file read from path is written as format: where the output is the input, the refusals of
// an in-place write; then the note on a short palette. Each goes into err; false when the write must
// not happen.
bool readyToWrite(
    const QString &path, bool inPlace, const ReadResult &file, const Format &format, QStringList &err);

} // namespace FileFormats
