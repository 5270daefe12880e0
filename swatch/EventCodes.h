#pragma once

#include "tintbox_export.h"

#include <Qt>

class QKeyEvent;

// The argument values that keyboard and mouse events carry across the whole system, for hosts of
// the swatch and for the editor's grid alike: virtual-key codes (Delete 46, Enter 13, A 65), the
// shift mask (1 Shift, 2 Ctrl, 4 Alt), the button mask (1 left, 2 right, 4 middle) and character
// codes.
namespace Tintbox {

// The virtual-key code of the key, 0 when it has none.
TINTBOX_EXPORT int virtualKeyCode(const QKeyEvent *event);
TINTBOX_EXPORT int shiftMask(Qt::KeyboardModifiers modifiers);
TINTBOX_EXPORT int buttonMask(Qt::MouseButtons buttons);
// The character code the key types: Backspace 8, Enter 13, Escape 27, a printable character's own
// code; with Ctrl, Backspace 127, Enter 10 and the letters A to Z 1 to 26; 0 when the key types
// nothing (arrows, function keys, other Ctrl and Alt combinations).
TINTBOX_EXPORT int characterCode(const QKeyEvent *event);

} // namespace Tintbox
