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
    // By default SDL2 hands every flip to OpenGL twice over: its renderer
    // draws the screen as a texture, and the window it draws into is itself
    // presented as a texture. Without a graphics card (a virtual machine, a
    // remote desktop, a virtual display) Mesa rasterises both in software, at
    // about 17 ms of processor time a frame. SDL2's software renderer writing
    // straight into the window's shared X image shows the same pixels for
    // about 1.5 ms. A value the user has set is kept.
    constexpr int keepExisting = 0;
    setenv("SDL_RENDER_DRIVER", "software", keepExisting);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", keepExisting);
}
