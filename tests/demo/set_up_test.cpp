// Opening the display and the font, against the built program.
#include "process.h"
#include "scratch_folder.h"
#include "test_text.h"

#include <fcntl.h>
#include <filesystem>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Started in "/", a relative font name such as Distres2.ttf can't be found through the working
// directory, so a run that succeeds has located the font from where the program itself lies.
// Shared and const: a test that needs another limit, folder or environment changes a copy.
const ProcessOptions fromRoot{.workingDirectory = "/", .timeoutSeconds = 120};

#ifdef ORVANTHE_SANITIZED_BUILD
// A constant instead of an #ifdef inside each test, so both kinds of build compile the same test
// bodies and the choice is made at run time.
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif

// The one test here that plays the paused program to its end, with no words after the name, so the
// default font, size and text are used. The time limit has to cover the pauses too.
TEST(CompleteRun, DefaultRunPrintsNothingAndExitsWithZeroFromAnyFolder) {
    const ProcessResult result = runProcess(PROGRAM_PATH, {PROGRAM_PATH}, fromRoot);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

// One accepted command line. The name becomes the end of the test's name, so it must be unique in
// the table and hold only letters, digits and underscores.
struct CompletingCommandLine {
    const char *name;
    std::vector<std::string> words; // after the program's name
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const CompletingCommandLine &line, std::ostream *out) {
    *out << line.name;
}

// Odd but accepted words: an empty text, a size of zero or below and bytes outside ASCII must
// still give a full run with status 0, not a usage message. The first row is the relative name,
// which from "/" resolves only beside the program.
const CompletingCommandLine completingCommandLines[] = {
    {"RelativeFontBesideTheProgram", {"Distres2.ttf", "20", "Hi"}},
    {"AbsoluteFontPath", {TEST_FONT_PATH, "12", "Hello"}},
    {"EmptyText", {TEST_FONT_PATH, "35", ""}},
    {"TextWiderThanTheScreen", {TEST_FONT_PATH, "60", hardText("wider-than-the-screen")}},
    {"ZeroSize", {TEST_FONT_PATH, "0", "x"}},
    {"NegativeSize", {TEST_FONT_PATH, "-12", "x"}},
    {"BytesAbove127", {TEST_FONT_PATH, "35", hardText("latin1-and-utf8")}},
};

class CompletingCommandLineTest : public testing::TestWithParam<CompletingCommandLine> {};

TEST_P(CompletingCommandLineTest, RunsToTheEndPrintingNothing) {
    // The program's own name is passed bare, without a folder, so it gives no hint of where the
    // font lies.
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
    // 1UL << 30 bytes is 1 GiB. The limit counts address space, mapped but untouched pages
    // included, so it makes oversized allocations fail inside the program, while the resident peak
    // is compared only after the run.
    ProcessOptions limited = fromRoot;
    limited.addressSpaceLimitBytes = 1UL << 30;
    // 128 * 1024 KiB is 128 MiB, an eighth of the address space allowed.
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
    // 1536 * 1024 KiB is 1.5 GiB, which leaves 512 MiB over the budget for everything else.
    constexpr long peakResidentLimitKib = 1536 * 1024; // the 1 GiB budget and the rest

    const ProcessResult result =
        runProcess(UNPAUSED_PROGRAM_PATH, {"orvanthe", TEST_FONT_PATH, "10000", text}, fromRoot);

    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitStatus, 0);
    // No address space limit is set for this run, so a sanitized build can still play it; only the
    // memory bound is dropped there.
    if (!sanitizedBuild) {
        EXPECT_LT(result.peakResidentKib, peakResidentLimitKib);
    }
}

TEST(CompleteRun, DoesNotLookForTheDefaultFontInTheStartingFolder) {
    // The copy's own folder has no font, the folder it is started from has.
    ScratchFolder folder;
    const fs::path copy = folder.path() / "orvanthe";
    fs::copy_file(UNPAUSED_PROGRAM_PATH, copy);
    // The built program's folder, where the default font lies. A lookup relative to the starting
    // folder would therefore succeed and end with 0 instead of the expected error.
    const ProcessOptions fromBuildFolder{.workingDirectory = fs::path(PROGRAM_PATH).parent_path(),
                                         .timeoutSeconds = 120};

    const ProcessResult result = runProcess(copy, {copy}, fromBuildFolder);

    EXPECT_TRUE(startsWith(result.out, "TTF_OpenFont error: ")) << result.out;
    EXPECT_EQ(result.exitStatus, 255);
}

