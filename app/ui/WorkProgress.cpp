/*
 * Mirrors background work on a progress bar, leaving the bar untouched until the delay has passed.
 */
#include "WorkProgress.h"

#include "editors/BackgroundWork.h"

#include <QProgressBar>

namespace {

constexpr int ProgressAfterMs = 300;

} // namespace

bool showWorkProgress(QProgressBar &bar, const BackgroundWork &work)
{
    if (work.elapsedMs() < ProgressAfterMs)
        return false;
    const int percent = work.progress();
    // A negative percentage gives range 0 to 0, Qt's busy indicator.
    bar.setRange(0, percent < 0 ? 0 : 100);
    if (percent >= 0)
        bar.setValue(percent);
    bar.setVisible(true);
    return true;
}
