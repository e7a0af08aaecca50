// Feeds arbitrary argument vectors to the command-line reading. The input is
// split at NUL bytes into the argument words (the program's name first), so
// any word count and any word without a NUL byte can come up.
#include "demo/settings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t mostWords = 8;

// The decimal reading of SIZE, written out independently: white space, an
// optional sign, at least one digit; the value must fit in 32 signed bits.
std::optional<Sint32> expectedPointSize(const char *word) {
    const auto *p = reinterpret_cast<const unsigned char *>(word);
    while (std::isspace(*p) != 0) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    if (std::isdigit(*p) == 0) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (; std::isdigit(*p) != 0; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > std::int64_t{INT32_MAX} + 1) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<Sint32>(value);
}

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> words;
    if (size > 0) {
        words.emplace_back();
        for (std::size_t k = 0; k < size && words.size() <= mostWords; ++k) {
            if (data[k] == '\0') {
                words.emplace_back();
            } else {
                words.back().push_back(static_cast<char>(data[k]));
            }
        }
    }
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    const ParsedCommandLine parsed = parseCommandLine(argc, argv.data());

    if (argc == 1) {
        check(parsed.verdict == CommandLineVerdict::accepted, "no arguments are accepted");
        check(std::string(parsed.settings.fontPath) == "Distres2.ttf", "default font");
        check(parsed.settings.pointSize == 35, "default size");
        check(std::string(parsed.settings.text) == "Orvanthe", "default text");
    } else if (argc != 4) {
        check(parsed.verdict == CommandLineVerdict::wrongWordCount, "usage for other counts");
    } else {
        const std::optional<Sint32> expected = expectedPointSize(argv[2]);
        if (!expected) {
            check(parsed.verdict == CommandLineVerdict::sizeNotANumber, "size refused");
            return 0;
        }
        check(parsed.verdict == CommandLineVerdict::accepted, "size accepted");
        check(parsed.settings.pointSize == *expected, "size as read");
        check(parsed.settings.fontPath == argv[1], "font is the word itself");
        check(parsed.settings.text == argv[3], "text is the word itself");
        int scanned = 0;
        check(std::sscanf(argv[2], "%d", &scanned) == 1 && scanned == *expected,
              "the same as the C library's %d for numbers in range");
    }
    return 0;
}
