#pragma once

// Text helpers shared by the tests that run the programs.
#include <cstddef>
#include <string>

inline bool startsWith(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The longest single word Linux passes on a command line, made of pattern
// over and over.
inline std::string longestCommandLineWord(const std::string &pattern) {
    constexpr std::size_t longestArgumentLength = 131071;
    std::string text;
    while (text.size() < longestArgumentLength) {
        text += pattern;
    }
    text.resize(longestArgumentLength);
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
