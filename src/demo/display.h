#pragma once

#include "screen_size.h"

#include <SDL.h>
#include <SDL_ttf.h>

// How the screen the demo plays on is opened, and the pause after every
// frame it shows.
inline constexpr int displayDepth = 0; // bits per pixel: the display's current depth
inline constexpr Uint32 screenFlags = SDL_HWSURFACE | SDL_DOUBLEBUF;
inline constexpr Uint32 frameDelayMs = 20;

// How the run's screen is opened and what shows each finished frame. The
// demo plays on the display (onDisplay); a program that shows the frames
// elsewhere (the recorder, the web page) hands in its own.
struct ScreenOutput {
    int depth;       // bits per pixel asked of SDL_SetVideoMode
    bool hideCursor; // for drivers that draw the cursor into the screen
    // Shows the finished frame and takes the frame's pause.
    void (*showFrame)(SDL_Surface *screen, void *context);
    void *context;
};

// The display's own depth, the cursor left as SDL sets it, and every frame
// flipped, then followed by a pause of frameDelayMs.
extern const ScreenOutput onDisplay;

// What the animation draws with, set once by openDisplay. The screen belongs
// to SDL and goes away with SDL_Quit; the font is closed by closeDisplay.
struct DisplayState {
    SDL_Surface *screen;
    TTF_Font *font;
    Uint32 clearPixel; // black in the screen's pixel format
    ScreenOutput output;
};

// Starts SDL's video, registers SDL_Quit to run at exit, opens the 800 x 600
// double-buffered screen as output asks and titles its window "orvanthe",
// starts the font engine and opens the font. On any failure prints the failing call with SDL's
// error text on standard output and ends the process with exit status -1, closing nothing
// explicitly.
DisplayState openDisplay(const char *fontPath, int pointSize, const ScreenOutput &output);

// Shows the finished frame through the display's output.
void presentFrame(const DisplayState &display);

// Closes the font, then shuts down the font engine, then SDL.
void closeDisplay(DisplayState &display);
