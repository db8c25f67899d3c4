#pragma once

// Drives a Calculator from a key string such as "5 + - 3 =" (keys separated
// by blanks: 0-9, ".", "/", "+", "X", "-", "=", "%", "C", "CE") and records
// the readout after every key and every warning it raises.

#include "engine/calculator.h"
#include "tests/support/keys.h"
#include "tests/support/warnings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace enginetest {

using test_support::Warning;

class KeyRunner {
public:
    explicit KeyRunner(std::string separator);

    // Presses one key by its caption; false for a caption that names no key.
    bool Press(std::string_view key);
    // Presses every key of the string; returns the readout after each.
    std::vector<std::string> PressAll(std::string_view keys);

    engine::Calculator& Calculator() { return calculator_; }
    const engine::CalculatorState& State() const { return calculator_.State(); }
    const std::vector<Warning>& Warnings() const { return *warnings_; }

private:
    // Shared with the callback the calculator holds, so copies stay valid.
    std::shared_ptr<std::vector<Warning>> warnings_;
    engine::Calculator calculator_;
};

// Splits a blank-separated list.
std::vector<std::string> Split(std::string_view list);

// Writes a table text with "." as separator in another separator: every
// "." becomes `separator`, and "~" becomes a separator that is not the
// user's, for rows about a foreign separator.
std::string WithSeparator(std::string_view text, std::string_view separator);

// A readable test name for a key string: "5 + - 3 =" gives
// "5_plus_minus_3_eq".
std::string KeyName(std::string_view keys);

// The separators of the tests' shared key vocabulary.
using test_support::Separator;
using test_support::Separators;

} // namespace enginetest
