// The calculator's behaviour as a user sees it: for each key string, the
// readout after every key, in every separator.

#include "tests/engine/key_sequence.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace enginetest {
namespace {

constexpr std::string_view DivideByZero = "Can't divide by zero";

struct KeyCase {
    std::string_view keys;
    // The readout after each key, with "." for the separator.
    std::string_view readouts;
    // The texts of the warnings raised, in order. Rows without warnings leave
    // it out; g++ (-Wmissing-field-initializers) accepts that only from a
    // member with an initializer of its own, which clang-tidy 19
    // takes for redundant.
    std::vector<std::string_view> warnings = {}; // NOLINT(readability-redundant-member-init)

    // A failure names the row by its keys.
    friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << '"' << row.keys << '"'; }
};

using KeyCaseParam = std::tuple<KeyCase, Separator>;

class KeySequence : public testing::TestWithParam<KeyCaseParam> {};

TEST_P(KeySequence, ReadoutsAfterEachKey) {
    const auto& [row, separator] = GetParam();
    KeyRunner runner{std::string(separator.text)};

    std::vector<std::string> expected;
    for (const std::string& readout : Split(row.readouts)) {
        expected.push_back(WithSeparator(readout, separator.text));
    }
    EXPECT_EQ(runner.PressAll(row.keys), expected);

    std::vector<Warning> expectedWarnings;
    expectedWarnings.reserve(row.warnings.size());
    for (const std::string_view text : row.warnings) {
        expectedWarnings.push_back({std::string(text), "Calculator"});
    }
    EXPECT_EQ(runner.Warnings(), expectedWarnings);
}

std::string RowName(const testing::TestParamInfo<KeyCaseParam>& info) {
    const auto& [row, separator] = info.param;
    return KeyName(row.keys) + "_" + std::string(separator.name);
}

#define KEY_TABLE(name, ...)                                                                            \
    INSTANTIATE_TEST_SUITE_P(name, KeySequence,                                                         \
                             testing::Combine(testing::ValuesIn(std::vector<KeyCase>{__VA_ARGS__}),     \
                                              testing::ValuesIn(Separators)),                           \
                             RowName)

KEY_TABLE(Entry, KeyCase{"1 2", "1. 12."}, KeyCase{"0 0 7", "0. 00. 007."},
          KeyCase{"1 . 2 . 3", "1. 1. 1.2 1.2 1.23"}, KeyCase{". 5", "0. 0.5"},
          KeyCase{"5 CE 7", "5. 0. 7."}, KeyCase{"5 . 2 C", "5. 5. 5.2 0."},
          KeyCase{"1 2 . 0 0", "1. 12. 12. 12.0 12.00"},
          KeyCase{"1 2 + 3 4 5", "1. 12. 12. 3. 34. 345."});

// A minus at the start leaves the state "NEG" and the readout "-0.".
KEY_TABLE(NegativeEntry, KeyCase{"- 5", "-0. -5."}, KeyCase{"- . 5", "-0. -0. -0.5"},
          KeyCase{"- 0", "-0. -0."}, KeyCase{"- CE 5", "-0. 0. 5."}, KeyCase{"- - 5", "-0. -0. -5."},
          KeyCase{"- 5 6", "-0. -5. -56."});

