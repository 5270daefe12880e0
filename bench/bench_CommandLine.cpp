// terravane-palette convert over a folder of 10,000 palettes with -j 1 and -j 2, beside a plain C loop
// that reads each file and saves it as SafeSave saves a new file: a temporary file made with O_EXCL,
// written, synced, renamed into place, and the folder synced. Every iteration writes into a new, empty
// output folder, so both write the same 10,000 new files. The cpu_ms
// counter is the user and system time of the work (the child process for the command line).
// Alternate the runs with --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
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

// The program measured: this build's, or another one named by the environment variable TPE_CLI.
QString program()
{
    return qEnvironmentVariable("TPE_CLI", QStringLiteral(TPE_CLI));
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A new, empty output folder for each iteration, made outside the timed part. The folders go only
// with the temporary folder at exit: files deleted just before a run would make the file system
// search past their recently freed inodes while the run creates its files.
QString freshFolder(benchmark::State &state, const QString &base)
{
    static int made = 0;
    state.PauseTiming();
    QString path = base + QString::number(++made);
    QDir().mkpath(path);
    ::sync();
    state.ResumeTiming();
    return path;
}

void BM_ConvertFolder(benchmark::State &state)
{
    const QTemporaryDir &dir = palettes();
    double cpu = 0;
    for (auto _ : state) {
        const QString out = freshFolder(state, dir.filePath(QStringLiteral("out-cli")));
        const double before = cpuSeconds(RUSAGE_CHILDREN);
        QProcess process;
        process.start(program(),
                      {QStringLiteral("convert"),
                       dir.filePath(QStringLiteral("in")),
                       QStringLiteral("--to"),
                       QStringLiteral("dat"),
                       QStringLiteral("-d"),
                       out,
                       QStringLiteral("-j"),
                       QString::number(state.range(0))});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("terravane-palette convert failed");
            break;
        }
        cpu += cpuSeconds(RUSAGE_CHILDREN) - before;
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
}

// check over the same folder with -j 1 and -j 2: reading only the bytes a file holds, a second
// thread pays for itself.
void BM_CheckFolder(benchmark::State &state)
{
    const QTemporaryDir &dir = palettes();
    for (auto _ : state) {
        QProcess process;
        process.start(program(),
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
    char name[32];
    unsigned char bytes[1024];
    double cpu = 0;
    for (auto _ : state) {
        const std::string out = freshFolder(state, dir.filePath(QStringLiteral("out-plain"))).toStdString()
                                + '/';
        const double before = cpuSeconds(RUSAGE_SELF);
        for (int f = 0; f < kFiles; ++f) {
            std::snprintf(name, sizeof name, "PAL%05d.DAT", f);
            const int r = open((in + name).c_str(), O_RDONLY | O_CLOEXEC);
            const bool read_ok = r >= 0 && read(r, bytes, sizeof bytes) == ssize_t(sizeof bytes);
            if (r >= 0)
                close(r);
            const std::string target = out + name;
            const std::string tmp = out + '.' + name + ".tpe-save~";
            const int w = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            const bool write_ok = w >= 0 && write(w, bytes, sizeof bytes) == ssize_t(sizeof bytes)
                                  && fsync(w) == 0 && rename(tmp.c_str(), target.c_str()) == 0;
            if (w >= 0)
                close(w);
            const int folder = open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool folder_ok = folder >= 0 && fsync(folder) == 0;
            if (folder >= 0)
                close(folder);
            if (!read_ok || !write_ok || !folder_ok) {
                state.SkipWithError("plain loop failed");
                return;
            }
        }
        cpu += cpuSeconds(RUSAGE_SELF) - before;
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_ConvertFolder)
    ->ArgName("j")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_CheckFolder)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PlainCLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
