#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t newFileMode = 0666;

bool fail(OutputFile &output, const char *reason) {
    output.failure = reason;
    return false;
}

bool failFromErrno(OutputFile &output) {
    return fail(output, std::strerror(errno));
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A file system that cannot sync a file says so with EINVAL; there is
// nothing more to wait for then.
bool syncToDisk(int descriptor) {
    return fsync(descriptor) == 0 || errno == EINVAL;
}

} // namespace

bool resolveOutputPath(const char *path, std::string &absolute) {
    if (path[0] == '/') {
        absolute = path;
        return true;
    }
    std::string directory(PATH_MAX, '\0');
    while (getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE) {
            return false;
        }
        directory.resize(directory.size() * 2);
    }
    directory.resize(std::strlen(directory.c_str()));
    absolute = directory + (directory == "/" ? "" : "/") + path;
    return true;
}

bool createOutputFile(OutputFile &output, const std::string &path) {
    output = OutputFile{};
    output.path = path;
    struct stat existing = {};
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        return fail(output,
                    S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    const std::size_t slash = path.rfind('/');
    std::string pattern = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return failFromErrno(output);
    }
    output.temporaryPath = pattern;
    if (fchmod(descriptor, newFileMode & ~currentUmask()) != 0) {
        const int reason = errno;
        close(descriptor);
        discardOutputFile(output);
        errno = reason;
        return failFromErrno(output);
    }
    output.file = fdopen(descriptor, "wb");
    if (output.file == nullptr) {
        const int reason = errno;
        close(descriptor);
        discardOutputFile(output);
        errno = reason;
        return failFromErrno(output);
    }
    return true;
}

bool commitOutputFile(OutputFile &output) {
    // A write that failed earlier leaves the error flag set, whatever errno
    // now holds.
    errno = EIO;
    bool ok = std::ferror(output.file) == 0 && std::fflush(output.file) == 0 &&
              syncToDisk(fileno(output.file));
    int reason = errno;
    if (std::fclose(output.file) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    output.file = nullptr;
    if (ok && std::rename(output.temporaryPath.c_str(), output.path.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        discardOutputFile(output);
        errno = reason;
        return failFromErrno(output);
    }
    output.committed = true;
    return true;
}

void discardOutputFile(const OutputFile &output) {
    if (!output.committed && !output.temporaryPath.empty()) {
        unlink(output.temporaryPath.c_str());
    }
}
