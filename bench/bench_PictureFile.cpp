#include "base/PictureFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

// Reading a 2000 x 2000 picture through the one picture reader (the whole file read, the walk that
// tells a picture cut short, the messages listened to, the conversion to 32-bit pixels) beside Qt's
// reader alone on the same file: what the checks cost a user opening a picture.
namespace {

const QString &pictureOf(const char *format)
{
    static QTemporaryDir dir;
    static QHash<QByteArray, QString> made;
    const QByteArray key(format);
    if (!made.contains(key)) {
        QImage image(2000, 2000, QImage::Format_RGB32);
        std::mt19937 rng(3);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x / 8, y / 8, int((x + y) / 16 + (rng() & 15)) & 0xFF);
        }
        const QString path = dir.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
        QImageWriter(path, format).write(image);
        made.insert(key, path);
    }
    return made[key];
}

void BM_PictureFile(benchmark::State &state, const char *format)
{
    const QString &path = pictureOf(format);
    for (auto _ : state) {
        const PictureFile::Read read = PictureFile::read(path, QImage::Format_ARGB32);
        if (!read.ok())
            state.SkipWithError(qPrintable(read.error));
        benchmark::DoNotOptimize(read.image.constBits());
    }
}

void BM_QImageReader(benchmark::State &state, const char *format)
{
    const QString &path = pictureOf(format);
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAllocationLimit(600);
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

// Alternating, format by format, so a busy machine weighs on both alike.
BENCHMARK_CAPTURE(BM_PictureFile, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QImageReader, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureFile, bmp, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QImageReader, bmp, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureFile, jpeg, "jpeg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QImageReader, jpeg, "jpeg")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
