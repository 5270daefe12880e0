#include "DocumentFixture.h"
#include "GridView.h"
#include "PictureCanvas.h"
#include "SwatchBoard.h"
#include "document/EntrySelection.h"
#include "editors/EntryCommands.h"
#include "frmPreview.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

// The Swatches board and the live previews of the Entries commands: the board's repaint after a
// command over all 256 entries beside the grid's repaint after the same command, and one preview step
// of the gradient (plan, board, Preview Picture on a 640 x 480 picture), and one step of Adjust's hue.

namespace {

QImage picture()
{
    QImage img(640, 480, QImage::Format_Indexed8);
    img.setColorCount(256);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> value(0, 255);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.scanLine(y)[x] = uchar(value(rng));
    return img;
}

QList<int> everyEntry()
{
    QList<int> all;
    for (int i = 0; i < 256; ++i)
        all << i;
    return all;
}

// Alternates the two ends, so every step changes all 256 entries.
void setEnds(PaletteDocument &doc, std::int64_t i)
{
    const std::uint8_t a = std::uint8_t(i & 1 ? 255 : 0);
    EntryCommands::apply(doc,
                         QStringLiteral("ends"),
                         {{0, {a, 0, std::uint8_t(255 - a)}}, {255, {std::uint8_t(255 - a), a, 0}}});
}

} // namespace

// state.range(0): 0 the grid view (as the window shows it, 703 x 497), 1 the board.
static void RepaintAfterGradient(benchmark::State &state)
{
    DocumentFixture f;
    EntrySelection selection;
    std::unique_ptr<QWidget> widget;
    if (state.range(0) == 0) {
        auto *grid = new GridView;
        grid->setGridModel(&f.doc.grid());
        grid->resize(703, 497);
        widget.reset(grid);
    } else {
        widget = std::make_unique<SwatchBoard>(f.doc, selection);
        widget->resize(widget->sizeHint());
    }
    widget->show();
    QApplication::processEvents();
    const QList<int> all = everyEntry();
    std::int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setEnds(f.doc, i++);
        EntryCommands::gradient(f.doc, all, EntryCommands::Space::OkLab);
        state.ResumeTiming();
        widget->repaint();
    }
}
BENCHMARK(RepaintAfterGradient)->ArgName("board")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One step of the Gradient dialog's live preview over 256 entries: the plan on the palette, the board
// and the Preview Picture window (open on a 640 x 480 picture) drawn through it, both painted.
static void GradientPreviewStep(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    picture().save(path);
    DocumentFixture f;
    EntrySelection selection;
    SwatchBoard board(f.doc, selection);
    board.resize(board.sizeHint());
    board.show();
    frmPreview window(f.doc, f.dialogs);
    window.openPicture(path);
    window.resize(800, 700);
    window.show();
    QApplication::processEvents();
    const QList<int> all = everyEntry();
    const EntryCommands::Space spaces[] = {EntryCommands::Space::Rgb,
                                           EntryCommands::Space::Hsl,
                                           EntryCommands::Space::OkLab};
    std::int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setEnds(f.doc, i);
        const Palette palette = f.doc.shownPalette();
        state.ResumeTiming();
        const Palette preview
            = EntryCommands::applied(palette, EntryCommands::planGradient(palette, all, spaces[i++ % 3]));
        board.setPreview(preview);
        window.setPreviewPalette(preview);
        if (state.range(0)) {
            board.repaint();
            window.canvas()->repaint();
        }
    }
}
BENCHMARK(GradientPreviewStep)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One step of Adjust's hue slider over all 256 entries of a palette of varied colours: the plan the
// preview shows, each entry brought to the colour that keeps its luminance.
static void AdjustHueStep(benchmark::State &state)
{
    Palette palette;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(0, 255);
    for (PaletteEntry &e : palette.entries)
        e = {std::uint8_t(value(rng)), std::uint8_t(value(rng)), std::uint8_t(value(rng))};
    const QList<int> all = everyEntry();
    int hue = 1;
    for (auto _ : state) {
        EntryCommands::Adjustment adjustment;
        adjustment.hue = hue;
        hue = hue % 200 + 1;
        benchmark::DoNotOptimize(EntryCommands::planAdjust(palette, all, adjustment));
    }
}
BENCHMARK(AdjustHueStep)->Unit(benchmark::kMicrosecond);
