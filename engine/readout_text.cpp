#include "engine/readout_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr int SignificantDigits = 15;
// The largest double written with 15 significant digits; a text between
// the largest double and this still reads as the largest double.
constexpr std::string_view LargestWrittenDigits = "179769313486232";
constexpr int LargestWrittenExponent = 308; // of the leading digit

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// A readout text broken into its parts, with the separator replaced by "."
// so that std::from_chars can read it whatever the separator.
struct ParsedText {
    std::string ascii; // the text for from_chars
    bool negative = false;
    std::string digits; // every mantissa digit, integer and fraction
    std::size_t integerDigits = 0;
    long long exponent = 0; // the value after "E"
};

// Matches the grammar of the readout; false when the text is not a number.
bool Parse(std::string_view text, std::string_view separator, ParsedText& out) {
    std::size_t i = 0;
    out.ascii.reserve(text.size());
    if (i < text.size() && text[i] == '-') {
        out.negative = true;
        out.ascii.push_back('-');
        ++i;
    }
    while (i < text.size() && IsDigit(text[i])) {
        out.digits.push_back(text[i]);
        out.ascii.push_back(text[i]);
        ++i;
    }
    out.integerDigits = out.digits.size();
    if (out.integerDigits == 0) {
        return false;
    }
    if (text.substr(i).starts_with(separator)) {
        out.ascii.push_back('.');
        i += separator.size();
        while (i < text.size() && IsDigit(text[i])) {
            out.digits.push_back(text[i]);
            out.ascii.push_back(text[i]);
            ++i;
        }
    }
    if (i < text.size() && text[i] == 'E') {
        out.ascii.push_back('E');
        ++i;
        if (i == text.size() || (text[i] != '+' && text[i] != '-')) {
            return false;
        }
        const bool negativeExponent = text[i] == '-';
        out.ascii.push_back(text[i]);
        ++i;
        const std::size_t first = i;
        while (i < text.size() && IsDigit(text[i])) {
            out.ascii.push_back(text[i]);
            // Saturate: any exponent this large is out of range anyway.
            if (out.exponent < 100000) {
                out.exponent = out.exponent * 10 + (text[i] - '0');
            }
            ++i;
        }
        if (i - first < 2) {
            return false;
        }
        if (negativeExponent) {
            out.exponent = -out.exponent;
        }
    }
    return i == text.size();
}

// A number that from_chars found out of range: beyond the largest double
// (Too large, or the largest double when it rounds to it at 15 digits) or
// too small for a double (zero).
Reading OutOfRange(const ParsedText& parsed) {
    const std::size_t lead = parsed.digits.find_first_not_of('0');
    // Decimal exponent of the leading significant digit.
    const long long leadExponent = static_cast<long long>(parsed.integerDigits) -
                                   static_cast<long long>(lead) - 1 + parsed.exponent;
    if (leadExponent < LargestWrittenExponent) {
        return {Reading::Status::Number, parsed.negative ? -0.0 : 0.0};
    }
    if (leadExponent == LargestWrittenExponent) {
        // Compare the significant digits with those of the largest written number.
        std::string_view significant = std::string_view(parsed.digits).substr(lead);
        const std::size_t last = significant.find_last_not_of('0');
        significant = significant.substr(0, last + 1);
        if (significant <= LargestWrittenDigits) {
            const double largest = std::numeric_limits<double>::max();
            return {Reading::Status::Number, parsed.negative ? -largest : largest};
        }
    }
    return {Reading::Status::TooLarge, 0.0};
}

} // namespace

ReadoutText::ReadoutText(std::string separator)
    : separator_(std::move(separator)), zero_("0" + separator_), negativeZero_("-0" + separator_) {}

Reading ReadoutText::TextToNumber(std::string_view text) const {
    ParsedText parsed;
    if (!Parse(text, separator_, parsed)) {
        return {Reading::Status::NotANumber, 0.0};
    }
    double value = 0.0;
    const char* first = parsed.ascii.data();
    const char* last = first + parsed.ascii.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        return OutOfRange(parsed);
    }
    if (error != std::errc{} || end != last) {
        return {Reading::Status::NotANumber, 0.0};
    }
    return {Reading::Status::Number, value};
}

Reading ReadoutText::TextToNumber(const Value& value) const {
    if (const double* number = std::get_if<double>(&value)) {
        return {Reading::Status::Number, *number};
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return TextToNumber(std::string_view(*text));
    }
    return {Reading::Status::Number, 0.0};
}

std::string ReadoutText::NumberToText(double x) const {
    if (x == 0.0 || !std::isfinite(x)) {
        return "0";
    }
    // d.dddddddddddddde[+-]XXX: 15 significant digits, correctly rounded.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(result.ptr - buffer.data()));

    const bool negative = scientific.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t e = scientific.find('e');
    std::string digits;
    digits.reserve(SignificantDigits);
    for (std::size_t i = mantissaStart; i < e; ++i) {
        if (scientific[i] != '.') {
            digits.push_back(scientific[i]);
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);

    std::string out;
    out.reserve(digits.size() + separator_.size() + 24);
    if (negative) {
        out.push_back('-');
    }
    if (exponent >= SignificantDigits || exponent < -4) {
        out.push_back(digits.front());
        if (digits.size() > 1) {
            out += separator_;
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out.push_back('0');
        }
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, integerDigits);
            out += separator_;
            out.append(digits, integerDigits);
        }
    } else {
        out.push_back('0');
        out += separator_;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string ReadoutText::ShowValue(const Value& value) const {
    if (const double* number = std::get_if<double>(&value)) {
        return NumberToText(*number);
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return {};
}

} // namespace engine
