#pragma once

// Where the embedded pictures are found at run time.

namespace resources {

// The partner logo, 352 x 200 pixels, and its twice-as-large rendering.
inline constexpr const char* LogoImage = ":/resources/logo.pam";
inline constexpr const char* LogoImage2x = ":/resources/logo@2x.pam";

} // namespace resources
