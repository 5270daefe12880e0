#include "DocumentFixture.h"
#include "RecolourOracle.h"
#include "base/ColourValue.h"
#include "document/PaletteDocument.h"
#include "editors/TribeEditor.h"
#include "editors/TribePreview.h"

#include <benchmark/benchmark.h>

// The preview pass of the tribe dialog, run on every keystroke in a number box: the literal pass
// (every pixel against all 32 standard shades) beside the pass the dialog uses.

namespace {

TribePreview::Strip stripFor(std::int64_t i)
{
    TribePreview::Strip strip{};
    for (int k = 0; k < TribePreview::ShadeCount; ++k)
        strip[k] = ColourValue::of(int(i * 7 + k * 30) & 0xFF, int(i * 3 + k * 20) & 0xFF, int(k * 31) & 0xFF);
    return strip;
}

} // namespace

static void RecolourPreviewLiteral(benchmark::State &state)
{
    const QImage picture = TribeEditor::samplePicture();
    std::int64_t i = 0;
    for (auto _ : state) {
        const QImage sample = recolourLiteral(picture, TribeEditor::StandardShadeTable, stripFor(i++));
        benchmark::DoNotOptimize(sample.constBits());
    }
    state.SetItemsProcessed(state.iterations() * TribeEditor::SampleWidth * TribeEditor::SampleHeight);
}
BENCHMARK(RecolourPreviewLiteral)->Unit(benchmark::kMicrosecond);

static void RecolourPreviewFast(benchmark::State &state)
{
    TribePreview preview(TribeEditor::samplePicture(), TribeEditor::StandardShadeTable);
    std::int64_t i = 0;
    for (auto _ : state) {
        preview.recolour(stripFor(i++));
        benchmark::DoNotOptimize(preview.sample().constBits());
    }
    state.SetItemsProcessed(state.iterations() * TribeEditor::SampleWidth * TribeEditor::SampleHeight);
}
BENCHMARK(RecolourPreviewFast)->Unit(benchmark::kMicrosecond);

// What the map costs: built once each time the dialog opens.
static void BuildPreviewMap(benchmark::State &state)
{
    const QImage picture = TribeEditor::samplePicture();
    for (auto _ : state) {
        TribePreview preview(picture, TribeEditor::StandardShadeTable);
        benchmark::DoNotOptimize(preview.tribePixelCount());
    }
}
BENCHMARK(BuildPreviewMap)->Unit(benchmark::kMicrosecond);

// One keystroke in a number box, without the window: the change rules, the ramp and the preview.
static void NumberBoxKeystroke(benchmark::State &state)
{
    DocumentFixture f;
    TribeEditor editor(f.doc, f.dialogs, TribeEditor::samplePicture());
    editor.Form_Load();
    std::int64_t i = 0;
    for (auto _ : state) {
        editor.txtChange(TribeEditor::Box::Red, QString::number(i++ & 0xFF));
        benchmark::DoNotOptimize(editor.strip());
    }
}
BENCHMARK(NumberBoxKeystroke)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
