// The settings that an accepted command line gives.
#include "demo/settings.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

TEST(ReadSettings, NoArgumentsTakeTheDefaults) {
    char name[] = "orvanthe";
    char *argv[] = {name, nullptr};
    const DemoSettings settings = readSettings(1, argv);
    EXPECT_STREQ(settings.fontPath, "Distres2.ttf");
    EXPECT_EQ(settings.pointSize, 35);
    EXPECT_STREQ(settings.text, "Orvanthe");
}

TEST(ReadSettings, ThreeArgumentsAreTakenAsTheyStand) {
    char name[] = "orvanthe";
    char font[] = "fonts/My Font.ttf";
    char size[] = "48";
    char text[] = "\xE9t\xE9";
    char *argv[] = {name, font, size, text, nullptr};
    const DemoSettings settings = readSettings(4, argv);
    EXPECT_EQ(settings.fontPath, font); // the word itself, not a copy
    EXPECT_EQ(settings.pointSize, 48);
    EXPECT_EQ(settings.text, text);
}

struct SizeWord {
    const char *word;
    Sint32 pointSize;
};

// What the decimal scan makes of SIZE: blanks and a sign before the digits,
// and everything from the first non-digit on ignored.
const SizeWord acceptedSizes[] = {
    {"35", 35},
    {" 35", 35},
    {"\t\n 35", 35},
    {"+35", 35},
    {"35pt", 35},
    {"3.5", 3},
    {"0x20", 0},
    {"-12", -12},
    {"0", 0},
    {"-0", 0},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
};

void PrintTo(const SizeWord &size, std::ostream *out) {
    *out << '"' << size.word << '"';
}

class AcceptedSizeTest : public testing::TestWithParam<SizeWord> {};

TEST_P(AcceptedSizeTest, GivesTheScannedValue) {
    char name[] = "orvanthe";
    char font[] = "font.ttf";
    std::string size = GetParam().word;
    char text[] = "text";
    char *argv[] = {name, font, size.data(), text, nullptr};
    EXPECT_EQ(readSettings(4, argv).pointSize, GetParam().pointSize);
}

INSTANTIATE_TEST_SUITE_P(Words, AcceptedSizeTest, testing::ValuesIn(acceptedSizes));

// A process started with no words at all cannot be made through exec on
// Linux, which hands such a program an empty name instead.
TEST(ReadSettingsDeathTest, NoWordsAtAllGiveTheUsageMessageWithAStandInName) {
    char *argv[] = {nullptr};
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO); // the message is matched on standard error
            readSettings(0, argv);
        },
        testing::ExitedWithCode(255), "^The correct syntax is: orvanthe font dimension string\n$");
}

} // namespace
