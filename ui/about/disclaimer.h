#pragma once

// The disclaimer of the About box, exactly as it is shipped: eight lines,
// each ended by a carriage return and line feed, the first seven with one
// blank before the line end.

#include <string_view>

namespace ui {

inline constexpr std::string_view Disclaimer =
    "This program is being offered \"as-is\" with no warranty. \r\n"
    "Mirefield Software cannot be held responsible for \r\n"
    "any damage this program may cause. This is not a product \r\n"
    "of do Rovurara and all bug reports or technical support \r\n"
    "should be directed to our homepage or our e-mail \r\n"
    "addresses below. We recommend that webmasters link to \r\n"
    "our site or offer this program to the public in exchange for \r\n"
    "our service.\r\n";

} // namespace ui
