#pragma once

// What must hold after every key, whatever keys came before: the checks
// shared by the exhaustive short-sequence tests, the fuzzer and the long
// runs. Standard C++ only, so the fuzzer builds without the toolkit.

#include "engine/calculator.h"
#include "tests/support/keys.h"
#include "tests/support/warnings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soundness {

using test_support::Warning;

// A calculator that checks every invariant after every key it is given:
// - InputState and PendingOperator are among their texts, OperandCount is
//   not negative, PointEntered is 0 or -1;
// - while a number is typed the readout is one, the separator in it once;
// - the readout is the lone "-", a typed number (which may be beyond a
//   double), or the very text NumberToText writes for a number;
// - the operands hold no infinite or undefined number;
// - a key raises at most one warning, only an operator or the percent key
//   does, and only "Can't divide by zero" or "Number is too large", with
//   the title "Calculator";
// - no exception leaves the key;
// - the clear key, pressed next (on a copy), gives back the reset state of
//   a fresh engine with both operands the number 0.
// Copies share one warning log; that is harmless because a press clears it
// before the key and reads it at once after, and presses never overlap.
// Copying is how a walk over a tree of key sequences branches cheaply.
class CheckedCalculator {
public:
    explicit CheckedCalculator(std::string separator);

    // Presses key and checks the state it leaves. Returns a message naming
    // the separator, the keys so far and what is wrong, or nullopt.
    std::optional<std::string> Press(test_support::Key key);
    // Presses the keys in turn; stops at the first fault.
    std::optional<std::string> PressAll(const std::vector<test_support::Key>& keys);

    const engine::Calculator& Engine() const noexcept { return calculator_; }
    const std::vector<test_support::Key>& Keys() const noexcept { return keys_; }
    const std::string& Separator() const noexcept { return separator_; }
    // The warnings the last key raised.
    const std::vector<Warning>& LastWarnings() const noexcept { return *warnings_; }

private:
    std::string separator_;
    std::shared_ptr<std::vector<Warning>> warnings_;
    engine::Calculator calculator_;
    // What the clear key must give back from any state.
    std::shared_ptr<const engine::CalculatorState> clearedState_;
    std::vector<test_support::Key> keys_;
};

} // namespace soundness
