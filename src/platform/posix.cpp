/*
 * Carries out the platform calls with POSIX and Linux system calls, mostly leaving errno as the
 * system set it. No state is kept here between calls; catchStopRequests changes the process's
 * signal handling, which endByStopRequest later undoes for one signal before raising it again.
 */
#include "platform.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr mode_t newFileMode = 0666;

mode_t currentUmask() {
    // The mask can be read only by setting it, so the second call puts it back. With 022, a new
    // file gets 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool takesDefaultAction(int signalNumber) {
    struct sigaction current = {};
    return sigaction(signalNumber, nullptr, &current) == 0 &&
           (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
}

} // namespace

const char pathSeparators[] = "/";

bool isAbsolutePath(const char *path) {
    return path[0] == '/';
}

void writeStandardStreamsVerbatim() {}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void setEnvironmentVariable(const char *name, const char *value, bool replace) {
    setenv(name, value, replace ? 1 : 0);
}

// Resolves the link the kernel keeps to the running program's file.
bool readProgramPath(std::string &path) {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return false;
        }
        // readlink adds no null and cuts a long path silently: a length equal to the buffer's may
        // be a cut path, so only a shorter one is taken.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            path = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool changeDirectory(const std::string &directory) {
    return chdir(directory.c_str()) == 0;
}

bool readCurrentDirectory(std::string &directory) {
    directory.assign(PATH_MAX, '\0');
    while (getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE) {
            return false;
        }
        directory.resize(directory.size() * 2);
    }
    // The null getcwd wrote ends the path; the padding after it must not stay in the string.
    directory.resize(std::strlen(directory.c_str()));
    return true;
}

int createTemporaryFile(std::string &pattern) {
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    // mkostemp gives the file 0600, whatever the umask.
    if (fchmod(descriptor, newFileMode & ~currentUmask()) != 0) {
        // close and unlink may overwrite errno, which must still tell why fchmod failed.
        const int reason = errno;
        close(descriptor);
        unlink(pattern.c_str());
        errno = reason;
        return -1;
    }
    return descriptor;
}

// A file system that cannot sync a file says so with EINVAL; there is
// nothing more to wait for then.
bool syncToDisk(int descriptor) {
    return fsync(descriptor) == 0 || errno == EINVAL;
}

bool replaceFile(const char *from, const char *to) {
    return std::rename(from, to) == 0;
}

void removeFile(const char *path) {
    unlink(path);
}

bool catchStopRequests(void (*stopRequested)(int request), bool keepIgnored) {
    struct sigaction stopAction = {};
    stopAction.sa_handler = stopRequested;
    sigemptyset(&stopAction.sa_mask);
    stopAction.sa_flags = SA_RESTART;
    bool caughtAny = false;
    for (const int signalNumber : stopSignals) {
        if (!keepIgnored || takesDefaultAction(signalNumber)) {
            // sigaction stands before the || so that it runs for every chosen signal, even after
            // one was caught.
            caughtAny = sigaction(signalNumber, &stopAction, nullptr) == 0 || caughtAny;
        }
    }
    return caughtAny;
}

void endByStopRequest(int request) {
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigaction(request, &defaultAction, nullptr);
    sigset_t signalOnly;
    sigemptyset(&signalOnly);
    sigaddset(&signalOnly, request);
    // A signal is blocked while its own handler runs; still blocked, the raise would only leave it
    // pending, and the process would go on to _Exit with a plain failure status.
    sigprocmask(SIG_UNBLOCK, &signalOnly, nullptr);
    std::raise(request);
    std::_Exit(EXIT_FAILURE);
}

void takeWindowMessages() {}

void ignoreFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}
