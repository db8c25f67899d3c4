#pragma once

// The calculator icon that both windows and the program carry.

#include <QIcon>

namespace ui {

// The 32 x 32 picture, with a sharp doubled copy so that a screen of twice
// the density shows crisp pixels rather than a blurred enlargement. (Every
// size given here is sent to the X server when a window is mapped, so it
// costs start-up time; the desktop's own larger icons come from the
// installed icon theme.)
// Every call gives the same icon, made once for the application.
QIcon CalculatorIcon();

} // namespace ui
