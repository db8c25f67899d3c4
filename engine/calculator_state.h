#pragma once

// Everything the calculator remembers between two key presses. The readout
// text is part of the state: the engine reads it back as the number being
// typed and as an operand, and the window only shows it.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// An operand: empty, a text copied from the readout (kept exactly as it was
// copied, trailing separator included), or a number produced by arithmetic
// or stored by the clear key. A value keeps the kind it was given.
using Value = std::variant<std::monostate, std::string, double>;

// The kinds of the last input.
namespace input {
inline constexpr std::string_view None = "NONE";
inline constexpr std::string_view Numbers = "NUMS";
inline constexpr std::string_view Negative = "NEG";
inline constexpr std::string_view Operator = "OPS";
inline constexpr std::string_view ClearedEntry = "CE";
} // namespace input

// The pending operations. The operator keys record their own captions;
// the percent key records "%", and the reset a single blank.
namespace pending {
inline constexpr std::string_view Nothing = " ";
inline constexpr std::string_view Divide = "/";
inline constexpr std::string_view Add = "+";
inline constexpr std::string_view Multiply = "X";
inline constexpr std::string_view Subtract = "-";
inline constexpr std::string_view Equals = "=";
inline constexpr std::string_view Percent = "%";
} // namespace pending

struct CalculatorState {
    std::string Readout;
    Value Accumulator;
    Value EntryOperand;
    std::int16_t PointEntered = 0; // 0 false, -1 true; only tested for non-zero
    std::int16_t OperandCount = 0;
    std::string InputState{input::None};
    std::string PendingOperator{pending::Nothing};

    friend bool operator==(const CalculatorState&, const CalculatorState&) = default;
};

} // namespace engine
