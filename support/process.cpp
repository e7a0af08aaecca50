/*
 * Starts a child program under a chosen environment, user and set of limits, collects what it
 * writes, and reports how it ended. Everything the child needs is built before the fork; the child
 * then only adjusts itself and executes the program. The parent reads both output streams in one
 * poll loop, which also watches the deadline and the stop signal, and reaps the child once the
 * loop is over. The remaining functions stretch time limits, probe the system, or start a program
 * whose folder has been removed.
 */
#include "process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// This process's environment without the variables to unset or replace, then the new entries.
// Dropping the old entry first avoids two values for one name: with A=1 inherited and A=2 set, the
// child gets only A=2. A name both unset and set ends up set.
std::vector<std::string> childEnvironment(const ProcessOptions &options) {
    std::vector<std::string> env;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string name = std::string(*entry).substr(0, std::strcspn(*entry, "="));
        bool dropped = false;
        for (const std::string &unset : options.unsetEnvironment) {
            dropped = dropped || unset == name;
        }
        for (const std::string &set : options.setEnvironment) {
            dropped = dropped || set.substr(0, set.find('=')) == name;
        }
        if (!dropped) {
            env.emplace_back(*entry);
        }
    }
    env.insert(env.end(), options.setEnvironment.begin(), options.setEnvironment.end());
    return env;
}

// The null-terminated array execve takes. The pointers lead into words, which must therefore
// outlive the result and stay unchanged.
std::vector<char *> pointers(std::vector<std::string> &words) {
    std::vector<char *> result;
    for (std::string &word : words) {
        result.push_back(word.data());
    }
    result.push_back(nullptr);
    return result;
}

// Whether process pid holds open a file whose name is fileName.
bool holdsOpen(pid_t pid, const std::string &fileName) {
    std::error_code error;
    const std::filesystem::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    // With an error code given, a folder that cannot be opened, as when the process is gone,
    // yields no entries and so the answer false.
    for (const auto &entry : std::filesystem::directory_iterator(descriptors, error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.filename() == fileName) {
            return true;
        }
    }
    return false;
}

// The program and its first words, each cut short: enough to tell which run
// hung, though a text may be 131,071 bytes long.
std::string describeRun(const std::string &program, const std::vector<std::string> &argv) {
    constexpr std::size_t wordsShown = 4;
    constexpr std::size_t charactersShown = 40;
    std::string line = program;
    // Starts at 1 because program already stands for argv[0]. Six entries show words 1 to 4 and a
    // final " ..."; five entries show all their words without it.
    for (std::size_t k = 1; k < argv.size() && k <= wordsShown; ++k) {
        line += " '" + argv[k].substr(0, charactersShown) +
                (argv[k].size() > charactersShown ? "...'" : "'");
    }
    return argv.size() > wordsShown + 1 ? line + " ..." : line;
}

} // namespace

double scaledSeconds(double seconds) {
#ifdef ORVANTHE_SANITIZED_BUILD
    constexpr double buildFactor = 4;
#else
    constexpr double buildFactor = 1;
#endif
    const char *machineFactor = std::getenv("ORVANTHE_TEST_TIME_SCALE");
    const double factor = machineFactor != nullptr ? std::atof(machineFactor) : 1;
    // A factor below 1, or text that atof reads as 0, counts as 1, so the variable can only
    // lengthen a limit. For example, 120 s in a sanitized build with factor 2 becomes 120 * 4 * 2
    // = 960 s.
    return seconds * buildFactor * (factor >= 1 ? factor : 1);
}

bool underUserModeEmulation() {
    return std::getenv("ORVANTHE_TEST_EMULATED") != nullptr;
}

bool pseudoTerminalAvailable() {
    const int controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller < 0) {
        return false;
    }
    bool available = false;
    if (grantpt(controller) == 0 && unlockpt(controller) == 0) {
        // Opening the terminal end is part of the test, since a controller can be had where its
        // terminal cannot be opened. O_NOCTTY keeps it from becoming this process's controlling
        // terminal.
        const int terminal = open(ptsname(controller), O_RDWR | O_NOCTTY | O_CLOEXEC);
        available = terminal >= 0;
        if (available) {
            close(terminal);
        }
    }
    close(controller);
    return available;
}

