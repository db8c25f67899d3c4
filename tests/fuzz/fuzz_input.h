#pragma once

// How the fuzzer reads its input bytes: the first byte picks the decimal
// separator, every byte after it is one key. The key captions stand for
// their keys ("E" for clear entry), so a starting input or a crash file reads as the
// keys it presses (",12+3=" is 1 2 + 3 = with a comma); any other byte
// still names some key, so every input is a valid sequence.

#include "tests/support/keys.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soundness {

struct FuzzCase {
    std::string separator;
    std::vector<test_support::Key> keys;
};

// The first byte picks one of test_support::Separators: "." for '.', ","
// for ',', U+066B for 'a'; any other byte picks one of the three by its value.
FuzzCase DecodeFuzzInput(const std::uint8_t* data, std::size_t size);
// The bytes that decode to the case (the separator must be one of the three).
std::string EncodeFuzzInput(const FuzzCase& fuzzCase);

} // namespace soundness
