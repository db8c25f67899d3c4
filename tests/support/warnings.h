#pragma once

// A warning the engine raised, as the tests note it, and the warning
// callback that notes them. Standard C++ only, like keys.h.

#include "engine/calculator.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test_support {

struct Warning {
    std::string text;
    std::string title;
    friend bool operator==(const Warning&, const Warning&) = default;
};

inline void PrintTo(const Warning& warning, std::ostream* out) {
    *out << '"' << warning.text << "\" / \"" << warning.title << '"';
}

// The engine's warning callback, which appends every warning to log. A copy
// of the engine keeps the callback, and so notes into the same log.
inline engine::WarningCallback NoteWarnings(std::shared_ptr<std::vector<Warning>> log) {
    return [log = std::move(log)](std::string_view text, std::string_view title) {
        log->push_back({std::string(text), std::string(title)});
    };
}

} // namespace test_support
