#pragma once

// What must hold after every key, whatever keys came before: the checks
// shared by the exhaustive short-sequence tests, the fuzzer and the long
// runs. Standard C++ only, so the fuzzer builds without the toolkit.

#include "engine/calculator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soundness {

// The nineteen keys of the keypad.
enum class Key : std::uint8_t {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Decimal, Divide, Add, Multiply, Subtract, Equals, Percent, Cancel, CancelEntry,
};
// Every key once; the array's length is the number of keys listed.
inline constexpr std::array AllKeys{
    Key::Digit0,  Key::Digit1, Key::Digit2, Key::Digit3,   Key::Digit4,
    Key::Digit5,  Key::Digit6, Key::Digit7, Key::Digit8,   Key::Digit9,
    Key::Decimal, Key::Divide, Key::Add,    Key::Multiply, Key::Subtract,
    Key::Equals,  Key::Percent, Key::Cancel, Key::CancelEntry,
};

// The key's caption: "0".."9", ".", "/", "+", "X", "-", "=", "%", "C", "CE".
std::string_view KeyName(Key key);
// The key whose caption is name, if there is one.
std::optional<Key> KeyNamed(std::string_view name);
// Keys written by their captions, one blank between them ("5 + - =");
// a run of four or more of one key is written once with its count ("0*399").
std::string KeysText(const std::vector<Key>& keys);
// Keys read from such a text; nullopt when a word names no key.
std::optional<std::vector<Key>> ParseKeys(std::string_view text);

// Presses one key through the engine operation of the same name.
void Press(engine::Calculator& calculator, Key key);

// The separator as a failure message shows it: ".", "," or U+066B.
std::string SeparatorName(std::string_view separator);

struct Warning {
    std::string text;
    std::string title;
};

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
    std::optional<std::string> Press(Key key);
    // Presses the keys in turn; stops at the first fault.
    std::optional<std::string> PressAll(const std::vector<Key>& keys);

    const engine::Calculator& Engine() const noexcept { return calculator_; }
    const std::vector<Key>& Keys() const noexcept { return keys_; }
    const std::string& Separator() const noexcept { return separator_; }
    // The warnings the last key raised.
    const std::vector<Warning>& LastWarnings() const noexcept { return *warnings_; }

private:
    std::string separator_;
    std::shared_ptr<std::vector<Warning>> warnings_;
    engine::Calculator calculator_;
    // What the clear key must give back from any state.
    std::shared_ptr<const engine::CalculatorState> clearedState_;
    std::vector<Key> keys_;
};

} // namespace soundness
