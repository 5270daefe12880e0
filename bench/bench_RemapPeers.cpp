#include "colour/ColourVision.h"
#include "editors/ColoursFromPicture.h"
#include "editors/Remap.h"
#include "palette/PaletteFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

// File to file on a generated 1920 x 1080 photo-like picture: ImageMagick's `convert in.png -dither
// FloydSteinberg -remap pal.png out.png`, `pngquant --map pal.png` and `terravane-palette remap` (OKLab,
// Floyd-Steinberg), run in turns so that a busy machine weighs on each alike. Two palettes: the
// picture's own 256 colours and a game-like one of 15 hue ramps. Reported: each program's wall and CPU
// time, ours as a ratio of theirs, and each result's mean CIEDE2000 from the original. The quantizers
// side by side: `terravane-palette extract` against `pngquant 256` on the same picture.
namespace {

QImage photoLike(int width, int height)
{
    // Light and shade of several scales, hue drifting across, edges, and grain: most pixels a colour
    // of their own, as in a photo.
    QImage img(width, height, QImage::Format_RGB32);
    std::mt19937 rng(27);
    std::normal_distribution<double> grain(0.0, 4.0);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            double r = 128 + 100 * std::sin(6.0 * u + 2.0 * v) + 20 * std::sin(40 * u * v);
            double g = 120 + 90 * std::sin(4.0 * v - 3.0 * u + 1.0);
            double b = 110 + 100 * std::cos(5.0 * u * v + 2.0 * u);
            // A sharp-edged object, as a photo's subject stands off its background.
            if (std::hypot(u - 0.62, v - 0.45) < 0.18)
                r = 230 - 120 * v, g = 60 + 40 * u, b = 40;
            const double shade = 0.75 + 0.25 * std::sin(9 * u) * std::cos(7 * v);
            line[x] = qRgb(std::clamp(int(r * shade + grain(rng)), 0, 255),
                           std::clamp(int(g * shade + grain(rng)), 0, 255),
                           std::clamp(int(b * shade + grain(rng)), 0, 255));
        }
    }
    return img;
}

// 15 hue ramps of 17 shades from near black to near white, and black: how a game's palette is laid out.
Palette gameLike()
{
    Palette p;
    int i = 1;
    for (int hue = 0; hue < 15; ++hue)
        for (int shade = 0; shade < 17; ++shade) {
            const QColor c = QColor::fromHsl(hue * 24, 170, 12 + shade * 14);
            p.entries[std::size_t(i++)] = {std::uint8_t(c.red()),
                                           std::uint8_t(c.green()),
                                           std::uint8_t(c.blue())};
        }
    return p;
}

struct Timing
{
    double wall = 0, cpu = 0; // seconds
};

// Runs a program (an argument list, no shell) and waits; its wall time and the CPU time of it and its
// children.
Timing run(const QStringList &arguments, bool &ok)
{
    std::vector<QByteArray> bytes;
    for (const QString &a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Timing t;
    if (spawned != 0) {
        ok = false;
        return t;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

double meanCiede2000(const QImage &original, const QString &path)
{
    const QImage a = original.convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (b.size() != a.size())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            auto entry = [](QRgb c) {
                return PaletteEntry{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))};
            };
            sum += ColourVision::ciede2000(entry(p[x]), entry(q[x]));
        }
    }
    return sum / (double(a.width()) * a.height());
}

struct Setup
{
    QTemporaryDir dir;
    QImage picture = photoLike(1920, 1080);
    QString in = dir.filePath("in.png");
    Palette own, game = gameLike();
    QString convert = QStandardPaths::findExecutable(QStringLiteral("convert-im6.q16"));
    QString pngquant = QStandardPaths::findExecutable(QStringLiteral("pngquant"));
    QString ours = qEnvironmentVariable("TPE_CLI", QStringLiteral(TPE_CLI));
    Setup()
    {
        if (convert.isEmpty())
            convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
        picture.save(in);
        const ColoursFromPicture::Result q = ColoursFromPicture::quantize(picture, Palette(), 0, 255);
        for (int i = 0; i < q.colours.size(); ++i)
            own.entries[std::size_t(i)] = q.colours[i];
    }
    // The palette as the peers take it (a strip of its colours) and as ours does.
    void write(const Palette &palette, const QString &strip, const QString &game) const
    {
        QImage image(Palette::Size, 1, QImage::Format_RGB32);
        for (int i = 0; i < Palette::Size; ++i) {
            const PaletteEntry &e = palette.entries[std::size_t(i)];
            image.setPixel(i, 0, qRgb(e.red, e.green, e.blue));
        }
        image.save(strip);
        PaletteFile::write(game, palette);
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void Peers(benchmark::State &state)
{
    Setup &s = setup();
    if (s.convert.isEmpty() || s.pngquant.isEmpty()) {
        state.SkipWithError("ImageMagick's convert and pngquant are needed");
        return;
    }
    const bool game = state.range(0) == 1;
    const QString strip = s.dir.filePath("pal.png"), dat = s.dir.filePath("PAL1.DAT");
    s.write(game ? s.game : s.own, strip, dat);
    const QString outIm = s.dir.filePath("im.png"), outPq = s.dir.filePath("pq.png"),
                  outOurs = s.dir.filePath("ours.png");
    const QStringList im = {s.convert, s.in, "-dither", "FloydSteinberg", "-remap", strip, outIm};
    const QStringList pq = {s.pngquant, "--force", "--map", strip, "--output", outPq, "--", s.in};
    const QStringList ours = {s.ours, "remap", s.in, "--palette", dat, "-o", outOurs};
    Timing tIm, tPq, tOurs;
    int rounds = 0;
    for (auto _ : state) {
        bool ok = true;
        auto add = [](Timing &sum, const Timing &t) { sum.wall += t.wall, sum.cpu += t.cpu; };
        add(tIm, run(im, ok));
        add(tPq, run(pq, ok));
        add(tOurs, run(ours, ok));
        if (!ok) {
            state.SkipWithError("a program failed");
            return;
        }
        ++rounds;
        state.SetIterationTime(tOurs.wall / rounds);
    }
    // TPE_BENCH_KEEP=folder keeps the files, to profile one program on them.
    if (const QString keep = qEnvironmentVariable("TPE_BENCH_KEEP"); !keep.isEmpty())
        for (const QString &f : {s.in, strip, dat, outIm, outPq, outOurs})
            QFile::copy(f, keep + '/' + (game ? "game-" : "own-") + QFileInfo(f).fileName());
    state.SetLabel(game ? "game-like palette of 15 hue ramps" : "the picture's own 256 colours");
    state.counters["ours_s"] = tOurs.wall / rounds;
    state.counters["imagemagick_s"] = tIm.wall / rounds;
    state.counters["pngquant_s"] = tPq.wall / rounds;
    state.counters["ours_cpu_s"] = tOurs.cpu / rounds;
    state.counters["x_imagemagick"] = tOurs.wall / tIm.wall;
    state.counters["x_pngquant"] = tOurs.wall / tPq.wall;
    state.counters["de_ours"] = meanCiede2000(s.picture, outOurs);
    state.counters["de_imagemagick"] = meanCiede2000(s.picture, outIm);
    state.counters["de_pngquant"] = meanCiede2000(s.picture, outPq);
}
BENCHMARK(Peers)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Quantizing the picture to 256 colours: `terravane-palette extract` against `pngquant 256`, CPU and
// wall time in turns, and each palette judged by the mean CIEDE2000 of the picture remapped into it
// with the same remap (ours, OKLab, Floyd-Steinberg).
void Quantizers(benchmark::State &state)
{
    Setup &s = setup();
    if (s.pngquant.isEmpty()) {
        state.SkipWithError("pngquant is needed");
        return;
    }
    const QString outPq = s.dir.filePath("q-pq.png"), outOurs = s.dir.filePath("Q-OURS.DAT");
    const QStringList pq = {s.pngquant, "--force", "256", "--output", outPq, "--", s.in};
    const QStringList ours = {s.ours, "extract", s.in, "--entries", "0..255", "-o", outOurs};
    Timing tPq, tOurs;
    int rounds = 0;
    for (auto _ : state) {
        bool ok = true;
        auto add = [](Timing &sum, const Timing &t) { sum.wall += t.wall, sum.cpu += t.cpu; };
        add(tPq, run(pq, ok));
        add(tOurs, run(ours, ok));
        if (!ok) {
            state.SkipWithError("a program failed");
            return;
        }
        ++rounds;
        state.SetIterationTime(tOurs.wall / rounds);
    }
    auto judged = [&](const Palette &palette) {
        const Remap::Result r = Remap::remap(s.picture, palette, Remap::Options());
        return Remap::difference(s.picture, r.indices, palette, -1).mean;
    };
    Palette fromPq;
    const QImage pqImage(outPq);
    for (int i = 0; i < pqImage.colorCount() && i < Palette::Size; ++i)
        fromPq.entries[std::size_t(i)] = {std::uint8_t(qRed(pqImage.color(i))),
                                          std::uint8_t(qGreen(pqImage.color(i))),
                                          std::uint8_t(qBlue(pqImage.color(i)))};
    const PaletteFile::ReadResult oursRead = PaletteFile::read(outOurs);
    state.counters["ours_s"] = tOurs.wall / rounds;
    state.counters["pngquant_s"] = tPq.wall / rounds;
    state.counters["ours_cpu_s"] = tOurs.cpu / rounds;
    state.counters["pngquant_cpu_s"] = tPq.cpu / rounds;
    state.counters["x_pngquant_cpu"] = tOurs.cpu / tPq.cpu;
    state.counters["x_pngquant_wall"] = tOurs.wall / tPq.wall;
    state.counters["de_pngquant_palette"] = judged(fromPq);
    if (oursRead.status == PaletteFile::ReadResult::Status::Ok)
        state.counters["de_our_palette"] = judged(oursRead.palette);
}
BENCHMARK(Quantizers)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
