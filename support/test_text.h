#pragma once

// Texts and text checks shared by the tests and the benchmarks that run the
// programs.
#include <cstddef>
#include <fstream>
#include <istream>
#include <stdexcept>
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

// A text as the list of hard texts writes it, with each \xHH made the byte
// HH and each \\ a backslash; any other backslash is refused.
inline std::string unescapedText(const std::string &written) {
    constexpr int hexadecimal = 16;
    const auto isHexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    std::string text;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '\\') {
            text += written[i];
        } else if (written.compare(i + 1, 1, "\\") == 0) {
            text += '\\';
            ++i;
        } else if (i + 3 < written.size() && written[i + 1] == 'x' && isHexDigit(written[i + 2]) &&
                   isHexDigit(written[i + 3])) {
            text += static_cast<char>(std::stoi(written.substr(i + 2, 2), nullptr, hexadecimal));
            i += 3;
        } else {
            throw std::invalid_argument("a backslash that is neither \\xHH nor \\\\ in \"" +
                                        written + "\"");
        }
    }
    return text;
}

// The text named name in a list of hard texts read from list: lines of a name,
// one blank and the text, and lines starting with # that say what they hold.
inline std::string hardTextIn(std::istream &list, const std::string &name) {
    std::string line;
    while (std::getline(list, line)) {
        if (startsWith(line, name + " ")) {
            return unescapedText(line.substr(name.size() + 1));
        }
    }
    throw std::invalid_argument("no hard text named " + name);
}

// The text named name in support/hard_texts.txt, the one list of the hard
// texts that the tests, the benchmarks and the scripts run the demo with.
inline std::string hardText(const std::string &name) {
    std::ifstream list(HARD_TEXTS_PATH, std::ios::binary);
    if (!list) {
        throw std::runtime_error("cannot read " HARD_TEXTS_PATH);
    }
    return hardTextIn(list, name);
}

// The text wider than the screen as sentences, over and over, cut to length
// bytes.
inline std::string wideSentences(std::size_t length) {
    return repeatedTo(hardText("wider-than-the-screen") + ". ", length);
}
