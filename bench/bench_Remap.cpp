/*
 * Measures how fast a picture is remapped to a fixed palette and how far its colours move, then
 * times the nearest-entry search on its own. files() makes the test picture and palette once, in
 * memory and as PNG files, and the benchmarks work from that one set, so their results can be
 * compared. The remapping benchmarks work out the mean colour error after the timed loop, from the
 * last result, so that pass over every pixel stays out of the time.
 */
#include "colour/ColourVision.h"
#include "editors/Remap.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

// Remapping a 1920 x 1080 picture into 256 entries (Floyd-Steinberg, OKLab) beside ImageMagick's
// `convert in.png -dither FloydSteinberg -remap palette.png out.png` on the same files, each with the
// mean CIEDE2000 of its result; and the nearest-entry look-up against the number of colours seen.
namespace {

// Smooth light and shade with fine texture: most pixels a colour of their own, as in a photo.
QImage photoLike(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32);
    std::mt19937 rng(27);
    std::normal_distribution<double> grain(0.0, 6.0);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const double r = 128 + 100 * std::sin(6.0 * u + 2.0 * v) + grain(rng);
            const double g = 120 + 90 * std::sin(4.0 * v - 3.0 * u + 1.0) + grain(rng);
            const double b = 110 + 100 * std::cos(5.0 * u * v + 2.0 * u) + grain(rng);
            // Without grain the channels stay within 28 to 228, 30 to 210 and 10 to 210, but the
            // noise has no limit. The clamp is needed because qRgb keeps only the low 8 bits: -2
            // would turn into 254, a bright speck in a dark area.
            line[x] = qRgb(std::clamp(int(r), 0, 255), std::clamp(int(g), 0, 255), std::clamp(int(b), 0, 255));
        }
    }
    return img;
}

// A general-purpose 256-colour palette: a 6 x 7 x 6 cube and four greys.
Palette generalPalette()
{
    Palette p;
    int i = 0;
    // The cube fills 6 x 7 x 6 = 252 entries, blue running fastest: r = 1, g = 2, b = 3 lands at
    // 42 + 12 + 3 = 57 and holds (51, 85, 153).
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                p.entries[std::size_t(i++)] = {std::uint8_t(r * 51),
                                               std::uint8_t(g * 255 / 6),
                                               std::uint8_t(b * 51)};
    // i goes on from 252, so the greys are 50, 100, 150 and 200. The cube's own neutral colours
    // are just black and white.
    for (int k = 1; i < Palette::Size; ++i, ++k)
        p.entries[std::size_t(i)] = {std::uint8_t(k * 50), std::uint8_t(k * 50), std::uint8_t(k * 50)};
    return p;
}

struct Files
{
    // Must stay first: members are initialised in the order declared, and the paths below are
    // built from it. Its destructor deletes the folder, so the files last as long as this object.
    QTemporaryDir dir;
    QImage picture = photoLike(1920, 1080);
    Palette palette = generalPalette();
    QString in = dir.filePath("in.png");
    QString paletteImage = dir.filePath("palette.png");
    Files()
    {
        picture.save(in);
        // One pixel per entry, in palette order, because ImageMagick's -remap takes its colours
        // from an image.
        QImage strip(Palette::Size, 1, QImage::Format_RGB32);
        for (int i = 0; i < Palette::Size; ++i) {
            const PaletteEntry &e = palette.entries[std::size_t(i)];
            strip.setPixel(i, 0, qRgb(e.red, e.green, e.blue));
        }
        strip.save(paletteImage);
    }
};

Files &files()
{
    // Built on the first call and kept until the program ends. Callers fetch it before their timed
    // loops, so making the picture is not timed.
    static Files f;
    return f;
}

// Mean CIEDE2000 between two pictures of the same size, pixel by pixel.
double meanDifference(const QImage &a, const QImage &b)
{
    // Both become 32-bit RGB first, since a remapped picture may load with palette indices as its
    // pixels. The loops follow a's size, so b must be at least as large.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += ColourVision::ciede2000(PaletteEntry{std::uint8_t(qRed(p[col])),
                                                        std::uint8_t(qGreen(p[col])),
                                                        std::uint8_t(qBlue(p[col]))},
                                           PaletteEntry{std::uint8_t(qRed(q[col])),
                                                        std::uint8_t(qGreen(q[col])),
                                                        std::uint8_t(qBlue(q[col]))});
    }
    return sum / (double(x.width()) * x.height());
}

