#include "base/SafeSave.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// One palette's 1024 bytes saved over an existing file. method 0: a file with one link, replaced by
// a renamed temporary file; method 1: a second hard link makes the save write in place. Both sync
// the data to disk, which is most of the time.
void SaveByMethod(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PALBENCH.DAT"));
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 4 == 3 ? 0 : i * 13);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the palette");
        return;
    }
    file.close();
    const bool inPlace = state.range(0) != 0;
    if (inPlace
        && ::link(QFile::encodeName(path).constData(),
                  QFile::encodeName(dir.filePath(QStringLiteral("PALLINK.DAT"))).constData())
               != 0) {
        state.SkipWithError("cannot make the second link");
        return;
    }
    const SafeSave::Method expected = inPlace ? SafeSave::Method::InPlace : SafeSave::Method::Rename;
    for (auto _ : state) {
        bytes[0] = char(bytes[0] + 1);
        const SafeSave::Result r = SafeSave::write(path, bytes);
        if (!r.ok() || r.method != expected) {
            state.SkipWithError("the save failed or took the other way");
            return;
        }
    }
}
BENCHMARK(SaveByMethod)->ArgName("method")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
