// The recorder's command line, its failures and its progress line, against
// the built program. Every failure must leave nothing behind: no file under
// OUTPUT and no temporary file beside it.
#include "process.h"
#include "scratch_folder.h"
#include "test_text.h"

#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Runs the built recorder as a child process and compares its exit status, its two output streams
// and what is left in its folder. Two tables list refused command lines and failing recordings;
// the tests after them cover the progress line on a terminal, then failed writes and stop signals.
// Most runs go through record(), which starts the program in a scratch folder of the test's own.
// The format macros decide both the expected text and the formats tried, so the tests must be
// built with the same settings as the recorder.
const std::string usageLine = "Usage: orvanthe-record [--loop] OUTPUT [FONT SIZE TEXT]\n";
// What follows the usage line when OUTPUT names no format: those this
// build was configured with.
const std::string formatsLine = std::string("Formats this build writes: .gif")
#if ORVANTHE_RECORD_WEBP
                                + " .webp"
#endif
#if ORVANTHE_RECORD_VIDEO
                                + " .mp4 .webm .mkv"
#endif
                                + "\n";

// The options come by value, since the working directory is overwritten here with the scratch
// folder. A test that needs another working directory has to call runProcess() itself, as the
// full-disk test does.
ProcessResult record(const ScratchFolder &folder, const std::vector<std::string> &words,
                     ProcessOptions options = {}) {
    std::vector<std::string> argv{"orvanthe-record"};
    argv.insert(argv.end(), words.begin(), words.end());
    options.workingDirectory = folder.path();
    return runProcess(RECORDER_PATH, argv, options);
}

#if ORVANTHE_RECORD_VIDEO
// The macro's answer as a constant, so that rows of the table below can compute with it instead of
// each standing in an #if.
constexpr bool writesVideo = true;
#else
constexpr bool writesVideo = false;
#endif

// The last member has a default, so a row names it only when the formats line is expected too.
struct RefusedCommand {
    const char *name;
    std::vector<std::string> words; // after the program's name
    bool namesNoFormat = false;     // the formats line follows the usage line
};

void PrintTo(const RefusedCommand &command, std::ostream *out) {
    *out << command.name;
}

// A command of the wrong shape gets the usage line alone; one whose shape is right but whose
// extension is unknown gets the formats line as well. "--loop out.mp4" is therefore the first kind
// in a build with video and the second kind in one without.
const RefusedCommand refusedCommands[] = {
    {"NoWords", {}},
    {"LoopAlone", {"--loop"}},
    {"OutputAndFont", {"out.gif", "font.ttf"}},
    {"OutputFontAndSize", {"out.gif", "font.ttf", "35"}},
    {"OneWordTooMany", {"out.gif", "font.ttf", "35", "text", "extra"}},
    {"LoopAfterOutput", {"out.gif", "--loop"}},
    {"LoopTwice", {"--loop", "--loop", "out.gif"}},
    {"AnotherOption", {"--help"}},
    {"WordThatBeginsLikeLoop", {"--loopy", "out.gif"}},
    {"LoopWithAValue", {"--loop=1", "out.gif"}},
    {"OutputBeginningWithADash", {"-out.gif"}},
    {"EmptyOutput", {""}},
    // The extension names the format.
    {"OutputWithoutAnExtension", {"out"}, true},
    {"UnknownExtension", {"out.png"}, true},
    {"ExtensionOfTheFolderOnly", {"out.gif/out"}, true},
    {"ExtensionAlone", {"out."}, true},
    {"KnownExtensionBeforeTheLast", {"out.gif.png"}, true},
    // A video plays once; --loop means nothing for it. A build without
    // video knows no such format.
    {"LoopForAnMp4", {"--loop", "out.mp4"}, !writesVideo},
    {"LoopForAWebm", {"--loop", "out.webm"}, !writesVideo},
    {"LoopForAnMkv", {"--loop", "out.mkv"}, !writesVideo},
};

