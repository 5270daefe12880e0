#include "editors/Remap.h"

#include "base/EnumNames.h"
#include "base/PosixName.h"
#include "base/SafeSave.h"
#include "colour/ColourVision.h"
#include "colour/OkLab.h"
#include "palette/PaletteFormats.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>

namespace Remap {
namespace {

// Linear light of each 8-bit sRGB value, so a colour's OKLab costs three cube roots.
const std::array<double, 256> &linearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = ColourVision::toLinear(i / 255.0);
        return t;
    }();
    return table;
}

PaletteEntry entryOf(std::uint32_t rgb)
{
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
}

void coordinates(Metric metric, const PaletteEntry &colour, double c[3])
{
    switch (metric) {
    case Metric::OkLab: {
        const auto &lin = linearTable();
        const OkLab::Lab lab = OkLab::fromLinear(lin[colour.red], lin[colour.green], lin[colour.blue]);
        c[0] = lab.L, c[1] = lab.a, c[2] = lab.b;
        return;
    }
    case Metric::Ciede2000: {
        const ColourVision::Lab lab = ColourVision::labOf(colour);
        c[0] = lab.L, c[1] = lab.a, c[2] = lab.b;
        return;
    }
    case Metric::Rgb:
        c[0] = colour.red, c[1] = colour.green, c[2] = colour.blue;
        return;
    }
}

// The 8x8 Bayer matrix, thresholds 0..63.
constexpr std::array<std::array<int, 8>, 8> Bayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};
// How far the pattern moves a channel at full strength, end to end: about the step between neighbouring
// colours of a 256-colour palette.
constexpr double BayerSpread = 64.0;

QList<QRgb> colourTable(const Palette &palette)
{
    QList<QRgb> table;
    table.reserve(Palette::Size);
    for (const PaletteEntry &e : palette.entries)
        table.append(qRgb(e.red, e.green, e.blue));
    return table;
}

bool transparentPixel(QRgb pixel, int transparent)
{
    return transparent >= 0 && qAlpha(pixel) < 128;
}

} // namespace

Entries allEntries()
{
    return Entries().set();
}

Entries withoutTribes(Entries entries)
{
    for (int i = TribeFirst; i <= TribeLast; ++i)
        entries.reset(std::size_t(i));
    return entries;
}

namespace {

constexpr EnumName<Metric> kMetricNames[] = {
    {Metric::OkLab, "oklab"},
    {Metric::Ciede2000, "ciede2000"},
    {Metric::Rgb, "rgb"},
};
constexpr EnumName<Dither> kDitherNames[] = {
    {Dither::None, "none"},
    {Dither::FloydSteinberg, "fs"},
    {Dither::Bayer, "bayer"},
};

} // namespace

QString metricName(Metric metric)
{
    return nameOf(kMetricNames, metric);
}

std::optional<Metric> metricNamed(const QString &name)
{
    return valueNamed(kMetricNames, name);
}

QString ditherName(Dither dither)
{
    return nameOf(kDitherNames, dither);
}

std::optional<Dither> ditherNamed(const QString &name)
{
    return valueNamed(kDitherNames, name);
}

Nearest::Nearest(const Palette &palette, const Entries &allowed, Metric metric)
    : m_metric(metric)
{
    for (int i = 0; i < Palette::Size; ++i) {
        if (!allowed.test(std::size_t(i)))
            continue;
        Point p{};
        coordinates(metric, palette.entries[std::size_t(i)], p.c);
        p.index = i;
        m_order.push_back(p);
    }
    std::stable_sort(m_order.begin(), m_order.end(), [](const Point &x, const Point &y) {
        return x.c[0] < y.c[0];
    });
    m_place.fill(-1);
    for (std::size_t k = 0; k < m_order.size(); ++k)
        m_place[std::size_t(m_order[k].index)] = int(k);
    m_slots.assign(1024, Empty);
}

