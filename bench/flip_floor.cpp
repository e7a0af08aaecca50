// The flip-and-pause floor: the demo's screen, and its 562 frames of a flip
// and the frame pause with nothing drawn. No run of the demo on the same
// display can be shorter; the difference is the demo's own overhead.
#include "demo/display.h"
#include "demo/startup.h"

#include <cstdio>

namespace {

constexpr int framesPerRun = 562; // the rise's 150 and the wave's 412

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
    for (int frame = 0; frame < framesPerRun; ++frame) {
        onDisplay.showFrame(screen, onDisplay.context);
    }
    SDL_Quit();
    return 0;
}
