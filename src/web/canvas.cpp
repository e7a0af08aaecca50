#include "canvas.h"

#include <emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int canvasDepth = 32;
constexpr std::size_t bytesPerCanvasPixel = 4;
constexpr std::uint8_t opaque = 255;

// Puts WIDTH x HEIGHT pixels of RGBA bytes into the page's canvas, then tells
// the page that a frame was shown.
EM_JS(void, putOnCanvas, (const std::uint8_t *rgba, int width, int height), {
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    if (Module.onFrameShown) {
        Module.onFrameShown();
    }
});

// The screen's pixels as RGBA bytes, read through the format's masks.
bool copyScreen(SDL_Surface *screen, std::vector<std::uint8_t> &rgba) {
    const SDL_PixelFormat &format = *screen->format;
    if (format.BytesPerPixel != 4 || (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0)) {
        return false;
    }
    const auto width = static_cast<std::size_t>(screen->w);
    rgba.resize(width * static_cast<std::size_t>(screen->h) * bytesPerCanvasPixel);
    const auto *rows = static_cast<const Uint8 *>(screen->pixels);
    std::uint8_t *out = rgba.data();
    for (int y = 0; y < screen->h; ++y) {
        const auto *row = static_cast<const Uint32 *>(
            static_cast<const void *>(rows + static_cast<std::size_t>(y) * screen->pitch));
        for (std::size_t x = 0; x < width; ++x) {
            const Uint32 p = row[x];
            *out++ =
                static_cast<std::uint8_t>(((p & format.Rmask) >> format.Rshift) << format.Rloss);
            *out++ =
                static_cast<std::uint8_t>(((p & format.Gmask) >> format.Gshift) << format.Gloss);
            *out++ =
                static_cast<std::uint8_t>(((p & format.Bmask) >> format.Bshift) << format.Bloss);
            *out++ = opaque;
        }
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    return true;
}

void copyThenPause(SDL_Surface *screen, void *context) {
    auto &canvas = *static_cast<Canvas *>(context);
    const double shownAtMs = emscripten_get_now();
    if (!copyScreen(screen, canvas.rgba)) {
        std::printf("The screen's pixels cannot be read at 32 bits\n");
        std::exit(-1);
    }
    putOnCanvas(canvas.rgba.data(), screen->w, screen->h);
    SDL_Flip(screen);
    // A flip hands the frame over at once; the copy into the canvas takes a
    // few milliseconds, which come off the pause so that the frames follow
    // each other as fast as on a desktop.
    const double pauseMs = static_cast<double>(frameDelayMs) - (emscripten_get_now() - shownAtMs);
    emscripten_sleep(pauseMs > 0 ? static_cast<unsigned>(std::lround(pauseMs)) : 0);
}

} // namespace

ScreenOutput canvasOutput(Canvas &canvas) {
    return {canvasDepth, true, copyThenPause, &canvas};
}
