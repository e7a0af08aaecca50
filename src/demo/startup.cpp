#include "startup.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
    //
    // On SDL 3 (sdl12-compat over sdl2-compat) that is not enough:
    // sdl12-compat opens its window ready for OpenGL whenever OpenGL is SDL's
    // first renderer, whichever renderer is then chosen, and SDL 3 loads the
    // GL library and picks a GL visual for it. With an OpenGL library that
    // SDL cannot load, that window fails and sdl12-compat opens a plain one.
    // Only when the user has chosen no presentation: one who asks for
    // OpenGL gets it. SDL 2 and the classic SDL 1.2 know no such setting.
    constexpr bool replaceExisting = false;
    const bool usersOwnPresentation = std::getenv("SDL_RENDER_DRIVER") != nullptr ||
                                      std::getenv("SDL_FRAMEBUFFER_ACCELERATION") != nullptr;
    setEnvironmentVariable("SDL_RENDER_DRIVER", "software", replaceExisting);
    setEnvironmentVariable("SDL_FRAMEBUFFER_ACCELERATION", "0", replaceExisting);
    if (!usersOwnPresentation) {
        constexpr const char *noOpenGlLibrary = "none";
        setEnvironmentVariable("SDL_OPENGL_LIBRARY", noOpenGlLibrary, replaceExisting);
    }
}
