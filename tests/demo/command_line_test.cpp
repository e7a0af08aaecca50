// The command line as a user types it, against the built program.
#include "process.h"

#include <gtest/gtest.h>

namespace {

// Starts the built program with word lists it must refuse and compares its standard output and
// exit status with the exact message. A wrong number of words gives the usage line, which repeats
// the name the program was started under; three words with a bad size give the number message.
const std::string usageFor(const std::string &name) {
    return "The correct syntax is: " + name + " font dimension string\n";
}
const std::string numberMessage = "The second argument must be an int\n";

// A video driver that does not exist: had the program gone on to open the
// display, it would print an SDL_Init message instead of the one expected.
const ProcessOptions noDisplayReachable{.setEnvironment = {"SDL_VIDEODRIVER=no-such-driver"},
                                        .timeoutSeconds = 30};

struct RefusedCommandLine {
    const char *name;
    std::vector<std::string> words; // after the program's name
    bool usage;                     // else the number message
};

// The size rows have the right number of words, so only the second one can be at fault. 2147483648
// and -2147483649 lie one step outside the range of a 32-bit int.
const RefusedCommandLine refusedCommandLines[] = {
    {"OneWord", {"font.ttf"}, true},
    {"TwoWords", {"font.ttf", "35"}, true},
    {"FourWords", {"font.ttf", "35", "text", "extra"}, true},
    {"FourEmptyWords", {"", "", "", ""}, true},
    {"SizeLetters", {"font.ttf", "abc", "text"}, false},
    {"SizeBareMinus", {"font.ttf", "-", "text"}, false},
    {"SizeBarePlus", {"font.ttf", "+", "text"}, false},
    {"SizeEmpty", {"font.ttf", "", "text"}, false},
    {"SizeBlanksOnly", {"font.ttf", "  \t", "text"}, false},
    {"SizeSignAfterBlank", {"font.ttf", "- 5", "text"}, false},
    {"SizeAboveInt32", {"font.ttf", "2147483648", "text"}, false},
    {"SizeBelowInt32", {"font.ttf", "-2147483649", "text"}, false},
    {"SizeTwentyDigits", {"font.ttf", "99999999999999999999", "text"}, false},
};

void PrintTo(const RefusedCommandLine &line, std::ostream *out) {
    *out << line.name;
}

class RefusedCommandLineTest : public testing::TestWithParam<RefusedCommandLine> {};

TEST_P(RefusedCommandLineTest, PrintsItsMessageAndExitsWithMinusOneBeforeAnyDisplay) {
    const RefusedCommandLine &line = GetParam();
    // The first word is the program's name, and the usage line is expected to repeat it, so it
    // must match the name given to usageFor below.
    std::vector<std::string> argv{PROGRAM_PATH};
    argv.insert(argv.end(), line.words.begin(), line.words.end());

    const ProcessResult result = runProcess(PROGRAM_PATH, argv, noDisplayReachable);

    EXPECT_EQ(result.out, line.usage ? usageFor(PROGRAM_PATH) : numberMessage);
    EXPECT_EQ(result.err, "");
    // Only the low 8 bits of an exit status reach the parent, so -1 arrives as 255.
    EXPECT_EQ(result.exitStatus, 255);
}

INSTANTIATE_TEST_SUITE_P(Words, RefusedCommandLineTest, testing::ValuesIn(refusedCommandLines),
                         [](const auto &named) { return std::string(named.param.name); });

TEST(UsageMessage, NamesTheProgramExactlyAsInvoked) {
    // The file that runs and the name it is told are separate here. The invented name shows that
    // the message takes argv[0] as it is, folder and blank included.
    const ProcessResult result =
        runProcess(PROGRAM_PATH, {"./some name/orvanthe", "x"}, noDisplayReachable);
    EXPECT_EQ(result.out, usageFor("./some name/orvanthe"));
    EXPECT_EQ(result.exitStatus, 255);
}

} // namespace
