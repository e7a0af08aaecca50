#pragma once

// The texts the demo is measured with, made here rather than kept in files.
#include <cstddef>
#include <string>

inline const char *const defaultText = "Orvanthe";

// 150 bytes of words, far wider than the screen at 35 points.
inline std::string wideText() {
    constexpr std::size_t wideTextLength = 150;
    const std::string words = "An orange line far wider than the screen. ";
    std::string text;
    while (text.size() < wideTextLength) {
        text += words;
    }
    text.resize(wideTextLength);
    return text;
}

// The longest single word a Linux command line takes: the printable ASCII
// characters over and over, 95 distinct bytes.
inline std::string longText() {
    constexpr std::size_t longestArgumentLength = 131071;
    constexpr char firstPrintable = ' ';
    constexpr char lastPrintable = '~';
    std::string text;
    text.reserve(longestArgumentLength);
    for (std::size_t i = 0; i < longestArgumentLength; ++i) {
        const auto span = static_cast<std::size_t>(lastPrintable - firstPrintable + 1);
        text += static_cast<char>(firstPrintable + static_cast<char>(i % span));
    }
    return text;
}
