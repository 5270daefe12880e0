/*
 * Translates Qt key and mouse events into the integer codes that hosts receive as event arguments.
 * A key event can be read in two independent ways: as the key itself, whatever it types, or as the
 * character it types. Both answer 0 when there is nothing to report, while the two mask functions
 * build a sum of bits. No state is kept, so the calls may come in any order.
 */
#include "EventCodes.h"

#include <QKeyEvent>

namespace Tintbox {

int virtualKeyCode(const QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // 65..90, as Qt numbers letters
    // Qt gives a digit the same key value on the main row and on the keypad, so the modifier
    // decides: 5 is 53 on the main row and 96 + 5 = 101 on the keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (event->modifiers() & Qt::KeypadModifier) ? 96 + (key - Qt::Key_0) : key;
    // The codes run on without gaps, as Qt's do: F1 is 112, F5 116 and F24 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both are the same physical key, and Shift shows up in the
    // shift mask.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return (event->modifiers() & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus:
        return (event->modifiers() & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period:
        return (event->modifiers() & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash:
        return (event->modifiers() & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

// The bits add up, so Shift with Alt gives 1 + 4 = 5; Meta has no bit and is dropped.
int shiftMask(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

int buttonMask(Qt::MouseButtons buttons)
{
    int mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= 1;
    if (buttons & Qt::RightButton)
        mask |= 2;
    if (buttons & Qt::MiddleButton)
        mask |= 4;
    return mask;
}

int characterCode(const QKeyEvent *event)
{
    // Ctrl alone (Shift aside) turns Backspace into DEL, Enter into a line feed and a letter into
    // its control character, 1 for A to 26 for Z, as the desktop's keyboard translation does.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrlOnly = (modifiers & Qt::ControlModifier)
                          && !(modifiers & (Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();
    // These keys are answered before the modifier test below, so Alt+Enter still gives 13.
    switch (key) {
    case Qt::Key_Backspace:
        return ctrlOnly ? 127 : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrlOnly ? 10 : 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // Must come before the next test, which turns away every Ctrl combination. Ctrl+C gives 67 -
    // 65 + 1 = 3, with or without Shift.
    if (ctrlOnly && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    // The text is empty for keys such as arrows, and two UTF-16 units long for a character outside
    // the basic plane; neither fits a single code.
    const QString text = event->text();
    if (text.size() != 1)
        return 0;
    const QChar c = text[0];
    // Only characters a key types; control characters other than the three above are not keys.
    if (c.unicode() < 32 || c.unicode() == 127)
        return 0;
    return c.unicode();
}

} // namespace Tintbox
