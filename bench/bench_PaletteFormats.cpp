/*
 * Times the palette writers and readers one format at a time, beside a bare GIMP-palette writer
 * and reader that serve as a yardstick. Each benchmark prepares its palettes or encoded files
 * before its timed loop, so only the encoding or decoding is counted. The format arrives as an
 * integer argument: allFormats registers a run for each value that paletteFormats() lists, and the
 * benchmark casts it back. Every run makes its input afresh from the same formulas, so results can
 * be compared.
 */
#include "palette/PaletteFormats.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Every writer and reader over 1,000 different palettes; the per_file counter is the time of one.
namespace {

constexpr int Files = 1000;

std::vector<Palette> palettes()
{
    std::vector<Palette> out(Files);
    for (int p = 0; p < Files; ++p) {
        // The casts keep the low 8 bits, so values wrap instead of stopping at 255: for p = 1 and
        // i = 255 the sums 256, 1788 and 1 become {0, 252, 1}.
        for (int i = 0; i < Palette::Size; ++i)
            out[p].entries[i] = {std::uint8_t(i + p), std::uint8_t(i * 7 + p * 3), std::uint8_t(255 - i + p)};
        // Only entries 0 and 1 are named. The list is shorter than the palette, so code that reads
        // a name must check the size first.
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
    // An inverted rate over Files items an iteration gives the time of one: 10 ms for 1,000 files
    // shows as 10 µs.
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
            // A failed read marks the run as an error, so a quick rejection cannot pass for a fast
            // time.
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

// What a GIMP palette costs at the least: a plain parser and writer over the same files, with the
// names as std::string and none of our checks or messages. The goal for Read/2 and Write/2 is 10 µs.
void PlainGplWrite(benchmark::State &state)
{
    const std::vector<Palette> input = palettes();
    // Names become std::string ahead of the loop, so that conversion is not timed. An entry
    // without a name gets its number: entry 2 is "Index 2".
    std::vector<std::vector<std::string>> names;
    for (const Palette &p : input) {
        names.emplace_back();
        for (int i = 0; i < Palette::Size; ++i)
            names.back().push_back(i < p.names.size() && !p.names[i].isEmpty()
                                       ? p.names[i].toStdString()
                                       : "Index " + std::to_string(i));
    }
    // Right-aligns a number in three places: 7 gets two spaces before it, and 105 keeps its middle
    // zero because the test is on v, not on the digit. It holds for values up to 999.
    auto put3 = [](std::string &out, unsigned v) {
        out += v >= 100 ? char('0' + v / 100) : ' ';
        out += v >= 10 ? char('0' + v / 10 % 10) : ' ';
        out += char('0' + v % 10);
    };
    for (auto _ : state) {
        for (size_t f = 0; f < input.size(); ++f) {
            std::string out;
            // Room for the whole text in one allocation: an unnamed line takes at most 22 bytes,
            // so 256 of them take 5,632.
            out.reserve(8192);
            out += "GIMP Palette\nName: Palette\nColumns: 16\n#\n";
            for (int i = 0; i < Palette::Size; ++i) {
                const PaletteEntry &e = input[f].entries[size_t(i)];
                put3(out, e.red);
                out += ' ';
                put3(out, e.green);
                out += ' ';
                put3(out, e.blue);
                out += '\t';
                out += names[f][size_t(i)];
                out += '\n';
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["per_file"] = benchmark::Counter(Files,
                                                    benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}

void PlainGplRead(benchmark::State &state)
{
    std::vector<QByteArray> files;
    for (const Palette &p : palettes())
        files.push_back(writeGpl(p));
    for (auto _ : state) {
        for (const QByteArray &bytes : files) {
            std::array<PaletteEntry, Palette::Size> entries{};
            std::vector<std::string> names;
            const char *p = bytes.constData();
            const char *const end = p + bytes.size();
            int count = 0;
            while (p < end) {
                const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
                // A last line without a newline ends where the bytes end; stepping to eol + 1 then
                // stops the outer loop.
                if (!eol)
                    eol = end;
                if (*p == ' ' || (*p >= '0' && *p <= '9')) {
                    unsigned v[3] = {};
                    const char *q = p;
                    // Builds each number digit by digit, 105 as 1, 10, 105. A missing number stays
                    // 0 because v starts zeroed, and testing q against eol first keeps the scan on
                    // this line.
                    for (unsigned &c : v) {
                        while (q < eol && *q == ' ')
                            ++q;
                        while (q < eol && *q >= '0' && *q <= '9')
                            c = c * 10 + unsigned(*q++ - '0');
                    }
                    while (q < eol && (*q == ' ' || *q == '\t'))
                        ++q;
                    // Colours past the 256th are dropped to stay inside the array, while their
                    // names are still collected.
                    if (count < Palette::Size)
                        entries[size_t(count)] = {std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2])};
                    names.emplace_back(q, eol);
                    ++count;
                }
                p = eol + 1;
            }
            benchmark::DoNotOptimize(entries.data());
            benchmark::DoNotOptimize(names.data());
        }
    }
    state.counters["per_file"] = benchmark::Counter(Files,
                                                    benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}

// The argument is the enum's value, not a position in the list, and it becomes the suffix of the
// benchmark's name, as in Read/2.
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
BENCHMARK(PlainGplWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainGplRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
