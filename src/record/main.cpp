// orvanthe-record: plays the demo off-screen and writes every frame it shows
// into an animated GIF. The demo's own run plays on SDL's dummy driver, with
// the recording's screen output in place of the display's.
#include "demo/run.h"
#include "demo/startup.h"
#include "output_file.h"
#include "recording.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *usageLine = "Usage: orvanthe-record [--loop] OUTPUT.gif [FONT SIZE TEXT]\n";
constexpr int usageStatus = 2;

struct RecordCommand {
    bool loop;
    const char *output; // as typed
    std::vector<char *> demoArgv;
};

// The file that the exit handler and the signal handlers remove unless it
// was completed. They take no arguments, so this is how they find it; set
// once, before either is installed.
const OutputFile *unfinishedOutput = nullptr;

bool readRecordCommand(int argc, char **argv, RecordCommand &command) {
    int next = 1;
    command.loop = next < argc && std::strcmp(argv[next], "--loop") == 0;
    if (command.loop) {
        ++next;
    }
    const int remaining = argc - next;
    if (remaining != 1 && remaining != 4) {
        return false;
    }
    // Another option, or an empty path, is a mistake rather than a file name.
    command.output = argv[next];
    if (command.output[0] == '\0' || command.output[0] == '-') {
        return false;
    }
    command.demoArgv.assign(1, argv[0]);
    command.demoArgv.insert(command.demoArgv.end(), argv + next + 1, argv + argc);
    command.demoArgv.push_back(nullptr);
    return true;
}

void removeUnfinishedOutput() {
    discardOutputFile(*unfinishedOutput);
}

void removeUnfinishedOutputAndDie(int signalNumber) {
    removeUnfinishedOutput();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Each stop signal that still takes its default action removes the file
// first; one ignored by whoever started the recorder (nohup) stays ignored,
// as it does for the demo.
void handleSignals() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current = {};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            std::signal(signalNumber, removeUnfinishedOutputAndDie);
        }
    }
    // A file size limit then shows as a failed write instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

int main(int argc, char **argv) {
    RecordCommand command{};
    if (!readRecordCommand(argc, argv, command)) {
        std::fputs(usageLine, stderr);
        return usageStatus;
    }

    // Static, so that it outlives main for the exit handler that reads it.
    static Recording recording{};
    recording.outputName = command.output;
    recording.loop = command.loop;
    recording.showProgress = isatty(STDERR_FILENO) == 1;

    // Resolved before the program's own directory becomes the current one.
    std::string outputPath;
    if (!resolveOutputPath(command.output, outputPath)) {
        failRecording(recording, "write", std::strerror(errno));
    }
    if (!createOutputFile(recording.output, outputPath)) {
        failRecording(recording, "write", recording.output.failure);
    }
    // Every way out from here, the demo's own exit(-1) included, removes the
    // file unless it was completed.
    unfinishedOutput = &recording.output;
    std::atexit(removeUnfinishedOutput);
    handleSignals();

    if (!enterProgramDirectory()) {
        reportStartUpFailure("orvanthe-record");
        return startUpFailedStatus;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    runDemo(static_cast<int>(command.demoArgv.size() - 1), command.demoArgv.data(),
            recordingOutput(recording));
    finishRecording(recording);
    return 0;
}
