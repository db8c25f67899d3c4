#pragma once

// The text rules of the readout: how numbers are written into it and read
// back from it, always with the user's decimal separator. The separator is
// handed in by the engine's user; nothing here reads a global locale, and
// the conversions themselves (std::to_chars / std::from_chars) ignore the
// process locale, so a comma locale can never make "0.5" read as 0.

#include "engine/calculator_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// What reading a text as a number gave.
struct Reading {
    enum class Status : std::uint8_t {
        Number,     // value holds the number
        NotANumber, // the text is not a number (in practice the lone "-")
        TooLarge,   // the number is beyond the range of a double
    };
    Status status = Status::Number;
    double value = 0.0;

    friend bool operator==(const Reading&, const Reading&) = default;
};

class ReadoutText {
public:
    // separator: the user's decimal separator, one or more bytes of UTF-8,
    // containing no digit, no "-", no "+" and no "E".
    explicit ReadoutText(std::string separator);

    const std::string& DecimalSeparator() const noexcept { return separator_; }
    // "0" followed by the separator.
    const std::string& ZeroReadout() const noexcept { return zero_; }
    // "-0" followed by the separator.
    const std::string& NegativeZeroReadout() const noexcept { return negativeZero_; }

    // Reads a text written by the readout: an optional "-", one or more
    // digits, optionally the separator and zero or more digits, and an
    // optional exponent "E", a sign and two or more digits. The whole text
    // must match. A number too small for a double reads as zero. A number
    // beyond the largest double that still rounds to it at 15 digits (up to
    // 1.79769313486232E+308) reads as the largest double, so that every text
    // NumberToText writes reads back.
    Reading TextToNumber(std::string_view text) const;
    // A number gives itself, empty gives 0, a text is read as above.
    Reading TextToNumber(const Value& value) const;

    // The default text form of a double: at most 15 significant digits,
    // rounded to nearest; the separator only where a fraction remains;
    // exponent form ("1E+15", "1E-05") from 1E+15 upwards and below 1E-04;
    // zero, of either sign, is "0". x must be finite.
    std::string NumberToText(double x) const;

    // The readout text for a value: a text unchanged, a number by
    // NumberToText, empty as the empty text.
    std::string ShowValue(const Value& value) const;

private:
    std::string separator_;
    std::string zero_;
    std::string negativeZero_;
};

} // namespace engine
