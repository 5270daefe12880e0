#pragma once

#include "base/FileResult.h"
#include "base/PictureFile.h"
#include "editors/EntrySearch.h"
#include "palette/EntryRange.h"
#include "palette/Palette.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

// Bringing a picture of any colours into the palette: every pixel takes the nearest entry the user
// allows, with error diffusion or an ordered pattern to keep the picture's tones. The palette's colours
// and indices stay exactly as they are, so the result is drawn by the game through the palette.
namespace Remap {

// The entries a pixel may take, as EntryRange reads them from a user's text.
using Entries = EntryRange::Entries;

// The tribes' shade ramps, which the game recolours per player.
constexpr int TribeFirst = 216;
constexpr int TribeLast = 247;

Entries allEntries();
Entries withoutTribes(Entries entries);

enum class Metric { OkLab, Ciede2000, Rgb };
enum class Dither { None, FloydSteinberg, Bayer };

// The names the command line takes: "oklab", "ciede2000", "rgb"; "none", "fs", "bayer".
QString metricName(Metric metric);
std::optional<Metric> metricNamed(const QString &name);
QString ditherName(Dither dither);
std::optional<Dither> ditherNamed(const QString &name);

struct Options
{
    Entries allowed = allEntries();
    Metric metric = Metric::OkLab;
    Dither dither = Dither::FloydSteinberg;
    double strength = 1.0; // 0 (no dithering) .. 1 (the full error or pattern)
    int transparent = -1;  // the entry of pixels with alpha below 50%; -1 for none (alpha is ignored)
    // Looked at once a row: when it turns true the remap stops with an error and no picture, so a
    // window can drop work its user has already overtaken.
    const std::atomic<bool> *cancel = nullptr;
    // Threads for one picture: 0 for as many as the machine has cores (at most 8), 1 for the calling
    // thread alone. The result is the same bytes whatever the number.
    int threads = 0;
};

// The nearest allowed entry to a colour, ties and duplicated colours going to the lowest index. Each
// colour is searched once; later asks are a table look-up, so a picture of many colours costs one search
// per distinct colour and a look-up per pixel.
class Nearest
{
public:
    Nearest(const Palette &palette, const Entries &allowed, Metric metric);

    bool empty() const;
    // rgb: 0xRRGGBB. hint: an entry likely to be near (a neighbouring pixel's), which only makes the
    // search shorter; the answer is the same whatever the hint.
    int find(std::uint32_t rgb, int hint = -1);
    // The search itself, without the table.
    int search(std::uint32_t rgb, int hint = -1) const;
    // How many distinct colours have been searched.
    std::size_t searched() const { return m_count; }

private:
    Metric m_metric;
    EntrySearch m_search; // OKLab and RGB
    CiedeSearch m_ciede;  // CIEDE2000
    // Open addressing, a colour and its entry in one word: rgb << 8 | entry.
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
    std::vector<std::uint32_t> m_slots;
    int m_white = -1; // the entry of 0xFFFFFF, -1 until searched
    std::size_t m_count = 0;

    void grow();
};

struct Result
{
    QImage indices; // Format_Indexed8, same size as the picture, colour table the palette's 256
    QString error;  // a sentence for the user, empty on success
    bool ok() const { return error.isEmpty(); }
};

Result remap(const QImage &picture, const Palette &palette, const Options &options);

// CIEDE2000 between each pixel of the picture and its entry in the remapped one; pixels that went to the
// transparent entry are left out.
struct Difference
{
    double mean = 0;
    double percentile95 = 0; // nearest rank
    qint64 pixels = 0;
};
Difference difference(const QImage &picture, const QImage &indices, const Palette &palette, int transparent);
// "CIEDE2000 from the original: mean 2.31, 95th percentile 5.80"
QString differenceText(const Difference &difference);

// Pictures larger than this on a side, or of more pixels, are refused before they are decoded.
constexpr int MaxPictureSide = PictureFile::MaxSide;
constexpr qint64 MaxPicturePixels = PictureFile::MaxPixels;

struct PictureRead
{
    QImage image;  // Format_ARGB32
    QString error; // names the file
    bool ok() const { return error.isEmpty(); }
};
// Any picture Qt reads (PNG, BMP, GIF, JPEG, and TGA and WebP with the image formats plugins), through
// PictureFile.
PictureRead readPicture(const QString &path);

// An 8-bit indexed PNG or BMP ("png", "bmp") of the indices whose colour table is the palette, all 256
// entries. An entry clear in the indices' own colour table (the transparent entry of a remap) is
// written transparent in a PNG (tRNS); BMP has no transparency. Empty when the format is neither.
QByteArray encode(const QImage &indices, const Palette &palette, const QByteArray &format);
// "png" or "bmp" by the path's extension, empty for any other.
QByteArray formatFor(const QString &path);
// Writes as the palette's Save does (never half a file).
FileResult save(const QString &path, const QImage &indices, const Palette &palette);

} // namespace Remap
