/*
 * Moves the strip up by drawing, presenting and erasing it once per frame.
 */
#include "rise.h"

#include "screen_size.h"
#include "stop_signals.h"

namespace {

constexpr Sint32 centreX = screenWidth / 2;
constexpr Sint32 stopLineY = screenHeight / 2; // frames are drawn while the top edge is below it
constexpr Sint32 riseStep = 2;                 // pixels per frame

} // namespace

Sint32 runRisePhase(GlyphStrip &strip, const DisplayState &display) {
    // Negative for text wider than the screen: a width of 1000 gives -100.
    const Sint32 leftEdge = centreX - strip.textWidth / 2;
    Sint32 riseY = display.screen->h;
    while (riseY > stopLineY) {
        Sint32 penX = leftEdge;
        for (std::size_t i = 0; i < strip.glyphCount; ++i) {
            penX += drawGlyph(strip, display.screen, i, penX, riseY);
        }
        riseY -= riseStep;
        presentFrame(display);
        endRunIfStopAsked();
        // Must precede the next drawGlyph calls, which overwrite the boxes recording what this
        // frame covered.
        eraseStrip(strip, display);
    }
    return leftEdge;
}