int Nearest::search(std::uint32_t rgb, int hint) const
{
    if (m_order.empty())
        return -1;
    double q[3];
    coordinates(m_metric, entryOf(rgb), q);
    double best = std::numeric_limits<double>::infinity();
    int bestIndex = Palette::Size;

    if (m_metric == Metric::Ciede2000) {
        // Not a Euclidean distance, so no pruning: every allowed entry is measured.
        const ColourVision::Lab lab{q[0], q[1], q[2]};
        for (const Point &p : m_order) {
            const double d = ColourVision::ciede2000(lab, {p.c[0], p.c[1], p.c[2]});
            if (d < best || (d == best && p.index < bestIndex))
                best = d, bestIndex = p.index;
        }
        return bestIndex;
    }

    // Euclidean: walk out from the colour's place along the first coordinate and stop on each side
    // once that coordinate alone is farther than the best so far. Equal distances are still looked at,
    // so a tie goes to the lowest index.
    const auto start = std::lower_bound(m_order.begin(), m_order.end(), q[0], [](const Point &p, double v) {
        return p.c[0] < v;
    });
    auto measure = [&](const Point &p) {
        const double d0 = p.c[0] - q[0], d1 = p.c[1] - q[1], d2 = p.c[2] - q[2];
        const double d = d0 * d0 + d1 * d1 + d2 * d2;
        if (d < best || (d == best && p.index < bestIndex))
            best = d, bestIndex = p.index;
    };
    // A close first guess narrows the walk at once.
    if (hint >= 0 && hint < Palette::Size && m_place[std::size_t(hint)] >= 0)
        measure(m_order[std::size_t(m_place[std::size_t(hint)])]);
    for (auto it = start; it != m_order.end(); ++it) {
        const double d0 = it->c[0] - q[0];
        if (d0 * d0 > best)
            break;
        measure(*it);
    }
    for (auto it = start; it != m_order.begin();) {
        --it;
        const double d0 = it->c[0] - q[0];
        if (d0 * d0 > best)
            break;
        measure(*it);
    }
    return bestIndex;
}

namespace {

// Fibonacci hashing: the high bits of the product, which depend on every bit of the key (the low
// bits would follow blue alone).
std::size_t slotFor(std::uint32_t key, std::size_t size)
{
    const int bits = std::countr_zero(size);
    return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

} // namespace

int Nearest::find(std::uint32_t rgb, int hint)
{
    if (m_order.empty())
        return -1;
    rgb &= 0xFFFFFFu;
    // White with entry 255 would read as an empty slot: it is kept apart.
    if (rgb == 0xFFFFFFu) {
        if (m_white < 0) {
            m_white = search(rgb, hint);
            ++m_count;
        }
        return m_white;
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = slotFor(rgb, m_slots.size());
    while (m_slots[slot] != Empty) {
        if (m_slots[slot] >> 8 == rgb)
            return int(m_slots[slot] & 0xFFu);
        slot = (slot + 1) & mask;
    }
    const int index = search(rgb, hint);
    if (2 * (m_count + 1) > m_slots.size()) {
        grow();
        return find(rgb, hint); // now a table look-up: searched once
    }
    m_slots[slot] = rgb << 8 | std::uint32_t(index);
    ++m_count;
    return index;
}

void Nearest::grow()
{
    std::vector<std::uint32_t> table(m_slots.size() * 2, Empty);
    const std::size_t mask = table.size() - 1;
    for (const std::uint32_t value : m_slots) {
        if (value == Empty)
            continue;
        std::size_t slot = slotFor(value >> 8, table.size());
        while (table[slot] != Empty)
            slot = (slot + 1) & mask;
        table[slot] = value;
    }
    m_slots.swap(table);
}

Result remap(const QImage &picture, const Palette &palette, const Options &options)
{
    Result result;
    if (picture.isNull()) {
        result.error = QCoreApplication::translate("Remap", "There is no picture to remap.");
        return result;
    }
    if (options.transparent >= Palette::Size) {
        result.error = QCoreApplication::translate("Remap", "The transparent entry must be one of 0 to 255.");
        return result;
    }
    Nearest nearest(palette, options.allowed, options.metric);
    if (nearest.empty()) {
        result.error = QCoreApplication::translate(
            "Remap", "No entry is allowed: allow at least one entry for the picture's colours.");
        return result;
    }
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width(), height = source.height();
    QImage out(source.size(), QImage::Format_Indexed8);
    if (out.isNull()) {
        result.error
            = QCoreApplication::translate("Remap",
                                          "There is not enough memory for a picture of %1 x %2 pixels.")
                  .arg(width)
                  .arg(height);
        return result;
    }
    out.setColorTable(colourTable(palette));
    const double strength = std::clamp(options.strength, 0.0, 1.0);
    const Dither dither = strength > 0 ? options.dither : Dither::None;

    auto clampChannel = [](double v) { return std::clamp(v, 0.0, 255.0); };
    auto keyOf = [](double r, double g, double b) {
        return std::uint32_t(std::lround(r)) << 16 | std::uint32_t(std::lround(g)) << 8
               | std::uint32_t(std::lround(b));
    };

    auto cancelled = [&] {
        if (!options.cancel || !options.cancel->load(std::memory_order_relaxed))
            return false;
        result.error = QCoreApplication::translate("Remap", "The remap was cancelled.");
        return true;
    };

    if (dither != Dither::FloydSteinberg) {
        for (int y = 0; y < height; ++y) {
            if (cancelled())
                return result;
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            uchar *line = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const QRgb p = in[x];
                if (transparentPixel(p, options.transparent)) {
                    line[x] = uchar(options.transparent);
                    continue;
                }
                if (dither == Dither::None) {
                    line[x] = uchar(nearest.find(p & 0xFFFFFFu));
                    continue;
                }
                const double offset = strength * BayerSpread
                                      * ((Bayer[std::size_t(y & 7)][std::size_t(x & 7)] + 0.5) / 64.0 - 0.5);
                line[x] = uchar(nearest.find(keyOf(clampChannel(qRed(p) + offset),
                                                   clampChannel(qGreen(p) + offset),
                                                   clampChannel(qBlue(p) + offset))));
            }
        }
        result.indices = out;
        return result;
    }

    // Floyd-Steinberg, serpentine: even rows left to right, odd rows right to left, the error of each
    // pixel spread 7/16 ahead, 3/16 behind below, 5/16 below and 1/16 ahead below. Two rows of error,
    // with a pixel of margin on each side, are all it keeps.
    const std::size_t rowSize = std::size_t(width + 2) * 3;
    std::vector<double> current(rowSize, 0.0), next(rowSize, 0.0);
    const auto &entries = palette.entries;
    for (int y = 0; y < height; ++y) {
        if (cancelled())
            return result;
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *line = out.scanLine(y);
        const bool forward = (y % 2) == 0;
        const int step = forward ? 1 : -1;
        std::fill(next.begin(), next.end(), 0.0);
        int hint = -1;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            const QRgb p = in[x];
            if (transparentPixel(p, options.transparent)) {
                // A hole in the picture: its own error is not spread and what reaches it is dropped.
                line[x] = uchar(options.transparent);
                continue;
            }
            double *e = &current[std::size_t(x + 1) * 3];
            const double want[3] = {clampChannel(qRed(p) + e[0]),
                                    clampChannel(qGreen(p) + e[1]),
                                    clampChannel(qBlue(p) + e[2])};
            const int index = nearest.find(keyOf(want[0], want[1], want[2]), hint);
            hint = index;
            line[x] = uchar(index);
            const PaletteEntry &got = entries[std::size_t(index)];
            const double error[3] = {(want[0] - got.red) * strength,
                                     (want[1] - got.green) * strength,
                                     (want[2] - got.blue) * strength};
            double *ahead = &current[std::size_t(x + 1 + step) * 3];
            double *belowBehind = &next[std::size_t(x + 1 - step) * 3];
            double *below = &next[std::size_t(x + 1) * 3];
            double *belowAhead = &next[std::size_t(x + 1 + step) * 3];
            for (int c = 0; c < 3; ++c) {
                ahead[c] += error[c] * (7.0 / 16);
                belowBehind[c] += error[c] * (3.0 / 16);
                below[c] += error[c] * (5.0 / 16);
                belowAhead[c] += error[c] * (1.0 / 16);
            }
        }
        current.swap(next);
    }
    result.indices = out;
    return result;
}