class RefusedCommandTest : public testing::TestWithParam<RefusedCommand> {};

TEST_P(RefusedCommandTest, PrintsTheUsageLineAndExitsWithTwoWritingNothing) {
    ScratchFolder folder;
    const ProcessResult result = record(folder, GetParam().words);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    // Compared whole, not by its beginning, so any further message on standard error fails the
    // test.
    EXPECT_EQ(result.err, usageLine + (GetParam().namesNoFormat ? formatsLine : ""));
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Words, RefusedCommandTest, testing::ValuesIn(refusedCommands),
                         [](const auto &named) { return std::string(named.param.name); });

TEST(RecordCommand, TakesTheFormatFromTheLastExtension) {
    ScratchFolder folder;
    const ProcessResult result = record(folder, {"run.v2.gif"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Comparing the full list of entries also shows that no temporary file is left beside the
    // output.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"run.v2.gif"});
    std::ifstream file(folder.path() / "run.v2.gif", std::ios::binary);
    // Filled with zero bytes beforehand, so a file shorter than six bytes gives a mismatch.
    std::string signature(6, '\0');
    file.read(signature.data(), static_cast<std::streamsize>(signature.size()));
    EXPECT_EQ(signature, "GIF89a");
}

// The rows fill these members by position, so a new member in the middle shifts the meaning of
// every row. What prepare() puts into the folder has to appear in entriesAfter again, since a
// failed recording must leave it in place.
struct FailedRecording {
    const char *name;
    void (*prepare)(const fs::path &folder);
    std::vector<std::string> words;
    long fileSizeLimitBytes;
    // 1 where the recorder itself reports a file it cannot write, with the reason on standard
    // error; 255 where the demo's set-up ends the process, with its message on standard output.
    int exitStatus;
    std::string out;                       // what standard output starts with
    std::string err;                       // what standard error starts with
    std::vector<std::string> entriesAfter; // what the folder holds afterwards
};

void PrintTo(const FailedRecording &failure, std::ostream *out) {
    *out << failure.name;
}

// Has to stand above the table that builds its rows from it: within one file, such objects are
// initialised in the order of their definition.
const std::string cannotWrite = "orvanthe-record: cannot write ";

const FailedRecording failedRecordings[] = {
    {"MissingFolder",
     [](const fs::path &) {},
     {"no-such-folder/out.gif"},
     0,
     1,
     "",
     cannotWrite + "no-such-folder/out.gif: No such file or directory\n",
     {}},
    {"FileWhereAFolderShouldBe",
     [](const fs::path &folder) { std::ofstream(folder / "file") << "x"; },
     {"file/out.gif"},
     0,
     1,
     "",
     cannotWrite + "file/out.gif: Not a directory\n",
     {"file"}},
    {"OutputIsAFolder",
     [](const fs::path &folder) { fs::create_directory(folder / "out.gif"); },
     {"out.gif"},
     0,
     1,
     "",
     cannotWrite + "out.gif: Is a directory\n",
     {"out.gif"}},
    {"OutputIsAPipe",
     [](const fs::path &folder) { mkfifo((folder / "out.gif").c_str(), 0644); },
     {"out.gif"},
     0,
     1,
     "",
     cannotWrite + "out.gif: not a regular file\n",
     {"out.gif"}},
    // The demo's own set-up failures end the process with their messages.
    {"MissingFont",
     [](const fs::path &) {},
     {"out.gif", "no-such-font.ttf", "35", "x"},
     0,
     255,
     "TTF_OpenFont error: ",
     "",
     {}},
    {"SizeNotANumber",
     [](const fs::path &) {},
     {"out.gif", TEST_FONT_PATH, "abc", "x"},
     0,
     255,
     "The second argument must be an int\n",
     "",
     {}},
    // The disk fills up partway through the run.
    {"FileSizeLimit",
     [](const fs::path &) {},
     {"out.gif"},
     64 * 1024,
     1,
     "",
     cannotWrite + "out.gif: File too large\n",
     {}},
};

class FailedRecordingTest : public testing::TestWithParam<FailedRecording> {};

TEST_P(FailedRecordingTest, SaysWhyOnceAndLeavesNoFileBehind) {
    const FailedRecording &failure = GetParam();
    ScratchFolder folder;
    // Runs before the recorder starts, so the obstacle is already there when the output is first
    // looked at.
    failure.prepare(folder.path());
    ProcessOptions options;
    options.fileSizeLimitBytes = failure.fileSizeLimitBytes;

    const ProcessResult result = record(folder, failure.words, options);

    EXPECT_EQ(result.exitStatus, failure.exitStatus);
    EXPECT_TRUE(startsWith(result.out, failure.out)) << result.out;
    EXPECT_TRUE(startsWith(result.err, failure.err)) << result.err;
    // The first line feed must also be the last character. For "a\n" both sides are 1; a second
    // line would leave the first line feed short of the end. An empty text has no line feed, hence
    // npos.
    EXPECT_EQ(result.err.find('\n'), result.err.empty() ? std::string::npos : result.err.size() - 1)
        << "at most one line";
    EXPECT_EQ(folder.entries(), failure.entriesAfter);
    // Where the output's name belongs to a folder, that folder must not have received a file
    // either.
    if (fs::is_directory(folder.path() / "out.gif")) {
        EXPECT_TRUE(fs::is_empty(folder.path() / "out.gif"));
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedRecordingTest, testing::ValuesIn(failedRecordings),
                         [](const auto &named) { return std::string(named.param.name); });

TEST(FailedRecording, FolderThatTakesNoNewFilesIsReportedBeforeTheRun) {
    // /proc takes no new files even from root, whereas a folder with its write permission removed
    // would not stop root.
    const std::string output = "/proc/orvanthe-record-test.gif";
    ScratchFolder folder;
    const ProcessResult result = record(folder, {output});
    EXPECT_EQ(result.exitStatus, 1);
    // Only the beginning is compared, so the test does not depend on which reason the system gives
    // for /proc.
    EXPECT_TRUE(startsWith(result.err, cannotWrite + output + ": ")) << result.err;
    // For an empty text, size() - 1 wraps round to npos and this would hold as well; the check
    // before it is what rules that out.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
    // Looks for the stem anywhere in a name, so a temporary file whose name is built around the
    // output's would be found too.
    for (const auto &entry : fs::directory_iterator("/proc")) {
        EXPECT_EQ(entry.path().filename().string().find("orvanthe-record-test"), std::string::npos);
    }
}

TEST(RecordingProgress, IsOneLineRewrittenAtEveryFrameOnATerminal) {
    if (!pseudoTerminalAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)";
    }
    ScratchFolder folder;
    ProcessOptions onTerminal;
    onTerminal.errorOnTerminal = true;

    const ProcessResult result = record(folder, {"out.gif"}, onTerminal);

    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The carriage return after the number keeps "frame 1" from matching the start of "frame 10".
    const std::string firstFrame = "\rorvanthe-record: recording frame 1\r";
    const std::string lastFrame = "\rorvanthe-record: recording frame 562\r";
    // The terminal turns the closing line feed into a carriage return and one.
    const std::string done = "orvanthe-record: recorded 562 frames into out.gif\r\n";
    EXPECT_TRUE(startsWith(result.err, firstFrame)) << result.err.substr(0, 80);
    // Searched as one piece: the closing message must follow the last frame's progress directly,
    // written over it on the same line.
    EXPECT_NE(result.err.find(lastFrame + done), std::string::npos);
    // The carriage returns only go back to the line's start, so a single line feed at the very end
    // means that everything stayed on one line.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.gif"});
}

TEST(RecordingProgress, FailureEndsTheProgressLineBeforeItsMessage) {
    if (!pseudoTerminalAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)";
    }
    ScratchFolder folder;
    ProcessOptions onTerminal;
    onTerminal.errorOnTerminal = true;
    onTerminal.fileSizeLimitBytes = 64 * 1024; // full partway through the run

    const ProcessResult result = record(folder, {"out.gif"}, onTerminal);

    EXPECT_EQ(result.exitStatus, 1);
    const std::string message = "orvanthe-record: cannot write out.gif: File too large\r\n";
    // Guards the subtraction below, which is unsigned and would wrap if the output were shorter
    // than the message.
    ASSERT_GT(result.err.size(), message.size());
    // Everything before the final message is progress. The message has a fixed length, so cutting
    // it off the end works whatever frame the recording had reached.
    const std::string progress = result.err.substr(0, result.err.size() - message.size());
    EXPECT_EQ(result.err.substr(progress.size()), message) << result.err.substr(0, 200);
    EXPECT_TRUE(startsWith(progress, "\rorvanthe-record: recording frame 1\r"));
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.substr(progress.size() - 2), "\r\n") << "the progress line ended";
    // The progress must end as in "frame 87\r\n", where the third character from the end is the 7.
    // A blank line between progress and message would put a line feed there instead.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(progress[progress.size() - 3])));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

class StoppedRecordingTest : public testing::TestWithParam<int> {};

TEST_P(StoppedRecordingTest, EndsByTheSignalAndLeavesNoFileBehind) {
    constexpr double longestStopSeconds = 2;
    ScratchFolder folder;
    ProcessOptions options;
    options.stopSignal = GetParam();
    // The signal waits for this file to be opened; sent at once, it could arrive before the
    // recorder had anything to clean up.
    options.stopOnceOpen = "Distres2.ttf"; // the default font: the run has begun
    options.stopDelayMs = 100;

    const ProcessResult result = record(folder, {"out.gif"}, options);

    // The process has to die by the signal itself. Cleaning up and then exiting with a status
    // would hide from a shell or script that it was interrupted.
    EXPECT_EQ(result.signal, GetParam()) << "exit status " << result.exitStatus << result.err;
    // A negative time means no signal was sent, and it would pass the upper limit checked next.
    EXPECT_GE(result.secondsAfterStop, 0) << "the signal was never sent";
    EXPECT_LT(result.secondsAfterStop, scaledSeconds(longestStopSeconds));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

// Every format this build writes, by its extension.
std::vector<std::string> builtExtensions() {
    // Written without the dot, because these strings also become test names, which allow only
    // letters, digits and underscores; output() puts the dot in.
    std::vector<std::string> extensions = {"gif"};
#if ORVANTHE_RECORD_WEBP
    extensions.emplace_back("webp");
#endif
#if ORVANTHE_RECORD_VIDEO
    extensions.insert(extensions.end(), {"mp4", "webm", "mkv"});
#endif
    return extensions;
}

// The failures that depend on how a format writes its file: all at the end
// (WebP), through a muxer of its own (video) or as it goes (GIF).
class FormatFailureTest : public testing::TestWithParam<std::string> {
  protected:
    std::string output() const {
        return "out." + GetParam();
    }
    // The whole of standard error must be the one message. Standard error is not set up as a
    // terminal in these runs, so a progress line would fail the comparison too.
    void expectFailure(const ProcessResult &result, const std::string &reason,
                       const ScratchFolder &folder) const {
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, cannotWrite + output() + ": " + reason + "\n");
        EXPECT_EQ(folder.entries(), std::vector<std::string>{});
    }
};

TEST_P(FormatFailureTest, FileSizeLimitIsAFailedWriteThatLeavesNothing) {
    ScratchFolder folder;
    ProcessOptions options;
    options.fileSizeLimitBytes = 64 * 1024; // below every format's default run
    // "File too large" is the system's text for EFBIG. The failed write must come back to the
    // recorder as an error that it reports, and not end the process.
    expectFailure(record(folder, {output()}, options), "File too large", folder);
}

TEST_P(FormatFailureTest, FullDiskIsAFailedWriteThatLeavesNothing) {
    ScratchFolder folder;
    const fs::path disk = folder.path() / "disk";
    fs::create_directory(disk);
    // A tmpfs limited to 64 KB gives a real ENOSPC, a different error from the one the file size
    // limit causes.
    if (mount("orvanthe-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no small disk to fill: mounting a tmpfs needs root";
    }
    ProcessOptions options;
    options.workingDirectory = disk;
    // Called directly, because record() would replace the working directory with the scratch
    // folder and the recording would miss the small disk.
    const ProcessResult result = runProcess(RECORDER_PATH, {"orvanthe-record", output()}, options);
    std::vector<std::string> left;
    // Listed while the disk is still mounted. After umount() the path shows the empty folder
    // underneath, and files left behind would go unnoticed.
    for (const auto &entry : fs::directory_iterator(disk)) {
        left.push_back(entry.path().filename().string());
    }
    // Comes before the checks, and nothing since the mount can return early: an ASSERT_ in between
    // could leave the disk mounted.
    umount(disk.c_str());
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.err, cannotWrite + output() + ": No space left on device\n");
    EXPECT_EQ(left, std::vector<std::string>{});
}

TEST_P(FormatFailureTest, FolderThatTakesNoNewFilesIsAFailedWrite) {
    // An absolute path, so the scratch folder that record() sets as working directory has no part
    // in where the file goes.
    const std::string path = "/proc/orvanthe-record-test." + GetParam();
    ScratchFolder folder;
    const ProcessResult result = record(folder, {path});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(startsWith(result.err, cannotWrite + path + ": ")) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
    EXPECT_FALSE(fs::exists(path));
}

TEST_P(FormatFailureTest, SignalMidRunEndsByItAndLeavesNothing) {
    ScratchFolder folder;
    ProcessOptions options;
    // One signal is enough here, as StoppedRecordingTest goes through the others with a GIF; this
    // test varies the format that is being written when the signal arrives.
    options.stopSignal = SIGTERM;
    options.stopOnceOpen = "Distres2.ttf";
    options.stopDelayMs = 300; // frames are being encoded by then
    const ProcessResult result = record(folder, {output()}, options);
    EXPECT_EQ(result.signal, SIGTERM) << "exit status " << result.exitStatus << result.err;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatFailureTest, testing::ValuesIn(builtExtensions()),
                         [](const auto &named) { return named.param; });

// sigabbrev_np() gives the name without its prefix, such as INT for SIGINT, which is valid in a
// test's name.
INSTANTIATE_TEST_SUITE_P(Signals, StoppedRecordingTest,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto &named) { return std::string(sigabbrev_np(named.param)); });

// A stop signal that whoever started the recorder ignored (nohup) stays
// ignored, as it does for the demo: the recording runs on to its end.
class IgnoredStopSignalTest : public testing::TestWithParam<int> {};

TEST_P(IgnoredStopSignalTest, LeavesTheRecordingToFinish) {
    ScratchFolder folder;
    ProcessOptions options;
    // An ignored signal stays ignored across exec, while a handler does not. The recorder
    // therefore starts with the signal ignored and must not replace that with a handler of its
    // own.
    options.ignoredSignals = {GetParam()};
    options.stopSignal = GetParam();
    options.stopOnceOpen = "Distres2.ttf";

    const ProcessResult result = record(folder, {"out.gif"}, options);

    // Without this check the test would also pass when no signal was sent, since an undisturbed
    // run ends in just the same way.
    EXPECT_GE(result.secondsAfterStop, 0) << "the signal was never sent";
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.gif"});
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredStopSignalTest,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto &named) { return std::string(sigabbrev_np(named.param)); });

} // namespace
