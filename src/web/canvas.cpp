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
// The status of a run that the page ended early to start another.
constexpr int stoppedStatus = 0;

// Puts the rectangle LEFT, TOP, WIDTH, HEIGHT of the screen's RGBA bytes into
// the page's canvas (nothing when it is empty), then tells the page that a
// frame was shown. The bytes are read in place through one image kept for
// the whole run, made again only when the program's memory has grown and
// moved them. The canvas is opaque, as every frame is, and desynchronized:
// each frame goes to the screen on its own, without a rendering update of
// the whole page, which costs the browser a good part of its work.
EM_JS(void, putOnCanvas,
      (const std::uint8_t *rgba, int screenWidth, int screenHeight, int left, int top, int width,
       int height),
      {
          if (width > 0) {
              if (!Module.canvasContext) {
                  Module.canvasContext =
                      Module.canvas.getContext('2d', {alpha : false, desynchronized : true});
              }
              let image = Module.canvasImage;
              if (!image || image.data.buffer != HEAPU8.buffer || image.data.byteOffset != rgba) {
                  const pixels =
                      new Uint8ClampedArray(HEAPU8.buffer, rgba, screenWidth * screenHeight * 4);
                  image = Module.canvasImage = new ImageData(pixels, screenWidth, screenHeight);
              }
              Module.canvasContext.putImageData(image, 0, 0, left, top, width, height);
          }
          if (Module.onFrameShown) {
              Module.onFrameShown();
          }
      });

// Whether the run is to wait after this frame: while the page is hidden, or
// while the visitor has paused it (the page's Module.paused).
EM_JS(bool, runIsHeld, (), { return document.hidden || Boolean(Module.paused); });

// Whether the page has asked for the run to end here (Module.stopped), to
// start another.
EM_JS(bool, runIsStopped, (), { return Boolean(Module.stopped); });

// Returns when the run is neither hidden nor paused, the program's thread
// given back to the browser meanwhile. The page calls Module.goOn after it
// has changed Module.paused or Module.stopped. The wake-up goes through the
// program's own callback wrapper, as emscripten_sleep's does, which ends the
// program once its main function has returned.
EM_JS(void, waitWhileHeld, (), {
    Asyncify.handleSleep(function(wakeUp) {
        function goOnIfFree() {
            if (Module.stopped || (!document.hidden && !Module.paused)) {
                document.removeEventListener('visibilitychange', goOnIfFree);
                Module.goOn = null;
                callUserCallback(wakeUp);
            }
        }
        document.addEventListener('visibilitychange', goOnIfFree);
        Module.goOn = goOnIfFree;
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

// The rectangle's pixels as RGBA bytes into their place in the screen's
// RGBA copy, and the same pixels kept as shown.
void copyRect(const SDL_Surface *screen, const PixelRect &rect, Canvas &canvas) {
    const SDL_PixelFormat &format = *screen->format;
    const auto width = static_cast<std::size_t>(screen->w);
    const std::size_t pixelCount = width * static_cast<std::size_t>(screen->h);
    canvas.shown.resize(pixelCount);
    canvas.rgba.resize(pixelCount * bytesPerCanvasPixel);
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        const Uint32 *row = screenRow(screen, y) + rect.left;
        const std::size_t start =
            static_cast<std::size_t>(y) * width + static_cast<std::size_t>(rect.left);
        std::memcpy(canvas.shown.data() + start, row,
                    static_cast<std::size_t>(rect.width) * sizeof *row);
        std::uint8_t *out = canvas.rgba.data() + start * bytesPerCanvasPixel;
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
    putOnCanvas(canvas.rgba.data(), screen->w, screen->h, rect.left, rect.top, rect.width,
                rect.height);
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
    if (runIsHeld() && !runIsStopped()) {
        waitWhileHeld();
    }
    if (runIsStopped()) {
        std::exit(stoppedStatus);
    }
}

} // namespace

ScreenOutput canvasOutput(Canvas &canvas) {
    return offScreenOutput(copyThenPause, &canvas);
}
