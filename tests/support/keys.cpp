/*
 * Translates calculator keys between the forms the tests need: captions, words for test names,
 * control names, written key sequences and calls on the engine. Most conversions first sort a key
 * into digit, operator or other through two index functions, which return -1 for a key outside
 * their group, so the order of those checks does not matter. KeysText and ParseKeys share one
 * notation, so a sequence printed in a failure message can be pasted back as a test row as long as
 * no run exceeds 999999 keys.
 */
#include "tests/support/keys.h"

#include "engine/key_tables.h"

#include <algorithm>

namespace test_support {

// The same number picks the caption, the control name and the argument of Operator_Click, so
// changing one here changes all three.
int OperatorIndex(Key key) {
    switch (key) {
    case Key::Divide:
        return 0;
    case Key::Add:
        return 1;
    case Key::Multiply:
        return 2;
    case Key::Subtract:
        return 3;
    case Key::Equals:
        return 4;
    default:
        return -1;
    }
}

namespace {

// Relies on the digits coming first in Key, in order: Digit7 has the value 7, while Decimal, with
// 10, gives -1. A key inserted before them would shift every digit.
int DigitIndex(Key key) {
    const auto index = static_cast<int>(key);
    return index <= static_cast<int>(Key::Digit9) ? index : -1;
}

// Unlike std::isdigit, this is well defined for a negative char, such as a byte of a UTF-8
// sequence.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string_view Caption(Key key) {
    if (const int digit = DigitIndex(key); digit >= 0) {
        return engine::NumberCaptions.at(static_cast<std::size_t>(digit));
    }
    if (const int op = OperatorIndex(key); op >= 0) {
        return engine::OperatorCaptions.at(static_cast<std::size_t>(op));
    }
    switch (key) {
    case Key::Decimal:
        return ".";
    case Key::Percent:
        return "%";
    case Key::Cancel:
        return "C";
    case Key::CancelEntry:
        return "CE";
    default:
        return "?";
    }
}

// Searches through Caption itself, so the two directions cannot disagree. The match is exact: "c"
// does not find Cancel.
std::optional<Key> KeyWithCaption(std::string_view caption) {
    const auto* key = std::ranges::find_if(
        AllKeys, [caption](Key candidate) { return Caption(candidate) == caption; });
    return key != AllKeys.end() ? std::optional<Key>(*key) : std::nullopt;
}

std::string_view TestNameWord(Key key) {
    switch (key) {
    case Key::Decimal:
        return "pt";
    case Key::Divide:
        return "div";
    case Key::Add:
        return "plus";
    case Key::Multiply:
        return "times";
    case Key::Subtract:
        return "minus";
    case Key::Equals:
        return "eq";
    case Key::Percent:
        return "pct";
    default:
        return Caption(key);
    }
}

std::string ControlName(Key key) {
    if (const int digit = DigitIndex(key); digit >= 0) {
        return "Number(" + std::to_string(digit) + ")";
    }
    if (const int op = OperatorIndex(key); op >= 0) {
        return "Operator(" + std::to_string(op) + ")";
    }
    switch (key) {
    case Key::Decimal:
        return "Decimal";
    case Key::Percent:
        return "Percent";
    case Key::Cancel:
        return "Cancel";
    case Key::CancelEntry:
        return "CancelEntry";
    default:
        return {};
    }
}

std::string KeysText(const std::vector<Key>& keys) {
    constexpr std::size_t ShortestRun = 4;
    std::string out;
    for (std::size_t at = 0; at < keys.size();) {
        std::size_t run = 1;
        while (at + run < keys.size() && keys[at + run] == keys[at]) {
            ++run;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += Caption(keys[at]);
        if (run >= ShortestRun) {
            out += '*' + std::to_string(run);
            at += run;
        } else {
            // Advances by one key, not by the run. The rest is counted again but is shorter still,
            // so three zeros come out as "0 0 0", four as "0*4".
            ++at;
        }
    }
    return out;
}

std::optional<std::vector<Key>> ParseKeys(std::string_view text) {
    std::vector<Key> keys;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        // The last word has no blank after it; find then gives npos, which min cuts to the end of
        // the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, end - at);
        at = end;
        std::size_t times = 1;
        if (const std::size_t star = word.find('*'); star != std::string_view::npos) {
            const std::string_view count = word.substr(star + 1);
            // Six digits at most keep stoul from throwing and bound the keys one word can add.
            // "0*" and "0*4x" are refused, while "0*0" is accepted and adds nothing.
            if (count.empty() || count.size() > 6 || !std::ranges::all_of(count, IsDigit)) {
                return std::nullopt;
            }
            times = std::stoul(std::string(count));
            word = word.substr(0, star);
        }
        const auto key = KeyWithCaption(word);
        if (!key) {
            return std::nullopt;
        }
        keys.insert(keys.end(), times, *key);
    }
    return keys;
}

void Press(engine::Calculator& calculator, Key key) {
    if (const int digit = DigitIndex(key); digit >= 0) {
        calculator.Number_Click(digit);
    } else if (const int op = OperatorIndex(key); op >= 0) {
        calculator.Operator_Click(op);
    } else if (key == Key::Decimal) {
        calculator.Decimal_Click();
    } else if (key == Key::Percent) {
        calculator.Percent_Click();
    } else if (key == Key::Cancel) {
        calculator.Cancel_Click();
    } else if (key == Key::CancelEntry) {
        calculator.CancelEntry_Click();
    }
}

std::string SeparatorName(std::string_view separator) {
    // Tied to the order of Separators: the entry at index 2 must stay the Arabic one.
    if (separator == Separators[2].text) {
        return "U+066B";
    }
    return "\"" + std::string(separator) + "\"";
}

} // namespace test_support
