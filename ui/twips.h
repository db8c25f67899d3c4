#pragma once

// The windows are laid out in twips: 1440 twips make one inch. A window
// converts them at its logical DPI, the DPI its fonts are sized by, so that
// a caption keeps the room it was designed with however large the desktop
// asks fonts to be: 15 twips make one pixel at 96 DPI, 10 at 144. Under
// Qt's own high-DPI scaling the logical DPI stays 96, and Qt scales the
// pixels themselves.

#include <QPaintDevice>
#include <QRect>
#include <QSize>

namespace ui {

inline constexpr int TwipsPerInch = 1440;

// Twips (not negative) to the nearest pixel at dpi; a half pixel rounds up.
constexpr int TwipsToPixels(int twips, int dpi) noexcept {
    return (twips * dpi + TwipsPerInch / 2) / TwipsPerInch;
}

// The layout unit of one window: its logical DPI across and down.
struct Twips {
    int dpiX;
    int dpiY;

    // The unit of a window (or any paint device), at its logical DPI.
    static Twips Of(const QPaintDevice& device) { return {device.logicalDpiX(), device.logicalDpiY()}; }

    constexpr int X(int twips) const noexcept { return TwipsToPixels(twips, dpiX); }
    constexpr int Y(int twips) const noexcept { return TwipsToPixels(twips, dpiY); }

    constexpr QSize Size(int width, int height) const noexcept { return {X(width), Y(height)}; }

    // A control's place. Its four edges are converted, each to the pixel
    // nearest to it, and its size is what lies between them. So controls
    // that meet or line up in twips meet or line up in pixels (the readout
    // ends where the keypad ends), no control overlaps one it does not
    // overlap in twips, and every size and gap is within a pixel of its
    // exact value. Every place of the design is a whole number of pixels at
    // 96 DPI (a multiple of 15 twips), so that layout is exact; the keypad's
    // grid, all multiples of 120 twips, is exact at every DPI that is a
    // multiple of 12 (120, 144, 192...). At other DPIs its pitch is not a
    // whole number of pixels, and a key or a gap may be one pixel wider than
    // its neighbour: no rounding avoids that without moving keys from their
    // places or the window from its size.
    constexpr QRect Rect(int left, int top, int width, int height) const noexcept {
        const int x = X(left);
        const int y = Y(top);
        return {x, y, X(left + width) - x, Y(top + height) - y};
    }
};

} // namespace ui
