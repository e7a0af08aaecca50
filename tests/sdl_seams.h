#pragma once

// Seams in the test binary, which is linked with --wrap for SDL_Flip,
// SDL_Delay and TTF_RenderText_Blended: every flip and pause made by the code
// under test is recorded in order instead of being shown or slept, and the
// renderer can be made to give no image for chosen bytes.
#include <SDL.h>
#include <functional>
#include <string>
#include <vector>

struct FrameEvent {
    enum Kind { Flip, Delay } kind;
    SDL_Surface *screen; // for a flip
    Uint32 delayMs;      // for a delay
};

std::vector<FrameEvent> &frameEvents();

// Called at every flip, before it is recorded; empty for none.
void onFlip(std::function<void(SDL_Surface *screen)> observer);

// Single characters for which the renderer gives no image; empty for none.
void refuseToRender(std::string characters);