TEST(CompleteRun, StartedThroughALinkFindsTheDefaultFontBesideTheRealProgram) {
    // As installed: a link where commands go, the program and its font elsewhere.
    ScratchFolder folder;
    // The scratch folder holds nothing but the link, so the run can end with 0 only if the link is
    // followed to the real program's folder.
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
    // Longer than the bare prefix, so a reason follows it.
    EXPECT_GT(result.out.size(), std::string("TTF_OpenFont error: ").size());
    EXPECT_EQ(result.out.find('\n'), std::string::npos);
    EXPECT_EQ(result.exitStatus, 255);
}

// Both the driver and the font are unusable here, so the message printed tells which was tried
// first.
TEST(SetUpFailure, UnusableVideoDriverIsReportedBeforeTheFontIsTried) {
    const ProcessOptions noSuchDriver{.setEnvironment = {"SDL_VIDEODRIVER=no-such-driver"},
                                      .workingDirectory = "/",
                                      .timeoutSeconds = 30};
    const ProcessResult result =
        runProcess(PROGRAM_PATH, {"orvanthe", "no-such-font.ttf", "35", "x"}, noSuchDriver);
    // Either call may be the one to reject the driver, so both messages are accepted.
    EXPECT_TRUE(startsWith(result.out, "SDL_Init error: ") ||
                startsWith(result.out, "SDL_SetVideoMode error: "))
        << result.out;
    // Must stop the test on empty output: size() - 1 would wrap round to npos, which is also what
    // find returns there, and the next check would pass with no line at all.
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line, ending in a line feed";
    EXPECT_EQ(result.exitStatus, 255);
}

// Each call that can fail during set-up made to fail, in both programs: the
// whole of standard output and the status, and the recorder leaves no file.
struct PlantedFailure {
    const char *name;
    const char *program;
    const char *call; // made to fail, empty for none
    int exitStatus;
    std::string out;
    std::string err;
    // The default lets rows leave this out. It is a relative name, so the file lands in the case's
    // working directory.
    std::string output = "out.gif"; // the recorder's
};

void PrintTo(const PlantedFailure &failure, std::ostream *out) {
    *out << failure.name;
}

// Taken from the giflib in use, so the expected text follows the library's own wording. It must
// stay above the table, which copies it during initialization in order of definition.
const std::string gifNoMemory = GifErrorString(E_GIF_ERR_NOT_ENOUGH_MEM);

// Display and strip memory messages end in a line feed, the TTF ones don't. Set-up failures go to
// standard output with 255, while the recorder's encoding and closing failures go to standard
// error with 1. The strip has 8 glyphs because both programs run with the default text,
// "Orvanthe".
const PlantedFailure plantedFailures[] = {
    {"DemoNothing", PLANTED_PROGRAM_PATH, "", 0, "", ""},
    {"DemoSdlInit", PLANTED_PROGRAM_PATH, "SDL_Init", 255, "SDL_Init error: planted failure\n", ""},
    {"DemoSetVideoMode", PLANTED_PROGRAM_PATH, "SDL_SetVideoMode", 255,
     "SDL_SetVideoMode error: planted failure\n", ""},
    {"DemoTtfInit", PLANTED_PROGRAM_PATH, "TTF_Init", 255, "TTF_Init error: planted failure", ""},
    {"DemoOpenFont", PLANTED_PROGRAM_PATH, "TTF_OpenFont", 255,
     "TTF_OpenFont error: planted failure", ""},
    {"DemoStripMemory", PLANTED_PROGRAM_PATH, "malloc", 255,
     "malloc error: no memory for a strip of 8 glyphs\n", ""},
    {"RecorderNothing", PLANTED_RECORDER_PATH, "", 0, "", ""},
    {"RecorderSdlInit", PLANTED_RECORDER_PATH, "SDL_Init", 255, "SDL_Init error: planted failure\n",
     ""},
    {"RecorderSetVideoMode", PLANTED_RECORDER_PATH, "SDL_SetVideoMode", 255,
     "SDL_SetVideoMode error: planted failure\n", ""},
    {"RecorderTtfInit", PLANTED_RECORDER_PATH, "TTF_Init", 255, "TTF_Init error: planted failure",
     ""},
    {"RecorderOpenFont", PLANTED_RECORDER_PATH, "TTF_OpenFont", 255,
     "TTF_OpenFont error: planted failure", ""},
    {"RecorderStripMemory", PLANTED_RECORDER_PATH, "malloc", 255,
     "malloc error: no memory for a strip of 8 glyphs\n", ""},
    {"RecorderEncoding", PLANTED_RECORDER_PATH, "EGifPutImageDesc", 1, "",
     "orvanthe-record: cannot encode out.gif: " + gifNoMemory + "\n"},
    // The file is complete and flushed, and its close still fails.
    {"RecorderClose", PLANTED_RECORDER_PATH, "fclose", 1, "",
     "orvanthe-record: cannot write out.gif: Input/output error\n"},
#if ORVANTHE_RECORD_VIDEO
    // The video's muxer closes its own descriptor of the file.
    {"RecorderVideoClose", PLANTED_RECORDER_PATH, "avio_closep", 1, "",
     "orvanthe-record: cannot write out.mp4: Input/output error\n", "out.mp4"},
#endif
};

