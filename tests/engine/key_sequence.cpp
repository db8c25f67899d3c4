#include "tests/engine/key_sequence.h"

#include "engine/key_tables.h"

#include <algorithm>
#include <memory>

namespace enginetest {

KeyRunner::KeyRunner(std::string separator)
    : warnings_(std::make_shared<std::vector<Warning>>()),
      calculator_(std::move(separator), [warnings = warnings_](std::string_view text,
                                                                std::string_view title) {
          warnings->push_back({std::string(text), std::string(title)});
      }) {}

bool KeyRunner::Press(std::string_view key) {
    const auto index = [](const auto& table, std::string_view caption) {
        const auto found = std::find(table.begin(), table.end(), caption);
        return found == table.end() ? -1 : static_cast<int>(found - table.begin());
    };
    if (const int digit = index(engine::NumberCaptions, key); digit >= 0) {
        calculator_.Number_Click(digit);
    } else if (const int op = index(engine::OperatorCaptions, key); op >= 0) {
        calculator_.Operator_Click(op);
    } else if (key == ".") {
        calculator_.Decimal_Click();
    } else if (key == "%") {
        calculator_.Percent_Click();
    } else if (key == "C") {
        calculator_.Cancel_Click();
    } else if (key == "CE") {
        calculator_.CancelEntry_Click();
    } else {
        return false;
    }
    return true;
}

std::vector<std::string> KeyRunner::PressAll(std::string_view keys) {
    std::vector<std::string> readouts;
    for (const std::string& key : Split(keys)) {
        if (!Press(key)) {
            readouts.push_back("<no key " + key + ">");
            continue;
        }
        readouts.push_back(calculator_.State().Readout);
    }
    return readouts;
}

std::vector<std::string> Split(std::string_view list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = std::min(list.find(' ', start), list.size());
        if (end > start) {
            parts.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string WithSeparator(std::string_view text, std::string_view separator) {
    const std::string_view foreign = separator == "." ? "," : ".";
    std::string out;
    for (const char c : text) {
        if (c == '.') {
            out += separator;
        } else if (c == '~') {
            out += foreign;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string KeyName(std::string_view keys) {
    std::string name;
    for (const std::string& key : Split(keys)) {
        if (!name.empty()) {
            name.push_back('_');
        }
        if (key == ".") {
            name += "pt";
        } else if (key == "/") {
            name += "div";
        } else if (key == "+") {
            name += "plus";
        } else if (key == "X") {
            name += "times";
        } else if (key == "-") {
            name += "minus";
        } else if (key == "=") {
            name += "eq";
        } else if (key == "%") {
            name += "pct";
        } else {
            name += key;
        }
    }
    return name;
}

} // namespace enginetest
