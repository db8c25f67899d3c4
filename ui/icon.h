#pragma once

// The calculator icon that both windows and the program carry.

#include <QIcon>

namespace ui {

// The 32 x 32 picture, with sharp doubled and quadrupled copies so that
// high-density screens and large task switchers show crisp pixels rather
// than a blurred enlargement.
QIcon CalculatorIcon();

} // namespace ui
