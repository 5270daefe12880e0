// terravane-palette usage over 1,000 indexed 640 x 480 PNGs at -j 2, beside reading and counting the same
// files with libpng alone on two threads: reading is the cost, so the ratio says what the rest costs.
// The two run alternately in each iteration, so a busy machine slows both alike. Also reindex of the
// same folder, which reads and writes every file. Run when the machine is quiet.
#include "CommandLine.h"
#include "Commands.h"
#include "editors/IndexedArt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <png.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kPictures = 1000;
constexpr int kWidth = 640, kHeight = 480;

const QString kDir = QStringLiteral(TPE_BENCH_DIR "/art-usage");

// Pictures like game art: flat areas, outlines and some noise, each of its own entries.
void makePictures()
{
    // The pictures are kept between runs. A folder holding exactly 1000 PNG files is used as it
    // is; with another count every picture is written again. The test looks at the count alone, so
    // after a change to the drawing code the folder must be emptied by hand.
    QDir dir(kDir);
    if (dir.exists() && dir.entryList({QStringLiteral("*.png")}, QDir::Files).size() == kPictures)
        return;
    dir.mkpath(QStringLiteral("."));
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, (i * 37) & 255, 255 - i);
    // The fixed seed makes the noise, and so the pictures, the same each time they are made.
    std::uint32_t seed = 35;
    for (int n = 0; n < kPictures; ++n) {
        QImage image(kWidth, kHeight, QImage::Format_Indexed8);
        image.setColorTable(table);
        // Picture 30 gets base 210 % 200 = 10, so its flat areas use entries 10 to 33. The largest
        // value is 199 + 23 = 222, which still fits the byte of a pixel.
        const int base = (n * 7) % 200;
        for (int y = 0; y < kHeight; ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                int entry = base + ((x / 40 + y / 30) % 24);
                // The top four bits are zero for about one pixel in sixteen; that pixel takes its
                // entry from bits 8 to 15 instead, which can be any of the 256.
                if ((seed >> 28) == 0)
                    entry = int(seed >> 8) & 255;
                row[x] = uchar(entry);
            }
        }
        const QByteArray bytes = IndexedArt::encode({IndexedArt::Format::Png, 8, image});
        // Four digits with leading zeros, as in art-0007.png, make the name order of
        // pictureFiles() the order of the numbers too.
        QFile file(dir.filePath(QStringLiteral("art-%1.png").arg(n, 4, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    }
}

QStringList pictureFiles()
{
    QStringList files;
    const QDir dir(kDir);
    for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Decodes one palette PNG with libpng and counts its entries.
bool countWithLibpng(const QString &path, std::array<qint64, 256> &counts)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row;
    bool ok = false;
    // A libpng error jumps back here with a value other than 0. The block is then passed over, ok
    // stays false, and the clean-up below runs on both paths.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        // Entries of fewer than 8 bits are spread to one byte each, so that row[x] is an entry.
        // This must come before png_read_update_info, which brings the row size up to date: 640
        // pixels of 4 bits then need 640 bytes, not 320.
        if (png_get_bit_depth(png, info) < 8)
            png_set_packing(png);
        png_read_update_info(png, info);
        row.resize(png_get_rowbytes(png, info));
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            for (png_uint_32 x = 0; x < width; ++x)
                ++counts[row[x]];
        }
        png_read_end(png, nullptr);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

double libpngSeconds(const QStringList &files)
{
    QElapsedTimer clock;
    clock.start();
    std::atomic<int> next{0};
    // One table for each thread, so counting needs no lock.
    std::array<std::array<qint64, 256>, 2> counts{};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            // The shared counter hands each index to one thread only, so a thread that gets quick
            // files simply takes more of them.
            for (int i = next++; i < files.size(); i = next++)
                countWithLibpng(files[i], counts[std::size_t(t)]);
        });
    // The clock is read after both joins, so the time covers starting the threads and waiting for
    // the slower one.
    for (std::thread &thread : threads)
        thread.join();
    benchmark::DoNotOptimize(counts);
    return double(clock.nsecsElapsed()) / 1e9;
}

double usageSeconds()
{
    QElapsedTimer clock;
    clock.start();
    // The command runs inside this process, so no process start is in the time. A failure is only
    // printed; its time still counts.
    const int status = Commands::run(
        {QStringLiteral("usage"), kDir, QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("--unused")});
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (status != 0)
        std::fprintf(stderr, "usage failed with status %d\n", status);
    return seconds;
}

void BM_UsageBesideLibpng(benchmark::State &state)
{
    makePictures();
    const QStringList files = pictureFiles();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double a = usageSeconds();
        const double b = libpngSeconds(files);
        ours += a;
        theirs += b;
        // Only the time of the command is reported as the benchmark's own; the libpng time appears
        // in the counters.
        state.SetIterationTime(a);
    }
    const double n = double(state.iterations());
    state.counters["usage_s"] = ours / n;
    state.counters["libpng_s"] = theirs / n;
    // A ratio of the sums, not a mean of ratios: 6 s against 5 s over five iterations gives 1.2,
    // 1.0 and 1.2.
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_UsageBesideLibpng)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// reindex of the folder (entries 0..15 reversed) into another folder, at -j 2.
void BM_Reindex(benchmark::State &state)
{
    makePictures();
    QByteArray before(1024, '\0'), after(1024, '\0');
    for (int i = 0; i < 256; ++i) {
        // Entry 3 of the new palette gets the colour of old entry 12, (12, 188, 243), and entries
        // from 16 on stay. Red equals the entry number, so no colour occurs twice.
        const int from = i < 16 ? 15 - i : i;
        for (int k = 0; k < 3; ++k) {
            const int c[3] = {i, (i * 37) & 255, 255 - i};
            const int d[3] = {from, (from * 37) & 255, 255 - from};
            before[4 * i + k] = char(c[k]);
            after[4 * i + k] = char(d[k]);
        }
    }
    // The palettes and the output lie beside the picture folder, not in it, so they never change
    // the count that makePictures() checks.
    const QString oldPath = kDir + QStringLiteral("/../OLD.DAT"),
                  newPath = kDir + QStringLiteral("/../NEW.DAT");
    for (const auto &[path, bytes] : {std::pair{oldPath, before}, std::pair{newPath, after}}) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    const QString out = kDir + QStringLiteral("/../art-reindexed");
    for (auto _ : state) {
        const int status = Commands::run({QStringLiteral("reindex"),
                                          kDir,
                                          QStringLiteral("--from"),
                                          oldPath,
                                          QStringLiteral("--to"),
                                          newPath,
                                          QStringLiteral("-d"),
                                          out,
                                          QStringLiteral("-j"),
                                          QStringLiteral("2")});
        if (status != 0)
            state.SkipWithError("reindex failed");
    }
}
BENCHMARK(BM_Reindex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The command's lines are not the benchmark's output.
    CommandLine::setSink([](bool, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
