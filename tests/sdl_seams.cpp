/*
 * Keeps flips and delays in one list, so a test can read back their order, and hands the screen to
 * an observer while its pixels are still those of that flip. The list, observer and refused
 * characters last as long as the process, so they carry over between tests until reset.
 */
#include "sdl_seams.h"

#include <SDL_ttf.h>

namespace {

std::function<void(SDL_Surface *)> &flipObserver() {
    static std::function<void(SDL_Surface *)> observer;
    return observer;
}

std::string &refusedCharacters() {
    static std::string characters;
    return characters;
}

} // namespace

std::vector<FrameEvent> &frameEvents() {
    static std::vector<FrameEvent> events;
    return events;
}

void onFlip(std::function<void(SDL_Surface *)> observer) {
    flipObserver() = std::move(observer);
}

void refuseToRender(std::string characters) {
    refusedCharacters() = std::move(characters);
}

extern "C" {

int __wrap_SDL_Flip(SDL_Surface *screen) {
    if (flipObserver()) {
        flipObserver()(screen);
    }
    frameEvents().push_back({FrameEvent::Flip, screen, 0});
    return 0;
}

void __wrap_SDL_Delay(Uint32 ms) {
    frameEvents().push_back({FrameEvent::Delay, nullptr, ms});
}

SDL_Surface *__real_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg);

SDL_Surface *__wrap_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg) {
    // Only one-byte strings are refused: with "e" chosen, "e" gives null but "el" is still drawn.
    if (text[0] != '\0' && text[1] == '\0' &&
        refusedCharacters().find(text[0]) != std::string::npos) {
        SDL_SetError("refused by the test");
        return nullptr;
    }
    return __real_TTF_RenderText_Blended(font, text, fg);
}
}
