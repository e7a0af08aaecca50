#pragma once

// Reading the project's documents (README.md, docs/, the manual pages,
// debian/) from the source tree, for the tests that hold them to what the
// programs do.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// The file at relative below the source tree, whole; empty, and a failure
// noted, when it cannot be read.
inline std::string readDocument(const std::string &relative) {
    std::ifstream in(std::string(SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document's words with every run of white space made one space, and a
// manual page's unbreakable spaces plain ones: a figure may be wrapped.
inline std::string flowed(const std::string &text) {
    std::string words;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const bool roffSpace = text[k] == '\\' && k + 1 < text.size() && text[k + 1] == ' ';
        if (roffSpace) {
            continue;
        }
        const bool blank = text[k] == ' ' || text[k] == '\n' || text[k] == '\t';
        if (!blank) {
            words += text[k];
        } else if (!words.empty() && words.back() != ' ') {
            words += ' ';
        }
    }
    return words;
}

inline std::string flowedDocument(const std::string &relative) {
    return flowed(readDocument(relative));
}
