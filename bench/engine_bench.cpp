// What a key costs the engine: the mean over a long mixed sequence of key
// presses, and one digit key at different lengths of the entry being typed.

#include "engine/calculator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace {

enum class Key : std::uint8_t { Number, Decimal, Operator, Percent, CancelEntry, Cancel };

struct Press {
    Key key;
    int index;
};

// A fixed, repeatable mix of the keys a user presses: mostly digits, with
// operators, equals, the decimal point, percent and the clear keys between.
std::vector<Press> MixedSequence(std::size_t length) {
    std::mt19937 random(20240517U);
    std::uniform_int_distribution<int> roll(0, 99);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> op(0, 4);
    std::vector<Press> keys;
    keys.reserve(length);
    while (keys.size() < length) {
        const int r = roll(random);
        if (r < 62) {
            keys.push_back({Key::Number, digit(random)});
        } else if (r < 70) {
            keys.push_back({Key::Decimal, 0});
        } else if (r < 92) {
            keys.push_back({Key::Operator, op(random)});
        } else if (r < 95) {
            keys.push_back({Key::Percent, 0});
        } else if (r < 98) {
            keys.push_back({Key::CancelEntry, 0});
        } else {
            keys.push_back({Key::Cancel, 0});
        }
    }
    return keys;
}

void PressKey(engine::Calculator& calculator, Press press) {
    switch (press.key) {
    case Key::Number:
        calculator.Number_Click(press.index);
        break;
    case Key::Decimal:
        calculator.Decimal_Click();
        break;
    case Key::Operator:
        calculator.Operator_Click(press.index);
        break;
    case Key::Percent:
        calculator.Percent_Click();
        break;
    case Key::CancelEntry:
        calculator.CancelEntry_Click();
        break;
    case Key::Cancel:
        calculator.Cancel_Click();
        break;
    }
}

// The warnings a mixed sequence runs into (division by zero) cost what the
// engine spends on them, not what a message box would.
engine::Calculator MakeCalculator(std::int64_t& warnings) {
    engine::Calculator calculator(".", [&warnings](std::string_view, std::string_view) { ++warnings; });
    calculator.Form_Load();
    return calculator;
}

void BM_MixedKeys(benchmark::State& state) {
    const std::vector<Press> keys = MixedSequence(1U << 16);
    std::int64_t warnings = 0;
    engine::Calculator calculator = MakeCalculator(warnings);
    std::size_t next = 0;
    for (auto _ : state) {
        PressKey(calculator, keys[next]);
        benchmark::DoNotOptimize(calculator.State().Readout.data());
        next = (next + 1) & (keys.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["warnings"] = static_cast<double>(warnings);
}
BENCHMARK(BM_MixedKeys);

// One digit pressed while the entry already holds Length digits, with and
// without a decimal point entered. Each round starts again from a copy of
// the prepared entry and times a short burst of digits, so the entry stays
// within Burst digits of Length.
constexpr int Burst = 16;

void DigitAtLength(benchmark::State& state, bool pointEntered) {
    const auto length = state.range(0);
    std::int64_t warnings = 0;
    engine::Calculator prepared = MakeCalculator(warnings);
    if (pointEntered) {
        prepared.Decimal_Click();
    }
    for (std::int64_t i = 0; i < length; ++i) {
        prepared.Number_Click(static_cast<int>(1 + (i % 9)));
    }
    for (auto _ : state) {
        // The copy holds the entry with no spare room; one untimed digit
        // makes the string grow once, as a long entry has long since done.
        engine::Calculator calculator = prepared;
        calculator.Number_Click(7);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Burst; ++i) {
            calculator.Number_Click(7);
        }
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(calculator.State().Readout.data());
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count() / Burst);
    }
}

void BM_DigitAtLength(benchmark::State& state) { DigitAtLength(state, false); }
void BM_DigitAtLengthAfterPoint(benchmark::State& state) { DigitAtLength(state, true); }
// A fixed number of rounds: the untimed copy of a long entry would otherwise
// make the run take a hundred times longer than what it measures.
BENCHMARK(BM_DigitAtLength)->Arg(1)->Arg(100)->Arg(10000)->UseManualTime()->Iterations(200000);
BENCHMARK(BM_DigitAtLengthAfterPoint)->Arg(1)->Arg(100)->Arg(10000)->UseManualTime()->Iterations(200000);

} // namespace

BENCHMARK_MAIN();
