#pragma once

// Seams in the test binary, which is linked with --wrap for SDL_Flip,
// SDL_Delay, SDL_UpperBlit (what SDL_BlitSurface names),
// TTF_RenderText_Blended and the strip's drawGlyph. Every flip and pause made
// by the code under test is recorded in order instead of being shown or
// slept, every glyph drawn with an image is recorded with the position it was
// asked for and the rectangle it left in its box (what the blit wrote back,
// or what drawGlyph wrote in its place for a glyph off the screen), the
// blits that reach SDL and the renders are counted, and the renderer can be
// made to give no image for chosen bytes. A test may also look at the screen
// at each flip and at the box after each draw.
#include <SDL.h>
#include <cstddef>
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
    Sint16 x; // where the glyph was asked to go
    Sint16 y;
    SDL_Rect drawn; // what its box was left with: the visible part
};

// The glyphs drawn since the previous flip, closed by a flip.
struct FrameRecord {
    std::vector<BlitRecord> blits;
};

std::vector<FrameEvent> &frameEvents();
std::vector<FrameRecord> &frames();

// Calls made to TTF_RenderText_Blended, refused ones included.
int renderCalls();

// Calls that reached SDL_UpperBlit.
long realBlits();

// Whether draws are kept in frames(); a text of many glyphs makes too many to
// keep. Kept until the seams are reset.
void recordDraws(bool record);

// Called after every drawGlyph with the glyph's index and its box, until the
// seams are reset.
void observeDraws(std::function<void(std::size_t, const SDL_Rect &)> observer);

// Until the seams are reset, every drawGlyph instead places the box (the low
// 16 bits of x and y), takes the advance from its width and hands every glyph
// with an image to SDL's blit, wherever it lies: the strip drawn with nothing
// left out, to hold drawGlyph's shortcut against.
void blitEveryGlyph();

// Forgets everything recorded and renders every byte again.
void resetSeams();

// What reached SDL's blit: the image and the position it was asked to go to,
// in call order. The blits of each frame, closed by its flip.
struct SdlBlit {
    SDL_Surface *image;
    Sint16 x;
    Sint16 y;
};
std::vector<std::vector<SdlBlit>> &sdlBlitsByFrame();

// Single characters for which the renderer gives no image.
void refuseToRender(std::string characters);

// Called at every flip with the screen and the blits of the frame it shows,
// before the flip is recorded, until the seams are reset.
using FlipObserver = std::function<void(SDL_Surface *, const std::vector<BlitRecord> &)>;
void observeFlips(FlipObserver observer);
