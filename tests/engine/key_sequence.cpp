/*
 * Turns a blank-separated key string into presses on a Calculator and gathers the readouts, so
 * that a test can compare a whole row of text at once. PressAll cuts the string with Split and
 * hands each part to Press, which looks the caption up before it touches the calculator. KeyName
 * reuses Split to name the same row, and WithSeparator adapts the expected texts.
 */
#include "tests/engine/key_sequence.h"

#include <algorithm>
#include <memory>

namespace enginetest {

KeyRunner::KeyRunner(std::string separator)
    : warnings_(std::make_shared<std::vector<Warning>>()),
      calculator_(std::move(separator), test_support::NoteWarnings(warnings_)) {}

bool KeyRunner::Press(std::string_view key) {
    const auto pressed = test_support::KeyWithCaption(key);
    if (!pressed) {
        return false;
    }
    test_support::Press(calculator_, *pressed);
    return true;
}

std::vector<std::string> KeyRunner::PressAll(std::string_view keys) {
    std::vector<std::string> readouts;
    for (const std::string& key : Split(keys)) {
        if (!Press(key)) {
            // The marker keeps one readout per key, so a mistyped caption fails at its own place.
            readouts.push_back("<no key " + key + ">");
            continue;
        }
        readouts.push_back(calculator_.State().Readout);
    }
    return readouts;
}

std::vector<std::string> Split(std::string_view list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < list.size()) {
        // Without a blank, find gives npos; the clamp keeps end + 1 from wrapping to 0 and
        // starting over.
        const std::size_t end = std::min(list.find(' ', start), list.size());
        if (end > start) {
            parts.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string WithSeparator(std::string_view text, std::string_view separator) {
    const std::string_view foreign = separator == "." ? "," : ".";
    std::string out;
    for (const char c : text) {
        if (c == '.') {
            out += separator;
        } else if (c == '~') {
            out += foreign;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string KeyName(std::string_view keys) {
    std::string name;
    for (const std::string& key : Split(keys)) {
        if (!name.empty()) {
            name.push_back('_');
        }
        const auto named = test_support::KeyWithCaption(key);
        // An unknown caption goes into the name unchanged.
        name += named ? test_support::TestNameWord(*named) : std::string_view(key);
    }
    return name;
}

} // namespace enginetest
