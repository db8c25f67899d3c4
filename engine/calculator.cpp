#include "engine/calculator.h"

#include "engine/key_tables.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

namespace engine {

namespace {

// A key index outside its array names no key; such a press does nothing.
template <typename Table> std::optional<std::string_view> Caption(const Table& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(index)];
}

} // namespace

Calculator::Calculator(std::string decimalSeparator, WarningCallback warn)
    : text_(std::move(decimalSeparator)), warn_(std::move(warn)) {
    state_.Readout = text_.ZeroReadout();
}

void Calculator::Warn(std::string_view text) const {
    if (warn_) {
        warn_(text, WarningTitle);
    }
}

void Calculator::CountOperand() noexcept {
    // The count only grows past 2 after a percent key; it stops at the top
    // of its range instead of wrapping round to a negative count.
    if (state_.OperandCount < std::numeric_limits<std::int16_t>::max()) {
        ++state_.OperandCount;
    }
}

void Calculator::Form_Load() {
    state_.PointEntered = 0;
    state_.OperandCount = 0;
    state_.InputState = input::None;
    state_.PendingOperator = pending::Nothing;
    state_.Readout = text_.ZeroReadout();
}

void Calculator::Number_Click(int Index) {
    const auto digit = Caption(NumberCaptions, Index);
    if (!digit) {
        return;
    }
    const std::string& separator = text_.DecimalSeparator();
    std::string& readout = state_.Readout;

    if (state_.InputState != input::Numbers) {
        readout = separator;
        state_.PointEntered = 0;
    }
    if (state_.PointEntered != 0) {
        readout += *digit;
    } else {
        // The digit goes in front of the first separator and whatever follows
        // it is dropped. While no point is entered the separator is the last
        // thing in the readout, which finds it without a scan of a long entry.
        std::size_t p =
            readout.ends_with(separator) ? readout.size() - separator.size() : readout.find(separator);
        if (p == std::string::npos) {
            p = readout.size();
        }
        readout.resize(p);
        readout += *digit;
        readout += separator;
    }
    if (state_.InputState == input::Negative) {
        readout.insert(0, 1, '-');
    }
    state_.InputState = input::Numbers;
}

void Calculator::Decimal_Click() {
    if (state_.InputState == input::Negative) {
        state_.Readout = text_.NegativeZeroReadout();
    } else if (state_.InputState != input::Numbers) {
        state_.Readout = text_.ZeroReadout();
    }
    state_.PointEntered = -1;
    state_.InputState = input::Numbers;
}

void Calculator::CancelEntry_Click() {
    state_.Readout = text_.ZeroReadout();
    state_.PointEntered = 0;
    state_.InputState = input::ClearedEntry;
}

void Calculator::Cancel_Click() {
    state_.Readout = text_.ZeroReadout();
    state_.Accumulator = 0.0;
    state_.EntryOperand = 0.0;
    Form_Load();
}

void Calculator::Operator_Click(int Index) {
    const auto key = Caption(OperatorCaptions, Index);
    if (!key) {
        return;
    }
    if (state_.InputState == input::Numbers) {
        CountOperand();
    }
    switch (state_.OperandCount) {
    case 0:
        // No operand yet: a minus starts a negative number.
        if (*key == pending::Subtract && state_.InputState != input::Negative) {
            state_.Readout.insert(0, 1, '-');
            state_.InputState = input::Negative;
        }
        break;
    case 1:
        state_.Accumulator = state_.Readout;
        // A minus right after another operator (but not after "=") is the
        // sign of the second operand; after a number it subtracts.
        if (*key == pending::Subtract && state_.InputState != input::Numbers &&
            state_.PendingOperator != pending::Equals) {
            state_.Readout = "-";
            state_.InputState = input::Negative;
        }
        break;
    case 2:
        state_.EntryOperand = state_.Readout;
        ApplyPendingOperation();
        // An accumulator that was never set counts as 0; when a refused
        // operation leaves it so, it shows as 0 rather than a blank readout.
        state_.Readout = std::holds_alternative<std::monostate>(state_.Accumulator)
                             ? text_.NumberToText(0.0)
                             : text_.ShowValue(state_.Accumulator);
        state_.OperandCount = 1;
        break;
    default:
        // Past two operands (after a percent) operator keys compute nothing.
        break;
    }
    // A minus that has just made or kept the sign leaves the operation that
    // was pending before it in place.
    if (state_.InputState != input::Negative) {
        state_.InputState = input::Operator;
        state_.PendingOperator = *key;
    }
}

void Calculator::ApplyPendingOperation() {
    // The lone "-" the minus key can leave in the readout reads as zero; a
    // number beyond the range of a double is refused with a warning.
    const auto read = [this](const Value& value) -> std::optional<double> {
        const Reading reading = text_.TextToNumber(value);
        switch (reading.status) {
        case Reading::Status::Number:
            return reading.value;
        case Reading::Status::NotANumber:
            return 0.0;
        case Reading::Status::TooLarge:
            break;
        }
        Warn(TooLargeText);
        return std::nullopt;
    };

    const std::string& op = state_.PendingOperator;
    if (op == pending::Equals) {
        if (const auto entry = read(state_.EntryOperand)) {
            state_.Accumulator = *entry;
        }
        return;
    }
    const bool binary = op == pending::Add || op == pending::Subtract || op == pending::Multiply ||
                        op == pending::Divide || op == pending::Percent;
    if (!binary) {
        return;
    }
    const auto a = read(state_.Accumulator);
    if (!a) {
        return;
    }
    const auto e = read(state_.EntryOperand);
    if (!e) {
        return;
    }
    double result = 0.0;
    if (op == pending::Add) {
        result = *a + *e;
    } else if (op == pending::Subtract) {
        result = *a - *e;
    } else if (op == pending::Divide) {
        if (*e == 0.0) {
            Warn(DivideByZeroText);
            return;
        }
        result = *a / *e;
    } else {
        // "X", and "%", whose entry the percent key has already divided by 100.
        result = *a * *e;
    }
    if (!std::isfinite(result)) {
        Warn(TooLargeText);
        return;
    }
    state_.Accumulator = result;
}

void Calculator::Percent_Click() {
    const Reading reading = text_.TextToNumber(std::string_view(state_.Readout));
    if (reading.status == Reading::Status::TooLarge) {
        Warn(TooLargeText);
        return;
    }
    // The lone "-" reads as zero (value 0 for NotANumber).
    state_.Readout = text_.NumberToText(reading.value / 100);
    state_.InputState = input::Operator;
    state_.PendingOperator = pending::Percent;
    CountOperand();
}

} // namespace engine
