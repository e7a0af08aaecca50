#pragma once

// What every frame of a run must show, judged from where its glyphs were
// drawn and what their images hold, not from the drawing code: the title
// colour wherever the glyph drawn last there is opaque, and black outside
// every rectangle drawn in the frame, so that nothing is left of the frames
// before it.
#include "sdl_seams.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline constexpr std::uint32_t titleRgb = 0xF25B09; // 242, 91, 9

struct FrameVerdict {
    long opaquePixels = 0; // glyph pixels that had to show the title colour
    std::string fault;     // the first pixel found wrong, empty when none
};

namespace frame_judging {

inline bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (const int shift : {16, 8, 0}) {
        const int difference =
            static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (std::abs(difference) > tolerance) {
            return false;
        }
    }
    return true;
}

// Glyph images are 32 bits with an alpha channel.
inline bool opaqueAt(const SDL_Surface *image, int x, int y) {
    const auto *row = static_cast<const Uint8 *>(image->pixels) + y * image->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32 *>(row)[x];
    return (pixel & image->format->Amask) == image->format->Amask;
}

inline std::string describe(const char *what, int x, int y, std::uint32_t rgb) {
    char text[120];
    std::snprintf(text, sizeof text, "%s at %d,%d shows 0x%06X", what, x, y,
                  static_cast<unsigned>(rgb));
    return text;
}

} // namespace frame_judging

// Where the channels lie in a pixel of 32 bits.
struct PixelLayout {
    Uint32 redMask, greenMask, blueMask;
    int redShift, greenShift, blueShift;
};

inline constexpr PixelLayout rgbLayout = {0xFF0000, 0x00FF00, 0x0000FF, 16, 8, 0};

// Judges pixels of 32 bits, row by row, pitch pixels apart; each channel may
// be off by up to tolerance.
inline FrameVerdict judgeFrame(const Uint32 *pixels, int width, int height, int pitch,
                               const PixelLayout &layout, const std::vector<BlitRecord> &blits,
                               int tolerance = 0) {
    using namespace frame_judging;
    const Uint32 colorBits = layout.redMask | layout.greenMask | layout.blueMask;
    const auto rgbAt = [&](int x, int y) {
        const Uint32 pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                                    static_cast<std::size_t>(x)];
        return ((pixel & layout.redMask) >> layout.redShift) << 16 |
               ((pixel & layout.greenMask) >> layout.greenShift) << 8 |
               (pixel & layout.blueMask) >> layout.blueShift;
    };
    FrameVerdict verdict;
    std::vector<std::uint8_t> drawn(static_cast<std::size_t>(width * height), 0);
    // From the last blit back: only the topmost glyph at a pixel is sure to
    // show its colour exactly, since blending over another glyph may round.
    for (auto blit = blits.rbegin(); blit != blits.rend(); ++blit) {
        const SDL_Rect &rect = blit->drawn;
        // Where the visible part starts in the image: the blit cut off what
        // lay beyond the screen's top and left edges.
        const int imageLeft = rect.x - blit->x;
        const int imageTop = rect.y - blit->y;
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            for (int x = rect.x; x < rect.x + rect.w; ++x) {
                std::uint8_t &covered = drawn[static_cast<std::size_t>(y * width + x)];
                const bool topmost = covered == 0;
                covered = 1;
                if (!topmost ||
                    !opaqueAt(blit->image, imageLeft + x - rect.x, imageTop + y - rect.y)) {
                    continue;
                }
                ++verdict.opaquePixels;
                const std::uint32_t rgb = rgbAt(x, y);
                if (verdict.fault.empty() && !near(rgb, titleRgb, tolerance)) {
                    verdict.fault = describe("an opaque glyph pixel", x, y, rgb);
                }
            }
        }
    }
    for (int y = 0; y < height && verdict.fault.empty(); ++y) {
        const Uint32 *row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        const std::uint8_t *drawnRow = drawn.data() + static_cast<std::size_t>(y * width);
        // Most of the screen is black, outside every glyph: look closer only
        // at a row that holds some other pixel there.
        bool suspect = false;
        for (int x = 0; x < width; ++x) {
            suspect |= drawnRow[x] == 0 && (row[x] & colorBits) != 0;
        }
        for (int x = 0; suspect && x < width; ++x) {
            if (drawnRow[x] == 0 && !near(rgbAt(x, y), 0, tolerance)) {
                verdict.fault = describe("a pixel outside the glyphs drawn", x, y, rgbAt(x, y));
                break;
            }
        }
    }
    return verdict;
}

// The same for a screen of 32 bits, exactly.
inline FrameVerdict judgeScreen(const SDL_Surface *screen, const std::vector<BlitRecord> &blits) {
    const SDL_PixelFormat &format = *screen->format;
    if (format.BytesPerPixel != 4) {
        return {0, "the screen is not of 32 bits"};
    }
    const PixelLayout layout = {format.Rmask,  format.Gmask,  format.Bmask,
                                format.Rshift, format.Gshift, format.Bshift};
    return judgeFrame(static_cast<const Uint32 *>(screen->pixels), screen->w, screen->h,
                      screen->pitch / 4, layout, blits);
}
