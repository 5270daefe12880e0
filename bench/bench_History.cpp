// The history: a step back after Replace All over the whole palette, and what a long history of
// typed keys holds in memory.
#include "DocumentFixture.h"
#include "editors/ReplaceAll.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using Doc = PaletteDocument;

void fillPalette(DocumentFixture &f)
{
    for (int i = 0; i < Doc::PaletteRows; ++i)
        setEntry(f.doc, i, (7 * i) % 256, (13 * i) % 256, (29 * i) % 256);
}

// Every row matches and gets a new luminance: one step of 256 rows.
ReplaceBoxes::State allRows()
{
    ReplaceBoxes::State boxes;
    boxes.rgbMode = false;
    boxes.with[ReplaceBoxes::Lum] = QStringLiteral("100");
    return boxes;
}

void StepBackAfterReplaceAll256Rows(benchmark::State &state)
{
    DocumentFixture f;
    fillPalette(f);
    ReplaceAll::run(f.doc, f.dialogs, allRows());
    for (auto _ : state) {
        f.doc.stepBackward();
        state.PauseTiming();
        f.doc.stepForward();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Doc::PaletteRows);
}
BENCHMARK(StepBackAfterReplaceAll256Rows)->Unit(benchmark::kMicrosecond);

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// 100,000 keys, each into another row than the key before, so no two merge: 100,000 steps. Each key
// changes its cell (a digit into "0", Backspace on the digit). Reports the heap the history holds.
void HistoryOf100000TypedKeys(benchmark::State &state)
{
    const bool sameRow = state.range(0) != 0;
    for (auto _ : state) {
        DocumentFixture f;
        fillPalette(f);
        const std::size_t before = heapInUse();
        for (int i = 0; i < 100000; ++i) {
            const int row = sameRow ? 6 : i % Doc::PaletteRows + 1;
            f.grid().setCurrentCell(row, Doc::ColRed);
            const bool zero = f.grid().Text() == QStringLiteral("0");
            f.doc.KeyPress(zero ? '7' : 8);
        }
        const std::size_t after = heapInUse();
        state.counters["steps"] = double(f.doc.history().count());
        state.counters["MB"] = double(after - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(HistoryOf100000TypedKeys)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
