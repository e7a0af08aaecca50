#pragma once

// The texts the demo is measured with, made here rather than kept in files.
#include "test_text.h"

#include <cstddef>
#include <string>

inline const char *const defaultText = "Orvanthe";

// 150 bytes of words, far wider than the screen at 35 points.
inline std::string wideText() {
    constexpr std::size_t wideTextLength = 150;
    return wideSentences(wideTextLength);
}

// The longest single word a Linux command line takes: the printable ASCII
// characters over and over, 95 distinct bytes.
inline std::string longText() {
    return longestCommandLineWord(printableAscii());
}
