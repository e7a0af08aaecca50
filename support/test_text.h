#pragma once

// Texts and text checks shared by the tests and the benchmarks that run the
// programs.
#include <cstddef>
#include <string>

inline bool startsWith(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// pattern over and over, cut to length bytes.
inline std::string repeatedTo(const std::string &pattern, std::size_t length) {
    std::string text;
    text.reserve(length + pattern.size());
    while (text.size() < length) {
        text += pattern;
    }
    text.resize(length);
    return text;
}

// The longest single word Linux passes on a command line, made of pattern
// over and over.
inline std::string longestCommandLineWord(const std::string &pattern) {
    constexpr std::size_t longestArgumentLength = 131071;
    return repeatedTo(pattern, longestArgumentLength);
}

// The 95 printable ASCII characters, from the blank to the tilde.
inline std::string printableAscii() {
    std::string text;
    for (char c = ' '; c <= '~'; ++c) {
        text += c;
    }
    return text;
}

// Every byte that a command-line word can hold, once each, in order.
inline std::string everyByteFrom1To255() {
    std::string text;
    for (int byte = 1; byte <= 255; ++byte) {
        text.push_back(static_cast<char>(byte));
    }
    return text;
}
