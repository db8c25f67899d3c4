// What the calculator does where the keys reach the edge of what a double
// holds, and the state it keeps while doing so.

#include "tests/engine/key_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace enginetest {
namespace {

const Warning TooLarge{"Number is too large", "Calculator"};
const Warning DivideByZero{"Can't divide by zero", "Calculator"};

std::string Repeat(std::string_view key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) {
        keys += key;
        keys += ' ';
    }
    return keys;
}

class SoundBehaviour : public testing::TestWithParam<Separator> {
protected:
    KeyRunner runner{std::string(GetParam().text)};
    std::string Sep(std::string_view tableText) const {
        return WithSeparator(tableText, GetParam().text);
    }
    const engine::CalculatorState& State() const { return runner.State(); }
    void Press(std::string_view keys) { runner.PressAll(keys); }
};

INSTANTIATE_TEST_SUITE_P(Separators, SoundBehaviour, testing::ValuesIn(Separators),
                         test_support::SeparatorTestName<testing::TestParamInfo<Separator>>);

TEST_P(SoundBehaviour, ResetStartsWithEmptyOperands) {
    EXPECT_EQ(State().Readout, Sep("0."));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(State().Accumulator));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(State().EntryOperand));
    EXPECT_EQ(State().PointEntered, 0);
    EXPECT_EQ(State().OperandCount, 0);
    EXPECT_EQ(State().InputState, "NONE");
    EXPECT_EQ(State().PendingOperator, " ");
}

TEST_P(SoundBehaviour, ResetLeavesTheOperandsAlone) {
    Press("5 + 3 =");
    runner.Calculator().Form_Load();
    EXPECT_EQ(State().Readout, Sep("0."));
    EXPECT_EQ(State().Accumulator, engine::Value{8.0});
    EXPECT_EQ(State().EntryOperand, engine::Value{Sep("3.")});
    EXPECT_EQ(State().OperandCount, 0);
    EXPECT_EQ(State().InputState, "NONE");
    EXPECT_EQ(State().PendingOperator, " ");
}

TEST_P(SoundBehaviour, ClearAlwaysGivesBackTheStart) {
    const std::string fourHundredNines = Repeat("9", 400);
    for (const std::string& keys :
         {std::string("5 + 3 = 2 X"), std::string("5 / 0 ="), std::string("- . 5"),
          std::string("5 % % 3 + 1"), std::string("5 + - -"), fourHundredNines + "+ 1 ="}) {
        KeyRunner dirty{std::string(GetParam().text)};
        dirty.PressAll(keys + " C");
        KeyRunner fresh{std::string(GetParam().text)};
        fresh.Calculator().Cancel_Click();
        EXPECT_EQ(dirty.State(), fresh.State()) << "keys " << keys;
        EXPECT_EQ(dirty.State().Accumulator, engine::Value{0.0});
        EXPECT_EQ(dirty.State().EntryOperand, engine::Value{0.0});
        EXPECT_EQ(dirty.State().Readout, Sep("0."));
    }
}

TEST_P(SoundBehaviour, DivisionByZeroKeepsTheAccumulatorAsText) {
    Press("5 / 0 =");
    EXPECT_EQ(runner.Warnings(), std::vector<Warning>{DivideByZero});
    EXPECT_EQ(State().Accumulator, engine::Value{Sep("5.")});
    EXPECT_EQ(State().OperandCount, 1);
    EXPECT_EQ(State().PendingOperator, "=");
    EXPECT_EQ(State().InputState, "OPS");
}

// Where a number beyond a double must be converted, the key is refused
// with a warning, the accumulator keeps what it held, and the calculation
// goes on as after a division by zero. Readouts are written with "." for
// the separator.
struct RefusedRow {
    const char* name;
    std::string before;       // the keys before the refused one
    std::string_view refused; // the key that is refused
    std::string readout;      // the readout it leaves
    std::int16_t operandCount;
    std::string_view pendingOperator;
    std::string_view goOn;       // keys pressed afterwards, and the readout
    std::string goOnReadout;     // they leave, without a further warning
    bool changesNothing = false; // the refused key leaves the whole state as it was

    friend void PrintTo(const RefusedRow& row, std::ostream* out) { *out << row.name; }
};

