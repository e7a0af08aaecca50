/*
 * Stands between the code under test and SDL, the font renderer and drawGlyph, recording calls and
 * changing some of their results on request. Draws and blits gather in pending lists, and each
 * flip moves those lists into the per-frame records, so anything drawn after the last flip is not
 * yet in them. All state lives in function-local statics shared by the whole process, which is why
 * resetSeams has to run between tests.
 */
#include "sdl_seams.h"

#include "demo/strip.h"

#include <SDL_ttf.h>

namespace {

// The initial values are the normal behaviour: draws recorded, the real drawGlyph used, nobody
// watching. resetSeams assigns a fresh one to return to it.
struct DrawSeam {
    bool record = true;
    bool blitEveryGlyph = false;
    std::function<void(std::size_t, const SDL_Rect &)> observer;
    long realBlits = 0;
};

DrawSeam &drawSeam() {
    static DrawSeam seam;
    return seam;
}

std::string &refusedCharacters() {
    static std::string characters;
    return characters;
}

std::vector<SdlBlit> &pendingSdlBlits() {
    static std::vector<SdlBlit> blits;
    return blits;
}

std::vector<BlitRecord> &pendingBlits() {
    static std::vector<BlitRecord> blits;
    return blits;
}

FlipObserver &flipObserver() {
    static FlipObserver observer;
    return observer;
}

int &renderCount() {
    static int count = 0;
    return count;
}

} // namespace

std::vector<FrameEvent> &frameEvents() {
    static std::vector<FrameEvent> events;
    return events;
}

std::vector<FrameRecord> &frames() {
    static std::vector<FrameRecord> recorded;
    return recorded;
}

std::vector<std::vector<SdlBlit>> &sdlBlitsByFrame() {
    static std::vector<std::vector<SdlBlit>> recorded;
    return recorded;
}

int renderCalls() {
    return renderCount();
}

void resetSeams() {
    renderCount() = 0;
    frameEvents().clear();
    frames().clear();
    pendingBlits().clear();
    sdlBlitsByFrame().clear();
    pendingSdlBlits().clear();
    refusedCharacters().clear();
    flipObserver() = nullptr;
    drawSeam() = DrawSeam{};
}

long realBlits() {
    return drawSeam().realBlits;
}

void recordDraws(bool record) {
    drawSeam().record = record;
}

void observeDraws(std::function<void(std::size_t, const SDL_Rect &)> observer) {
    drawSeam().observer = std::move(observer);
}

void blitEveryGlyph() {
    drawSeam().blitEveryGlyph = true;
}

void refuseToRender(std::string characters) {
    refusedCharacters() = std::move(characters);
}

void observeFlips(FlipObserver observer) {
    flipObserver() = std::move(observer);
}

extern "C" {

int __wrap_SDL_Flip(SDL_Surface *screen) {
    // The observer runs first, while the frame's blits are still in the pending list; the move
    // below empties it.
    if (flipObserver()) {
        flipObserver()(screen, pendingBlits());
    }
    frameEvents().push_back({FrameEvent::Flip, screen, 0});
    frames().push_back({std::move(pendingBlits())});
    // A moved-from vector has no promised contents, so it is cleared before the next frame fills
    // it.
    pendingBlits().clear();
    sdlBlitsByFrame().push_back(std::move(pendingSdlBlits()));
    pendingSdlBlits().clear();
    return 0;
}

void __wrap_SDL_Delay(Uint32 ms) {
    frameEvents().push_back({FrameEvent::Delay, nullptr, ms});
}

int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
    ++drawSeam().realBlits;
    // A blit without a destination rectangle is counted but leaves no position to record.
    if (dstrect != nullptr) {
        // The position is noted before the real call, because SDL writes the clipped rectangle
        // back into dstrect.
        pendingSdlBlits().push_back({src, dstrect->x, dstrect->y});
    }
    return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

// drawGlyph has C linkage (strip.h), so its linker name is its own name on
// every target.
Sint32 __real_drawGlyph(GlyphStrip &strip, SDL_Surface *screen, std::size_t i, Sint32 x, Sint32 y);

Sint32 __wrap_drawGlyph(GlyphStrip &strip, SDL_Surface *screen, std::size_t i, Sint32 x, Sint32 y) {
    SDL_Rect &box = strip.boxes[i];
    Sint32 advance = 0;
    if (drawSeam().blitEveryGlyph) {
        // The cast keeps the low 16 bits: an x of 65541 becomes 5.
        box.x = static_cast<Sint16>(x);
        box.y = static_cast<Sint16>(y);
        // Read before the blit, which may overwrite the box's width with the visible part: a glyph
        // 20 wide with 5 columns showing must still advance by 20.
        advance = box.w;
        if (strip.glyphs[i] != nullptr) {
            // This names SDL_UpperBlit, so it passes through the wrapper above and is counted and
            // recorded there as well.
            SDL_BlitSurface(strip.glyphs[i], nullptr, screen, &box);
        }
        // And the erase looks at every box, as if nothing were known of them.
        strip.shownFrom = 0;
        strip.shownTo = strip.glyphCount;
    } else {
        advance = __real_drawGlyph(strip, screen, i, x, y);
    }
    // Recorded after the draw, so that box holds what the draw left in it, while x and y are still
    // the position asked for.
    if (drawSeam().record && strip.glyphs[i] != nullptr) {
        pendingBlits().push_back(
            {strip.glyphs[i], static_cast<Sint16>(x), static_cast<Sint16>(y), box});
    }
    if (drawSeam().observer) {
        drawSeam().observer(i, box);
    }
    return advance;
}

SDL_Surface *__real_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg);

SDL_Surface *__wrap_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg) {
    ++renderCount();
    // Only a text of exactly one character can be refused: with "a" refused, "a" gives no image
    // but "ab" is still rendered.
    if (text[0] != '\0' && text[1] == '\0' &&
        refusedCharacters().find(text[0]) != std::string::npos) {
        // Sets a reason, as a failing renderer would, for a caller that reads SDL_GetError.
        SDL_SetError("refused by the test");
        return nullptr;
    }
    return __real_TTF_RenderText_Blended(font, text, fg);
}
}
