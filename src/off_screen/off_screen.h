#pragma once

#include "demo/display.h"

#include <cstddef>

// The screen of a program that shows the demo's frames elsewhere than in a
// window (a file, a web page's canvas), and how such a program reads it.

// Picks SDL's dummy driver for the run, which must not have started SDL
// yet, and returns the output for it: 32 bits per pixel, so that every
// colour stays as drawn, the cursor hidden, since a driver may draw it
// into the screen, and every frame handed to showFrame with context.
ScreenOutput offScreenOutput(void (*showFrame)(SDL_Surface *screen, void *context), void *context);

// Locks the screen for reading its pixels in place. Returns false, with
// nothing to unlock, when the screen does not hold 32 bits a pixel or
// cannot be locked.
bool lockScreenPixels(SDL_Surface *screen);
void unlockScreenPixels(SDL_Surface *screen);

// Row y of a locked 32-bit screen.
inline const Uint32 *screenRow(const SDL_Surface *screen, int y) {
    return static_cast<const Uint32 *>(static_cast<const void *>(
        static_cast<const Uint8 *>(screen->pixels) + static_cast<std::size_t>(y) * screen->pitch));
}

// A screen pixel as 0xRRGGBB, read through the format's masks so that the
// byte order of the machine does not matter.
inline Uint32 pixelRgb(const SDL_PixelFormat &format, Uint32 pixel) {
    const Uint32 red = ((pixel & format.Rmask) >> format.Rshift) << format.Rloss;
    const Uint32 green = ((pixel & format.Gmask) >> format.Gshift) << format.Gloss;
    const Uint32 blue = ((pixel & format.Bmask) >> format.Bshift) << format.Bloss;
    return red << 16 | green << 8 | blue;
}
