// The recorder's GIF against the demo's own screen. The recorder plays a run
// in a child process; the same run's rise and wave then play here on a 32-bit
// dummy screen, and at the demo's k-th flip the screen must hold exactly what
// a viewer shows after frame k of the GIF. Whole frames are compared, since
// any byte of the text may draw anywhere. Only a screen of more colours than
// a GIF frame holds (where glyphs overlap, orange blends over orange) may
// come out close instead of exact. Since the screen here comes from the same
// drawing code, what a viewer shows is also judged on its own against the
// glyphs drawn at that flip: title colour where they are opaque, black
// everywhere else.
#include "frame_judging.h"
#include "gif_reading.h"
#include "process.h"
#include "replayed_run.h"
#include "scratch_folder.h"
#include "test_text.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

constexpr int frameDelayCs = 2;
constexpr std::size_t gifFrameColors = 256;
constexpr int largestReductionError = 8; // on any channel

struct RecordedRun {
    const char *name;
    bool loop;
    std::vector<std::string> demoWords; // FONT SIZE TEXT, or none for the defaults
};

void PrintTo(const RecordedRun &run, std::ostream *out) {
    *out << run.name;
}

const RecordedRun recordedRuns[] = {
    {"DefaultRun", false, {}},
    {"TextWiderThanTheScreen", false, {TEST_FONT_PATH, "60", hardText("wider-than-the-screen")}},
    {"EmptyTextLooping", true, {TEST_FONT_PATH, "35", ""}},
    {"BytesAbove127AndControlBytes",
     false,
     {TEST_FONT_PATH, "35", hardText("latin1-and-control-bytes")}},
};

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

class RecordingTest : public ReplayedRunTest, public testing::WithParamInterface<RecordedRun> {};

TEST_P(RecordingTest, EveryFrameShowsWhatTheScreenHeldAtTheSameFlip) {
    const RecordedRun &run = GetParam();
    ScratchFolder folder;
    // The output's name is relative: in the folder the recorder starts from.
    const std::vector<std::string> argv = recorderWords(run.loop, "out.gif", run.demoWords);
    // Asked for a real display that is not there: the recording needs none.
    const ProcessOptions noDisplay{.setEnvironment = {"SDL_VIDEODRIVER=x11"},
                                   .unsetEnvironment = {"DISPLAY"},
                                   .workingDirectory = folder.path(),
                                   .timeoutSeconds = 120};

    const ProcessResult result = runProcess(RECORDER_PATH, argv, noDisplay);

    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "") << "no progress when standard error is no terminal";
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.gif"});
    struct stat written = {};
    ASSERT_EQ(stat((folder.path() / "out.gif").c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0666 & ~currentUmask()) << "a new file's permissions";

    const DecodedGif gif = decodeGif(folder.path() / "out.gif");
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.signature, "GIF89a");
    ASSERT_EQ(gif.width, screenWidth);
    ASSERT_EQ(gif.height, screenHeight);
    EXPECT_EQ(gif.loopCount, run.loop ? 0 : noLoopExtension) << "0: over and over";
    ASSERT_EQ(gif.frames.size(), recordedRunFrames);
    ASSERT_EQ(gif.frames[0].width * gif.frames[0].height, screenWidth * screenHeight)
        << "the first frame covers the screen";
    int badControls = 0;
    for (const DecodedFrame &frame : gif.frames) {
        badControls += frame.delayCs != frameDelayCs || frame.disposal != DISPOSE_DO_NOT;
    }
    EXPECT_EQ(badControls, 0) << "every frame: 2/100 s, left in place";

    std::vector<std::uint32_t> shown(static_cast<std::size_t>(screenWidth * screenHeight));
    std::size_t flips = 0;
    int failedFrames = 0;
    int wrongFrames = 0;
    long opaquePixels = 0;
    replay(run.demoWords, [&](SDL_Surface *screen, const std::vector<BlitRecord> &blits) {
        if (flips < gif.frames.size()) {
            paintFrame(gif.frames[flips], gif.width, shown);
        }
        // What a viewer sees must show the glyphs drawn at this flip, judged
        // on its own, and not only match this process's screen.
        const FrameVerdict verdict =
            judgeFrame(shown.data(), screenWidth, screenHeight, screenWidth, rgbLayout, blits,
                       largestReductionError);
        opaquePixels += verdict.opaquePixels;
        if (!verdict.fault.empty() && ++wrongFrames <= 3) {
            ADD_FAILURE() << "GIF frame " << flips << ": " << verdict.fault;
        }
        const std::vector<std::uint32_t> pixels = screenRgb(screen);
        if (pixels != shown) {
            const std::set<std::uint32_t> colors(pixels.begin(), pixels.end());
            const int error = frameError(pixels, shown).largest;
            if ((colors.size() <= gifFrameColors || error > largestReductionError) &&
                ++failedFrames <= 3) {
                ADD_FAILURE() << "frame " << flips << " of " << colors.size()
                              << " colours is off by up to " << error;
            }
        }
        ++flips;
    });
    EXPECT_EQ(flips, recordedRunFrames);
    EXPECT_EQ(failedFrames, 0);
    EXPECT_EQ(wrongFrames, 0);
    EXPECT_EQ(opaquePixels > 0, run.demoWords.empty() || !run.demoWords[2].empty())
        << "glyphs were seen in the GIF";
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordingTest, testing::ValuesIn(recordedRuns),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace
