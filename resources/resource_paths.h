#pragma once

// Where the embedded pictures are found at run time.

namespace resources {

// The partner logo (352 x 200 pixels) and its twice-as-large rendering,
// which a build may leave out.
inline constexpr const char* LogoImage = ":/resources/logo.png";
inline constexpr const char* LogoImage2x = ":/resources/logo@2x.png";

} // namespace resources
