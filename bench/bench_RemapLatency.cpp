#include "GridView.h"
#include "ScriptedDialogs.h"
#include "document/PaletteDocument.h"
#include "frmMain.h"
#include "frmRemap.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

// How long the window takes to answer a key typed in the grid, a step of the Strength slider and a
// digit typed into the entries box, while the Remap window remaps a 1920 x 1080 photo-like picture
// with CIEDE2000 on its worker thread (Arg 1), beside the same window with no remap running (Arg 0).
// Each answer is the input's handling and everything it queues (the grid's change, the repaint)
// until the event loop is idle again.

namespace {

// Smooth gradients with grain, as a photograph has: about a million distinct colours.
QImage photo()
{
    QImage img(1920, 1080, QImage::Format_RGB32);
    std::mt19937 rng(7);
    std::normal_distribution<double> grain(0.0, 6.0);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double u = x / 1920.0, v = y / 1080.0;
            auto channel = [&](double base) { return std::clamp(int(base + grain(rng)), 0, 255); };
            line[x] = qRgb(channel(255 * u),
                           channel(127.5 + 127.5 * std::sin(6.28 * (u + v))),
                           channel(255 * v * (1 - u)));
        }
    }
    return img;
}

// Fifteen hue ramps of sixteen shades and a grey ramp, as a game's palette has.
Palette gamePalette()
{
    Palette p;
    for (int i = 0; i < Palette::Size; ++i) {
        const int ramp = i / 16, shade = i % 16;
        const QColor c = ramp == 15 ? QColor(shade * 17, shade * 17, shade * 17)
                                    : QColor::fromHsv(ramp * 24, 200, 40 + shade * 14);
        p.entries[std::size_t(i)] = {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
    }
    return p;
}

struct Fixture
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
    frmRemap *remap = nullptr;

    Fixture()
    {
        QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), dir.filePath("Descriptions.txt"));
        const QString path = dir.filePath("photo.png");
        photo().save(path);
        window = std::make_unique<frmMain>(dir.path(), &dialogs);
        window->Load();
        window->document().setPalette(gamePalette());
        window->show();
        dialogs.fileAnswers << path;
        window->action(QStringLiteral("mnuRemap"))->trigger();
        remap = window->remapWindow();
        auto *metric = remap->findChild<QComboBox *>(QStringLiteral("cboMetric"));
        metric->setCurrentIndex(metric->findData(int(Remap::Metric::Ciede2000)));
        QTest::qWaitForWindowExposed(remap);
    }
};

Fixture *shared = nullptr;

Fixture &fixture()
{
    // Deleted with the application object, before the statics go: its windows need one.
    if (!shared) {
        shared = new Fixture;
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
    }
    return *shared;
}

// Lets the event loop run for gapMs, as between two key presses of a user (a gap past 150 ms lets the
// window start the remap of the new settings meanwhile), and makes sure a remap is running
// (remapping) or that none is. Gives the longest the loop was held by one round of events: how long
// an input arriving then would have waited.
double between(Fixture &f, bool remapping, int gapMs)
{
    double held = 0;
    QElapsedTimer gap;
    gap.start();
    while (gap.elapsed() < gapMs) {
        QElapsedTimer round;
        round.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        held = std::max(held, double(round.nsecsElapsed()) / 1e6);
        QThread::usleep(200);
    }
    if (remapping && !f.remap->busy()) {
        // A new strength is a new request; the one shown is never the current one for long.
        auto *strength = f.remap->findChild<QSlider *>(QStringLiteral("sldStrength"));
        strength->setValue(strength->value() == 100 ? 99 : 100);
        f.remap->remapNow();
    }
    if (!remapping) {
        f.remap->cancelRemap();
        f.remap->work().waitForDone();
    }
    return held;
}

// state.range(0): 1 with a remap running, 0 without; state.range(1): the gap between inputs, ms.
template<typename Input>
void measure(benchmark::State &state, Input input)
{
    Fixture &f = fixture();
    const bool remapping = state.range(0) != 0;
    const int gapMs = int(state.range(1));
    double worst = 0, held = 0;
    qint64 busy = 0, runs = 0;
    for (auto _ : state) {
        held = std::max(held, between(f, remapping, gapMs));
        busy += f.remap->busy();
        ++runs;
        QElapsedTimer clock;
        clock.start();
        input(f);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["loop_held_worst_ms"] = held;
    state.counters["remap_running_share"] = runs ? double(busy) / double(runs) : 0;
}

void inputs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"remapping", "gap_ms"});
    for (int remapping : {0, 1})
        for (int gap : {20, 200})
            b->Args({remapping, gap});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
}

} // namespace

