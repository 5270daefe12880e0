// A step backward, and a new step, at 100,000 steps with View, History open: the History window as
// the editor shows it beside QUndoView, the list Qt offers, which lays out every line on each change.
#include "DocumentFixture.h"
#include "HistoryDock.h"

#include <QApplication>
#include <QUndoView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Doc = PaletteDocument;

// 100,000 keys, each into another row than the key before, so no two merge.
void typeSteps(DocumentFixture &f, int steps)
{
    for (int i = 0; i < steps; ++i) {
        f.grid().setCurrentCell(i % Doc::PaletteRows + 1, Doc::ColRed);
        f.doc.KeyPress(f.grid().Text() == QStringLiteral("0") ? '7' : 8);
    }
}

// Arg 0: the editor's History window; 1: QUndoView. Each is shown, laid out and painted before
// the steps are timed, and each step is timed until the window has laid out and painted it.
std::unique_ptr<QWidget> openWindow(DocumentFixture &f, bool undoView)
{
    std::unique_ptr<QWidget> window;
    if (undoView)
        window = std::make_unique<QUndoView>(&f.doc.history());
    else
        window = std::make_unique<HistoryDock>(f.doc);
    window->resize(260, 600);
    window->show();
    QApplication::processEvents();
    return window;
}

void settle(QWidget &window)
{
    QApplication::sendPostedEvents();
    window.repaint();
    QApplication::processEvents();
}

void StepBackwardAt100000Steps(benchmark::State &state)
{
    DocumentFixture f;
    typeSteps(f, 100000);
    const std::unique_ptr<QWidget> window = openWindow(f, state.range(0) != 0);
    settle(*window);
    for (auto _ : state) {
        f.doc.stepBackward();
        settle(*window);
        state.PauseTiming();
        f.doc.stepForward();
        settle(*window);
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "QUndoView" : "HistoryDock");
}
BENCHMARK(StepBackwardAt100000Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A key typed into a new row: one more line, at the end of 100,000.
void NewStepAt100000Steps(benchmark::State &state)
{
    DocumentFixture f;
    typeSteps(f, 100000);
    const std::unique_ptr<QWidget> window = openWindow(f, state.range(0) != 0);
    settle(*window);
    int i = 0;
    for (auto _ : state) {
        f.grid().setCurrentCell(i++ % Doc::PaletteRows + 1, Doc::ColGreen);
        f.doc.KeyPress(f.grid().Text() == QStringLiteral("0") ? '7' : 8);
        settle(*window);
    }
    state.SetLabel(state.range(0) ? "QUndoView" : "HistoryDock");
}
BENCHMARK(NewStepAt100000Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
