#pragma once

// Seams in the test binary, which is linked with --wrap for SDL_Flip,
// SDL_Delay, SDL_UpperBlit (what SDL_BlitSurface names) and
// TTF_RenderText_Blended. Every flip and pause made by the code under test is
// recorded in order instead of being shown or slept, every blit is recorded
// with the position it was asked for and the rectangle it drew, renders are
// counted, and the renderer can be made to give no image for chosen bytes. A
// test may also look at the screen at each flip.
#include <SDL.h>
#include <functional>
#include <string>
#include <vector>

struct FrameEvent {
    enum Kind { Flip, Delay } kind;
    SDL_Surface *screen; // for a flip
    Uint32 delayMs;      // for a delay
};

struct BlitRecord {
    SDL_Surface *image;
    Sint16 x; // where the blit was asked to put the image
    Sint16 y;
    SDL_Rect drawn; // what it wrote back: the visible part
};

// The blits made since the previous flip, closed by a flip.
struct FrameRecord {
    std::vector<BlitRecord> blits;
};

std::vector<FrameEvent> &frameEvents();
std::vector<FrameRecord> &frames();

// Calls made to TTF_RenderText_Blended, refused ones included.
int renderCalls();

// Forgets everything recorded and renders every byte again.
void resetSeams();

// Single characters for which the renderer gives no image.
void refuseToRender(std::string characters);

// Called at every flip with the screen and the blits of the frame it shows,
// before the flip is recorded, until the seams are reset.
using FlipObserver = std::function<void(SDL_Surface *, const std::vector<BlitRecord> &)>;
void observeFlips(FlipObserver observer);
