// The demo's start-up and frame cost, in this process, on SDL's dummy video
// driver, with the frame pauses skipped at link time so that only the demo's
// own work is timed.
#include "bench_texts.h"
#include "demo/display.h"
#include "demo/rise.h"
#include "demo/settings.h"
#include "demo/startup.h"
#include "demo/strip.h"
#include "demo/wave.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double microsecondsPerSecond = 1e6;

double secondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

// The demo's default font (beside this program) and size, with the text
// measured.
struct MeasuredRun {
    DemoSettings defaults;
    std::string text;
};

// Shows each frame on the display, counting it.
struct CountedOutput {
    long frames;
};

void showAndCount(SDL_Surface *screen, void *context) {
    ++static_cast<CountedOutput *>(context)->frames;
    onDisplay.showFrame(screen, onDisplay.context);
}

// From the start of the run to the first frame: the display and the font, the
// measuring and the rendering of the strip, in the demo's order.
void startUp(benchmark::State &state, const MeasuredRun &run) {
    const std::string &text = run.text;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        GlyphStrip strip = allocateStrip(text.c_str());
        DisplayState display =
            openDisplay(run.defaults.fontPath, run.defaults.pointSize, onDisplay);
        buildStrip(strip, display.font, text.c_str());
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        releaseStrip(strip);
        closeDisplay(display);
    }
}

// The rise and the wave, every frame drawn, flipped and erased; the counters
// give the cost of one frame of each phase and of both together.
void frames(benchmark::State &state, const MeasuredRun &run) {
    const std::string &text = run.text;
    CountedOutput counted = {0};
    const ScreenOutput counting = {onDisplay.depth, onDisplay.hideCursor, showAndCount, &counted};
    GlyphStrip strip = allocateStrip(text.c_str());
    DisplayState display = openDisplay(run.defaults.fontPath, run.defaults.pointSize, counting);
    buildStrip(strip, display.font, text.c_str());
    // Each run starts from the boxes as built, like the demo's one run.
    const std::vector<SDL_Rect> builtBoxes(strip.boxes, strip.boxes + strip.glyphCount);

    double riseSeconds = 0;
    double waveSeconds = 0;
    long riseFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(builtBoxes.begin(), builtBoxes.end(), strip.boxes);
        state.ResumeTiming();
        const long framesBefore = counted.frames;
        const Clock::time_point start = Clock::now();
        const Sint32 leftEdge = runRisePhase(strip, display);
        const Clock::time_point risen = Clock::now();
        riseFrames += counted.frames - framesBefore;
        runWavePhase(strip, display, leftEdge);
        const Clock::time_point end = Clock::now();
        riseSeconds += secondsBetween(start, risen);
        waveSeconds += secondsBetween(risen, end);
    }
    // The times and the frames are both summed over every run: their
    // quotients are per frame already.
    using benchmark::Counter;
    const auto waveFrames = static_cast<double>(counted.frames - riseFrames);
    const double perRiseFrame =
        riseSeconds * microsecondsPerSecond / static_cast<double>(riseFrames);
    const double perWaveFrame = waveSeconds * microsecondsPerSecond / waveFrames;
    const double perFrame =
        (riseSeconds + waveSeconds) * microsecondsPerSecond / static_cast<double>(counted.frames);
    state.counters["frame_us"] = Counter(perFrame);
    state.counters["rise_frame_us"] = Counter(perRiseFrame);
    state.counters["wave_frame_us"] = Counter(perWaveFrame);
    releaseStrip(strip);
    closeDisplay(display);
}

struct NamedRun {
    const char *name;
    MeasuredRun run;
};

} // namespace

int main(int argc, char **argv) {
    // Never the terminal driver classic SDL falls back on without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!enterProgramDirectory()) {
        std::perror("cannot enter the benchmark's directory");
        return 1;
    }
    char programName[] = "orvanthe";
    char *defaultCommandLine[] = {programName, nullptr};
    const DemoSettings defaults = parseCommandLine(1, defaultCommandLine).settings;
    const NamedRun runs[] = {{"default", {defaults, defaults.text}},
                             {"wide150", {defaults, wideText()}},
                             {"long131071", {defaults, longText()}}};
    for (const NamedRun &named : runs) {
        benchmark::RegisterBenchmark((std::string("StartUp/") + named.name).c_str(), startUp,
                                     named.run)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const NamedRun &named : runs) {
        benchmark::RegisterBenchmark((std::string("Frames/") + named.name).c_str(), frames,
                                     named.run)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