class PlantedFailureTest : public testing::TestWithParam<PlantedFailure> {};

TEST_P(PlantedFailureTest, PrintsExactlyItsMessageAndEndsWithItsStatus) {
    const PlantedFailure &failure = GetParam();
    // The conversion to std::string makes this compare characters; two const char pointers would
    // compare addresses.
    const bool recorder = failure.program == std::string(PLANTED_RECORDER_PATH);
    ScratchFolder folder;
    ProcessOptions options = fromRoot;
    options.setEnvironment = {std::string("ORVANTHE_FAIL=") + failure.call};
    // An own, initially empty folder for each case, so whatever is listed after the run was left
    // by that run.
    options.workingDirectory = folder.path();
    const std::vector<std::string> argv =
        recorder ? std::vector<std::string>{"orvanthe-record", failure.output}
                 : std::vector<std::string>{"orvanthe"};

    const ProcessResult result = runProcess(failure.program, argv, options);

    EXPECT_EQ(result.out, failure.out);
    EXPECT_EQ(result.err, failure.err);
    EXPECT_EQ(result.exitStatus, failure.exitStatus);
    const std::vector<std::string> entries = folder.entries();
    // Only a recorder that succeeds may leave a file, and exactly the one it was asked for. The
    // demo must leave none even when it ends with 0.
    if (recorder && failure.exitStatus == 0) {
        EXPECT_EQ(entries, std::vector<std::string>{failure.output});
    } else {
        EXPECT_EQ(entries, std::vector<std::string>{}) << "nothing left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, PlantedFailureTest, testing::ValuesIn(plantedFailures),
                         [](const auto &named) { return std::string(named.param.name); });

struct UnreachableFolder {
    const char *name;
    const char *program;
    std::vector<std::string> argv; // a usage error in the demo, were it reached
    std::string err;
};

void PrintTo(const UnreachableFolder &unreachable, std::ostream *out) {
    *out << unreachable.name;
}

// The recorder's words name out.gif, so the empty folder checked at the end also shows that no
// output was created before the failure.
const UnreachableFolder unreachableFolders[] = {
    {"Demo",
     PROGRAM_PATH,
     {"orvanthe", "x"},
     "orvanthe: cannot enter the program's directory: No such file or directory\n"},
    {"Recorder",
     RECORDER_PATH,
     {"orvanthe-record", "out.gif", "font.ttf", "abc", "x"},
     "orvanthe-record: cannot enter the program's directory: No such file or directory\n"},
};

class UnreachableFolderTest : public testing::TestWithParam<UnreachableFolder> {};

TEST_P(UnreachableFolderTest, EndsWithStatus20BeforeTheRunLeavingNothingBehind) {
    if (underUserModeEmulation()) {
        GTEST_SKIP() << "an emulator gives the program its path from the name it was run by";
    }
    const UnreachableFolder &unreachable = GetParam();
    ScratchFolder folder;
    ProcessOptions options = fromRoot;
    options.workingDirectory = folder.path();

    const ProcessResult result =
        runFromVanishedFolder(unreachable.program, unreachable.argv, options);

    // Differs from the 255 of set-up failures and the 1 of recording failures, so this cause can
    // be told by status alone.
    EXPECT_EQ(result.exitStatus, 20);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, unreachable.err);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Programs, UnreachableFolderTest, testing::ValuesIn(unreachableFolders),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace
