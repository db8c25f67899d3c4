/*
 * Translates between raw bytes and a fuzz case: the first byte picks the separator, each later
 * byte one key. Decoding accepts any input, since a byte that names nothing is reduced to an index
 * by remainder; encoding writes only the naming bytes, so its output decodes to the same case.
 */
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace soundness {

using test_support::AllKeys;
using test_support::Key;
using test_support::Separators;

namespace {

// The byte that stands for each of Separators.
constexpr std::array<char, Separators.size()> SeparatorBytes{'.', ',', 'a'};

// The byte that stands for a key: its caption, or "E" for clear entry.
char KeyByte(Key key) { return key == Key::CancelEntry ? 'E' : test_support::Caption(key).front(); }

} // namespace

FuzzCase DecodeFuzzInput(const std::uint8_t* data, std::size_t size) {
    FuzzCase fuzzCase;
    // Without a first byte the case gets the first separator and no keys; returning here also
    // keeps size - 1 below from wrapping.
    if (size == 0) {
        fuzzCase.separator = Separators.front().text;
        return fuzzCase;
    }
    const auto first = static_cast<char>(data[0]);
    const auto* named = std::ranges::find(SeparatorBytes, first);
    const auto separator = named != SeparatorBytes.end()
                               ? static_cast<std::size_t>(std::distance(SeparatorBytes.begin(), named))
                               : data[0] % Separators.size();
    fuzzCase.separator = Separators.at(separator).text;

    fuzzCase.keys.reserve(size - 1);
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<char>(data[i]);
        const auto* key = std::ranges::find_if(AllKeys, [byte](Key k) { return KeyByte(k) == byte; });
        // The remainder is taken from the unsigned data[i], as byte can be negative where char is
        // signed.
        fuzzCase.keys.push_back(key != AllKeys.end() ? *key : AllKeys[data[i] % AllKeys.size()]);
    }
    return fuzzCase;
}

std::string EncodeFuzzInput(const FuzzCase& fuzzCase) {
    const auto* named = std::ranges::find_if(
        Separators, [&](const auto& separator) { return separator.text == fuzzCase.separator; });
    // For a text not in Separators, the index is one past the end and at() throws.
    std::string bytes(
        1, SeparatorBytes.at(static_cast<std::size_t>(std::distance(Separators.begin(), named))));
    std::ranges::transform(fuzzCase.keys, std::back_inserter(bytes), KeyByte);
    return bytes;
}

} // namespace soundness
