// Whole runs of the built demo, started as a user would, on the display that
// this process was given: each run's wall time against the flip-and-pause
// floor's, the two started alternately, and each run's peak resident memory.
#include "bench_texts.h"
#include "process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Every run stays within this much address space, so that a demo whose memory
// grows with its text fails on its own instead of crowding the machine.
constexpr unsigned long addressSpaceLimit = 4UL << 30;
// Far beyond the longest run: a run that hangs ends as a failed one.
constexpr int runTimeoutSeconds = 600;
constexpr double kibPerMib = 1024.0;
constexpr int defaultRunsEach = 5;

struct RunResult {
    double seconds = 0;
    double peakMib = 0;
    int exitStatus = -1; // -1 when a signal ended it
};

// Stands for the floor's run where a case has none.
const RunResult noRun{.seconds = 1, .peakMib = 0, .exitStatus = 0};

// Runs the program named by words[0], which it also gets as its own name.
RunResult runOnce(const std::vector<std::string> &words) {
    const ProcessOptions options{.timeoutSeconds = runTimeoutSeconds,
                                 .addressSpaceLimitBytes = addressSpaceLimit};
    const Clock::time_point start = Clock::now();
    const ProcessResult run = runProcess(words[0], words, options);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // What a failed run said, to tell why it failed.
    std::fputs(run.out.c_str(), stdout);
    std::fputs(run.err.c_str(), stderr);
    return {.seconds = seconds,
            .peakMib = static_cast<double>(run.peakResidentKib) / kibPerMib,
            .exitStatus = run.exitStatus};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct RunCase {
    const char *name;
    std::vector<std::string> arguments; // after the program's name
    bool againstFloor;                  // else one run for its memory alone
};

bool report(const RunCase &run, int runsEach) {
    std::vector<std::string> program{PROGRAM_PATH};
    program.insert(program.end(), run.arguments.begin(), run.arguments.end());
    const std::vector<std::string> floor{FLOOR_PATH};

    std::vector<double> programSeconds, floorSeconds, ratios, peaks;
    const int runs = run.againstFloor ? runsEach : 1;
    // A pair with a failed run (an X server that resets between clients
    // refuses those that come during the reset) is run again, not counted.
    int failures = 0;
    while (static_cast<int>(programSeconds.size()) < runs && failures <= runs) {
        const RunResult demo = runOnce(program);
        const RunResult bare = run.againstFloor ? runOnce(floor) : noRun;
        if (demo.exitStatus != 0 || bare.exitStatus != 0) {
            std::printf("%s: a run failed (exit statuses %d and %d), run again\n", run.name,
                        demo.exitStatus, bare.exitStatus);
            ++failures;
            continue;
        }
        programSeconds.push_back(demo.seconds);
        peaks.push_back(demo.peakMib);
        floorSeconds.push_back(bare.seconds);
        ratios.push_back(demo.seconds / bare.seconds);
    }
    if (programSeconds.empty()) {
        std::printf("%-22s no run completed\n", run.name);
        return false;
    }
    std::printf("%-22s program %7.3f s", run.name, median(programSeconds));
    if (run.againstFloor) {
        std::printf("  floor %7.3f s  ratio %.4f (%.4f to %.4f)", median(floorSeconds),
                    median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    std::printf("  peak RSS %7.1f MiB\n", median(peaks));
    std::fflush(stdout);
    return static_cast<int>(programSeconds.size()) == runs;
}

} // namespace

int main(int argc, char **argv) {
    const int runsEach = argc > 1 ? std::atoi(argv[1]) : defaultRunsEach;
    if (runsEach < 1 || std::getenv("DISPLAY") == nullptr) {
        std::printf("usage: DISPLAY=... %s [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string text = longText();
    const RunCase cases[] = {
        {"default", {}, true},
        {"long131071 at 35 pt", {ORVANTHE_FONT_NAME, "35", text}, true},
        {"long131071 at 200 pt", {ORVANTHE_FONT_NAME, "200", text}, false},
    };
    std::printf("Whole runs on display %s, the demo and the floor alternately, %d each; medians\n",
                std::getenv("DISPLAY"), runsEach);
    std::fflush(stdout);
    bool allExited = true;
    for (const RunCase &run : cases) {
        allExited = report(run, runsEach) && allExited;
    }
    return allExited ? 0 : 1;
}
