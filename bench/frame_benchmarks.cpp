// The demo's start-up and frame cost, in this process, on SDL's dummy video
// driver, with the frame pauses skipped at link time so that only the demo's
// own work is timed.
#include "bench_texts.h"
#include "demo/display.h"
#include "demo/rise.h"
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

constexpr const char *fontPath = ORVANTHE_FONT_NAME; // the default font, beside this program
constexpr int pointSize = 35;
constexpr double riseFrames = 150;
constexpr double waveFrames = 412;
constexpr double microsecondsPerSecond = 1e6;

double secondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

// From the start of the run to the first frame: the display and the font, the
// measuring and the rendering of the strip, in the demo's order.
void startUp(benchmark::State &state, const std::string &text) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        GlyphStrip strip = allocateStrip(text.c_str());
        DisplayState display = openDisplay(fontPath, pointSize, onDisplay);
        buildStrip(strip, display.font, text.c_str());
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        releaseStrip(strip);
        closeDisplay(display);
    }
}

// The rise and the wave, every frame drawn, flipped and erased; the counters
// give the cost of one frame of each phase and of both together.
void frames(benchmark::State &state, const std::string &text) {
    GlyphStrip strip = allocateStrip(text.c_str());
    DisplayState display = openDisplay(fontPath, pointSize, onDisplay);
    buildStrip(strip, display.font, text.c_str());
    // Each run starts from the boxes as built, like the demo's one run.
    const std::vector<SDL_Rect> builtBoxes(strip.boxes, strip.boxes + strip.glyphCount);

    double riseSeconds = 0;
    double waveSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(builtBoxes.begin(), builtBoxes.end(), strip.boxes);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        const Sint32 leftEdge = runRisePhase(strip, display);
        const Clock::time_point risen = Clock::now();
        runWavePhase(strip, display, leftEdge);
        const Clock::time_point end = Clock::now();
        riseSeconds += secondsBetween(start, risen);
        waveSeconds += secondsBetween(risen, end);
    }
    using benchmark::Counter;
    const double perRiseFrame = riseSeconds * microsecondsPerSecond / riseFrames;
    const double perWaveFrame = waveSeconds * microsecondsPerSecond / waveFrames;
    const double perFrame =
        (riseSeconds + waveSeconds) * microsecondsPerSecond / (riseFrames + waveFrames);
    state.counters["frame_us"] = Counter(perFrame, Counter::kAvgIterations);
    state.counters["rise_frame_us"] = Counter(perRiseFrame, Counter::kAvgIterations);
    state.counters["wave_frame_us"] = Counter(perWaveFrame, Counter::kAvgIterations);
    releaseStrip(strip);
    closeDisplay(display);
}

struct NamedText {
    const char *name;
    std::string text;
};

} // namespace

int main(int argc, char **argv) {
    // Never the terminal driver classic SDL falls back on without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!enterProgramDirectory()) {
        std::perror("cannot enter the benchmark's directory");
        return 1;
    }
    const NamedText texts[] = {
        {"default", defaultText}, {"wide150", wideText()}, {"long131071", longText()}};
    for (const NamedText &named : texts) {
        benchmark::RegisterBenchmark((std::string("StartUp/") + named.name).c_str(), startUp,
                                     named.text)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const NamedText &named : texts) {
        benchmark::RegisterBenchmark((std::string("Frames/") + named.name).c_str(), frames,
                                     named.text)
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
