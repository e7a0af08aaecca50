#pragma once

#include <string>
#include <vector>

// How a child process ended and what it wrote.
struct ProcessResult {
    int exitStatus = -1; // 0-255 when it exited, -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
    long peakResidentKib = 0;     // the most memory it held at once
    double cpuSeconds = 0;        // processor time, user and system
    double secondsAfterStop = -1; // from the stop signal to the end, -1 when none was sent
    bool timedOut = false;        // killed for outliving its time limit
};

struct ProcessOptions {
    std::vector<std::string> setEnvironment{}; // "NAME=value" entries added or replaced
    std::vector<std::string> unsetEnvironment{};
    std::string workingDirectory{};  // empty: this process's
    int timeoutSeconds = 120;        // on an idle machine with the plain build: see scaledSeconds
    bool asUnprivilegedUser = false; // run as "nobody" when this process is root
    long fileSizeLimitBytes = 0;     // above 0: no file the child writes may grow past it
    bool errorOnTerminal = false;    // standard error on a pseudo-terminal instead of a pipe
    // Address space the child may map, 0 for no limit: a run that would take
    // more fails on its own instead of crowding the machine.
    unsigned long addressSpaceLimitBytes = 0;
    // Above 0: sent once the child holds a file of the name stopOnceOpen
    // open (its font, say), and stopDelayMs after that.
    int stopSignal = 0;
    std::string stopOnceOpen{};
    int stopDelayMs = 0;
    std::vector<int> ignoredSignals{}; // ignored from the start, as nohup does
};

// How long a test may wait for something that takes up to `seconds` with the
// plain build: longer under the sanitizers, and longer again by the factor in
// ORVANTHE_TEST_TIME_SCALE (an emulated system, say). A limit set this way
// holds on a small, busy machine, so that running out of it means a hang.
double scaledSeconds(double seconds);

// Whether the suite runs under a user-mode emulator, as tools/check-arch says
// through ORVANTHE_TEST_EMULATED.
bool underUserModeEmulation();

// Whether this system can give a child a pseudo-terminal (errorOnTerminal):
// a minimal build system without /dev/pts mounted cannot.
bool pseudoTerminalAvailable();

// Runs program with exactly these argument words (argv[0] included, so an
// empty list starts it with argc 0) and waits for it to end. One that outlives
// its scaled time limit is killed, and a line on standard error says so and
// what it waited for.
ProcessResult runProcess(const std::string &program, const std::vector<std::string> &argv,
                         const ProcessOptions &options = {});

// Runs a copy of program whose folder is gone by the time it starts (the
// copy is started through a descriptor held open on it).
// Not under a user-mode emulator: the emulator answers the program's question
// of its own path from the name it was started by, not as the kernel would.
ProcessResult runFromVanishedFolder(const std::string &program,
                                    const std::vector<std::string> &argv,
                                    const ProcessOptions &options = {});
