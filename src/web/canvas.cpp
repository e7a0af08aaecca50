#include "canvas.h"

#include "off_screen/changed_rect.h"
#include "off_screen/off_screen.h"

#include <emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t bytesPerCanvasPixel = 4;
constexpr std::uint8_t opaque = 255;

// Hands the page the frame just drawn: the rectangle LEFT, TOP, WIDTH, HEIGHT
// of the screen that changed, as RGBA bytes row after row, read in place
// (nothing when it is empty). The program runs in a web worker of its own,
// which has no canvas: the worker posts a copy of the bytes to the page,
// which draws them into its canvas (see src/web/play-worker.js).
EM_JS(void, showFrame, (const std::uint8_t *rgba, int left, int top, int width, int height), {
    const pixels = width > 0 ? HEAPU8.subarray(rgba, rgba + width * height * 4) : null;
    Module.onFrameShown(pixels &&
                        {left : left, top : top, width : width, height : height, pixels : pixels});
});

// Whether the run is to wait after this frame: while the page is hidden, or
// while the visitor has paused it (Module.hidden and Module.paused, which the
// page posts to the worker).
EM_JS(bool, runIsHeld, (), { return Boolean(Module.hidden || Module.paused); });

// Returns when the run is neither hidden nor paused, the program's thread
// given back to the browser meanwhile. The worker calls Module.goOn after it
// has changed Module.hidden or Module.paused. The wake-up goes through the
// program's own callback wrapper, as emscripten_sleep's does, which ends the
// program once its main function has returned.
EM_JS(void, waitWhileHeld, (), {
    Asyncify.handleSleep(function(wakeUp) {
        Module.goOn = function() {
            if (!Module.hidden && !Module.paused) {
                Module.goOn = null;
                callUserCallback(wakeUp);
            }
        };
    });
});

// The rectangle of the screen that differs from what was last copied; the
// whole screen the first time; empty when nothing changed.
PixelRect rectToCopy(const SDL_Surface *screen, const std::vector<Uint32> &shown) {
    const auto width = static_cast<std::size_t>(screen->w);
    if (shown.size() != width * static_cast<std::size_t>(screen->h)) {
        return {0, 0, screen->w, screen->h};
    }
    const auto pitch = static_cast<std::size_t>(screen->pitch) / sizeof(Uint32);
    return changedRect(screenRow(screen, 0), pitch, shown.data(), screen->w, screen->h);
}

// The rectangle's pixels as RGBA bytes, row after row, and the same pixels
// kept in their place as shown.
void copyRect(const SDL_Surface *screen, const PixelRect &rect, Canvas &canvas) {
    const SDL_PixelFormat &format = *screen->format;
    const auto width = static_cast<std::size_t>(screen->w);
    canvas.shown.resize(width * static_cast<std::size_t>(screen->h));
    canvas.rgba.resize(static_cast<std::size_t>(rect.width) *
                       static_cast<std::size_t>(rect.height) * bytesPerCanvasPixel);
    std::uint8_t *out = canvas.rgba.data();
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        const Uint32 *row = screenRow(screen, y) + rect.left;
        const std::size_t start =
            static_cast<std::size_t>(y) * width + static_cast<std::size_t>(rect.left);
        std::memcpy(canvas.shown.data() + start, row,
                    static_cast<std::size_t>(rect.width) * sizeof *row);
        for (int x = 0; x < rect.width; ++x) {
            const Uint32 rgb = pixelRgb(format, row[x]);
            *out++ = static_cast<std::uint8_t>(rgb >> 16);
            *out++ = static_cast<std::uint8_t>(rgb >> 8);
            *out++ = static_cast<std::uint8_t>(rgb);
            *out++ = opaque;
        }
    }
}

void copyThenPause(SDL_Surface *screen, void *context) {
    auto &canvas = *static_cast<Canvas *>(context);
    const double shownAtMs = emscripten_get_now();
    if (!lockScreenPixels(screen)) {
        std::printf("The screen's pixels cannot be read at 32 bits\n");
        std::exit(-1);
    }
    const PixelRect rect = rectToCopy(screen, canvas.shown);
    copyRect(screen, rect, canvas);
    unlockScreenPixels(screen);
    showFrame(canvas.rgba.data(), rect.left, rect.top, rect.width, rect.height);
    SDL_Flip(screen);
    // Each frame is due frameDelayMs after the one before, so that the time
    // the copy and the drawing take comes off the pause and the frames follow
    // each other as on a desktop; a timer that fires a little late shortens
    // the next pause. A frame a whole period late (after a hidden page, a busy
    // browser) starts the count again instead of hurrying those after it.
    const bool onTime = canvas.nextFrameDueMs > 0 &&
                        shownAtMs < canvas.nextFrameDueMs + static_cast<double>(frameDelayMs);
    canvas.nextFrameDueMs =
        (onTime ? canvas.nextFrameDueMs : shownAtMs) + static_cast<double>(frameDelayMs);
    const double pauseMs = canvas.nextFrameDueMs - emscripten_get_now();
    emscripten_sleep(pauseMs > 0 ? static_cast<unsigned>(std::lround(pauseMs)) : 0);
    if (runIsHeld()) {
        waitWhileHeld();
    }
}

} // namespace

ScreenOutput canvasOutput(Canvas &canvas) {
    return offScreenOutput(copyThenPause, &canvas);
}
