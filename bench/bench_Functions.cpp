/*
 * Times the two colour conversions one call at a time over their full input ranges, with each
 * result kept alive so that the compiler cannot drop the call.
 */
#include "colour/Functions.h"

#include <benchmark/benchmark.h>

// Both conversions over all of their inputs: 16,777,216 colours and 241 x 240 x 240 HSL triples.
static void RgbToHslAllColours(benchmark::State &state)
{
    for (auto _ : state) {
        for (int r = 0; r < 256; ++r)
            for (int g = 0; g < 256; ++g)
                for (int b = 0; b < 256; ++b)
                    benchmark::DoNotOptimize(
                        Functions::RgbToHsl(std::int16_t(r), std::int16_t(g), std::int16_t(b)));
    }
    // Counts conversions, not sweeps; iterations() comes first so that the product is worked out
    // in 64 bits.
    state.SetItemsProcessed(state.iterations() * 256 * 256 * 256);
}
BENCHMARK(RgbToHslAllColours)->Unit(benchmark::kMillisecond);

static void HslToRgbAllTriples(benchmark::State &state)
{
    for (auto _ : state) {
        // Hue includes 240 while the other two stop at 239, which makes 13,881,600 calls a sweep.
        for (int h = 0; h <= 240; ++h)
            for (int s = 0; s <= 239; ++s)
                for (int l = 0; l <= 239; ++l)
                    benchmark::DoNotOptimize(
                        Functions::HslToRgb(std::int16_t(h), std::int16_t(s), std::int16_t(l)));
    }
    state.SetItemsProcessed(state.iterations() * 241 * 240 * 240);
}
BENCHMARK(HslToRgbAllTriples)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
