/*
 * Presses keys on a calculator engine one at a time and checks the engine's state after each,
 * returning a fault text at the first broken rule and nothing when all hold. Each press runs the
 * key, passes the state and the warnings it raised through the checks in the unnamed namespace,
 * then tries the clear key on a copy of the engine. The engine and its copy report warnings into
 * one shared list, so that list is emptied before each of the two presses. The fault text carries
 * the separator, all keys pressed so far and the state, which is enough to repeat the failure.
 */
#include "tests/soundness/invariants.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <sstream>
#include <utility>
#include <variant>

namespace soundness {

using test_support::Caption;
using test_support::Key;
using test_support::KeysText;
using test_support::OperatorIndex;
using test_support::SeparatorName;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts matches that do not overlap, as the search resumes after the whole match. The separator
// is searched as a text because it may take several bytes, as U+066B does in UTF-8. The part must
// not be empty: the search would then find the same place again and never end.
std::size_t CountOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A number as typing builds it: an optional "-", one or more digits, the
// separator, and zero or more digits.
bool IsTypedEntry(std::string_view text, std::string_view separator) {
    // With "." as separator, "-12.5" passes: the sign moves i to 1, the digits to 3, the separator
    // to 4 and the last digit to 5, the size. "5" fails for want of a separator, ".5" for want of
    // a leading digit, and "1.E" because i stops before the end.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    if (i == first || !text.substr(i).starts_with(separator)) {
        return false;
    }
    i += separator.size();
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i == text.size();
}

// A text for a message: quoted, and cut in the middle when very long.
std::string Quoted(std::string_view text) {
    // A text of 400 bytes comes out as its first 40 bytes, "...(400 bytes)..." and its last 40;
    // one of exactly 80 is shown whole.
    constexpr std::size_t Longest = 80;
    std::string out = "\"";
    if (text.size() <= Longest) {
        out += text;
    } else {
        out += text.substr(0, Longest / 2);
        out += "...(" + std::to_string(text.size()) + " bytes)...";
        out += text.substr(text.size() - (Longest / 2));
    }
    return out + "\"";
}

std::string Describe(const engine::Value& value) {
    if (const double* number = std::get_if<double>(&value)) {
        std::ostringstream out;
        // 17 significant digits tell any two different doubles apart, so two states that differ
        // only in a last bit do not read alike in a message.
        out.precision(17);
        out << "the number " << *number;
        return out.str();
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return "the text " + Quoted(*text);
    }
    return "empty";
}

std::string Describe(const engine::CalculatorState& state) {
    return "{Readout " + Quoted(state.Readout) + ", Accumulator " + Describe(state.Accumulator) +
           ", EntryOperand " + Describe(state.EntryOperand) + ", PointEntered " +
           std::to_string(state.PointEntered) + ", OperandCount " + std::to_string(state.OperandCount) +
           ", InputState " + Quoted(state.InputState) + ", PendingOperator " +
           Quoted(state.PendingOperator) + "}";
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> allowed) {
    return std::ranges::find(allowed, text) != allowed.end();
}

// A number an operand holds must be one the readout can show.
std::optional<std::string> CheckValue(std::string_view name, const engine::Value& value) {
    // Infinities and NaN are refused; a text or an empty value passes, as only the number
    // alternative is looked at.
    if (const double* number = std::get_if<double>(&value);
        number != nullptr && !std::isfinite(*number)) {
        return std::string(name) + " holds " + Describe(value) + ", which is not finite";
    }
    return std::nullopt;
}

