// How numbers are written into the readout and read back from it.

#include "engine/readout_text.h"
#include "tests/engine/key_sequence.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::Reading;
using engine::ReadoutText;
using Status = engine::Reading::Status;

// Its 15-digit text, 1.79769313486232E+308, is rounded up from ...23157 and so names a number
// above it; several rows below depend on this.
constexpr double Largest = std::numeric_limits<double>::max();

} // namespace
} // namespace enginetest

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Reading, outside the unnamed one.
void PrintTo(const Reading& reading, std::ostream* out) {
    // Indexed by the status's value: the names must keep the order of the enumerators, and a
    // status added at the end needs a name here or the index runs past the array.
    static constexpr const char* names[] = {"Number", "NotANumber", "TooLarge"};
    *out << names[static_cast<int>(reading.status)] << " " << reading.value;
}
} // namespace engine

namespace enginetest {
namespace {

// GoogleTest builds a new fixture for each test and separator, with the parameter already set, so
// the member initializer may call GetParam.
class SeparatorTest : public testing::TestWithParam<Separator> {
protected:
    ReadoutText text{std::string(GetParam().text)};
    std::string Sep(std::string_view tableText) const {
        return WithSeparator(tableText, GetParam().text);
    }
};

using ReadoutTextTest = SeparatorTest;
INSTANTIATE_TEST_SUITE_P(Separators, ReadoutTextTest, testing::ValuesIn(Separators),
                         test_support::SeparatorTestName<testing::TestParamInfo<Separator>>);

TEST_P(ReadoutTextTest, ZeroReadoutsEndWithTheSeparator) {
    EXPECT_EQ(text.DecimalSeparator(), GetParam().text);
    EXPECT_EQ(text.ZeroReadout(), Sep("0."));
    EXPECT_EQ(text.NegativeZeroReadout(), Sep("-0."));
}

// Fifteen significant digits are kept and trailing zeros dropped: 0.1 + 0.2 is 0.30000000000000004
// as a double and is written 0.3. The form is chosen after rounding, so 0.000099999999999999991
// becomes 0.0001, while 0.00001 takes an exponent of at least two digits, 1E-05.
TEST_P(ReadoutTextTest, NumberToText) {
    const struct {
        double number;
        std::string_view text;
    } rows[] = {
        {15, "15"},
        {0.25, "0.25"},
        {1.0 / 7, "0.142857142857143"},
        {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        // Rounding to 15 digits can carry into the exponent form.
        {999999999999999.7, "1E+15"},
        {1.5e300, "1.5E+300"},
        {-2.5, "-2.5"},
        {-8, "-8"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {0.000099999999999999991, "0.0001"},
        {-1.25e-7, "-1.25E-07"},
        {1e-300, "1E-300"},
        {Largest, "1.79769313486232E+308"},
        {-Largest, "-1.79769313486232E+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(text.NumberToText(row.number), Sep(row.text)) << "number " << row.number;
    }
}

TEST_P(ReadoutTextTest, TextToNumberReadsTheReadoutGrammar) {
    // 0.000...01 with 400 zeros, and the largest double's 15 digits typed out
    // in full (309 digits) with a trailing separator.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // About 4E+293 above the largest double, too far for ordinary rounding to bring it back, so
    // reading it as Largest takes a rule of its own.
    const std::string largestTyped = "179769313486232" + std::string(294, '0') + ".";
    const struct {
        std::string_view text;
        double number;
    } rows[] = {
        {"12.", 12},
        {"-0.", 0},
        {"0.05", 0.05},
        {"007.", 7},
        {"0.", 0},
        {"5", 5},
        {"-12.5", -12.5},
        {"1E+15", 1e15},
        {"1.5E-05", 1.5e-5},
        {"-2.5E+300", -2.5e300},
        {"1E+015", 1e15},
        // Too small for a double: zero, not an error.
        {"1E-400", 0},
        {tiny, 0},
        // Beyond the largest double but written as it: the largest double.
        {"1.79769313486232E+308", Largest},
        {"-1.79769313486232E+308", -Largest},
        {largestTyped, Largest},
    };
    for (const auto& row : rows) {
        // The cast picks the overload for text, since a std::string would convert to engine::Value
        // as well. The view stays valid because the temporary string lives until the statement
        // ends.
        const Reading reading = text.TextToNumber(std::string_view(Sep(row.text)));
        EXPECT_EQ(reading, (Reading{Status::Number, row.number})) << "text " << row.text;
    }
}

// The grammar is narrower than that of the library's number readers, which take "inf" and "nan". A
// digit must come before the separator, and an exponent needs a capital E, a sign and two digits
// or more: "1E+5" is refused although "1E+015" reads. "5~5" becomes "5,5" where the separator is
// "." and must not read as a number.
TEST_P(ReadoutTextTest, TextToNumberRefusesWhatIsNotANumber) {
    for (const std::string_view row :
         {"-",     "",     ".5",  "-.5",  "5..",  "5.5.", "+5",   " 5",  "5 ",  "~5", "5~5",
          "1e+15", "1E15", "1E+", "1E+5", "E+15", "--5",  "0x1A", "inf", "nan", "5-", "1.E+15E+15"}) {
        EXPECT_EQ(text.TextToNumber(std::string_view(Sep(row))).status, Status::NotANumber)
            << "text \"" << row << "\"";
    }
}

// The first row is one step in the last digit above the text of the largest double, so it marks
// where the allowance ends. The exponent 99999999999 does not fit 32 bits and must still count as
// too large, not wrap round or turn into a refusal.
TEST_P(ReadoutTextTest, TextToNumberFindsNumbersBeyondTheRange) {
    const std::string fourHundredNines = std::string(400, '9') + Sep(".");
    for (const std::string_view row :
         {"1.79769313486233E+308", "-1.79769313486233E+308", "1.8E+308", "1E+309", "1E+99999999999"}) {
        EXPECT_EQ(text.TextToNumber(std::string_view(Sep(row))).status, Status::TooLarge)
            << "text " << row;
    }
    EXPECT_EQ(text.TextToNumber(std::string_view(fourHundredNines)).status, Status::TooLarge);
}

// An empty value reads as 0 but shows as nothing, so a caller that displays one gets a blank. A
// number is written anew, "5", while a text is shown exactly as held, "5." included.
TEST_P(ReadoutTextTest, ValuesConvertAndShowByTheirKind) {
    const engine::Value empty;
    const engine::Value number = 5.0;
    const engine::Value textValue = Sep("5.");
    EXPECT_EQ(text.TextToNumber(empty), (Reading{Status::Number, 0}));
    EXPECT_EQ(text.TextToNumber(number), (Reading{Status::Number, 5}));
    EXPECT_EQ(text.TextToNumber(textValue), (Reading{Status::Number, 5}));
    EXPECT_EQ(text.ShowValue(empty), "");
    EXPECT_EQ(text.ShowValue(number), "5");
    EXPECT_EQ(text.ShowValue(textValue), Sep("5.")); // the separator is kept
    EXPECT_EQ(text.ShowValue(engine::Value{0.5}), Sep("0.5"));
}

// With a separator of two bytes, matching only the first would accept a broken text. The first
// byte alone is refused at the end and before a digit; both bytes between 1 and 5 give 1.5.
TEST(ReadoutTextMultiByte, HalfASeparatorIsNotASeparator) {
    const ReadoutText text{"\xD9\xAB"};
    EXPECT_EQ(text.TextToNumber(std::string_view("1\xD9")).status, Status::NotANumber);
    // The literal is split because a hex escape takes in every hex digit that follows, and the 5
    // would become part of it.
    EXPECT_EQ(text.TextToNumber(std::string_view("1\xD9"
                                                 "5"))
                  .status,
              Status::NotANumber);
    EXPECT_EQ(text.TextToNumber(std::string_view("1\xD9\xAB"
                                                 "5")),
              (Reading{Status::Number, 1.5}));
}

// Every text NumberToText writes must read back, and writing that number
// again must give the same text: a result in the readout becomes the next
// operand.
TEST_P(ReadoutTextTest, EveryWrittenTextReadsBack) {
    std::vector<double> samples = {
        Largest,
        -Largest,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        4.9406564584124654e-322,
        1e-310,
        std::nextafter(Largest, 0.0),
        1.0,
        -1.0,
        0.1,
        1.0 / 3,
        2.0 / 3,
    };
    // Neighbours of a power of ten are where rounding to 15 digits carries into a new digit or
    // exponent. The lowest powers underflow to 0, which is dropped, but the step up from 0 still
    // gives the smallest double.
    for (int power = -330; power <= 308; ++power) {
        const double ten = std::pow(10.0, power);
        for (const double x : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, Largest)}) {
            if (std::isfinite(x) && x != 0.0) {
                samples.push_back(x);
            }
        }
    }
    // The fixed seed makes a failing sample come back on the next run.
    std::mt19937_64 random(20261222);
    while (samples.size() < 60000) {
        // Random bits spread the samples over the whole range of exponents; patterns that are
        // infinite or not a number are skipped.
        const auto x = std::bit_cast<double>(random());
        if (std::isfinite(x)) {
            samples.push_back(x);
        }
        // Few random bit patterns fall among everyday sizes, so each round adds one from this
        // range, which also guarantees that the loop ends.
        std::uniform_real_distribution<double> ordinary(-1e6, 1e6);
        samples.push_back(ordinary(random));
    }
    for (const double x : samples) {
        const std::string written = text.NumberToText(x);
        const Reading reading = text.TextToNumber(std::string_view(written));
        ASSERT_EQ(reading.status, Status::Number) << "written " << written;
        // Texts are compared, not numbers, because 15 digits need not restore the same double: 1.0
        // / 3 reads back as 0.333333333333333, a slightly smaller number, yet is written the same
        // again.
        ASSERT_EQ(text.NumberToText(reading.value), written) << "number " << x;
    }
}

} // namespace
} // namespace enginetest
