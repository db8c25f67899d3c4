#pragma once

// The windows ask for the font families they were designed with. Where a
// family is missing on this desktop, Qt falls back to a free look-alike
// that the program's packages bring; the mapping is made in this process
// only and leaves the user's own font configuration alone.

namespace ui {

// Call once after the QApplication exists, before any window is built.
void InstallFontSubstitutions();

} // namespace ui