// Everything but the clear key's check, which needs a copy of the engine.
std::optional<std::string> CheckState(const engine::Calculator& calculator, Key key,
                                      const std::vector<Warning>& warnings) {
    // The checks run in order and the first one broken is the one reported.
    const engine::CalculatorState& state = calculator.State();
    const engine::ReadoutText& text = calculator.Text();
    const std::string& separator = text.DecimalSeparator();

    // The texts are written out here, so that an engine that writes one
    // wrongly breaks the invariant.
    if (!IsOneOf(state.InputState, {"NONE", "NUMS", "NEG", "OPS", "CE"})) {
        return "InputState " + Quoted(state.InputState) + " is not one of the five kinds";
    }
    if (!IsOneOf(state.PendingOperator, {" ", "+", "-", "X", "/", "=", "%"})) {
        return "PendingOperator " + Quoted(state.PendingOperator) +
               " is not one of the pending operations";
    }
    if (state.OperandCount < 0) {
        return "OperandCount " + std::to_string(state.OperandCount) + " is negative";
    }
    if (state.PointEntered != 0 && state.PointEntered != -1) {
        return "PointEntered " + std::to_string(state.PointEntered) + " is neither 0 nor -1";
    }
    if (state.InputState == "NUMS") {
        // Counted before the full form is checked, so that "1.2.3" is reported as holding the
        // separator 2 times and not just as no typed number.
        if (CountOf(state.Readout, separator) != 1) {
            return "while a number is typed the readout " + Quoted(state.Readout) +
                   " holds the separator " + std::to_string(CountOf(state.Readout, separator)) +
                   " times";
        }
        if (!IsTypedEntry(state.Readout, separator)) {
            return "while a number is typed the readout " + Quoted(state.Readout) +
                   " is not a typed number";
        }
    }
    // A lone "-" has no digits to read as a number, so it skips the reading below, whatever
    // InputState says.
    if (state.Readout != "-") {
        const engine::Reading reading = text.TextToNumber(std::string_view(state.Readout));
        switch (reading.status) {
        case engine::Reading::Status::Number:
            // What typing did not build, a number's text wrote: it must be
            // that number's own text ("0", never "-0"; "1E+15", never "1E15").
            if (!IsTypedEntry(state.Readout, separator) &&
                text.NumberToText(reading.value) != state.Readout) {
                return "the readout " + Quoted(state.Readout) + " is not the text " +
                       Quoted(text.NumberToText(reading.value)) + " of its number";
            }
            break;
        case engine::Reading::Status::NotANumber:
            return "the readout " + Quoted(state.Readout) + " is not a number";
        case engine::Reading::Status::TooLarge:
            // Only typing makes a text beyond a double (a very long whole
            // number), and an operator key may show such an entry again.
            if (!IsTypedEntry(state.Readout, separator)) {
                return "the readout " + Quoted(state.Readout) +
                       " is too large for a double and was not typed";
            }
            break;
        }
    }
    if (auto fault = CheckValue("Accumulator", state.Accumulator)) {
        return fault;
    }
    if (auto fault = CheckValue("EntryOperand", state.EntryOperand)) {
        return fault;
    }

    if (warnings.size() > 1) {
        return "one key raised " + std::to_string(warnings.size()) + " warnings";
    }
    for (const Warning& warning : warnings) {
        const bool divide = warning.text == "Can't divide by zero";
        const bool tooLarge = warning.text == "Number is too large";
        if (!divide && !tooLarge) {
            return "unknown warning " + Quoted(warning.text);
        }
        if (warning.title != "Calculator") {
            return "warning " + Quoted(warning.text) + " has the title " + Quoted(warning.title);
        }
        // A key with an operator index may raise either warning. Any other key may raise none,
        // except Percent, which may raise only the one about size: a division warning from Percent
        // is a fault.
        const bool computingKey = OperatorIndex(key) >= 0;
        if (!computingKey && (!tooLarge || key != Key::Percent)) {
            return "the key " + std::string(Caption(key)) + " raised the warning " +
                   Quoted(warning.text);
        }
    }
    return std::nullopt;
}

// The state the clear key must always give back: the reset of a fresh
// engine, with both operands the number 0.
engine::CalculatorState ClearedState(const std::string& separator) {
    // The fresh engine gets the same separator, since its reset readout is compared as text with
    // that of the engine under test.
    engine::Calculator fresh(separator, nullptr);
    fresh.Form_Load();
    engine::CalculatorState state = fresh.State();
    // Set to the number 0 whatever Form_Load leaves there, because an empty value or a text does
    // not compare equal to a number.
    state.Accumulator = 0.0;
    state.EntryOperand = 0.0;
    return state;
}

} // namespace

// The parameter is moved from first, so the later initializers read separator_. Members are
// initialized in the order the class declares them, so separator_ and warnings_ must be declared
// before calculator_, and separator_ before clearedState_.
CheckedCalculator::CheckedCalculator(std::string separator)
    : separator_(std::move(separator)), warnings_(std::make_shared<std::vector<Warning>>()),
      calculator_(separator_, test_support::NoteWarnings(warnings_)),
      clearedState_(std::make_shared<const engine::CalculatorState>(ClearedState(separator_))) {}

std::optional<std::string> CheckedCalculator::Press(Key key) {
    // Recorded before the press, so that a fault text ends with the key that caused it.
    keys_.push_back(key);
    const auto fault = [this](const std::string& what) {
        return "separator " + SeparatorName(separator_) + ", keys \"" + KeysText(keys_) + "\": " + what +
               "; state " + Describe(calculator_.State());
    };

    // Leaves only this key's warnings in the list, which the limit of one warning per key relies
    // on.
    warnings_->clear();
    try {
        test_support::Press(calculator_, key);
    } catch (const std::exception& error) {
        return fault(std::string("an exception left the key: ") + error.what());
    } catch (...) {
        return fault("an exception left the key");
    }
    if (auto broken = CheckState(calculator_, key, *warnings_)) {
        return fault(*broken);
    }

    // The clear key, pressed now, must give back the reset state.
    const std::vector<Warning> raised = *warnings_;
    // The copy below reports into this same list. Without emptying it, a warning of the key just
    // pressed would be blamed on the clear key; the saved ones are put back once the clear key has
    // passed.
    warnings_->clear();
    // Clearing a copy leaves calculator_ as the key left it, so the sequence can go on from there.
    engine::Calculator cleared = calculator_;
    try {
        cleared.Cancel_Click();
    } catch (...) {
        return fault("an exception left the clear key pressed next");
    }
    if (!warnings_->empty()) {
        return fault("the clear key pressed next raised a warning");
    }
    if (cleared.State() != *clearedState_) {
        return fault("the clear key pressed next leaves " + Describe(cleared.State()) + " instead of " +
                     Describe(*clearedState_));
    }
    *warnings_ = raised;
    return std::nullopt;
}

std::optional<std::string> CheckedCalculator::PressAll(const std::vector<Key>& keys) {
    // Goes on from the present state without a reset, so keys of earlier calls still count and
    // show in a fault text. The keys after a fault are not pressed.
    for (const Key key : keys) {
        if (auto fault = Press(key)) {
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace soundness
