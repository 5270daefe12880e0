#pragma once

class BackgroundWork;
class QProgressBar;

// The progress bar of a window's background work (Remap, Colours from Picture): it shows once the
// work has run 300 ms, so a short one never flickers it, with the percentage where the work tells
// one and moving without one otherwise. False while it is not shown yet.
bool showWorkProgress(QProgressBar &bar, const BackgroundWork &work);