KEY_TABLE(Chaining, KeyCase{"1 2 + 3 =", "1. 12. 12. 3. 15"}, KeyCase{"5 + 3 = =", "5. 5. 3. 8 8"},
          KeyCase{"5 + 3 = 2 +", "5. 5. 3. 8 2. 2"}, KeyCase{"5 + 3 = - 2 =", "5. 5. 3. 8 8 2. 6"},
          KeyCase{"2 + 3 X 4 =", "2. 2. 3. 5 4. 20"}, KeyCase{"1 / 3 =", "1. 1. 3. 0.333333333333333"},
          KeyCase{"1 / 7 =", "1. 1. 7. 0.142857142857143"},
          KeyCase{"0 . 1 + 0 . 2 =", "0. 0. 0.1 0.1 0. 0. 0.2 0.3"}, KeyCase{"+ 5 =", "0. 5. 5."},
          KeyCase{"7 + CE 2 =", "7. 7. 0. 2. 9"}, KeyCase{"9 + 4 C 2 + 2 =", "9. 9. 4. 0. 2. 2. 2. 4"},
          KeyCase{"5 + = 3 =", "5. 5. 5. 3. 3"}, KeyCase{"9 - 4 / 2 =", "9. 9. 4. 5 2. 2.5"},
          KeyCase{"1 0 0 0 0 0 0 0 X 1 0 0 0 0 0 0 0 0 =",
                  "1. 10. 100. 1000. 10000. 100000. 1000000. 10000000. 10000000. "
                  "1. 10. 100. 1000. 10000. 100000. 1000000. 10000000. 100000000. 1E+15"},
          KeyCase{". 0 0 0 1 X . 1 =", "0. 0.0 0.00 0.000 0.0001 0.0001 0. 0.1 1E-05"});

// A minus right after an operator other than "=", or at the start, is a sign.
KEY_TABLE(MinusAsSign, KeyCase{"5 + - 3 =", "5. 5. - -3. 2"}, KeyCase{"- 5 + 2 =", "-0. -5. -5. 2. -3"},
          KeyCase{"5 - - 3 =", "5. 5. - -3. 8"}, KeyCase{"2 X - 3 =", "2. 2. - -3. -6"},
          KeyCase{"5 + - . 5 =", "5. 5. - -0. -0.5 4.5"},
          // Zero is written without a sign.
          KeyCase{"0 X - 5 =", "0. 0. - -5. 0"});

KEY_TABLE(Percent, KeyCase{"5 0 + 1 0 % =", "5. 50. 50. 1. 10. 0.1 5"},
          KeyCase{"8 + 2 % =", "8. 8. 2. 0.02 0.16"}, KeyCase{"5 X 5 % =", "5. 5. 5. 0.05 0.25"},
          KeyCase{"5 % =", "5. 0.05 0.05"},
          // The accumulator was never set and counts as 0.
          KeyCase{"5 % 3 =", "5. 0.05 3. 0"}, KeyCase{"5 % - 2 =", "5. 0.05 - -2. -0.1"},
          // Past two operands nothing computes until C.
          KeyCase{"5 % % 3 + 1 =", "5. 0.05 0.0005 3. 3. 1. 1."},
          KeyCase{"5 + 1 % 2 =", "5. 5. 1. 0.01 2. 2."},
          KeyCase{"5 % % 3 + 1 = C 2 + 2 =", "5. 0.05 0.0005 3. 3. 1. 1. 0. 2. 2. 2. 4"},
          KeyCase{"- 0 %", "-0. -0. 0"});

KEY_TABLE(DivideByZero,
          // The accumulator still holds the text "5." and is shown with its separator.
          KeyCase{"5 / 0 =", "5. 5. 0. 5.", {DivideByZero}},
          KeyCase{"5 / - 0 =", "5. 5. - -0. 5.", {DivideByZero}},
          KeyCase{"5 / 0 . 0 +", "5. 5. 0. 0. 0.0 5.", {DivideByZero}},
          // The calculation goes on with the key just pressed pending.
          KeyCase{"8 / 0 + 2 =", "8. 8. 0. 8. 2. 10", {DivideByZero}},
          KeyCase{"8 / 2 = / 0 =", "8. 8. 2. 4 4 0. 4", {DivideByZero}});

// The lone "-" the minus key can leave in the readout reads as zero.
KEY_TABLE(LoneMinus, KeyCase{"5 + - =", "5. 5. - -"}, KeyCase{"5 + - = 3 =", "5. 5. - - -3. -3"},
          KeyCase{"5 + - - 3 =", "5. 5. - - -3. -3"}, KeyCase{"5 + - %", "5. 5. - 0"},
          KeyCase{"5 + - % =", "5. 5. - 0 0"}, KeyCase{"5 X - / 4 =", "5. 5. - - -4. 0"});

} // namespace
} // namespace enginetest
