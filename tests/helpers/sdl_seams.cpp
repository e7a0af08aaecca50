#include "sdl_seams.h"

#include <SDL_ttf.h>

namespace {

std::string &refusedCharacters() {
    static std::string characters;
    return characters;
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

int renderCalls() {
    return renderCount();
}

void resetSeams() {
    renderCount() = 0;
    frameEvents().clear();
    frames().clear();
    pendingBlits().clear();
    refusedCharacters().clear();
    flipObserver() = nullptr;
}

void refuseToRender(std::string characters) {
    refusedCharacters() = std::move(characters);
}

void observeFlips(FlipObserver observer) {
    flipObserver() = std::move(observer);
}

extern "C" {

int __wrap_SDL_Flip(SDL_Surface *screen) {
    if (flipObserver()) {
        flipObserver()(screen, pendingBlits());
    }
    frameEvents().push_back({FrameEvent::Flip, screen, 0});
    frames().push_back({std::move(pendingBlits())});
    pendingBlits().clear();
    return 0;
}

void __wrap_SDL_Delay(Uint32 ms) {
    frameEvents().push_back({FrameEvent::Delay, nullptr, ms});
}

int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
    BlitRecord blit{src, dstrect->x, dstrect->y, {}};
    const int result = __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
    blit.drawn = *dstrect;
    pendingBlits().push_back(blit);
    return result;
}

SDL_Surface *__real_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg);

SDL_Surface *__wrap_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg) {
    ++renderCount();
    if (text[0] != '\0' && text[1] == '\0' &&
        refusedCharacters().find(text[0]) != std::string::npos) {
        SDL_SetError("refused by the test");
        return nullptr;
    }
    return __real_TTF_RenderText_Blended(font, text, fg);
}
}
