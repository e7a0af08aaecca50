// Bad and extreme input, each with its one outcome: the program either runs
// to the end printing nothing, or prints the message for what was wrong and
// exits with status 255. Complete runs use the build with pauses skipped.
#include "process.h"
#include "scratch_folder.h"
#include "test_text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the unpaused program on a table of odd sizes, fonts, texts and display settings, then on
// single bytes, and checks how each run ends. The table suite first fills a scratch folder with
// damaged, unreadable and oddly named font files, which its rows reach through "@". Each row then
// becomes one child process whose result is held against one of these outcomes.
enum class Outcome { completes, sizeMessage, fontMessage, displayMessage };

struct ExtremeInput {
    const char *name;
    std::vector<std::string> words; // after the program's name; "@" stands for the fixture folder
    Outcome outcome;
    std::vector<std::string> environment = {};
    bool asUnprivilegedUser = false;
};

void PrintTo(const ExtremeInput &input, std::ostream *out) {
    *out << input.name;
}

void expectOutcome(const ProcessResult &result, Outcome outcome) {
    // Checked for every outcome, because a run ended by a signal has no exit status of its own and
    // is reported with -1.
    EXPECT_EQ(result.signal, 0) << "ended by a signal";
    EXPECT_EQ(result.err, "");
    switch (outcome) {
    case Outcome::completes:
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.exitStatus, 0);
        break;
    case Outcome::sizeMessage:
        EXPECT_EQ(result.out, "The second argument must be an int\n");
        EXPECT_EQ(result.exitStatus, 255);
        break;
    case Outcome::fontMessage:
        EXPECT_TRUE(startsWith(result.out, "TTF_OpenFont error: ")) << result.out;
        // The font message is expected without a line break, while the display message must have
        // exactly one, as its last character.
        EXPECT_EQ(result.out.find('\n'), std::string::npos);
        EXPECT_EQ(result.exitStatus, 255);
        break;
    case Outcome::displayMessage:
        EXPECT_TRUE(startsWith(result.out, "SDL_Init error: ") ||
                    startsWith(result.out, "SDL_SetVideoMode error: "))
            << result.out;
        EXPECT_EQ(result.out.find('\n'), result.out.size() - 1);
        EXPECT_EQ(result.exitStatus, 255);
        break;
    }
}

// Sizes are chosen around the 32-bit arithmetic: 33554432 * 64 is 2147483648, which wraps to a
// negative number and so is not refused as too large, whereas 65536 * 64 still fits and is
// refused. The display rows give no words at all, which the program accepts, so they get as far as
// opening the display.
const ExtremeInput extremeInputs[] = {
    // SIZE
    {"LargestSize", {"Distres2.ttf", "2147483647", "Orvanthe"}, Outcome::completes},
    {"SmallestSize", {"Distres2.ttf", "-2147483648", "Orvanthe"}, Outcome::completes},
    {"SizeOne", {"Distres2.ttf", "1", "Orvanthe"}, Outcome::completes},
    {"SizeMinusOne", {"Distres2.ttf", "-1", "Orvanthe"}, Outcome::completes},
    {"SizeTooLargeForAnyGlyphImage", {"Distres2.ttf", "50000", "Orvanthe"}, Outcome::completes},
    // The font engine takes sizes below 65536 points, in 64ths of a point
    // that SDL_ttf computes in 32 bits.
    {"LargestSizeTheFontEngineTakes", {"Distres2.ttf", "65535", "Orvanthe"}, Outcome::completes},
    {"SizeTheFontEngineRefuses", {"Distres2.ttf", "65536", "Orvanthe"}, Outcome::fontMessage},
    {"SizeWhose64thsWrapBelowZero", {"Distres2.ttf", "33554432", "Orvanthe"}, Outcome::completes},
    {"SizeJustAboveInt32", {"Distres2.ttf", "2147483648", "Orvanthe"}, Outcome::sizeMessage},
    {"SizeJustBelowInt32", {"Distres2.ttf", "-2147483649", "Orvanthe"}, Outcome::sizeMessage},
    {"SizeOfTwentyDigits", {"Distres2.ttf", "99999999999999999999", "x"}, Outcome::sizeMessage},
    // FONT
    {"EmptyFontFile", {"@/empty.ttf", "35", "Orvanthe"}, Outcome::fontMessage},
    {"TruncatedFont", {"@/truncated.ttf", "35", "Orvanthe"}, Outcome::fontMessage},
    {"FileThatIsNoFont", {"@/notes.ttf", "35", "Orvanthe"}, Outcome::fontMessage},
    {"FolderAsFont", {"@", "35", "Orvanthe"}, Outcome::fontMessage},
    {"UnreadableFont", {"@/unreadable.ttf", "35", "Orvanthe"}, Outcome::fontMessage, {}, true},
    {"FontPathWithSpacesAndNonAsciiBytes",
     {"@/with space f\xC3\xB6nt \xFF.ttf", "35", "Orvanthe"},
     Outcome::completes},
    {"BytesTheFontHasNoGlyphFor", {"Distres2.ttf", "35", "\x80\x81\x9F"}, Outcome::completes},
    // TEXT
    {"EveryByteTogether", {"Distres2.ttf", "35", everyByteFrom1To255()}, Outcome::completes},
    {"ControlBytes", {"Distres2.ttf", "35", "\t\n\r\x1B[2J\x7F"}, Outcome::completes},
    {"TextThatDrawsNothing", {"Distres2.ttf", "35", "    "}, Outcome::completes},
    {"LongestWord",
     {"Distres2.ttf", "35", longestCommandLineWord("Orvanthe ")},
     Outcome::completes},
    // The display
    {"UnknownVideoDriver", {}, Outcome::displayMessage, {"SDL_VIDEODRIVER=no-such-driver"}},
    {"WindowWithNoDisplay", {}, Outcome::displayMessage, {"SDL_VIDEODRIVER=x11", "DISPLAY="}},
};

class ExtremeInputTest : public testing::TestWithParam<ExtremeInput> {
  protected:
    static void SetUpTestSuite() {
        // The folder is made when the suite starts, not when the program loads, which is why it
        // sits in an optional. All rows share it, so no row may change its files.
        scratch_.emplace();
        folder_ = scratch_->path();
        // Others need read and execute rights on the folder, or the run as "nobody" could not
        // reach the program and font inside it.
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        // The temporary stream creates the file and closes it at the end of the statement, leaving
        // it with no bytes.
        std::ofstream(folder_ / "empty.ttf");
        std::ofstream(folder_ / "notes.ttf") << "Not a font, just words.\n";
        fs::copy_file(TEST_FONT_PATH, folder_ / "with space f\xC3\xB6nt \xFF.ttf");
        fs::copy_file(TEST_FONT_PATH, folder_ / "unreadable.ttf");
        // Root can read a file whatever its permissions, so the row for this font also asks for an
        // unprivileged user.
        fs::permissions(folder_ / "unreadable.ttf", fs::perms::none);
        fs::copy_file(TEST_FONT_PATH, folder_ / "truncated.ttf");
        // Half the font is left, so the file begins like a real font and then breaks off.
        fs::resize_file(folder_ / "truncated.ttf", fs::file_size(TEST_FONT_PATH) / 2);
        // A copy that an unprivileged user can reach wherever the build lives.
        fs::copy_file(UNPAUSED_PROGRAM_PATH, folder_ / "orvanthe");
    }
    static void TearDownTestSuite() {
        scratch_.reset();
    }
    static inline std::optional<ScratchFolder> scratch_;
    static inline fs::path folder_;
};

TEST_P(ExtremeInputTest, HasItsOneOutcome) {
    const ExtremeInput &input = GetParam();
    std::vector<std::string> argv{"orvanthe"};
    // A copy, since the word may be rewritten: "@/empty.ttf" becomes a path in the folder, and "@"
    // alone the folder itself. A text in the table must therefore not begin with "@".
    for (std::string word : input.words) {
        if (startsWith(word, "@")) {
            word = folder_.string() + word.substr(1);
        }
        argv.push_back(word);
    }
    // Starting in "/" means that the rows naming plain Distres2.ttf do not depend on the folder
    // the tests are run from. The limit is above the default of 120 seconds.
    ProcessOptions options{.setEnvironment = input.environment,
                           .workingDirectory = "/",
                           .timeoutSeconds = 300,
                           .asUnprivilegedUser = input.asUnprivilegedUser};
    const std::string program =
        input.asUnprivilegedUser ? (folder_ / "orvanthe").string() : UNPAUSED_PROGRAM_PATH;
    expectOutcome(runProcess(program, argv, options), input.outcome);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtremeInputTest, testing::ValuesIn(extremeInputs),
                         [](const auto &named) { return std::string(named.param.name); });

// Runs of 17 bytes each, 1 to 255, so that the runs can go in parallel.
class EveryByteAloneTest : public testing::TestWithParam<int> {};

TEST_P(EveryByteAloneTest, RunsToTheEnd) {
    constexpr int bytesPerRun = 17;
    // Run 0 takes bytes 1 to 17 and run 14 takes 239 to 255, so 15 runs of 17 cover all 255
    // values. Byte 0 is left out because it would end the word.
    const int first = 1 + GetParam() * bytesPerRun;
    // The counter is an int so that it can pass 255 and end the last run; an 8-bit one would wrap.
    for (int byte = first; byte < first + bytesPerRun; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        const ProcessResult result =
            runProcess(UNPAUSED_PROGRAM_PATH, {"orvanthe", "Distres2.ttf", "35", text});
        // Not fatal, so one failing byte is named and the rest of the run goes on.
        EXPECT_TRUE(result.exitStatus == 0 && result.out.empty() && result.err.empty())
            << "byte " << byte << ": status " << result.exitStatus << ", " << result.out
            << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, EveryByteAloneTest, testing::Range(0, 15), [](const auto &named) {
    // Repeats the 17 of bytesPerRun, and the two must change together with the range above, or
    // names and bytes would no longer agree. The names hold only letters and digits, as GoogleTest
    // requires.
    const int first = 1 + named.param * 17;
    return "From" + std::to_string(first) + "To" + std::to_string(first + 16);
});

} // namespace