static void KeyTypedInTheGrid(benchmark::State &state)
{
    int n = 0;
    measure(state, [&n](Fixture &f) {
        GridView *grid = f.window->Grid1();
        // Entry 0's red: a digit, then Backspace, so the value stays within 0..255.
        f.window->document().grid().setCurrentCell(1, PaletteDocument::ColRed);
        QTest::keyClick(grid, n++ % 2 ? Qt::Key_Backspace : Qt::Key_5);
    });
}
BENCHMARK(KeyTypedInTheGrid)->Apply(inputs);

static void SliderStep(benchmark::State &state)
{
    int n = 0;
    measure(state, [&n](Fixture &f) {
        auto *strength = f.remap->findChild<QSlider *>(QStringLiteral("sldStrength"));
        strength->triggerAction(n++ % 2 ? QAbstractSlider::SliderSingleStepAdd
                                        : QAbstractSlider::SliderSingleStepSub);
    });
}
BENCHMARK(SliderStep)->Apply(inputs);

static void RangeTyped(benchmark::State &state)
{
    int n = 0;
    measure(state, [&n](Fixture &f) {
        // "0..25" and back to "0..255": half typed and whole again.
        auto *entries = f.remap->findChild<QLineEdit *>(QStringLiteral("txtEntries"));
        if (!entries->text().startsWith(QLatin1String("0..25")))
            entries->setText(QStringLiteral("0..255"));
        entries->setCursorPosition(int(entries->text().size()));
        QTest::keyClick(entries, n++ % 2 ? Qt::Key_5 : Qt::Key_Backspace);
    });
}
BENCHMARK(RangeTyped)->Apply(inputs);

// Opening the 1920 x 1080 picture: the longest the event loop is held by one round of events from
// the click until the picture is shown and its remap started (the picture is read on the worker).
static void OpenPicture(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath("photo.png");
    double held = 0;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        QElapsedTimer round;
        round.start();
        f.remap->openPicture(path);
        held = std::max(held, double(round.nsecsElapsed()) / 1e6);
        // Until the read is in and the remap of it has started.
        while (f.remap->statusLine()->text().startsWith(QLatin1String("Opening"))) {
            round.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            held = std::max(held, double(round.nsecsElapsed()) / 1e6);
            QThread::usleep(200);
        }
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        f.remap->cancelRemap();
    }
    state.counters["loop_held_worst_ms"] = held;
}
BENCHMARK(OpenPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Save As of the picture shown (its settings the current ones), from the file dialog's answer to
// the file written: the longest the event loop is held meanwhile is loop_held_worst_ms (the file
// is written on a thread of its own).
static void SaveShownPicture(benchmark::State &state)
{
    Fixture &f = fixture();
    auto *metric = f.remap->findChild<QComboBox *>(QStringLiteral("cboMetric"));
    metric->setCurrentIndex(metric->findData(int(Remap::Metric::OkLab)));
    f.remap->remapNow();
    while (f.remap->busy())
        QTest::qWait(10);
    const QString out = f.dir.filePath("saved.png");
    // A timer due every millisecond: the longest gap between two of its calls is the longest the
    // event loop was held.
    double held = 0;
    QElapsedTimer sinceLast;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        held = std::max(held, double(sinceLast.nsecsElapsed()) / 1e6);
        sinceLast.restart();
    });
    for (auto _ : state) {
        f.dialogs.fileAnswers << out;
        f.dialogs.askAnswers << true; // replacing the last one
        QElapsedTimer clock;
        clock.start();
        sinceLast.start();
        probe.start();
        const bool saved = f.remap->saveAs();
        probe.stop();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!saved || f.dialogs.waits.size() != 1)
            state.SkipWithError("the picture shown was not saved at once");
        f.dialogs.waits.clear();
    }
    state.counters["loop_held_worst_ms"] = held;
    metric->setCurrentIndex(metric->findData(int(Remap::Metric::Ciede2000)));
}
BENCHMARK(SaveShownPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
