// Opening the display and the font, against the built program.
#include "process.h"
#include "scratch_folder.h"
#include "test_text.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const ProcessOptions fromRoot{{}, {}, "/", hungAfterSeconds};

#ifdef ORVANTHE_SANITIZED_BUILD
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif

TEST(CompleteRun, DefaultRunPrintsNothingAndExitsWithZeroFromAnyFolder) {
    const ProcessResult result = runProcess(PROGRAM_PATH, {PROGRAM_PATH}, fromRoot);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

struct CompletingCommandLine {
    const char *name;
    std::vector<std::string> words; // after the program's name
};

void PrintTo(const CompletingCommandLine &line, std::ostream *out) {
    *out << line.name;
}

const CompletingCommandLine completingCommandLines[] = {
    {"RelativeFontBesideTheProgram", {"Distres2.ttf", "20", "Hi"}},
    {"AbsoluteFontPath", {TEST_FONT_PATH, "12", "Hello"}},
    {"EmptyText", {TEST_FONT_PATH, "35", ""}},
    {"TextWiderThanTheScreen", {TEST_FONT_PATH, "60", "An orange line far wider than the screen"}},
    {"ZeroSize", {TEST_FONT_PATH, "0", "x"}},
    {"NegativeSize", {TEST_FONT_PATH, "-12", "x"}},
    {"BytesAbove127", {TEST_FONT_PATH, "35", "\xC9t\xE9 \xC3\xA9"}},
};

class CompletingCommandLineTest : public testing::TestWithParam<CompletingCommandLine> {};

TEST_P(CompletingCommandLineTest, RunsToTheEndPrintingNothing) {
    std::vector<std::string> argv{"orvanthe"};
    argv.insert(argv.end(), GetParam().words.begin(), GetParam().words.end());
    const ProcessResult result = runProcess(UNPAUSED_PROGRAM_PATH, argv, fromRoot);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Words, CompletingCommandLineTest,
                         testing::ValuesIn(completingCommandLines),
                         [](const auto &named) { return std::string(named.param.name); });

TEST(CompleteRun, LongestTextAtALargeSizeEndsWithZeroInMemoryThatDoesNotGrowWithItsImages) {
    if (sanitizedBuild) {
        GTEST_SKIP() << "the sanitizers' own memory would be measured";
    }
    // The longest word a command line takes, 95 distinct bytes: were every
    // byte given an image of its own, at 200 points they would need 15 GiB.
    const std::string text = longestCommandLineWord(printableAscii());
    ProcessOptions limited = fromRoot;
    limited.addressSpaceLimitBytes = 1UL << 30;
    constexpr long peakResidentLimitKib = 128 * 1024;

    const ProcessResult result =
        runProcess(UNPAUSED_PROGRAM_PATH, {"orvanthe", TEST_FONT_PATH, "200", text}, limited);

    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_LT(result.peakResidentKib, peakResidentLimitKib);
}

TEST(CompleteRun, EveryByteAtAHugeSizeEndsWithZeroWithinTheGlyphImageBudget) {
    // At 10,000 points one glyph image takes hundreds of MiB: rendered in
    // full, the 255 byte values would need far more than a machine has.
    const std::string text = everyByteFrom1To255();
    constexpr long peakResidentLimitKib = 1536 * 1024; // the 1 GiB budget and the rest

    const ProcessResult result =
        runProcess(UNPAUSED_PROGRAM_PATH, {"orvanthe", TEST_FONT_PATH, "10000", text}, fromRoot);

    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitStatus, 0);
    if (!sanitizedBuild) {
        EXPECT_LT(result.peakResidentKib, peakResidentLimitKib);
    }
}

TEST(CompleteRun, DoesNotLookForTheDefaultFontInTheStartingFolder) {
    // The copy's own folder has no font, the folder it is started from has.
    ScratchFolder folder;
    const fs::path copy = folder.path() / "orvanthe";
    fs::copy_file(UNPAUSED_PROGRAM_PATH, copy);
    const ProcessOptions fromBuildFolder{
        {}, {}, fs::path(PROGRAM_PATH).parent_path(), hungAfterSeconds};

    const ProcessResult result = runProcess(copy, {copy}, fromBuildFolder);

    EXPECT_TRUE(startsWith(result.out, "TTF_OpenFont error: ")) << result.out;
    EXPECT_EQ(result.exitStatus, 255);
}

TEST(CompleteRun, StartedThroughALinkFindsTheDefaultFontBesideTheRealProgram) {
    // As installed: a link where commands go, the program and its font elsewhere.
    ScratchFolder folder;
    const fs::path link = folder.path() / "orvanthe";
    fs::create_symlink(UNPAUSED_PROGRAM_PATH, link);

    const ProcessResult result = runProcess(link, {"orvanthe"}, fromRoot);

    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitStatus, 0);
}

TEST(SetUpFailure, MissingFontIsReportedWithoutALineFeedAfterTheDisplayOpened) {
    const ProcessResult result =
        runProcess(PROGRAM_PATH, {"orvanthe", "no-such-font.ttf", "35", "x"}, fromRoot);
    EXPECT_TRUE(startsWith(result.out, "TTF_OpenFont error: ")) << result.out;
    EXPECT_GT(result.out.size(), std::string("TTF_OpenFont error: ").size());
    EXPECT_EQ(result.out.find('\n'), std::string::npos);
    EXPECT_EQ(result.exitStatus, 255);
}

TEST(SetUpFailure, UnusableVideoDriverIsReportedBeforeTheFontIsTried) {
    const ProcessOptions noSuchDriver{{"SDL_VIDEODRIVER=no-such-driver"}, {}, "/", 30};
    const ProcessResult result =
        runProcess(PROGRAM_PATH, {"orvanthe", "no-such-font.ttf", "35", "x"}, noSuchDriver);
    EXPECT_TRUE(startsWith(result.out, "SDL_Init error: ") ||
                startsWith(result.out, "SDL_SetVideoMode error: "))
        << result.out;
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line, ending in a line feed";
    EXPECT_EQ(result.exitStatus, 255);
}

TEST(PlatformStartUp, UnreachableProgramFolderEndsWithStatus20BeforeTheProgramRuns) {
    // Run the program from a file whose folder is gone by the time it starts.
    ScratchFolder folder;
    const fs::path copy = folder.path() / "gone" / "orvanthe";
    fs::create_directory(copy.parent_path());
    fs::copy_file(PROGRAM_PATH, copy);
    const int programFile = open(copy.c_str(), O_RDONLY);
    ASSERT_GE(programFile, 0);
    fs::remove_all(copy.parent_path());

    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(programFile);
    const ProcessResult result =
        runProcess(viaDescriptor, {"orvanthe", "x"}, fromRoot); // a usage error, were it reached
    close(programFile);

    EXPECT_EQ(result.exitStatus, 20);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(startsWith(result.err, "orvanthe: cannot enter the program's directory: "))
        << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
}

} // namespace
