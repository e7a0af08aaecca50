#pragma once

#include "display.h"

#include <cstddef>

// The text as one glyph image per byte, each with the screen rectangle (its
// box) it goes through. Entry i of both arrays belongs to byte i of the text.
// Entries of equal bytes share one image, each holding a reference on it.
struct GlyphStrip {
    SDL_Surface **glyphs; // null where the font gave no image for the byte
    SDL_Rect *boxes;
    std::size_t glyphCount; // byte length of the text
    Sint32 textWidth;       // the whole text measured in one piece, pixels
    Sint32 textHeight;
    // The largest image's width and height, and whether every entry has an
    // image: together they show most glyphs off the screen to be so without
    // reading their images.
    int widestImage;
    int tallestImage;
    bool everyEntryHasAnImage;
    // Every box outside [shownFrom, shownTo) is 0 wide or 0 high, so the
    // erase has nothing to fill there.
    std::size_t shownFrom;
    std::size_t shownTo;
};

extern const SDL_Color titleColor;

// Reserves one image slot and one box per byte of the text; nothing for an
// empty text. Ends the process with a message and exit status -1 when the
// memory cannot be had.
GlyphStrip allocateStrip(const char *text);

// Measures the whole text, renders each distinct byte alone in the title
// colour, once, and sizes every box to its image (0 x 0 where no image was
// made).
void buildStrip(GlyphStrip &strip, TTF_Font *font, const char *text);

// Places glyph i at x, y (their low 16 bits) and blits it; the blit leaves in
// box i the rectangle actually drawn. A glyph wholly outside the screen's clip
// rectangle is not handed to SDL: its box gets 0 x 0 at x, y. Returns box
// i's width from before the blit: how far the previous blit of this glyph was
// seen to reach. Its linkage is C's, so that its linker name is the same on
// every target: the tests intercept it by that name.
extern "C" Sint32 drawGlyph(GlyphStrip &strip, SDL_Surface *screen, std::size_t i, Sint32 x,
                            Sint32 y);

// Fills every box of the frame just shown with the clear pixel, in index order.
void eraseStrip(GlyphStrip &strip, const DisplayState &display);

// Frees every entry's image reference in order, then both arrays. Needs SDL
// still running.
void releaseStrip(GlyphStrip &strip);
