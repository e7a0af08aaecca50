/*
 * Builds a file under a temporary name and moves it onto its destination once the contents are on
 * disk. createOutputFile opens the stream that the caller writes through; commitOutputFile then
 * completes the file, or discardOutputFile abandons it. The OutputFile carries the state between
 * these calls, and a create or commit that returns false leaves its reason in failure.
 */
#include "output_file.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(OutputFile &output, const char *reason) {
    output.failure = reason;
    return false;
}

bool failFromErrno(OutputFile &output) {
    return fail(output, std::strerror(errno));
}

// Removes the temporary file and fails for reason, an errno value taken
// before the removal could change errno.
bool discardAndFail(OutputFile &output, int reason) {
    discardOutputFile(output);
    return fail(output, std::strerror(reason));
}

} // namespace

bool resolveOutputPath(const char *path, std::string &absolute) {
    if (isAbsolutePath(path)) {
        absolute = path;
        return true;
    }
    std::string directory;
    if (!readCurrentDirectory(directory)) {
        return false;
    }
    // The root directory already ends in a separator: "/" and "a.gif" give "/a.gif", while "/home"
    // and "a.gif" give "/home/a.gif".
    const bool endsInSeparator = directory.find_last_of(pathSeparators) == directory.size() - 1;
    absolute = directory + (endsInSeparator ? "" : "/") + path;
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
    // "/tmp/run.gif" gives "/tmp/.run.gif.XXXXXX": staying in the destination's directory keeps
    // the later rename within one file system.
    const std::size_t slash = path.find_last_of(pathSeparators);
    std::string pattern = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    const int descriptor = createTemporaryFile(pattern);
    if (descriptor < 0) {
        return failFromErrno(output);
    }
    output.temporaryPath = pattern;
    output.file = fdopen(descriptor, "wb");
    if (output.file == nullptr) {
        // A failed fdopen leaves the descriptor open, and closing it could change errno.
        const int reason = errno;
        close(descriptor);
        return discardAndFail(output, reason);
    }
    return true;
}

bool commitOutputFile(OutputFile &output) {
    // A write that failed earlier leaves the error flag set, whatever errno
    // now holds.
    errno = EIO;
    // The flush precedes the sync because a sync reaches only what has left the stream's buffer.
    bool ok = std::ferror(output.file) == 0 && std::fflush(output.file) == 0 &&
              syncToDisk(fileno(output.file));
    int reason = errno;
    // The stream is closed even after a failure, but then the earlier reason stands.
    if (std::fclose(output.file) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    output.file = nullptr;
    if (ok && !replaceFile(output.temporaryPath.c_str(), output.path.c_str())) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        return discardAndFail(output, reason);
    }
    output.committed = true;
    return true;
}

void discardOutputFile(const OutputFile &output) {
    if (!output.committed && !output.temporaryPath.empty()) {
        removeFile(output.temporaryPath.c_str());
    }
}
