#pragma once

#include <functional>

class QWidget;

namespace FirstFrame {

// Runs work once, just after the shown window's first frame is on screen: what the first frame
// does not need then costs the user no start-up time. Should the window system never report the
// frame (a window started minimised), the work runs after a short wait all the same.
void after(QWidget *window, std::function<void()> work);

} // namespace FirstFrame
