#include "AppIcon.h"
#include "DocumentFixture.h"
#include "GridView.h"
#include "document/PaletteDocument.h"
#include "frmMain.h"
#include "palette/PaletteFile.h"
#include "storage/DescriptionsFile.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

const QString kPal0 = QStringLiteral(TPE_TEST_DATA "/PAL0.DAT");

// A started document, on screen (offscreen) in the grid view when withView.
struct Fixture : DocumentFixture
{
    std::unique_ptr<GridView> view;

    explicit Fixture(bool withView)
    {
        if (withView) {
            view = std::make_unique<GridView>();
            view->setGridModel(&doc.grid());
            view->resize(703, 497);
            view->show();
            QApplication::processEvents();
        }
    }
    void settle()
    {
        if (view)
            QApplication::processEvents();
    }
};

// Open: read the file, fill 256 rows with RGB, HSL and swatches; with the view, its repaint too.
// Two palettes take turns, so every Open changes every row.
void Open(benchmark::State &state)
{
    Fixture f(state.range(0) != 0);
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 1024; ++i)
        bytes[i] = char((i * 37 + 11) & 0xFF);
    const QString other = f.writeFile(QStringLiteral("PALOTHER.DAT"), bytes);
    if (other.isEmpty()) {
        state.SkipWithError("cannot write the second palette");
        return;
    }
    const QString files[2] = {kPal0, other};
    int turn = 0;
    for (auto _ : state) {
        f.open(files[turn ^= 1]);
        f.settle();
    }
}
BENCHMARK(Open)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What Open cannot do with less: the file read and its 256 entries unpacked, no grid.
void ReadAndUnpack(benchmark::State &state)
{
    for (auto _ : state) {
        const PaletteFile::ReadResult result = PaletteFile::read(kPal0);
        benchmark::DoNotOptimize(result.palette);
    }
}
BENCHMARK(ReadAndUnpack)->Unit(benchmark::kMicrosecond);

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Waits for the shown window to be painted once; false when it never came on screen.
bool painted(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QApplication::processEvents();
    return true;
}

// Start-up to the first painted frame. start 0: a bare main window of the editor's size, the floor;
// 1: the editor shown, then centred (a second paint where it lands); 2: the editor centred before
// it is shown; 3: as the program started up to 1.3.0, the icon drawn at seven sizes up to 256 px and
// the unsaved-work copy started before the first frame; 4: as the program starts now (showAtStart),
// that work deferred to just after the frame and left out of the timing. The faults counter is
// minor page faults an iteration, from getrusage.
void Startup(benchmark::State &state)
{
    QTemporaryDir stateHome;
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.path()));
    ScriptedDialogs dialogs;
    const QSize size = frmMain(QStringLiteral(TPE_APP_DATA), &dialogs).size();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        if (state.range(0) == 0) {
            QMainWindow window;
            window.resize(size);
            window.show();
            if (!painted(window))
                state.SkipWithError("the window never came on screen");
            continue;
        }
        frmMain window(QStringLiteral(TPE_APP_DATA), &dialogs);
        window.Load();
        if (state.range(0) == 1) {
            window.show();
            if (!painted(window))
                state.SkipWithError("the window never came on screen");
            window.centreOnScreen();
            QApplication::processEvents();
        } else if (state.range(0) == 2) {
            window.showCentred();
            if (!painted(window))
                state.SkipWithError("the window never came on screen");
        } else if (state.range(0) == 3) {
            window.setWindowIcon(AppIcon::drawn());
            window.startUnsavedWork();
            window.showCentred();
            if (!painted(window))
                state.SkipWithError("the window never came on screen");
        } else {
            bool deferredRan = false;
            window.showAtStart([&deferredRan] { deferredRan = true; });
            if (!painted(window))
                state.SkipWithError("the window never came on screen");
            state.PauseTiming();
            while (!deferredRan)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            state.ResumeTiming();
        }
    }
    state.counters["faults"] = benchmark::Counter(double(minorFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(Startup)->ArgName("start")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Save: 256 rows to bytes, written beside the target and renamed into place.
void Save(benchmark::State &state)
{
    Fixture f(state.range(0) != 0);
    f.open(kPal0);
    f.dialogs.fileAnswers << f.dir.filePath(QStringLiteral("PALBENCH.DAT"));
    f.doc.Saveas_Click();
    for (auto _ : state) {
        f.doc.Save();
        f.settle();
    }
}
BENCHMARK(Save)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One keystroke in a Red cell: the digit, the cap, the recalculation of the row and its swatch.
// Digits and Backspace alternate so every stroke changes the row. view 1: the view hears of every
// change (its repaint comes with the next frame); view 2: and repaints after every stroke.
void Keystroke(benchmark::State &state)
{
    Fixture f(state.range(0) != 0);
    const bool repaint = state.range(0) == 2;
    f.open(kPal0);
    f.doc.grid().setCurrentCell(100, PaletteDocument::ColRed);
    f.doc.grid().setText(QStringLiteral("1"));
    bool digit = true;
    for (auto _ : state) {
        f.doc.KeyPress(digit ? '7' : 8);
        digit = !digit;
        if (repaint) {
            f.settle();
        } else if (f.view) {
            state.PauseTiming();
            f.settle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(Keystroke)->ArgName("view")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A Descriptions.txt whose first line holds 10 MB of text (the rest of the file as shipped), in a
// folder of its own.
struct LongDescriptionFolder
{
    QTemporaryDir dir;
    bool ok = false;

    LongDescriptionFolder()
    {
        QFile shipped(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"));
        QFile file(dir.filePath(QStringLiteral("Descriptions.txt")));
        if (!shipped.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
            return;
        const QByteArray line = "000 " + QByteArray("Sea and sky ").repeated(10 * 1024 * 1024 / 12) + "\r\n";
        ok = file.write(line) == line.size() && file.write(shipped.readAll()) > 0;
    }
};

// Start-up with a 10 MB description line: Load reads and lays out the grid; with the view, the
// window's grid shown and painted once.
void StartupLongDescription(benchmark::State &state)
{
    LongDescriptionFolder folder;
    if (!folder.ok) {
        state.SkipWithError("cannot write the descriptions");
        return;
    }
    for (auto _ : state) {
        ScriptedDialogs dialogs;
        PaletteDocument doc{dialogs};
        DescriptionsFile::startDocument(doc, dialogs, folder.dir.path());
        if (state.range(0) != 0) {
            GridView view;
            view.setGridModel(&doc.grid());
            view.resize(703, 497);
            view.show();
            QApplication::processEvents();
        }
    }
}
BENCHMARK(StartupLongDescription)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A keystroke in the row of the 10 MB description, then the whole grid repainted, as a window that
// is uncovered or scrolled is.
void KeystrokeLongDescription(benchmark::State &state)
{
    LongDescriptionFolder folder;
    if (!folder.ok) {
        state.SkipWithError("cannot write the descriptions");
        return;
    }
    ScriptedDialogs dialogs;
    PaletteDocument doc{dialogs};
    DescriptionsFile::startDocument(doc, dialogs, folder.dir.path());
    GridView view;
    view.setGridModel(&doc.grid());
    view.resize(703, 497);
    view.show();
    QApplication::processEvents();
    doc.grid().setCurrentCell(1, PaletteDocument::ColRed);
    doc.grid().setText(QStringLiteral("1"));
    bool digit = true;
    for (auto _ : state) {
        doc.KeyPress(digit ? '7' : 8);
        digit = !digit;
        view.viewport()->update();
        QApplication::processEvents();
    }
}
BENCHMARK(KeystrokeLongDescription)->Unit(benchmark::kMillisecond);

} // namespace
