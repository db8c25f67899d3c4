#pragma once

// The calculator engine: one CalculatorState and the operations of its
// keys, each named after the key's click handler. An operation runs to
// completion and leaves the new readout text in the state; the only call
// it makes outward is the warning callback (division by zero, a number too
// large), which it waits on as on a modal message box.

#include "engine/calculator_state.h"
#include "engine/readout_text.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Shows a warning with a text and a title, and returns when it is closed.
using WarningCallback = std::function<void(std::string_view text, std::string_view title)>;

inline constexpr std::string_view WarningTitle = "Calculator";
inline constexpr std::string_view DivideByZeroText = "Can't divide by zero";
inline constexpr std::string_view TooLargeText = "Number is too large";

class Calculator {
public:
    // decimalSeparator: the user's decimal separator (see ReadoutText).
    // The state starts as the reset leaves it, with both operands empty.
    Calculator(std::string decimalSeparator, WarningCallback warn);

    const CalculatorState& State() const noexcept { return state_; }
    const ReadoutText& Text() const noexcept { return text_; }

    // The reset, run when the main window loads and by the clear key.
    void Form_Load();
    // Digit key Number(Index), Index 0 to 9.
    void Number_Click(int Index);
    void Decimal_Click();
    void CancelEntry_Click();
    void Cancel_Click();
    // Operator key Operator(Index), Index 0 to 4: "/", "+", "X", "-", "=".
    void Operator_Click(int Index);
    void Percent_Click();

private:
    void Warn(std::string_view text) const;
    void CountOperand() noexcept;
    // Applies the pending operation to the two operands; leaves the
    // accumulator unchanged (after a warning) when it cannot.
    void ApplyPendingOperation();

    ReadoutText text_;
    WarningCallback warn_;
    CalculatorState state_;
};

} // namespace engine
