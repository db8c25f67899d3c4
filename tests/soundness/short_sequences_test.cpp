// No sequence of keys, however odd, may crash the calculator, corrupt its
// state or leave a wrong kind of text in the readout. Every sequence of up
// to four keys from the reset is tried, and a table of longer sequences
// covers what four keys cannot reach (entries beyond a double, results
// beyond it, faults found by the fuzzer).

#include "tests/soundness/invariants.h"
#include "tests/support/keys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace soundness {
namespace {

constexpr std::size_t Depth = 4;
constexpr std::size_t MaxReportedFaults = 20;

using test_support::AllKeys;
using test_support::Key;
using test_support::ParseKeys;
using test_support::Separator;
using test_support::Separators;

class ShortSequences : public testing::TestWithParam<Separator> {
protected:
    // Depth first: each level branches from a copy of the engine as the
    // keys before it left it, so no sequence is replayed from the start.
    void Walk(const CheckedCalculator& from, std::size_t depth) {
        for (const Key key : AllKeys) {
            if (faults_ >= MaxReportedFaults) {
                return;
            }
            CheckedCalculator next = from;
            if (const auto fault = next.Press(key)) {
                ++faults_;
                ADD_FAILURE() << *fault;
                continue;
            }
            if (depth > 1) {
                Walk(next, depth - 1);
            }
        }
    }

    std::size_t faults_ = 0;
};

TEST_P(ShortSequences, EveryKeySequenceUpToFourKeysKeepsTheInvariants) {
    Walk(CheckedCalculator(std::string(GetParam().text)), Depth);
}

INSTANTIATE_TEST_SUITE_P(Separators, ShortSequences, testing::ValuesIn(Separators),
                         test_support::SeparatorTestName<testing::TestParamInfo<Separator>>);

// Longer sequences, written with the key captions separated by blanks; a
// run of one key is written once with its count ("0*399" is 399 zeros).
struct LongSequence {
    const char* name;
    const char* keys;

    friend void PrintTo(const LongSequence& row, std::ostream* out) { *out << row.keys; }
};

const std::vector<LongSequence> LongSequenceRows{
    // Entries beyond the range of a double, and what the keys do with them.
    {"EntryBeyondDoubleThenAdd", "1 0*399 + 1 ="},
    {"AddEntryBeyondDouble", "1 + 1 0*399 ="},
    {"EntryBeyondDoubleThenPercent", "1 0*399 % ="},
    {"NegativeEntryBeyondDouble", "- 1 0*399 X 2 ="},
    {"EntryBeyondDoubleAfterSign", "5 + - 1 0*399 = ="},
    {"EntryBeyondDoubleDividedByZero", "1 0*399 / 0 ="},
    {"EntryBeyondDoubleThenClearEntry", "1 0*399 CE 5 ="},
    // The percent key counts an operand without setting the accumulator;
    // an entry beyond a double then leaves it unset, and the readout must
    // still show a number (it once went blank).
    {"PercentThenEntryBeyondDouble", "% 1 0*399 ="},
    {"EntryBeyondDoubleAfterPercent", "5 % 1 0*399 = 2 ="},
    // Results beyond the range of a double.
    {"ProductBeyondDouble", "1 0*199 X 1 0*199 = X 2 ="},
    {"RepeatedProductBeyondDouble", "1 0*99 X 1 0*99 X 1 0*99 X 1 0*99 X 1 0*99 ="},
    // 1.79769313486232E+308 typed in full reads as the largest double.
    {"SumOfLargestDoubles", "1 7 9 7 6 9 3 1 3 4 8 6 2 3 2 0*294 + 9*308 = + 1 ="},
    {"QuotientBeyondDouble", "1 0*299 / . 0*20 1 ="},
    // Entries below the range of a double read as zero.
    {"EntryBelowDouble", ". 0*400 1 X 5 = / 2 ="},
    {"DivideByEntryBelowDouble", "5 / . 0*400 1 ="},
    {"PercentOfTinyResult", ". 0*300 1 = %*20 ="},
    // The lone "-" as an operand, and long runs of the percent key.
    {"LoneMinusThroughEveryOperator", "5 + - = - - X - / - % = C - - 3 ="},
    {"ManyPercents", "5 %*300 = 2 + 3 = C 2 + 3 ="},
    {"ManyClearEntries", "5 + CE - CE - CE - CE - CE - 3 ="},
    {"LongTypedFraction", "- . 3*500 X 3 = %"},
};

class LongSequences : public testing::TestWithParam<std::tuple<LongSequence, Separator>> {};

std::string LongSequenceLabel(const testing::TestParamInfo<LongSequences::ParamType>& row) {
    return std::string(std::get<0>(row.param).name) + "_" + std::string(std::get<1>(row.param).name);
}

TEST_P(LongSequences, KeepTheInvariants) {
    const auto& [sequence, separator] = GetParam();
    const auto keys = ParseKeys(sequence.keys);
    if (!keys) {
        FAIL() << "the row names a key that does not exist: " << sequence.keys;
    }
    CheckedCalculator calculator(std::string(separator.text));
    if (const auto fault = calculator.PressAll(*keys)) {
        FAIL() << *fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LongSequences,
                         testing::Combine(testing::ValuesIn(LongSequenceRows),
                                          testing::ValuesIn(Separators)),
                         LongSequenceLabel);

} // namespace
} // namespace soundness