// The remap alone, picture in memory.
void RemapFloydSteinbergOkLab(benchmark::State &state)
{
    Files &f = files();
    Remap::Result result;
    Remap::Options options;
    options.threads = int(state.range(0));
    for (auto _ : state) {
        result = Remap::remap(f.picture, f.palette, options);
        benchmark::DoNotOptimize(result.indices.constBits());
    }
    state.counters["mean_ciede2000"] = Remap::difference(f.picture, result.indices, f.palette, -1).mean;
}
// The argument is the thread count. Real time is used because the default, the main thread's CPU
// time, would leave out work done on other threads.
BENCHMARK(RemapFloydSteinbergOkLab)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// OKLab against CIEDE2000 on one thread, the same picture and palette: what the slower metric costs.
void RemapFloydSteinbergMetric(benchmark::State &state)
{
    Files &f = files();
    Remap::Options options;
    options.threads = 1;
    options.metric = Remap::Metric(state.range(0));
    Remap::Result result;
    for (auto _ : state) {
        result = Remap::remap(f.picture, f.palette, options);
        benchmark::DoNotOptimize(result.indices.constBits());
    }
    state.SetLabel(Remap::metricName(options.metric).toStdString());
    state.counters["mean_ciede2000"] = Remap::difference(f.picture, result.indices, f.palette, -1).mean;
}
BENCHMARK(RemapFloydSteinbergMetric)
    ->Arg(int(Remap::Metric::OkLab))
    ->Arg(int(Remap::Metric::Ciede2000))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// File to file, as `terravane-palette remap in.png --palette ... -o out.png` does it: what convert does.
void RemapFileToFile(benchmark::State &state)
{
    Files &f = files();
    const QString out = f.dir.filePath("ours.png");
    for (auto _ : state) {
        // Decoding, remapping and saving are all inside the time, to match the whole job that
        // convert does.
        const Remap::PictureRead read = Remap::readPicture(f.in);
        const Remap::Result result = Remap::remap(read.image, f.palette, Remap::Options());
        Remap::save(out, result.indices, f.palette);
    }
    state.counters["mean_ciede2000"] = meanDifference(f.picture, QImage(out));
}
BENCHMARK(RemapFileToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void ImageMagickConvert(benchmark::State &state)
{
    Files &f = files();
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    const QString out = f.dir.filePath("imagemagick.png");
    for (auto _ : state) {
        QProcess process;
        process.start(convert,
                      {f.in,
                       QStringLiteral("-dither"),
                       QStringLiteral("FloydSteinberg"),
                       QStringLiteral("-remap"),
                       f.paletteImage,
                       out});
        // -1 lifts the default limit of 30 seconds. The time covers starting the process as well
        // as its work, and real time is needed because a child's CPU time is not counted for this
        // process.
        process.waitForFinished(-1);
        if (process.exitCode() != 0) {
            state.SkipWithError("convert failed");
            return;
        }
    }
    state.counters["mean_ciede2000"] = meanDifference(f.picture, QImage(out));
}
BENCHMARK(ImageMagickConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// After a first pass over N distinct colours, a million look-ups among them: the time per look-up
// should not grow with N.
void NearestAfterFirstPass(benchmark::State &state)
{
    const int colours = int(state.range(0));
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFF);
    // Draws can repeat, so the number of different colours is at most the argument.
    std::vector<std::uint32_t> seen(static_cast<std::size_t>(colours), 0);
    for (auto &c : seen)
        c = any(rng);
    Remap::Nearest nearest(files().palette, Remap::allEntries(), Remap::Metric::OkLab);
    // Asks for each colour once, untimed, so no colour in the timed loop is new to nearest.
    for (std::uint32_t c : seen)
        nearest.find(c);
    std::uniform_int_distribution<std::size_t> pick(0, seen.size() - 1);
    // The 1,048,576 questions are drawn ahead, which keeps random-number work out of the timed
    // loop.
    std::vector<std::uint32_t> asks(std::size_t(1) << 20, 0);
    for (auto &a : asks)
        a = seen[pick(rng)];
    for (auto _ : state) {
        // Summing uses every answer, so none can be optimised away. With indices up to 255 the sum
        // is at most 267,386,880, which an int holds.
        int sum = 0;
        for (std::uint32_t a : asks)
            sum += nearest.find(a);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_lookup"] = benchmark::Counter(double(asks.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}
BENCHMARK(NearestAfterFirstPass)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The first pass itself: one search per new colour.
void NearestFirstSearch(benchmark::State &state)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFF);
    Remap::Nearest nearest(files().palette, Remap::allEntries(), Remap::Metric(state.range(0)));
    // Calls search directly instead of find. The random draw falls inside the time, alike for each
    // metric.
    for (auto _ : state)
        benchmark::DoNotOptimize(nearest.search(any(rng)));
    state.SetLabel(Remap::metricName(Remap::Metric(state.range(0))).toStdString());
}
BENCHMARK(NearestFirstSearch)
    ->Arg(int(Remap::Metric::OkLab))
    ->Arg(int(Remap::Metric::Ciede2000))
    ->Arg(int(Remap::Metric::Rgb));

} // namespace

int main(int argc, char **argv)
{
    // Created before the benchmarks run because QProcess expects an application object. exec is
    // not called, so no event loop runs and the benchmark has to wait for its process itself.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
