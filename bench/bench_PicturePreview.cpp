#include "DocumentFixture.h"
#include "PictureCanvas.h"
#include "document/PaletteDocument.h"
#include "editors/PicturePreview.h"
#include "editors/TakeTheirs.h"
#include "editors/TribeVision.h"
#include "frmPreview.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

// Recolouring a 640 x 480 indexed picture after one palette entry changed: through the map of the
// entry's pixels, beside a full per-pixel pass over the picture, in one run.

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Random pixel values; with backgroundShare > 0 that share of the pixels holds entry 0, as a
// picture's background would.
QImage picture(int backgroundShare)
{
    QImage img(kWidth, kHeight, QImage::Format_Indexed8);
    img.setColorCount(256);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> value(1, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img.scanLine(y)[x] = uchar(percent(rng) < backgroundShare ? 0 : value(rng));
    return img;
}

QRgb colourFor(std::int64_t i)
{
    return qRgb(int(i * 7) & 0xFF, int(i * 13) & 0xFF, int(i * 29) & 0xFF);
}

} // namespace

// state.range(0): the share of the picture, in percent, that the changed entry covers (0 means a
// picture of random values, where each entry holds about 1/255 of the pixels).
static void RecolourOneEntryByMap(benchmark::State &state)
{
    const int share = int(state.range(0));
    PicturePreview preview(picture(share));
    const int entry = share > 0 ? 0 : 100;
    std::int64_t i = 0;
    for (auto _ : state) {
        preview.setColour(entry, colourFor(i++));
        benchmark::DoNotOptimize(preview.image().constBits());
    }
    state.counters["pixels"] = preview.pixelCount(entry);
}
BENCHMARK(RecolourOneEntryByMap)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

static void RecolourOneEntryFullPass(benchmark::State &state)
{
    const int share = int(state.range(0));
    const QImage indices = picture(share);
    QImage out(indices.size(), QImage::Format_RGB32);
    PicturePreview::Colours colours{};
    const int entry = share > 0 ? 0 : 100;
    std::int64_t i = 0;
    for (auto _ : state) {
        colours[std::size_t(entry)] = colourFor(i++);
        for (int y = 0; y < kHeight; ++y) {
            const uchar *in = indices.constScanLine(y);
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = colours[in[x]];
        }
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(RecolourOneEntryFullPass)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The map is built once, when a picture is opened.
static void BuildMap(benchmark::State &state)
{
    const QImage indices = picture(0);
    for (auto _ : state) {
        PicturePreview preview(indices);
        benchmark::DoNotOptimize(preview.image().constBits());
    }
}
BENCHMARK(BuildMap)->Unit(benchmark::kMicrosecond);

// A whole edit in the program: a colour written into the grid as a typed change, the Preview
// window following it (colour vision, map, tribe line) and painting the visible picture.
// entry: the entry edited; 220 is the blue tribe's base, which the tribe line checks.
static void PreviewWindowFollowsOneEdit(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    picture(0).save(path);
    DocumentFixture f;
    frmPreview window(f.doc, f.dialogs);
    window.openPicture(path);
    window.setVision(ColourVision::Vision(state.range(0)));
    window.resize(800, 700);
    window.show();
    QApplication::processEvents();
    std::int64_t i = 0;
    for (auto _ : state) {
        const QRgb c = colourFor(i++);
        TakeTheirs::take(f.doc,
                         int(state.range(2)),
                         {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
        if (state.range(1))
            window.canvas()->repaint();
    }
}
BENCHMARK(PreviewWindowFollowsOneEdit)
    ->ArgNames({"vision", "paint", "entry"})
    ->Args({0, 0, 100})
    ->Args({2, 0, 100})
    ->Args({0, 1, 100})
    ->Args({0, 0, 220})
    ->Unit(benchmark::kMicrosecond);

// The tribe line's input after an edit: the whole palette parsed from the grid's 768 texts, as the
// line was fed up to 1.3.0, beside the four base entries it checks.
static void TribeLineInput(benchmark::State &state)
{
    DocumentFixture f;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            const Palette palette = f.doc.shownPalette();
            benchmark::DoNotOptimize(palette.entries.data());
        } else {
            Palette bases;
            for (const auto &base : TribeVision::TribeReport::TribeBases)
                bases.entries[std::size_t(base.index)] = f.doc.shownColour(base.index);
            benchmark::DoNotOptimize(bases.entries.data());
        }
    }
}
BENCHMARK(TribeLineInput)->ArgName("four")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