Difference difference(const QImage &picture, const QImage &indices, const Palette &palette, int transparent)
{
    Difference result;
    if (picture.isNull() || indices.format() != QImage::Format_Indexed8 || picture.size() != indices.size())
        return result;
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<float> values;
    values.reserve(std::size_t(source.width()) * std::size_t(source.height()));
    // A picture repeats its colour pairs; each pair is measured once, in a table of open addressing
    // keyed by colour and entry (plus one, so 0 is empty).
    std::vector<std::uint64_t> keys(std::size_t(1) << 12, 0);
    std::vector<float> known(keys.size());
    std::size_t count = 0;
    auto slotOf = [](const std::vector<std::uint64_t> &table, std::uint64_t key) {
        const std::size_t mask = table.size() - 1;
        std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(table.size())));
        while (table[slot] != 0 && table[slot] != key)
            slot = (slot + 1) & mask;
        return slot;
    };
    std::array<ColourVision::Lab, Palette::Size> entryLab;
    for (int i = 0; i < Palette::Size; ++i)
        entryLab[std::size_t(i)] = ColourVision::labOf(palette.entries[std::size_t(i)]);
    double sum = 0;
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        const uchar *idx = indices.constScanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            if (transparentPixel(in[x], transparent) && idx[x] == transparent)
                continue;
            const std::uint64_t key = (std::uint64_t(in[x] & 0xFFFFFFu) << 8 | idx[x]) + 1;
            std::size_t slot = slotOf(keys, key);
            if (keys[slot] == 0) {
                if (2 * (count + 1) > keys.size()) {
                    std::vector<std::uint64_t> bigger(keys.size() * 2, 0);
                    std::vector<float> biggerKnown(bigger.size());
                    for (std::size_t i = 0; i < keys.size(); ++i) {
                        if (keys[i] == 0)
                            continue;
                        const std::size_t s = slotOf(bigger, keys[i]);
                        bigger[s] = keys[i];
                        biggerKnown[s] = known[i];
                    }
                    keys.swap(bigger);
                    known.swap(biggerKnown);
                    slot = slotOf(keys, key);
                }
                keys[slot] = key;
                known[slot] = float(
                    ColourVision::ciede2000(ColourVision::labOf(entryOf(in[x])), entryLab[idx[x]]));
                ++count;
            }
            values.push_back(known[slot]);
            sum += known[slot];
        }
    }
    result.pixels = qint64(values.size());
    if (values.empty())
        return result;
    result.mean = sum / double(values.size());
    const std::size_t rank = std::size_t(std::ceil(0.95 * double(values.size()))) - 1;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank), values.end());
    result.percentile95 = values[rank];
    return result;
}

