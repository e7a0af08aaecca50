#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

// What the animation draws with, set once by openDisplay. The screen belongs
// to SDL and goes away with SDL_Quit; the font is closed by closeDisplay.
struct DisplayState {
    SDL_Surface *screen;
    TTF_Font *font;
    Uint32 clearPixel; // black in the screen's pixel format
};

// Starts SDL's video, registers SDL_Quit to run at exit, opens the 800 x 600
// double-buffered screen, starts the font engine and opens the font. On any
// failure prints the failing call with SDL's error text on standard output
// and ends the process with exit status -1, closing nothing explicitly.
DisplayState openDisplay(const char *fontPath, int pointSize);

// Closes the font, then shuts down the font engine, then SDL.
void closeDisplay(DisplayState &display);
