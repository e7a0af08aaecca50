#include "startup.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

bool enterDirectoryOf(const char *programPath) {
    const std::string path = programPath;
    const std::size_t separator = path.find_last_of(pathSeparators);
    if (separator == std::string::npos) {
        errno = ENOENT;
        return false;
    }
    // With its separator, the folder is also a root ("/", "C:\\") as it must be.
    return changeDirectory(path.substr(0, separator + 1));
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
    constexpr bool replaceExisting = false;
    setEnvironmentVariable("SDL_RENDER_DRIVER", "software", replaceExisting);
    setEnvironmentVariable("SDL_FRAMEBUFFER_ACCELERATION", "0", replaceExisting);
}
