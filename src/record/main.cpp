// orvanthe-record: plays the demo off-screen and writes every frame it shows
// into an animated image or a video, in the format that OUTPUT's extension
// names. The demo's own run plays on SDL's dummy driver, with the
// recording's screen output in place of the display's.
#include "demo/run.h"
#include "demo/startup.h"
#include "output_file.h"
#include "output_formats.h"
#include "platform/platform.h"
#include "recording.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *usageLine = "Usage: orvanthe-record [--loop] OUTPUT [FONT SIZE TEXT]\n";
// After the usage line when OUTPUT names no format this build writes,
// followed by their extensions: a build may lack some.
constexpr const char *formatsLineStart = "Formats this build writes: ";
constexpr int usageStatus = 2;

enum class CommandReading { understood, wrong, unknownFormat };

struct RecordCommand {
    bool loop;
    const char *output; // as typed
    const OutputFormat *format;
    std::vector<char *> demoArgv;
};

// The file that the exit handler and the signal handlers remove unless it
// was completed. They take no arguments, so this is how they find it; set
// once, before either is installed.
const OutputFile *unfinishedOutput = nullptr;

CommandReading readRecordCommand(int argc, char **argv, RecordCommand &command) {
    int next = 1;
    command.loop = next < argc && std::strcmp(argv[next], "--loop") == 0;
    if (command.loop) {
        ++next;
    }
    const int remaining = argc - next;
    if (remaining != 1 && remaining != 4) {
        return CommandReading::wrong;
    }
    // Another option, or an empty path, is a mistake rather than a file name.
    command.output = argv[next];
    if (command.output[0] == '\0' || command.output[0] == '-') {
        return CommandReading::wrong;
    }
    command.format = formatForPath(command.output);
    if (command.format == nullptr) {
        return CommandReading::unknownFormat;
    }
    if (command.loop && !command.format->loops) {
        return CommandReading::wrong;
    }
    command.demoArgv.assign(1, argv[0]);
    command.demoArgv.insert(command.demoArgv.end(), argv + next + 1, argv + argc);
    command.demoArgv.push_back(nullptr);
    return CommandReading::understood;
}

void removeUnfinishedOutput() {
    discardOutputFile(*unfinishedOutput);
}

void removeUnfinishedOutputAndDie(int signalNumber) {
    removeUnfinishedOutput();
    endByStopRequest(signalNumber);
}

// Each stop signal that still takes its default action removes the file
// first; one ignored by whoever started the recorder (nohup) stays ignored,
// as it does for the demo.
void handleSignals() {
    constexpr bool keepIgnored = true;
    catchStopRequests(removeUnfinishedOutputAndDie, keepIgnored);
    // A file size limit then shows as a failed write instead of ending the process.
    ignoreFileSizeLimit();
}

} // namespace

int main(int argc, char **argv) {
    writeStandardStreamsVerbatim();
    RecordCommand command{};
    const CommandReading reading = readRecordCommand(argc, argv, command);
    if (reading != CommandReading::understood) {
        std::fputs(usageLine, stderr);
        if (reading == CommandReading::unknownFormat) {
            std::fprintf(stderr, "%s%s\n", formatsLineStart, writtenExtensions().c_str());
        }
        return usageStatus;
    }

    // Static, so that it outlives main for the exit handler that reads it.
    static Recording recording{};
    recording.outputName = command.output;
    recording.loop = command.loop;
    recording.writer = command.format->makeWriter();
    recording.showProgress = standardErrorIsTerminal();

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
    runDemo(static_cast<int>(command.demoArgv.size() - 1), command.demoArgv.data(),
            recordingOutput(recording));
    finishRecording(recording);
    return 0;
}
