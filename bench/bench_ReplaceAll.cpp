#include "DocumentFixture.h"
#include "GridView.h"
#include "document/PaletteDocument.h"
#include "editors/ReplaceAll.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// A loaded palette on screen (offscreen) in the grid view.
struct Fixture : DocumentFixture
{
    GridView view;

    Fixture()
    {
        for (int i = 0; i < PaletteDocument::PaletteRows; ++i)
            setEntry(doc, i, (7 * i) % 256, (13 * i) % 256, (29 * i) % 256);
        view.setGridModel(&doc.grid());
        view.resize(703, 497);
        view.show();
        QApplication::processEvents();
    }
};

// Every row of the palette matches and gets a new luminance; the luminance alternates between runs
// so every run writes every row.
ReplaceBoxes::State allRows(bool odd)
{
    ReplaceBoxes::State boxes;
    boxes.rgbMode = false;
    boxes.with[ReplaceBoxes::Lum] = odd ? QStringLiteral("100") : QStringLiteral("140");
    return boxes;
}

// Replace All alone: 256 rows replaced, the view told once.
void ReplaceAll256Rows(benchmark::State &state)
{
    Fixture f;
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplaceAll::run(f.doc, f.dialogs, allRows(odd = !odd)));
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PaletteDocument::PaletteRows);
}
BENCHMARK(ReplaceAll256Rows)->Unit(benchmark::kMillisecond);

// Replace All and the repaint of the view that follows it.
void ReplaceAll256RowsAndRepaint(benchmark::State &state)
{
    Fixture f;
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplaceAll::run(f.doc, f.dialogs, allRows(odd = !odd)));
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * PaletteDocument::PaletteRows);
}
BENCHMARK(ReplaceAll256RowsAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
