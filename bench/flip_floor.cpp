// The flip-and-pause floor: the demo's screen, and as many frames as the
// demo's run shows, each a flip and the frame pause with nothing drawn. No
// run of the demo on the same display can be shorter; the difference is the
// demo's own overhead.
#include "demo/display.h"
#include "demo/rise.h"
#include "demo/startup.h"
#include "demo/strip.h"
#include "demo/wave.h"

#include <cstdio>

namespace {

void countFrame(SDL_Surface *, void *context) {
    ++*static_cast<int *>(context);
}

// The frames of the demo's run: its rise and its wave played over no glyphs
// at all (their lengths do not depend on the text), each frame counted and
// none shown.
int framesPerRun(SDL_Surface *screen) {
    int frames = 0;
    const ScreenOutput counting = {onDisplay.depth, onDisplay.hideCursor, countFrame, &frames};
    const DisplayState display = {screen, nullptr, 0, counting};
    GlyphStrip noGlyphs = {};
    runWavePhase(noGlyphs, display, runRisePhase(noGlyphs, display));
    return frames;
}

} // namespace

int main(int, char **) {
    preferSoftwarePresentation();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("SDL_Init error: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface *screen = SDL_SetVideoMode(screenWidth, screenHeight, onDisplay.depth, screenFlags);
    if (screen == nullptr) {
        std::printf("SDL_SetVideoMode error: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const int frames = framesPerRun(screen);
    for (int frame = 0; frame < frames; ++frame) {
        onDisplay.showFrame(screen, onDisplay.context);
    }
    SDL_Quit();
    return 0;
}
