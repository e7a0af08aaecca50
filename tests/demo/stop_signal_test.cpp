// Stopping the demo by a signal, against the built programs: sent by process
// id once the run has its font open, the signal must end the process by
// itself, long before the run would have ended on its own.
#include "process.h"
#include "test_text.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The end of the frame being shown and SDL's shutdown take well under this on
// an idle machine; a paused run lasts more than 11 s, so even the scaled limit
// stays short of that to tell a stop from a run played to its end.
constexpr double longestStopSeconds = 2;
constexpr double latestTellingStopSeconds = 8;
constexpr const char *defaultFontName = "Distres2.ttf";
const std::string testFontName = std::filesystem::path(TEST_FONT_PATH).filename();

struct StopCase {
    const char *program;
    bool paused;
    int stopSignal;
};

std::string caseName(const StopCase &stop) {
    return std::string(stop.paused ? "Paused" : "Unpaused") + sigabbrev_np(stop.stopSignal);
}

void PrintTo(const StopCase &stop, std::ostream *out) {
    *out << caseName(stop);
}

const StopCase stopCases[] = {
    {PROGRAM_PATH, true, SIGINT},           {PROGRAM_PATH, true, SIGTERM},
    {PROGRAM_PATH, true, SIGHUP},           {PROGRAM_PATH, true, SIGQUIT},
    {UNPAUSED_PROGRAM_PATH, false, SIGINT}, {UNPAUSED_PROGRAM_PATH, false, SIGTERM},
    {UNPAUSED_PROGRAM_PATH, false, SIGHUP}, {UNPAUSED_PROGRAM_PATH, false, SIGQUIT},
};

// The paused demo plays its default run; the unpaused one the longest text,
// whose frames take long enough to be in the middle of when the signal comes.
std::vector<std::string> demoWords(const StopCase &stop) {
    if (stop.paused) {
        return {"orvanthe"};
    }
    return {"orvanthe", TEST_FONT_PATH, "35", longestCommandLineWord(printableAscii())};
}

class StopSignalTest : public testing::TestWithParam<StopCase> {};

TEST_P(StopSignalTest, EndsTheRunByThatSignalWithinAFrameOrTwo) {
    const StopCase &stop = GetParam();
    ProcessOptions options;
    options.workingDirectory = "/";
    options.stopSignal = stop.stopSignal;
    options.stopOnceOpen = stop.paused ? defaultFontName : testFontName;
    options.stopDelayMs = stop.paused ? 300 : 0; // some frames in

    const ProcessResult result = runProcess(stop.program, demoWords(stop), options);

    EXPECT_EQ(result.signal, stop.stopSignal) << "exit status " << result.exitStatus;
    EXPECT_GE(result.secondsAfterStop, 0) << "the signal was never sent";
    EXPECT_LT(result.secondsAfterStop,
              std::min(scaledSeconds(longestStopSeconds), latestTellingStopSeconds));
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, testing::ValuesIn(stopCases),
                         [](const auto &named) { return caseName(named.param); });

TEST(StopSignal, IgnoredFromTheStartStaysIgnored) {
    ProcessOptions options;
    options.ignoredSignals = {SIGHUP};
    options.stopSignal = SIGHUP;
    options.stopOnceOpen = testFontName;

    const ProcessResult result = runProcess(
        UNPAUSED_PROGRAM_PATH,
        {"orvanthe", TEST_FONT_PATH, "35", longestCommandLineWord(printableAscii())}, options);

    EXPECT_GE(result.secondsAfterStop, 0) << "the signal was never sent";
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
}

// SIGTERM sent from inside a blit in the middle of a frame: the frame being
// drawn is still shown, and nothing after it. The default run's rise makes
// fewer than 1,200 blits, so the last blit chosen is the wave's.
TEST(StopSignal, ArrivingWhileAFrameIsDrawnEndsTheRunAfterShowingThatFrame) {
    for (const char *blit : {"1", "301", "302", "2000"}) {
        ProcessOptions options;
        options.workingDirectory = "/";
        options.setEnvironment = {std::string("ORVANTHE_STOP_AT_BLIT=") + blit};

        const ProcessResult result = runProcess(PLANTED_PROGRAM_PATH, {"orvanthe"}, options);

        EXPECT_EQ(result.signal, SIGTERM)
            << "blit " << blit << ", exit status " << result.exitStatus;
        ASSERT_NE(result.err.find("stop\n"), std::string::npos) << "blit " << blit;
        EXPECT_EQ(result.err.substr(result.err.find("stop\n")), "stop\nflip\n") << "blit " << blit;
    }
}

} // namespace
