#pragma once

// The keypad as the tests name it: the nineteen keys, their captions, the
// words that stand for them in test names, the controls of the calculator
// window that carry them, and the decimal separators every table runs
// with. Standard C++ only, so the engine tests and the fuzzer build
// without the toolkit.

#include "engine/calculator.h"

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The nineteen keys of the keypad.
enum class Key : std::uint8_t {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Decimal,
    Divide,
    Add,
    Multiply,
    Subtract,
    Equals,
    Percent,
    Cancel,
    CancelEntry,
};
// Every key once; the array's length is the number of keys listed.
inline constexpr std::array AllKeys{
    Key::Digit0,   Key::Digit1, Key::Digit2,  Key::Digit3,  Key::Digit4,      Key::Digit5, Key::Digit6,
    Key::Digit7,   Key::Digit8, Key::Digit9,  Key::Decimal, Key::Divide,      Key::Add,    Key::Multiply,
    Key::Subtract, Key::Equals, Key::Percent, Key::Cancel,  Key::CancelEntry,
};

// The key's place in the Operator array ("/", "+", "X", "-", "="), or -1.
int OperatorIndex(Key key);
// The key's caption: "0".."9", ".", "/", "+", "X", "-", "=", "%", "C", "CE".
std::string_view Caption(Key key);
// The key whose caption is caption, if there is one.
std::optional<Key> KeyWithCaption(std::string_view caption);
// The key as a word of a test name: the digit, "pt", "div", "plus",
// "times", "minus", "eq", "pct", "C" or "CE".
std::string_view TestNameWord(Key key);
// The objectName of the calculator window's button for the key:
// "Number(7)", "Operator(1)", "Decimal", "Percent", "Cancel", "CancelEntry".
std::string ControlName(Key key);

// Keys written by their captions, one blank between them ("5 + - =");
// a run of four or more of one key is written once with its count ("0*399").
std::string KeysText(const std::vector<Key>& keys);
// Keys read from such a text; nullopt when a word names no key.
std::optional<std::vector<Key>> ParseKeys(std::string_view text);

// Presses one key through the engine operation of the same name.
void Press(engine::Calculator& calculator, Key key);

// The decimal separators every table runs with, and their test-name tags.
struct Separator {
    std::string_view text;
    std::string_view name;
};
inline constexpr std::array<Separator, 3> Separators{{
    {".", "point"}, {",", "comma"}, {"\xD9\xAB", "arabic"}, // U+066B ARABIC DECIMAL SEPARATOR, two bytes
}};

inline void PrintTo(const Separator& separator, std::ostream* out) {
    *out << '"' << separator.text << '"';
}

// Names an instance of a parameterised test after its separator.
template <typename ParamInfo> std::string SeparatorTestName(const ParamInfo& info) {
    return std::string(info.param.name);
}

// The separator as a failure message shows it: ".", "," (quoted) or U+066B.
std::string SeparatorName(std::string_view separator);

} // namespace test_support
