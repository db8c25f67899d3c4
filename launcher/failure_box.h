#pragma once

// How start.exe tells the user that an address could not be opened: in a
// modal message box, as the calculator itself tells of its problems.

#include <QString>

#include <string>

namespace launcher {

// The box itself, titled "Link not opened", with a warning icon, the text
// and an OK button, and the calculator's icon as its window icon; returns
// when the user has closed it. Needs a running QApplication.
void ShowFailureBox(const QString& text);

// Starts Qt's windows and shows the box, when there is a display to show it
// on: with none (no X or Wayland display, or Qt's offscreen platform), or
// when Qt could not start the threads it needs for the box, it returns at
// once, and the line on standard error is all there is.
void ShowFailure(const std::string& text);

} // namespace launcher
