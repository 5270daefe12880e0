// terravane-palette convert over a folder of 10,000 palettes with -j 2, beside a plain C loop that
// reads, writes and syncs the same files in one thread: the price of the command line's detection,
// codecs, safe writes and threads over the bare file work.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFiles = 10000;

// The folder of palettes, made once beside the build (a real disk, not a tmpfs) and shared.
const QTemporaryDir &palettes()
{
    static QTemporaryDir dir(QStringLiteral(TPE_BENCH_DIR "/palettes-XXXXXX"));
    static const bool made = [] {
        QDir(dir.path()).mkdir(QStringLiteral("in"));
        QByteArray bytes(1024, '\0');
        for (int f = 0; f < kFiles; ++f) {
            for (int i = 0; i < 1024; ++i)
                bytes[i] = char((i % 4 == 3) ? 0 : (f + i) % 256);
            QFile file(dir.filePath(QStringLiteral("in/PAL%1.DAT").arg(f, 5, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
        }
        return true;
    }();
    if (!made)
        std::abort();
    return dir;
}

void BM_ConvertFolder(benchmark::State &state)
{
    const QTemporaryDir &dir = palettes();
    const QString out = dir.filePath(QStringLiteral("out-cli"));
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(TPE_CLI),
                      {QStringLiteral("convert"),
                       dir.filePath(QStringLiteral("in")),
                       QStringLiteral("--to"),
                       QStringLiteral("dat"),
                       QStringLiteral("-d"),
                       out,
                       QStringLiteral("-j"),
                       QStringLiteral("2")});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("terravane-palette convert failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// check over the same folder with -j 1 and -j 2: reading only the bytes a file holds, a second
// thread pays for itself.
void BM_CheckFolder(benchmark::State &state)
{
    const QTemporaryDir &dir = palettes();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(TPE_CLI),
                      {QStringLiteral("check"),
                       dir.filePath(QStringLiteral("in")),
                       QStringLiteral("-j"),
                       QString::number(state.range(0))});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("terravane-palette check failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_PlainCLoop(benchmark::State &state)
{
    const QTemporaryDir &dir = palettes();
    const std::string in = dir.filePath(QStringLiteral("in/")).toStdString();
    const std::string out = dir.filePath(QStringLiteral("out-c/")).toStdString();
    QDir().mkpath(QString::fromStdString(out));
    char name[32];
    unsigned char bytes[1024];
    for (auto _ : state) {
        for (int f = 0; f < kFiles; ++f) {
            std::snprintf(name, sizeof name, "PAL%05d.DAT", f);
            const int r = open((in + name).c_str(), O_RDONLY);
            const bool read_ok = r >= 0 && read(r, bytes, sizeof bytes) == ssize_t(sizeof bytes);
            if (r >= 0)
                close(r);
            const int w = open((out + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const bool write_ok = w >= 0 && write(w, bytes, sizeof bytes) == ssize_t(sizeof bytes)
                                  && fsync(w) == 0;
            if (w >= 0)
                close(w);
            if (!read_ok || !write_ok) {
                state.SkipWithError("plain loop failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

} // namespace

BENCHMARK(BM_ConvertFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CheckFolder)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PlainCLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
