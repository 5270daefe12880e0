#include "GridView.h"
#include "PaletteDocument.h"
#include "SilentDialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A started document, on screen (offscreen) in the grid view when withView.
struct Fixture
{
    SilentDialogs dialogs;
    PaletteDocument doc{dialogs};
    std::unique_ptr<GridView> view;

    explicit Fixture(bool withView)
    {
        doc.Load(QStringLiteral(TPE_APP_DATA));
        dialogs.fileAnswer = QStringLiteral(TPE_TEST_DATA "/PAL0.DAT");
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
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("PALOTHER.DAT"));
    QFile file(other);
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 1024; ++i)
        bytes[i] = char((i * 37 + 11) & 0xFF);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the second palette");
        return;
    }
    file.close();
    const QString files[2] = {f.dialogs.fileAnswer, other};
    int turn = 0;
    for (auto _ : state) {
        f.dialogs.fileAnswer = files[turn ^= 1];
        f.doc.Open_Click();
        f.settle();
    }
}
BENCHMARK(Open)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Save: 256 rows to bytes, written beside the target and renamed into place.
void Save(benchmark::State &state)
{
    Fixture f(state.range(0) != 0);
    f.doc.Open_Click();
    QTemporaryDir dir;
    f.dialogs.fileAnswer = dir.filePath(QStringLiteral("PALBENCH.DAT"));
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
    f.doc.Open_Click();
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

} // namespace
