// Writes the fuzzer's starting corpus into the directory named on the command
// line: every key alone and every key after every key, and for each
// operator of the key table the typical calculations and the ones that
// reach the warnings, each in every separator. The fuzzer grows its own
// corpus from these.

#include "engine/key_tables.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/keys.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using test_support::Key;

std::vector<std::vector<Key>> StartingSequences() {
    std::vector<std::vector<Key>> sequences;
    for (const Key first : test_support::AllKeys) {
        sequences.push_back({first});
        for (const Key second : test_support::AllKeys)
            sequences.push_back({first, second});
    }
    // Sequences written in captions; "@" stands for each operator in turn.
    const std::vector<std::string> patterns{
        "1 2 @ 3 =",
        "5 @ - 3 =",
        "- 5 @ 2 =",
        "5 @ 0 =",
        "5 @ = 3 =",
        "8 @ 2 % =",
        "5 @ 1 % 2 =",
        ". 5 @ . 2 5 = @ 3 = CE 2 @ C 7 @ 4 =",
        "1 0*399 @ 1 =",
        "1 @ 1 0*399 =",
        "% 1 0*399 @",
        "1 0*199 @ 1 0*199 = @ 2 =",
        "9*300 @ 9*300 @ 9*300 =",
        ". 0*400 1 @ 5 =",
        "5 %*40 @ 2 =",
    };
    for (const std::string_view op : engine::OperatorCaptions) {
        for (std::string pattern : patterns) {
            for (std::size_t at = pattern.find('@'); at != std::string::npos;
                 at = pattern.find('@', at)) {
                pattern.replace(at, 1, op);
            }
            if (const auto keys = test_support::ParseKeys(pattern)) {
                sequences.push_back(*keys);
            }
        }
    }
    return sequences;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory(argv[1]);
    std::filesystem::create_directories(directory);
    std::size_t written = 0;
    for (const test_support::Separator& separator : test_support::Separators) {
        for (const auto& keys : StartingSequences()) {
            const std::string bytes = soundness::EncodeFuzzInput({std::string(separator.text), keys});
            std::ofstream out(directory / ("start-" + std::to_string(written++)), std::ios::binary);
            out << bytes;
            if (!out) {
                std::fprintf(stderr, "cannot write the starting corpus into %s\n", argv[1]);
                return 1;
            }
        }
    }
    return 0;
}
