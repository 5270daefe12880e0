#pragma once

#include "base/FileResult.h"

#include "palette/EntryRange.h"
#include "palette/Palette.h"
#include "palette/Reordering.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// The game's art as it is stored: indexed pictures (PNG, BMP, GIF) whose every pixel holds a palette
// entry. Read with their entries as they are, renumbered when the palette's entries move so that each
// picture looks the same through the new palette, and counted per entry to see which entries the art
// draws with.
namespace IndexedArt {

enum class Format { Png, Bmp, Gif };

struct Picture
{
    Format format = Format::Png;
    int depth = 8;  // bits a pixel in the file: 1, 2, 4 or 8
    QImage indices; // Format_Indexed8: each pixel its entry; the colour table the file's, alpha included
};

struct Read
{
    Picture picture;
    QString error; // names the file
    bool ok() const { return error.isEmpty(); }
};

// A picture larger than this on a side, or of more pixels, is refused before it is decoded.
constexpr int MaxSide = 32768;
constexpr qint64 MaxPixels = qint64(1) << 27;

// PNG, BMP or GIF by the name's extension, in any case.
bool isPictureName(const QString &path);
// Reads an indexed picture, the format told by its content. A picture of colours rather than entries
// (a true-colour PNG, a 24-bit BMP), an animated GIF, or one past the limits is refused.
Read read(const QString &path);
Read decode(const QByteArray &bytes, const QString &path);

// The entries whose colour in the picture's colour table (alpha aside) is not the palette's: the
// table is this palette where the list is empty.
QList<int> tableDifferences(const Picture &picture, const Palette &palette);

// The picture with every pixel's entry moved by the reordering and the palette 'after' as its colour
// table, each entry's alpha going with it: drawn through it, each pixel has the colour it had. The
// depth stays where the new entries fit in it, else the picture becomes 8 bits a pixel.
Picture reindexed(const Picture &picture, const Reordering &reordering, const Palette &after);

// The colour of each pixel (ARGB) as the picture shows it through its own colour table.
QList<QRgb> pixelColours(const Picture &picture);

// The file's bytes: the format and depth of the picture, its colour table 2^depth entries (transparent
// entries as PNG's tRNS, GIF's one transparent index; BMP has none). The same picture gives the same
// bytes every time.
QByteArray encode(const Picture &picture);
// Writes as Save writes (never half a file); the program's file result, not this file's job result.
::FileResult save(const QString &path, const Picture &picture);

// Renumbering one picture file, as the window and the command line both do it.
struct FileJob
{
    QString input;
    QString output;        // the same file as input when written in place
    bool inPlace = false;  // the output is the input: its lock is held from the read to the write
    bool anyTable = false; // go on when the picture's colour table is not the palette before
    bool dryRun = false;   // say what would be written, write nothing
};
enum class FileStatus { Written, WouldWrite, OtherTable, Failed };
struct FileResult
{
    FileStatus status = FileStatus::Failed;
    QString message;        // a sentence naming the file
    QList<int> differences; // OtherTable: the entries in which the table is not the palette
    bool ok() const { return status == FileStatus::Written || status == FileStatus::WouldWrite; }
};
// Reads the picture, checks its colour table against 'before', renumbers it by the reordering with
// 'after' as its table, and writes it to the output in its own format.
FileResult reindexFile(const FileJob &job,
                       const Reordering &reordering,
                       const Palette &before,
                       const Palette &after);

using Counts = std::array<qint64, Palette::Size>;
// How many pixels hold each entry.
Counts count(const QImage &indices);
struct FileCounts
{
    Counts counts{};
    QString error; // names the file
    bool ok() const { return error.isEmpty(); }
};
FileCounts countFile(const QString &path);

// Per entry, how many pictures and how many pixels of a set of pictures use it.
struct Usage
{
    int pictureCount = 0;
    std::array<int, Palette::Size> pictures{};
    Counts pixels{};

    void add(const Counts &picture);
    void add(const Usage &other);
    EntryRange::Entries used() const;
    EntryRange::Entries unused() const { return ~used(); }
    // The same usage after the entries moved: what old entry i counted, new entry at(i) counts.
    Usage reordered(const Reordering &reordering) const;
    // "Entry 37: used by 12 pictures, 4,310 pixels", "Entry 100: used by no picture".
    QString entryText(int index) const;
};

// The entries ordered by use, most used first: by pictures, then by pixels; entries used alike keep
// their order. The entries given are palette indexes, taken lowest first.
QList<int> byUsage(const Usage &usage, const QList<int> &indexes);

} // namespace IndexedArt