const std::vector<RefusedRow> RefusedRows{
    // A typed whole number of 400 digits is beyond a double; "=" afterwards
    // converts only the new entry.
    {"EntryBeyondADouble", Repeat("9", 400) + "+ 1", "=", std::string(400, '9') + ".", 1, "=",
     "2 =", "2"},
    // After a percent the accumulator may never have been set; a refused
    // operation then shows it as the 0 it counts as, never a blank readout.
    {"AfterPercentNeverBlanksTheReadout", "5 % " + Repeat("9", 400), "=", "0", 1, "=", "+ 2 =", "2"},
    // The percent key changes nothing, so the entry goes on.
    {"PercentOfAnEntryBeyondADouble", Repeat("9", 400), "%", std::string(400, '9') + ".", 0, " ", "1",
     std::string(400, '9') + "1.", true},
    {"ResultBeyondADouble", Repeat("9", 200) + "X " + Repeat("9", 200), "=", std::string(200, '9') + ".",
     1, "=", "2 =", "2"},
};

class RefusedConversion : public testing::TestWithParam<std::tuple<RefusedRow, Separator>> {};

TEST_P(RefusedConversion, WarnsAndGoesOn) {
    const auto& [row, separator] = GetParam();
    KeyRunner runner{std::string(separator.text)};
    runner.PressAll(row.before);
    ASSERT_TRUE(runner.Warnings().empty());
    const engine::CalculatorState before = runner.State();

    runner.PressAll(row.refused);
    EXPECT_EQ(runner.Warnings(), std::vector<Warning>{TooLarge});
    EXPECT_EQ(runner.State().Readout, WithSeparator(row.readout, separator.text));
    EXPECT_EQ(runner.State().Accumulator, before.Accumulator);
    if (row.changesNothing) {
        EXPECT_EQ(runner.State(), before);
    }
    EXPECT_EQ(runner.State().OperandCount, row.operandCount);
    EXPECT_EQ(runner.State().PendingOperator, row.pendingOperator);

    runner.PressAll(row.goOn);
    EXPECT_EQ(runner.State().Readout, WithSeparator(row.goOnReadout, separator.text));
    EXPECT_EQ(runner.Warnings().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedConversion,
                         testing::Combine(testing::ValuesIn(RefusedRows), testing::ValuesIn(Separators)),
                         [](const testing::TestParamInfo<RefusedConversion::ParamType>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::string(std::get<1>(row.param).name);
                         });

// The largest double is written 1.79769313486232E+308, which is just past
// it; typed out in full, that number reads as the largest double, so the
// result works as the next operand.
TEST_P(SoundBehaviour, TheLargestNumberReadsBackAsAnOperand) {
    Press("1 7 9 7 6 9 3 1 3 4 8 6 2 3 2 " + Repeat("0", 294) + "+ 0 =");
    EXPECT_TRUE(runner.Warnings().empty());
    EXPECT_EQ(State().Readout, Sep("1.79769313486232E+308"));
    Press("X 1 =");
    EXPECT_TRUE(runner.Warnings().empty());
    EXPECT_EQ(State().Readout, Sep("1.79769313486232E+308"));
    Press("X 2 =");
    EXPECT_EQ(runner.Warnings(), std::vector<Warning>{TooLarge});
}

TEST_P(SoundBehaviour, AnEntryTooSmallForADoubleReadsAsZero) {
    Press(". " + Repeat("0", 400) + "1 + 1 =");
    EXPECT_TRUE(runner.Warnings().empty());
    EXPECT_EQ(State().Readout, "1");
}

TEST_P(SoundBehaviour, TheOperandCountStopsAtItsTop) {
    Press("5 " + Repeat("%", 40000));
    EXPECT_EQ(State().OperandCount, INT16_MAX);
    EXPECT_EQ(State().Readout, "0");
    Press("3 + =");
    EXPECT_EQ(State().OperandCount, INT16_MAX);
    Press("C");
    EXPECT_EQ(State().OperandCount, 0);
    Press("2 + 2 =");
    EXPECT_EQ(State().Readout, "4");
}

TEST_P(SoundBehaviour, AKeyIndexOutsideItsArrayDoesNothing) {
    Press("1 2 +");
    const engine::CalculatorState before = State();
    for (const int index : {-1, 10, 1000}) {
        runner.Calculator().Number_Click(index);
    }
    for (const int index : {-1, 5, 1000}) {
        runner.Calculator().Operator_Click(index);
    }
    EXPECT_EQ(State(), before);
}

TEST_P(SoundBehaviour, ALongEntryKeepsEveryDigit) {
    Press(Repeat("1", 5000) + ". " + Repeat("2", 5000));
    EXPECT_EQ(State().Readout,
              std::string(5000, '1') + std::string(GetParam().text) + std::string(5000, '2'));
}

} // namespace
} // namespace enginetest
