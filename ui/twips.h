#pragma once

// The windows are laid out in twips (1440 to the inch). At the 96 dots per
// inch the layout was drawn for, 15 twips make one pixel; Qt scales pixels
// for high-density screens itself.

#include <QRect>

namespace ui {

inline constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) noexcept { return twips / TwipsPerPixel; }

constexpr QRect TwipsRect(int left, int top, int width, int height) noexcept {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace ui
