/*
 * Prepares a windowless SDL run and guards direct reads of its screen: a reader calls
 * lockScreenPixels first and, only after that returned true, unlockScreenPixels.
 */
#include "off_screen.h"

#include "platform/platform.h"

namespace {

constexpr int offScreenDepth = 32;
constexpr int bytesPerOffScreenPixel = 4;

} // namespace

ScreenOutput offScreenOutput(void (*showFrame)(SDL_Surface *screen, void *context), void *context) {
    // Nothing else would show the screen, and a driver is found only by name.
    constexpr bool replace = true;
    setEnvironmentVariable("SDL_VIDEODRIVER", "dummy", replace);
    return {
        .depth = offScreenDepth, .hideCursor = true, .showFrame = showFrame, .context = context};
}

bool lockScreenPixels(SDL_Surface *screen) {
    // The depth test comes first, so a screen refused for it is never left locked.
    return screen->format->BytesPerPixel == bytesPerOffScreenPixel &&
           (!SDL_MUSTLOCK(screen) || SDL_LockSurface(screen) == 0);
}

void unlockScreenPixels(SDL_Surface *screen) {
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
}
