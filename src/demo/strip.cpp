#include "strip.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const SDL_Color titleColor = {242, 91, 9, 0};

namespace {

// All glyph images together may take this much memory. At sizes of thousands
// of points a single image takes hundreds of MiB, and a text of many distinct
// bytes would need more than the machine has; a glyph that no longer fits is
// left out, as one the font engine could not render.
constexpr std::uint64_t glyphImageBudgetBytes = std::uint64_t{1} << 30;
constexpr std::uint64_t glyphBytesPerPixel = 4;

// Renders one byte alone, unless its image would take the budget past its
// end; what it takes is added to imageBytes.
SDL_Surface *renderWithinBudget(TTF_Font *font, char byte, std::uint64_t &imageBytes) {
    const char character[2] = {byte, '\0'};
    int width = 0;
    int height = 0;
    if (TTF_SizeText(font, character, &width, &height) != 0 || width < 0 || height < 0) {
        return nullptr;
    }
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * glyphBytesPerPixel;
    if (bytes > glyphImageBudgetBytes - imageBytes) {
        return nullptr;
    }
    SDL_Surface *glyph = TTF_RenderText_Blended(font, character, titleColor);
    if (glyph != nullptr) {
        imageBytes += bytes;
    }
    return glyph;
}

// Blits glyph into the box; kept out of line, so that drawGlyph's path for a
// glyph off the screen sets up no call.
[[gnu::noinline]] void blitGlyph(SDL_Surface *glyph, SDL_Surface *screen, SDL_Rect &box) {
    SDL_BlitSurface(glyph, nullptr, screen, &box);
}

template <typename T> T *reserveArray(std::size_t count) {
    auto *array = static_cast<T *>(std::malloc(count * sizeof(T)));
    if (array == nullptr) {
        std::printf("malloc error: no memory for a strip of %zu glyphs\n", count);
        std::exit(-1);
    }
    return array;
}

} // namespace

GlyphStrip allocateStrip(const char *text) {
    GlyphStrip strip{};
    strip.glyphCount = std::strlen(text);
    // An empty text reserves nothing, so a null array there is no failure.
    if (strip.glyphCount > 0) {
        strip.glyphs = reserveArray<SDL_Surface *>(strip.glyphCount);
        strip.boxes = reserveArray<SDL_Rect>(strip.glyphCount);
    }
    return strip;
}

void buildStrip(GlyphStrip &strip, TTF_Font *font, const char *text) {
    // Left at 0 x 0 should the measuring fail.
    strip.textWidth = 0;
    strip.textHeight = 0;
    TTF_SizeText(font, text, &strip.textWidth, &strip.textHeight);

    // Equal bytes look the same: each byte value is rendered once, at its first
    // entry, and every later entry of that byte takes a reference on the same
    // image. A byte that gave no image is not tried again.
    constexpr std::size_t byteValueCount = 256;
    SDL_Surface *imageOfByte[byteValueCount] = {};
    bool renderedByte[byteValueCount] = {};
    std::uint64_t imageBytes = 0;
    strip.widestImage = 0;
    strip.tallestImage = 0;
    strip.everyEntryHasAnImage = true;
    strip.shownFrom = 0;
    strip.shownTo = strip.glyphCount;
    for (std::size_t i = 0; i < strip.glyphCount; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        SDL_Surface *glyph = imageOfByte[byte];
        if (!renderedByte[byte]) {
            glyph = renderWithinBudget(font, text[i], imageBytes);
            imageOfByte[byte] = glyph;
            renderedByte[byte] = true;
        } else if (glyph != nullptr) {
            ++glyph->refcount;
        }
        strip.glyphs[i] = glyph;
        SDL_Rect &box = strip.boxes[i];
        box.x = 0;
        box.y = 0;
        box.w = glyph != nullptr ? static_cast<Uint16>(glyph->w) : 0;
        box.h = glyph != nullptr ? static_cast<Uint16>(glyph->h) : 0;
        if (glyph != nullptr) {
            strip.widestImage = std::max(strip.widestImage, glyph->w);
            strip.tallestImage = std::max(strip.tallestImage, glyph->h);
        } else {
            strip.everyEntryHasAnImage = false;
        }
    }
}

namespace {

// Whether an image of width x height at left, top lies wholly outside clip.
bool liesOutside(int left, int top, int width, int height, const SDL_Rect &clip) {
    return left >= clip.x + clip.w || left + width <= clip.x || top >= clip.y + clip.h ||
           top + height <= clip.y;
}

// A box 0 wide or 0 high covers no pixel.
bool coversPixels(const SDL_Rect &box) {
    return box.w > 0 && box.h > 0;
}

} // namespace

Sint32 drawGlyph(GlyphStrip &strip, SDL_Surface *screen, std::size_t i, Sint32 x, Sint32 y) {
    SDL_Rect &box = strip.boxes[i];
    const Sint32 advance = box.w;
    box.x = static_cast<Sint16>(x);
    box.y = static_cast<Sint16>(y);
    // Most glyphs of a long text lie off the screen in every frame. For one
    // whose image lies wholly outside the screen's clip rectangle the blit
    // would draw nothing, and the box is left 0 x 0 where the glyph was
    // placed. Where even the largest image would lie outside, the glyph's own
    // is not read: that spares a long text's frame most of its memory reads.
    // A glyph that may show goes to the blit.
    const SDL_Rect &clip = screen->clip_rect;
    const bool outsideWhateverItsImage =
        strip.everyEntryHasAnImage &&
        liesOutside(box.x, box.y, strip.widestImage, strip.tallestImage, clip);
    SDL_Surface *glyph = outsideWhateverItsImage ? nullptr : strip.glyphs[i];
    if (!outsideWhateverItsImage && glyph == nullptr) {
        return advance;
    }
    if (outsideWhateverItsImage || liesOutside(box.x, box.y, glyph->w, glyph->h, clip)) {
        box.w = 0;
        box.h = 0;
    } else {
        blitGlyph(glyph, screen, box);
        if (coversPixels(box)) {
            strip.shownFrom = std::min(strip.shownFrom, i);
            strip.shownTo = std::max(strip.shownTo, i + 1);
        }
    }
    return advance;
}

void eraseStrip(GlyphStrip &strip, const DisplayState &display) {
    // Only the boxes that the last frame showed can cover anything: of a long
    // text those are few, and the range they lie in is narrowed to them here.
    std::size_t shownFrom = strip.glyphCount;
    std::size_t shownTo = 0;
    for (std::size_t i = strip.shownFrom; i < strip.shownTo; ++i) {
        SDL_Rect &box = strip.boxes[i];
        // Skipping an empty box also keeps its position, which some SDL
        // builds overwrite when asked to fill nothing.
        if (coversPixels(box)) {
            SDL_FillRect(display.screen, &box, display.clearPixel);
            shownFrom = std::min(shownFrom, i);
            shownTo = i + 1;
        }
    }
    strip.shownFrom = shownFrom;
    strip.shownTo = shownTo;
}

void releaseStrip(GlyphStrip &strip) {
    // Each entry drops its own reference; a shared image goes with the last.
    for (std::size_t i = 0; i < strip.glyphCount; ++i) {
        SDL_FreeSurface(strip.glyphs[i]);
    }
    std::free(static_cast<void *>(strip.glyphs));
    std::free(strip.boxes);
    strip = GlyphStrip{};
}
