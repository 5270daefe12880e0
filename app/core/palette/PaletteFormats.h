#pragma once

#include "palette/Palette.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The palette formats other tools speak, as free functions on Palette. Readers take the file's bytes
// and the name to quote in an error, trust nothing in them and never show a message; writers give the
// bytes of all 256 entries. A reader's count is the number of colours the file held, which may be
// fewer or more than 256: the palette holds the first 256, and entries past the count are black.

enum class PaletteFormat {
    Unknown,
    Game,  // the game's own 1024 bytes: red, green, blue and a byte written as 0, per entry
    Gpl,   // GIMP palette text
    Jasc,  // JASC-PAL text
    Riff,  // RIFF "PAL " with a "data" chunk
    Act,   // Adobe colour table, 768 or 772 bytes
    Hex,   // one rrggbb a line
    Image, // read: PNG, BMP or GIF; written as an indexed PNG
};

PaletteReadResult readGame(const QByteArray &bytes, const QString &fileName);
QByteArray writeGame(const Palette &palette);

// Names come from the palette's names, else "Index N". "Name:" is always written: the title, else
// fallbackName (the output's base name), else "Palette".
PaletteReadResult readGpl(const QByteArray &bytes, const QString &fileName);
QByteArray writeGpl(const Palette &palette, const QString &fallbackName = {});

// Written with CR LF; any line end is read.
PaletteReadResult readJasc(const QByteArray &bytes, const QString &fileName);
QByteArray writeJasc(const Palette &palette);

PaletteReadResult readRiff(const QByteArray &bytes, const QString &fileName);
QByteArray writeRiff(const Palette &palette);

// Written as 768 bytes: 256 colours and no transparent index leave the 4-byte trailer nothing to say.
// Read as 768 bytes, or 772 with a count and a transparent index.
PaletteReadResult readAct(const QByteArray &bytes, const QString &fileName);
QByteArray writeAct(const Palette &palette);

PaletteReadResult readHex(const QByteArray &bytes, const QString &fileName);
QByteArray writeHex(const Palette &palette);

// An indexed image gives its colour table (a GIF's and a BMP's as the file stores it); a true-colour one its distinct colours, row by row.
PaletteReadResult readImage(const QByteArray &bytes, const QString &fileName);
// A 16 x 16 grid of cells of cellSize pixels, entry i in row i / 16 and column i % 16, as an
// indexed PNG whose colour table is the palette. cellSize runs from 1 to MaxCellSize.
QByteArray writeImagePng(const Palette &palette, int cellSize = 1);
constexpr int MaxCellSize = 64;
// Every picture the program writes (an exported palette, a remapped picture) in "png" or "bmp", at
// 96 dpi whatever screen the process has; empty when the format cannot write it.
QByteArray encodePicture(QImage image, const QByteArray &format);
constexpr int PictureDotsPerMetre = 3780; // 96 dpi

// Which format the bytes hold. An extension that only one format uses decides (".dat" only for a
// file of 1024 bytes); ".pal" and unknown extensions go by the content.
PaletteFormat detectPaletteFormat(const QByteArray &bytes, const QString &fileName);
// The format a file of this name is written in, by its extension (".pal" is JASC, ".png" an image);
// Unknown when the extension names none.
PaletteFormat paletteFormatForWriting(const QString &fileName);

// Detects the format and reads it; an unknown format is an error naming the file.
PaletteReadResult readPalette(const QByteArray &bytes, const QString &fileName);
// Reads a file of at most MaxPaletteFileSize bytes and then as readPalette does; a missing file, a
// folder, a device or a read error is an error naming the path. Only the bytes the file holds are
// read, and a text palette larger than MaxTextPaletteSize is refused after its first few kilobytes.
// format, when given, receives the format the file was read as.
PaletteReadResult readPaletteFile(const QString &path, PaletteFormat *format = nullptr);
constexpr qint64 MaxPaletteFileSize = 64 * 1024 * 1024;
// Text palettes (GIMP, JASC, hex lists) are refused past these: no real one comes near.
constexpr qint64 MaxTextPaletteSize = 1024 * 1024;
constexpr int MaxTextPaletteLines = 100000;
// The format of a file as detectPaletteFormat tells it; Unknown when the file cannot be read.
PaletteFormat detectPaletteFileFormat(const QString &path);
// The bytes of a palette in a format; empty for Unknown. path is the file they are for: its base name
// names a GIMP palette that has no title. The window's Export and the command line both write here.
QByteArray writePalette(const Palette &palette, PaletteFormat format, const QString &path = {});

// One row a format: its names, the extension written and the patterns read, the mark that tells its
// content (none where only the length or the extension can), its reader and its writer. Each codec
// lives in a file of its own in codecs/; this table is where a new format is added.
struct PaletteCodec
{
    PaletteFormat format;
    const char *name;                     // for dialogs, translated in the "PaletteFormats" context
    const char *cliName;                  // as the command line's --to takes it
    const char *extension;                // written, without the dot
    std::array<const char *, 3> patterns; // read; unused places are null
    bool (*marked)(const QByteArray &bytes);
    PaletteReadResult (*read)(const QByteArray &bytes, const QString &fileName);
    QByteArray (*write)(const Palette &palette, const QString &path);
};
// The row of a format; nullptr for Unknown.
const PaletteCodec *paletteCodec(PaletteFormat format);

// For file dialogs and help texts: a short name ("GIMP palette"), the extension written ("gpl") and
// the patterns read ("*.gpl").
QString paletteFormatName(PaletteFormat format);
QString paletteFormatExtension(PaletteFormat format);
QStringList paletteFormatPatterns(PaletteFormat format);
// The formats in the order a dialog lists them.
QList<PaletteFormat> paletteFormats();
