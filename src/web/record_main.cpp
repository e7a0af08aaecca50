// The recorder in a web browser: plays the demo's run off-screen on SDL's
// dummy driver, without pauses, and writes every frame into a GIF or a WebP
// in the program's file system exactly as orvanthe-record does, for the page
// to offer as a download.
//
//   orvanthe-record OUTPUT [FONT SIZE TEXT]
//
// OUTPUT is an absolute path ending in an extension this build writes (.gif;
// .webp too in orvanthe-record-webp); the other arguments are the demo's. The
// recorder's own messages and statuses are orvanthe-record's.
#include "demo/run.h"
#include "record/output_formats.h"
#include "record/recording.h"

#include <cstdio>
#include <vector>

namespace {

constexpr const char *usageLine = "Usage: orvanthe-record OUTPUT [FONT SIZE TEXT]\n";
constexpr int usageStatus = 2;

} // namespace

int main(int argc, char **argv) {
    if (argc != 2 && argc != 5) {
        std::fputs(usageLine, stderr);
        return usageStatus;
    }
    // Static, as in orvanthe-record, so that it outlives main.
    static Recording recording{};
    recording.outputName = argv[1];
    const OutputFormat *format = formatForPath(argv[1]);
    if (format == nullptr) {
        std::fputs(usageLine, stderr);
        return usageStatus;
    }
    recording.writer = format->makeWriter();
    if (!createOutputFile(recording.output, argv[1])) {
        failRecording(recording, "write", recording.output.failure);
    }
    std::vector<char *> demoArgv(argv, argv + argc + 1);
    demoArgv.erase(demoArgv.begin() + 1);
    runDemo(static_cast<int>(demoArgv.size() - 1), demoArgv.data(), recordingOutput(recording));
    finishRecording(recording);
    return 0;
}
