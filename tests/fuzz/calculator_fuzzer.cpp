// The key-sequence fuzzer: presses the keys its input names, in the
// separator it names, and stops the run on the first broken invariant with
// a message that names the separator and the keys.

#include "tests/fuzz/fuzz_input.h"
#include "tests/soundness/invariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const soundness::FuzzCase fuzzCase = soundness::DecodeFuzzInput(data, size);
    soundness::CheckedCalculator calculator(fuzzCase.separator);
    if (const auto fault = calculator.PressAll(fuzzCase.keys)) {
        std::fprintf(stderr, "Broken invariant: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
