#pragma once

// The program's top-level windows that are plain widgets (Compare, Preview, Remap Picture, Replace)
// read as windows to assistive technology, as the main window and the dialogs do; Qt reads a plain
// widget as a "filler", which a screen reader does not announce as a window.
namespace AccessibleWindows {

// Once a run, before the first window is shown; later calls do nothing.
void install();

} // namespace AccessibleWindows
