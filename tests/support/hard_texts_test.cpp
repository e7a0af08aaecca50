// The list of hard texts as its readers take it: the escapes made bytes, a
// text found by its whole name, and the list itself written so that every
// reader (these tests, the browser's, Wine's and the architectures' checks)
// gets the same bytes.
#include "test_text.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

struct WrittenText {
    const char *name;
    std::string written;
    std::string text;
};

void PrintTo(const WrittenText &text, std::ostream *out) {
    *out << text.name;
}

const WrittenText writtenTexts[] = {
    {"PlainAscii", "An orange line", "An orange line"},
    {"UpperCaseHexadecimal", "\\xC9t\\xE9", "\xC9t\xE9"},
    {"LowerCaseHexadecimal", "\\xc9\\x7f", "\xC9\x7F"},
    {"TwoDigitsOnly", "\\x41BC", "ABC"},
    {"ControlBytes", "\\x01\\x09\\x1F", "\x01\t\x1F"},
    {"EscapedBackslash", "a\\\\b", "a\\b"},
    {"EscapedBackslashBeforeX", "\\\\x41", "\\x41"},
    {"BlankAtTheEnd", "Orvanthe\\x20", "Orvanthe "},
    {"RawUtf8", "Grüße",
     "Gr\xC3\xBC\xC3\x9F"
     "e"},
    {"Empty", "", ""},
};

class UnescapedTextTest : public testing::TestWithParam<WrittenText> {};

TEST_P(UnescapedTextTest, MakesEachEscapeItsByte) {
    EXPECT_EQ(unescapedText(GetParam().written), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(HardTexts, UnescapedTextTest, testing::ValuesIn(writtenTexts),
                         [](const auto &named) { return std::string(named.param.name); });

TEST(UnescapedTextTest, RefusesEveryOtherBackslash) {
    for (const std::string written : {"\\n", "a\\", "\\x4", "\\xG1", "\\x", "\\t"}) {
        EXPECT_THROW(unescapedText(written), std::invalid_argument) << written;
    }
}

TEST(HardTextInTest, FindsTheTextOfTheWholeName) {
    std::istringstream list("# tall Not this one\n"
                            "tall-and-wide Not this one either\n"
                            "tall T\\x61ll\n"
                            "tall Nor this later one\n");
    EXPECT_EQ(hardTextIn(list, "tall"), "Tall");
}

TEST(HardTextInTest, RefusesANameNotListed) {
    std::istringstream list("tall Tall\n");
    EXPECT_THROW(hardTextIn(list, "wide"), std::invalid_argument);
    std::istringstream same("tall Tall\n");
    EXPECT_THROW(hardTextIn(same, "tal"), std::invalid_argument);
}

// Each line is a name and a text that every reader takes alike: names given
// once, escapes that all of them know, no blank at an end, where an editor
// would drop it, and no newline at the end of a text.
TEST(HardTextsListTest, EveryLineIsANameAndAText) {
    std::ifstream list(HARD_TEXTS_PATH, std::ios::binary);
    ASSERT_TRUE(list) << HARD_TEXTS_PATH;
    std::set<std::string> names;
    std::string line;
    while (std::getline(list, line)) {
        if (startsWith(line, "#")) {
            continue;
        }
        const std::size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        const std::string name = line.substr(0, blank);
        EXPECT_TRUE(names.insert(name).second) << "listed twice: " << name;
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
                  std::string::npos)
            << name;
        EXPECT_NE(line.back(), ' ') << name;
        EXPECT_EQ(line.find_first_of("\t\r"), std::string::npos) << name;
        EXPECT_NO_THROW(unescapedText(line.substr(blank + 1))) << name;
        const std::string text = hardText(name);
        EXPECT_EQ(text, unescapedText(line.substr(blank + 1))) << name;
        // The shell's $(...) would drop it.
        EXPECT_FALSE(!text.empty() && text.back() == '\n') << name;
    }
    EXPECT_FALSE(names.empty());
}

} // namespace