ProcessResult runProcess(const std::string &program, const std::vector<std::string> &argv,
                         const ProcessOptions &options) {
    std::vector<std::string> argWords = argv;
    std::vector<std::string> envWords = childEnvironment(options);
    std::vector<char *> args = pointers(argWords);
    std::vector<char *> env = pointers(envWords);

    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps these descriptors out of the executed program, which is left with the
    // copies dup2 makes, as those do not inherit the flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (options.errorOnTerminal) {
        close(errPipe[0]);
        close(errPipe[1]);
        // The controller takes the place of the read end and the terminal that of the write end,
        // so the code below treats both kinds of stream alike.
        errPipe[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (errPipe[0] < 0 || grantpt(errPipe[0]) != 0 || unlockpt(errPipe[0]) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        errPipe[1] = open(ptsname(errPipe[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (errPipe[1] < 0) {
            throw std::runtime_error("cannot open the pseudo-terminal");
        }
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        // Done before the change of user, so the folder is entered with this process's rights. A
        // relative program path is looked up from the new folder.
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        constexpr uid_t nobody = 65534;
        // The user goes last: once setuid has given up root, the groups could no longer be
        // changed.
        if (options.asUnprivilegedUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(125);
        }
        const auto fileSizeLimit = static_cast<rlim_t>(options.fileSizeLimitBytes);
        const rlimit fileSize{fileSizeLimit, fileSizeLimit};
        if (options.fileSizeLimitBytes > 0 && setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
            _exit(126);
        }
        // An ignored signal stays ignored across execve, unlike one with a handler, which would be
        // reset.
        for (const int ignored : options.ignoredSignals) {
            std::signal(ignored, SIG_IGN);
        }
        // A signal that dumps core leaves no file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit addressSpace{options.addressSpaceLimitBytes, options.addressSpaceLimitBytes};
        if (options.addressSpaceLimitBytes != 0 && setrlimit(RLIMIT_AS, &addressSpace) != 0) {
            _exit(126);
        }
        execve(program.c_str(), args.data(), env.data());
        // Reached only when execve fails; the caller sees exit status 127. _exit leaves alone the
        // stdio buffers copied from the parent, which exit would write out a second time.
        _exit(127);
    }
    // While the parent held a write end itself, the streams would never report their end and the
    // loop would run until the deadline.
    close(outPipe[1]);
    close(errPipe[1]);

    using Clock = std::chrono::steady_clock;
    ProcessResult result;
    bool stopPending = options.stopSignal > 0;
    // The latest possible time stands for "file not seen open yet", and the zero time in stoppedAt
    // for "no signal sent".
    Clock::time_point stopAt = Clock::time_point::max();
    Clock::time_point stoppedAt{};
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string *sinks[2] = {&result.out, &result.err};
    const double limitSeconds = scaledSeconds(options.timeoutSeconds);
    const Clock::time_point deadline =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds));
    // Counts the streams not yet at their end. The loop waits for these and not for the child's
    // exit, so a descendant that keeps a stream open prolongs it.
    int openPipes = 2;
    while (openPipes > 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            // On standard error, where the failing test's output shows it.
            std::fprintf(stderr,
                         "Ran out of time: waited %.0f s for %s to end and close its output, "
                         "then killed it\n",
                         limitSeconds, describeRun(program, argv).c_str());
            break;
        }
        if (stopPending && stopAt == Clock::time_point::max() &&
            holdsOpen(pid, options.stopOnceOpen)) {
            stopAt = Clock::now() + std::chrono::milliseconds(options.stopDelayMs);
        }
        if (stopPending && Clock::now() >= stopAt) {
            kill(pid, options.stopSignal);
            stoppedAt = Clock::now();
            stopPending = false;
        }
        constexpr int stopPollMs = 5;
        // No event tells that the child has opened the file, so a pending stop looks again every 5
        // ms. Otherwise a silent child wakes the loop once a second to check the deadline. Closed
        // streams are -1, which poll skips.
        if (poll(fds, 2, stopPending ? stopPollMs : 1000) < 0 && errno != EINTR) {
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // A hang-up can come with output still unread, so it too leads to a read; the stream
            // is closed only when read has nothing more to give.
            if (fds[k].fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP)) != 0) {
                char chunk[4096];
                const ssize_t got = read(fds[k].fd, chunk, sizeof chunk);
                if (got > 0) {
                    sinks[k]->append(chunk, static_cast<std::size_t>(got));
                } else if (got < 0 && errno == EINTR) {
                    continue;
                } else {
                    // Covers end of file and read errors alike: on Linux a pseudo-terminal's
                    // controller reports EIO, not end of file, once its terminal end is closed.
                    close(fds[k].fd);
                    fds[k].fd = -1;
                    --openPipes;
                }
            }
        }
    }
    for (pollfd &fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and gives the usage of this one child, where getrusage would add up
    // all children waited for so far.
    wait4(pid, &status, 0, &usage);
    if (stoppedAt != Clock::time_point{}) {
        result.secondsAfterStop = std::chrono::duration<double>(Clock::now() - stoppedAt).count();
    }
    result.peakResidentKib = usage.ru_maxrss;
    constexpr double microsecondsPerSecond = 1e6;
    // Whole seconds and microseconds are summed apart: 1 s plus 250,000 µs of user time and
    // 250,000 µs of system time give 1.5.
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
                            microsecondsPerSecond;
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

ProcessResult runFromVanishedFolder(const std::string &program,
                                    const std::vector<std::string> &argv,
                                    const ProcessOptions &options) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvanthe-vanished-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so pattern names the folder from here
    // on.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    const std::filesystem::path copy = std::filesystem::path(pattern) / "program";
    std::filesystem::copy_file(program, copy);
    // Must come before the removal: the open descriptor keeps the file's contents alive after its
    // name is gone.
    const int programFile = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    std::filesystem::remove_all(pattern);
    if (programFile < 0) {
        throw std::runtime_error("cannot open the copy of " + program);
    }
    // The descriptor is closed on exec, but the kernel has the file by then.
    const ProcessResult result =
        runProcess("/proc/self/fd/" + std::to_string(programFile), argv, options);
    close(programFile);
    return result;
}
