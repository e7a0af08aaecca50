#include "display.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The window's title, and its name where the window is shown as an icon.
constexpr const char *windowTitle = "orvanthe";

// Names the failing call and appends SDL's error text, which the font engine
// reports through too. The SDL messages end with a line feed, the font
// engine's do not.
[[noreturn]] void failSetUp(const char *call, const char *ending) {
    std::printf("%s error: %s%s", call, SDL_GetError(), ending);
    std::exit(-1);
}

void flipThenPause(SDL_Surface *screen, void *) {
    SDL_Flip(screen);
    takeWindowMessages();
    SDL_Delay(frameDelayMs);
}

} // namespace

const ScreenOutput onDisplay = {
    .depth = displayDepth, .hideCursor = false, .showFrame = flipThenPause, .context = nullptr};

DisplayState openDisplay(const char *fontPath, int pointSize, const ScreenOutput &output) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        failSetUp("SDL_Init", "\n");
    }
    // From here on every way out of the process shuts SDL down.
    std::atexit(SDL_Quit);

    DisplayState display{};
    display.output = output;
    display.screen = SDL_SetVideoMode(screenWidth, screenHeight, output.depth, screenFlags);
    if (display.screen == nullptr) {
        failSetUp("SDL_SetVideoMode", "\n");
    }
    SDL_WM_SetCaption(windowTitle, windowTitle);
    if (output.hideCursor) {
        SDL_ShowCursor(SDL_DISABLE);
    }
    if (TTF_Init() != 0) {
        failSetUp("TTF_Init", "");
    }
    display.font = TTF_OpenFont(fontPath, pointSize);
    if (display.font == nullptr) {
        failSetUp("TTF_OpenFont", "");
    }
    display.clearPixel = SDL_MapRGB(display.screen->format, 0, 0, 0);
    // Only the glyphs' boxes are erased from here on, so the screen must
    // start black: the SDL2-backed build hands it over uncleared.
    SDL_FillRect(display.screen, nullptr, display.clearPixel);
    return display;
}

void presentFrame(const DisplayState &display) {
    display.output.showFrame(display.screen, display.output.context);
}

void closeDisplay(DisplayState &display) {
    TTF_CloseFont(display.font);
    display.font = nullptr;
    TTF_Quit();
    SDL_Quit();
    display.screen = nullptr;
}
