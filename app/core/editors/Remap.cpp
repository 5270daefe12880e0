#include "editors/Remap.h"

#include "base/EnumNames.h"
#include "base/PictureFile.h"
#include "base/PosixName.h"
#include "base/SafeSave.h"
#include "colour/ColourVision.h"
#include "colour/OkLab.h"
#include "palette/PaletteFormats.h"
#include "colour/Srgb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace Remap {
namespace {

PaletteEntry entryOf(std::uint32_t rgb)
{
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
}

// A colour where the Euclidean metrics measure it (CIEDE2000 has its own search).
void coordinates(Metric metric, const PaletteEntry &colour, float c[3])
{
    if (metric == Metric::OkLab) {
        const OkLab::Lab lab = OkLab::of(colour);
        c[0] = float(lab.L), c[1] = float(lab.a), c[2] = float(lab.b);
    } else {
        c[0] = colour.red, c[1] = colour.green, c[2] = colour.blue;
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
    std::vector<EntrySearch::Point> points;
    std::vector<CiedeSearch::Point> labs;
    for (int i = 0; i < Palette::Size; ++i) {
        if (!allowed.test(std::size_t(i)))
            continue;
        const PaletteEntry &e = palette.entries[std::size_t(i)];
        if (metric == Metric::Ciede2000) {
            const ColourVision::Lab lab = ColourVision::labOf(e);
            labs.push_back({lab.L, lab.a, lab.b, i});
        } else {
            EntrySearch::Point p{};
            coordinates(metric, e, p.c);
            p.index = i;
            points.push_back(p);
        }
    }
    m_search = EntrySearch(points);
    m_ciede = CiedeSearch(labs);
    m_slots.assign(1024, Empty);
}

bool Nearest::empty() const
{
    return m_metric == Metric::Ciede2000 ? m_ciede.empty() : m_search.empty();
}

int Nearest::search(std::uint32_t rgb, int hint) const
{
    if (m_metric == Metric::Ciede2000) {
        const ColourVision::Lab lab = ColourVision::labOf(entryOf(rgb));
        const double q[3] = {lab.L, lab.a, lab.b};
        return m_ciede.nearest(q, hint);
    }
    float q[3];
    coordinates(m_metric, entryOf(rgb), q);
    return m_search.nearest(q, hint);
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
    if (empty())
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

namespace {

// Cube root to single precision: a guess from the exponent's bits, then two steps of Halley's method
// (each triples the correct digits). For 0 <= x <= 1.
inline float cubeRoot(float x)
{
    if (x <= 0.0f)
        return 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = bits / 3 + 709921077u;
    float y;
    std::memcpy(&y, &bits, sizeof y);
    for (int step = 0; step < 2; ++step) {
        const float y3 = y * y * y;
        y *= (y3 + 2 * x) / (2 * y3 + x);
    }
    return y;
}

// A pixel's OKLab in single precision: a picture has millions of them, and the search works in floats.
inline void okLabOf(QRgb pixel, float c[3])
{
    static const std::array<float, 256> linear = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = float(Srgb::linear(std::uint8_t(i)));
        return t;
    }();
    const float r = linear[std::size_t(qRed(pixel))], g = linear[std::size_t(qGreen(pixel))],
                b = linear[std::size_t(qBlue(pixel))];
    const float l = cubeRoot(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = cubeRoot(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = cubeRoot(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    c[0] = 0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s;
    c[1] = 1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s;
    c[2] = 0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s;
}

// Where a metric measures and diffuses: OKLab and CIELAB (for CIEDE2000) are perceptual, so an error
// carried there looks like the tone it stands for; RGB keeps the plain sRGB values.
class Space
{
public:
    // many: a picture large enough that the search's cells pay for their making.
    Space(const Palette &palette, const Entries &allowed, Metric metric, bool many)
        : m_metric(metric)
    {
        std::vector<EntrySearch::Point> points;
        std::vector<CiedeSearch::Point> labs;
        for (int i = 0; i < Palette::Size; ++i) {
            float *c = m_entries[std::size_t(i)].data();
            of(palette.entries[std::size_t(i)], c);
            if (!allowed.test(std::size_t(i)))
                continue;
            if (metric == Metric::Ciede2000) {
                const ColourVision::Lab lab = ColourVision::labOf(palette.entries[std::size_t(i)]);
                labs.push_back({lab.L, lab.a, lab.b, i});
            } else {
                points.push_back({{c[0], c[1], c[2]}, i});
            }
        }
        m_search = EntrySearch(points);
        if (many)
            m_search.makeCells();
        m_ciede = CiedeSearch(labs);
    }

    bool empty() const { return m_metric == Metric::Ciede2000 ? m_ciede.empty() : m_search.empty(); }
    Metric metric() const { return m_metric; }

    void of(const PaletteEntry &colour, float c[3]) const
    {
        switch (m_metric) {
        case Metric::OkLab: {
            const OkLab::Lab lab = OkLab::of(colour);
            c[0] = float(lab.L), c[1] = float(lab.a), c[2] = float(lab.b);
            return;
        }
        case Metric::Ciede2000: {
            const ColourVision::Lab lab = ColourVision::labOf(colour);
            c[0] = float(lab.L), c[1] = float(lab.a), c[2] = float(lab.b);
            return;
        }
        case Metric::Rgb:
            c[0] = colour.red, c[1] = colour.green, c[2] = colour.blue;
            return;
        }
    }
    const float *entry(int index) const { return m_entries[std::size_t(index)].data(); }

    // A row of pixels' coordinates, three floats a pixel.
    void row(const QRgb *in, int width, float *c) const
    {
        if (m_metric == Metric::OkLab) {
            for (int x = 0; x < width; ++x)
                okLabOf(in[x], c + 3 * x);
            return;
        }
        for (int x = 0; x < width; ++x)
            of(entryOf(in[x]), c + 3 * x);
    }

    int nearest(const float c[3], int hint) const
    {
        if (m_metric != Metric::Ciede2000)
            return m_search.nearest(c, hint);
        const double q[3] = {c[0], c[1], c[2]};
        return m_ciede.nearest(q, hint);
    }

    // What error a pixel may carry on, in the space's units: a tone the palette cannot hold is still
    // dithered, but an error piled up over a flat area cannot run on past an edge into another.
    float errorLimit() const
    {
        return m_metric == Metric::Rgb ? std::numeric_limits<float>::infinity() : unit() * 0.025f;
    }
    // How much of its error a pixel hands on, by how far it stands from its neighbours: all of it in a
    // smooth area, where dithering shows tones the palette lacks; little at an edge or in grain, where
    // the picture's own detail hides banding and a spread error only blurs. Measured on a photo: mean
    // CIEDE2000 2.82 against 3.07 without (and pngquant's 2.86), 10.1 against 11.4 on a game palette.
    float handedOn(float contrast) const
    {
        if (m_metric == Metric::Rgb)
            return 1.0f;
        const float r = contrast / (unit() * 0.04f);
        return 1.0f / (1.0f + r * r);
    }

private:
    // OKLab's lightness runs 0..1, CIELAB's 0..100.
    float unit() const { return m_metric == Metric::Ciede2000 ? 100.0f : 1.0f; }
    Metric m_metric;
    std::array<std::array<float, 3>, Palette::Size> m_entries{};
    EntrySearch m_search;
    CiedeSearch m_ciede;
};

// A colour that has been searched, kept by its RGB in a small table a thread owns: a picture of few
// colours is a look-up a pixel, and a photo's new colours cost a slot, never a table grown to millions.
class Remembered
{
public:
    explicit Remembered(const Space &space)
        : m_space(space)
        , m_slots(Slots, Empty)
    {}
    int find(std::uint32_t rgb)
    {
        const std::size_t slot = std::size_t((rgb * 0x9E3779B1u) >> (32 - SlotBits));
        const std::uint64_t kept = m_slots[slot];
        if (kept != Empty && std::uint32_t(kept >> 8) == rgb)
            return int(kept & 0xFFu);
        float c[3];
        m_space.of(entryOf(rgb), c);
        const int index = m_space.nearest(c, m_last);
        m_slots[slot] = std::uint64_t(rgb) << 8 | std::uint64_t(index);
        m_last = index;
        return index;
    }

private:
    static constexpr int SlotBits = 12;
    static constexpr std::size_t Slots = std::size_t(1) << SlotBits;
    static constexpr std::uint64_t Empty = ~std::uint64_t(0);
    const Space &m_space;
    std::vector<std::uint64_t> m_slots;
    int m_last = -1;
};

int threadsFor(const QImage &picture, int asked)
{
    if (asked > 0)
        return std::min(asked, picture.height());
    // A small picture is done before a thread would start.
    if (qint64(picture.width()) * picture.height() < 65536)
        return 1;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(std::min(cores, 8), 1, picture.height() / 8);
}

// Parts of a picture (rows, or bands of rows) handed out in order to a few threads that need not
// wait on each other. The work looks at the cancel flag once a row and stops every thread.
class Parts
{
public:
    explicit Parts(const std::atomic<bool> *cancel)
        : m_cancel(cancel)
    {}

    // work(part, thread) for each part 0..count-1; false when cancelled.
    template<typename Work>
    bool run(int count, int threads, Work work)
    {
        auto worker = [&](int self) {
            for (int part = m_next.fetch_add(1); part < count && !stopped(); part = m_next.fetch_add(1))
                work(part, self);
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < std::min(threads, count); ++t)
            pool.emplace_back(worker, t);
        worker(0);
        for (std::thread &t : pool)
            t.join();
        return !m_stop.load();
    }

    // Looked at before each row.
    bool stopped()
    {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            m_stop.store(true, std::memory_order_relaxed);
        return m_stop.load(std::memory_order_relaxed);
    }

private:
    const std::atomic<bool> *m_cancel;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stop{false};
};

// Floyd-Steinberg, every row left to right: 7/16 of a pixel's error ahead, 3/16 behind below, 5/16
// below, 1/16 ahead below. The picture is cut into bands of a fixed height, whatever the number of
// threads, so each is worked alone and the pixels come out the same however many threads share them;
// a band first runs over the few rows above it, writing nothing, so that it starts with the error
// those rows would hand it and shows no seam.
constexpr int BandRows = 64;
constexpr int BandLeadIn = 6;

void floydSteinbergBand(const QImage &source,
                        const Space &space,
                        float weight,
                        int transparent,
                        int band,
                        Parts &parts,
                        std::vector<float> &scratch,
                        QImage &out)
{
    const int width = source.width();
    const int first = band * BandRows, end = std::min(source.height(), first + BandRows);
    const std::size_t rowSize = std::size_t(width) * 3;
    scratch.assign(rowSize * 4, 0.0f);
    float *src = scratch.data();
    float *previous = src + rowSize;   // the row above's colours
    float *above = previous + rowSize; // what the row above hands this one
    float *below = above + rowSize;
    const float limit = space.errorLimit();
    const bool rgb = space.metric() == Metric::Rgb, lab = space.metric() == Metric::Ciede2000;
    std::vector<uchar> leadIn(static_cast<std::size_t>(width));
    auto apart = [](const float *a, const float *b) {
        const float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
        return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
    };
    const int top = std::max(0, first - BandLeadIn);
    for (int y = top; y < end; ++y) {
        if (parts.stopped())
            return;
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *line = y >= first ? out.scanLine(y) : leadIn.data();
        std::swap(src, previous);
        space.row(in, width, src);
        if (y == top)
            std::copy(src, src + rowSize, previous);
        float ahead[3] = {0, 0, 0};
        float owedBehind[3] = {0, 0, 0}; // to below[x - 1]: 1/16 and 5/16 from the pixels before
        float owedHere[3] = {0, 0, 0};   // to below[x]: 1/16 from the pixel before
        int hint = -1;
        for (int x = 0; x < width; ++x) {
            float error[3] = {0, 0, 0};
            if (transparentPixel(in[x], transparent)) {
                // A hole in the picture: its own error is not spread and what reaches it is dropped.
                line[x] = uchar(transparent);
            } else {
                float carried[3];
                for (int c = 0; c < 3; ++c)
                    carried[c] = ahead[c] + above[3 * x + c];
                if (!rgb) {
                    const float size = std::sqrt(carried[0] * carried[0] + carried[1] * carried[1]
                                                 + carried[2] * carried[2]);
                    if (size > limit)
                        for (float &v : carried)
                            v *= limit / size;
                }
                float want[3];
                for (int c = 0; c < 3; ++c)
                    want[c] = src[3 * x + c] + carried[c];
                if (rgb)
                    for (float &v : want)
                        v = std::clamp(v, 0.0f, 255.0f);
                else if (lab)
                    want[0] = std::clamp(want[0], 0.0f, 100.0f);
                const int index = space.nearest(want, hint);
                hint = index;
                line[x] = uchar(index);
                const float *got = space.entry(index);
                const float *here = src + 3 * x;
                float contrast = apart(here, previous + 3 * x);
                if (x > 0)
                    contrast = std::max(contrast, apart(here, here - 3));
                if (x + 1 < width)
                    contrast = std::max(contrast, apart(here, here + 3));
                const float share = weight * space.handedOn(contrast);
                for (int c = 0; c < 3; ++c)
                    error[c] = (want[c] - got[c]) * share;
            }
            for (int c = 0; c < 3; ++c) {
                if (x > 0)
                    below[3 * (x - 1) + c] = owedBehind[c] + error[c] * (3.0f / 16);
                owedBehind[c] = owedHere[c] + error[c] * (5.0f / 16);
                owedHere[c] = error[c] * (1.0f / 16);
                ahead[c] = error[c] * (7.0f / 16);
            }
        }
        for (int c = 0; c < 3; ++c)
            below[3 * (width - 1) + c] = owedBehind[c];
        std::swap(above, below);
    }
}

} // namespace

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
    const Space space(palette,
                      options.allowed,
                      options.metric,
                      qint64(picture.width()) * picture.height() >= 65536);
    if (space.empty()) {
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
    // The transparent entry is clear in the result's colour table: shown as a hole, saved as one.
    QList<QRgb> table = colourTable(palette);
    if (options.transparent >= 0)
        table[options.transparent] &= RGB_MASK;
    out.setColorTable(table);
    const double strength = std::clamp(options.strength, 0.0, 1.0);
    const Dither dither = strength > 0 ? options.dither : Dither::None;
    const int threads = threadsFor(source, options.threads);
    Parts parts(options.cancel);

    auto clampChannel = [](double v) { return std::clamp(v, 0.0, 255.0); };
    auto keyOf = [](double r, double g, double b) {
        return std::uint32_t(std::lround(r)) << 16 | std::uint32_t(std::lround(g)) << 8
               | std::uint32_t(std::lround(b));
    };

    bool finished = false;
    if (dither != Dither::FloydSteinberg) {
        // Rows apart: each thread its own remembered colours, whose answers are the search's.
        std::vector<std::unique_ptr<Remembered>> tables;
        for (int t = 0; t < threads; ++t)
            tables.push_back(std::make_unique<Remembered>(space));
        finished = parts.run(height, threads, [&](int y, int self) {
            if (parts.stopped())
                return;
            Remembered *mine = tables[std::size_t(self)].get();
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            uchar *line = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const QRgb p = in[x];
                if (transparentPixel(p, options.transparent)) {
                    line[x] = uchar(options.transparent);
                    continue;
                }
                if (dither == Dither::None) {
                    line[x] = uchar(mine->find(p & 0xFFFFFFu));
                    continue;
                }
                const double offset = strength * BayerSpread
                                      * ((Bayer[std::size_t(y & 7)][std::size_t(x & 7)] + 0.5) / 64.0 - 0.5);
                line[x] = uchar(mine->find(keyOf(clampChannel(qRed(p) + offset),
                                                 clampChannel(qGreen(p) + offset),
                                                 clampChannel(qBlue(p) + offset))));
            }
        });
    } else {
        std::vector<std::vector<float>> scratch(static_cast<std::size_t>(threads));
        finished = parts.run((height + BandRows - 1) / BandRows, threads, [&](int band, int self) {
            floydSteinbergBand(source,
                               space,
                               float(strength),
                               options.transparent,
                               band,
                               parts,
                               scratch[std::size_t(self)],
                               out);
        });
    }
    if (!finished) {
        result.error = QCoreApplication::translate("Remap", "The remap was cancelled.");
        return result;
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
    PictureFile::Read read = PictureFile::read(path, QImage::Format_ARGB32);
    return {std::move(read.image), read.error};
}

QByteArray encode(const QImage &indices, const Palette &palette, const QByteArray &format)
{
    if (indices.format() != QImage::Format_Indexed8 || (format != "png" && format != "bmp"))
        return {};
    QImage image = indices;
    // The palette's colours; an entry the remap made transparent stays so in a PNG (its tRNS chunk).
    // BMP has no transparency, so there it is the entry's colour.
    QList<QRgb> table = colourTable(palette);
    // A table that is clear throughout was never filled in (setColorCount), and says nothing.
    const QList<QRgb> own = indices.colorTable();
    const auto clear = std::count_if(own.cbegin(), own.cend(), [](QRgb c) { return qAlpha(c) == 0; });
    if (format == "png" && own.size() == Palette::Size && clear < Palette::Size)
        for (int i = 0; i < Palette::Size; ++i)
            if (qAlpha(own[i]) == 0)
                table[i] &= RGB_MASK;
    image.setColorTable(table);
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
