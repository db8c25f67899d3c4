#pragma once

// The captions of the two key arrays. A key press passes the index of its
// element; the engine works with the caption found here.

#include <array>
#include <string_view>

namespace engine {

inline constexpr std::array<std::string_view, 10> NumberCaptions{"0", "1", "2", "3", "4",
                                                                 "5", "6", "7", "8", "9"};

// The multiplication key is the capital letter X and the minus key the
// ASCII hyphen-minus: these captions are what the pending operator holds.
inline constexpr std::array<std::string_view, 5> OperatorCaptions{"/", "+", "X", "-", "="};

} // namespace engine
