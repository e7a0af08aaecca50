#include "startup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Resolves the link the kernel keeps to the running program's file.
bool readProgramPath(std::string &path) {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return false;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            path = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

bool enterDirectoryOf(const char *programPath) {
    const std::string path = programPath;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        errno = ENOENT;
        return false;
    }
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    return chdir(directory.c_str()) == 0;
}

bool enterProgramDirectory() {
    std::string path;
    return readProgramPath(path) && enterDirectoryOf(path.c_str());
}

void reportStartUpFailure(const char *programName) {
    std::fprintf(stderr, "%s: cannot enter the program's directory: %s\n", programName,
                 std::strerror(errno));
}

void preferSoftwarePresentation() {
    // By default SDL2 shows each flip through OpenGL: the screen is copied
    // into a texture that the GL renderer draws into the window. Without a
    // graphics card (a virtual machine, a remote desktop, a virtual display)
    // Mesa rasterises that in software, at several milliseconds of processor
    // time a frame, and the run lasts a quarter longer. SDL2's own software
    // renderer shows the same pixels for about 1.5 ms, provided the window
    // is shown as a plain X image too and not through a GL texture (the
    // framebuffer setting). A value the user has set is kept.
    constexpr int keepExisting = 0;
    setenv("SDL_RENDER_DRIVER", "software", keepExisting);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", keepExisting);
}
