// Whole runs of the built demo on the display this process was given, on the
// classic SDL 1.2 and on the SDL2-backed one, started alternately: the median
// wall and processor time of each and the median of the pairs' ratios,
// SDL2-backed over classic, for the default run and for the 131,071-byte text.
#include "bench_texts.h"
#include "process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int defaultPairs = 5;
constexpr int runTimeoutSeconds = 120;

struct Timing {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    bool completed = false;
};

Timing runOnce(const std::vector<std::string> &words, const ProcessOptions &options) {
    const Clock::time_point start = Clock::now();
    const ProcessResult result = runProcess(PROGRAM_PATH, words, options);
    Timing timing;
    timing.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    timing.cpuSeconds = result.cpuSeconds;
    // The demo prints its failures on standard output, so a run that wrote anything there is
    // refused even with exit status 0.
    timing.completed = result.exitStatus == 0 && result.out.empty();
    return timing;
}

// Sorts its own copy, so the caller's order stays. An even count averages the two middle values,
// {4, 1, 3, 2} giving 2.5; values must not be empty, as middle - 1 would then wrap round.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The six vectors grow together, one entry for each completed pair, so an index means the same
// pair in all of them.
struct Series {
    std::vector<double> classicWall, classicCpu, compatWall, compatCpu, wallRatios, cpuRatios;
};

void printRange(const char *label, const std::vector<double> &values) {
    std::printf("    %-22s %8.3f  (%.3f to %.3f)\n", label, median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}

bool report(const char *name, const std::vector<std::string> &words, const std::string &compatDir,
            int pairs) {
    // Without the variable the loader looks for SDL in its usual places, whatever directory this
    // process inherited.
    const ProcessOptions classic{.unsetEnvironment = {"LD_LIBRARY_PATH"},
                                 .timeoutSeconds = runTimeoutSeconds};
    // The loader searches this directory ahead of the system's default ones, so the same program
    // picks up the SDL2-backed library.
    const ProcessOptions compat{.setEnvironment = {"LD_LIBRARY_PATH=" + compatDir},
                                .timeoutSeconds = runTimeoutSeconds};

    Series series;
    // Bounds the retries: with 5 pairs wanted, the sixth failed pair ends the loop, so a setup
    // that cannot work does not run for ever.
    int failures = 0;
    // A pair with a failed run is run again, not counted.
    while (static_cast<int>(series.wallRatios.size()) < pairs && failures <= pairs) {
        const Timing onClassic = runOnce(words, classic);
        const Timing onCompat = runOnce(words, compat);
        if (!onClassic.completed || !onCompat.completed) {
            std::printf("%s: a run failed, run again\n", name);
            ++failures;
            continue;
        }
        series.classicWall.push_back(onClassic.wallSeconds);
        series.classicCpu.push_back(onClassic.cpuSeconds);
        series.compatWall.push_back(onCompat.wallSeconds);
        series.compatCpu.push_back(onCompat.cpuSeconds);
        // The two runs of a pair are back to back, so slow drift of the machine largely cancels in
        // their ratio: 3 s over 2 s gives 1.5.
        series.wallRatios.push_back(onCompat.wallSeconds / onClassic.wallSeconds);
        series.cpuRatios.push_back(onCompat.cpuSeconds / onClassic.cpuSeconds);
    }
    if (series.wallRatios.empty()) {
        std::printf("%s: no pair completed\n", name);
        return false;
    }
    std::printf("%s, %zu pairs (median, range):\n", name, series.wallRatios.size());
    printRange("classic wall s", series.classicWall);
    printRange("compat wall s", series.compatWall);
    printRange("compat/classic wall", series.wallRatios);
    printRange("classic CPU s", series.classicCpu);
    printRange("compat CPU s", series.compatCpu);
    printRange("compat/classic CPU", series.cpuRatios);
    std::fflush(stdout);
    return static_cast<int>(series.wallRatios.size()) == pairs;
}

} // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for a word that is no number, which the pairs < 1 test then refuses.
    const int pairs = argc > 2 ? std::atoi(argv[2]) : defaultPairs;
    if (argc < 2 || argc > 3 || pairs < 1 || std::getenv("DISPLAY") == nullptr) {
        std::printf("usage: DISPLAY=... %s SDL12_COMPAT_DIR [PAIRS]\n", argv[0]);
        return 2;
    }
    const std::string compatDir = argv[1];
    // With no such file there the loader could go on to the system's library, and classic would be
    // compared with itself.
    if (!std::filesystem::exists(compatDir + "/libSDL-1.2.so.0")) {
        std::printf("%s holds no libSDL-1.2.so.0\n", compatDir.c_str());
        return 2;
    }
    std::printf("Whole runs on display %s, classic and SDL2-backed SDL 1.2 alternately\n",
                std::getenv("DISPLAY"));
    std::fflush(stdout);
    // Both results are kept before they are joined, so a failed default run does not skip the long
    // one.
    const bool defaultDone = report("default run", {"orvanthe"}, compatDir, pairs);
    const bool longDone =
        report("long131071 at 35 pt", {"orvanthe", ORVANTHE_FONT_NAME, "35", longText()}, compatDir,
               pairs);
    return defaultDone && longDone ? 0 : 1;
}
