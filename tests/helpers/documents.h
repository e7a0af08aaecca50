#pragma once

// Reading the project's documents (README.md, docs/, the manual pages,
// debian/) from the source tree, for the tests that hold them to what the
// programs do.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// The file at path, whole, byte for byte; empty, and a failure noted, when
// it cannot be read.
inline std::string readWholeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The file at relative below the source tree.
inline std::string readDocument(const std::string &relative) {
    return readWholeFile(std::string(SOURCE_DIR) + "/" + relative);
}

// The README, the maintainer's files and docs/*.md, below the source tree.
inline std::vector<std::string> markdownDocuments() {
    std::vector<std::string> documents = {"README.md", "CONTRIBUTING.md", "NEWS.md"};
    for (const auto &entry :
         std::filesystem::directory_iterator(std::string(SOURCE_DIR) + "/docs")) {
        if (entry.path().extension() == ".md") {
            documents.push_back("docs/" + entry.path().filename().string());
        }
    }
    return documents;
}

// The text with every occurrence of from made to.
inline std::string replaceAll(std::string text, const std::string &from, const std::string &to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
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

// A manual page's lines as man shows their words: the font requests' words
// (.B, .I) as they are, an alternating request's (.BR, .IR, .RB, ...) run
// together, quotes gone, font escapes, \% and the backslash of \- dropped,
// .br a line of its own; other requests unchanged.
inline std::string roffShown(const std::string &page) {
    std::string shown;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t nameEnd = line.find(' ');
        const std::string request = line.substr(0, nameEnd);
        const bool font = request == ".B" || request == ".I";
        const bool alternating = request.size() == 3 && request[0] == '.' &&
                                 std::string("BIR").find(request[1]) != std::string::npos &&
                                 std::string("BIR").find(request[2]) != std::string::npos;
        if ((font || alternating) && nameEnd != std::string::npos) {
            std::string words;
            bool quoted = false;
            for (const char c : line.substr(nameEnd + 1)) {
                if (c == '"') {
                    quoted = !quoted;
                } else if (c != ' ' || quoted || font) {
                    words += c;
                }
            }
            line = words;
        }
        for (const std::string escape : {"\\fI", "\\fB", "\\fR", "\\fP", "\\%"}) {
            for (std::size_t at; (at = line.find(escape)) != std::string::npos;) {
                line.erase(at, escape.size());
            }
        }
        for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) {
            line.erase(at, 1);
        }
        shown += line + "\n";
    }
    return shown;
}
