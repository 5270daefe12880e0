#include "PaletteFormats.h"

#include <benchmark/benchmark.h>

#include <vector>

// Every writer and reader over 1,000 different palettes; the per_file counter is the time of one.
namespace {

constexpr int Files = 1000;

std::vector<Palette> palettes()
{
    std::vector<Palette> out(Files);
    for (int p = 0; p < Files; ++p) {
        for (int i = 0; i < Palette::Size; ++i)
            out[p].entries[i] = {std::uint8_t(i + p), std::uint8_t(i * 7 + p * 3), std::uint8_t(255 - i + p)};
        out[p].names = {QStringLiteral("Black: background and outlines"), QStringLiteral("Sea foam")};
    }
    return out;
}

QString fileName(PaletteFormat format)
{
    return QStringLiteral("palette.") + paletteFormatExtension(format);
}

void setCounters(benchmark::State &state, PaletteFormat format)
{
    state.SetLabel(paletteFormatName(format).toStdString());
    state.SetItemsProcessed(state.iterations() * Files);
    state.counters["per_file"] = benchmark::Counter(Files,
                                                    benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}

void Write(benchmark::State &state)
{
    const auto format = PaletteFormat(state.range(0));
    const std::vector<Palette> input = palettes();
    for (auto _ : state) {
        for (const Palette &p : input)
            benchmark::DoNotOptimize(writePalette(p, format));
    }
    setCounters(state, format);
}

void Read(benchmark::State &state)
{
    const auto format = PaletteFormat(state.range(0));
    std::vector<QByteArray> files;
    for (const Palette &p : palettes())
        files.push_back(writePalette(p, format));
    const QString name = fileName(format);
    for (auto _ : state) {
        for (const QByteArray &bytes : files) {
            const PaletteReadResult r = readPalette(bytes, name);
            if (!r.ok())
                state.SkipWithError(r.error.toStdString().c_str());
            benchmark::DoNotOptimize(r.palette.entries.data());
        }
    }
    setCounters(state, format);
}

// The command line's convert: a game palette's bytes in, another format's bytes out.
void ConvertFromGame(benchmark::State &state)
{
    const auto format = PaletteFormat(state.range(0));
    std::vector<QByteArray> files;
    for (const Palette &p : palettes())
        files.push_back(writeGame(p));
    for (auto _ : state) {
        for (const QByteArray &bytes : files)
            benchmark::DoNotOptimize(
                writePalette(readGame(bytes, QStringLiteral("PAL0.DAT")).palette, format));
    }
    setCounters(state, format);
}

void allFormats(benchmark::internal::Benchmark *b)
{
    for (PaletteFormat format : paletteFormats())
        b->Arg(int(format));
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(Write)->Apply(allFormats);
BENCHMARK(Read)->Apply(allFormats);
BENCHMARK(ConvertFromGame)->Apply(allFormats);
BENCHMARK_MAIN();