QString differenceText(const Difference &difference)
{
    if (difference.pixels == 0)
        return QCoreApplication::translate("Remap", "CIEDE2000 from the original: no pixels to compare");
    return QCoreApplication::translate("Remap", "CIEDE2000 from the original: mean %1, 95th percentile %2")
        .arg(difference.mean, 0, 'f', 2)
        .arg(difference.percentile95, 0, 'f', 2);
}

PictureRead readPicture(const QString &path)
{
    PictureRead result;
    if (!PosixName::isFile(path)) {
        const QString what = PosixName::whatItIs(path);
        result.error
            = what.isEmpty()
                  ? QCoreApplication::translate("Remap", "Cannot open %1: there is no such file.").arg(path)
                  : QCoreApplication::translate("Remap", "Cannot open %1: it is %2, not a regular file.")
                        .arg(path, what);
        return result;
    }
    // Opened by its bytes, as QFile would miss a name that is not UTF-8; the name stays on the file
    // so its extension still tells the reader the format.
    QFile file;
    if (!PosixName::openForReading(file, path)) {
        result.error = QCoreApplication::translate("Remap", "Cannot read %1 as a picture: %2.")
                           .arg(path, qt_error_string(errno));
        return result;
    }
    QImageReader reader(&file);
    // The decoder may take no more than the largest picture allowed needs, whatever the file claims.
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    auto tooLarge = [&](const QSize &s) {
        return s.width() > MaxPictureSide || s.height() > MaxPictureSide
               || qint64(s.width()) * qint64(s.height()) > MaxPicturePixels;
    };
    auto refuse = [&](const QSize &s) {
        result.error = QCoreApplication::translate(
                           "Remap",
                           "%1 is %2 x %3 pixels: pictures of at most %4 pixels on a side and %5 million "
                           "pixels in all are read.")
                           .arg(path)
                           .arg(s.width())
                           .arg(s.height())
                           .arg(MaxPictureSide)
                           .arg(MaxPicturePixels / 1000000);
    };
    if (size.isValid() && tooLarge(size)) {
        refuse(size);
        return result;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = QCoreApplication::translate("Remap", "Cannot read %1 as a picture: %2.")
                           .arg(path, reader.errorString());
        return result;
    }
    if (tooLarge(image.size())) {
        refuse(image.size());
        return result;
    }
    result.image = image.convertToFormat(QImage::Format_ARGB32);
    return result;
}

QByteArray encode(const QImage &indices, const Palette &palette, const QByteArray &format)
{
    if (indices.format() != QImage::Format_Indexed8 || (format != "png" && format != "bmp"))
        return {};
    QImage image = indices;
    image.setColorTable(colourTable(palette));
    return encodePicture(std::move(image), format);
}

QByteArray formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "png";
    if (suffix == QLatin1String("bmp"))
        return "bmp";
    return {};
}

FileResult save(const QString &path, const QImage &indices, const Palette &palette)
{
    using Op = FileResult::Operation;
    const QByteArray format = formatFor(path);
    if (format.isEmpty())
        return FileResult::failed(Op::Write, path, FileResult::Cause::NoFormat);
    const QByteArray bytes = encode(indices, palette, format);
    if (bytes.isEmpty())
        return FileResult::failed(Op::Write, path, FileResult::Cause::NotEncoded);
    return FileResult::written(Op::Write, path, SafeSave::write(path, bytes));
}

} // namespace Remap
