#include "wave.h"

#include "screen_size.h"
#include "stop_signals.h"
#include "wave_edge.h"

namespace {

constexpr std::size_t glyphSpacingDeg = 15; // how far along the wave each glyph sits
constexpr std::size_t phaseStepDeg = 7;     // per frame
constexpr std::size_t waveEndDeg = 2880;    // eight full turns
constexpr Sint32 driftStep = 3;             // pixels per frame
constexpr Sint32 leftBound = 0;

// Where a glyph that lies left or right of the screen is placed: its row
// shows nothing, so its sine is not worked out.
constexpr Sint32 besideTheScreenY = screenHeight / 2;

// The glyph positions (low 16 bits) from which even the widest image may
// reach into the screen's clip rectangle: after reachFrom, before clipRight.
struct ReachableColumns {
    int reachFrom;
    int clipRight;
};

ReachableColumns reachableColumns(const GlyphStrip &strip, const SDL_Surface *screen) {
    const SDL_Rect &clip = screen->clip_rect;
    return {clip.x - strip.widestImage, clip.x + clip.w};
}

} // namespace

void runWavePhase(GlyphStrip &strip, const DisplayState &display, Sint32 leftEdge) {
    const Sint32 amplitude = strip.textHeight;
    Sint32 stripX = leftEdge;
    Sint32 direction = +1;
    const ReachableColumns reachable = reachableColumns(strip, display.screen);
    for (std::size_t phaseDeg = 0; phaseDeg <= waveEndDeg; phaseDeg += phaseStepDeg) {
        Sint32 penX = stripX; // after the frame's layout: the strip's right end
        for (std::size_t i = 0; i < strip.glyphCount; ++i) {
            const int left = static_cast<Sint16>(penX);
            const bool mayShow = left > reachable.reachFrom && left < reachable.clipRight;
            const Sint32 y =
                mayShow ? waveTopEdge(glyphSpacingDeg * i + phaseDeg, amplitude) : besideTheScreenY;
            penX += drawGlyph(strip, display.screen, i, penX, y);
        }
        presentFrame(display);
        endRunIfStopAsked();
        // Tested in this order, so a strip wider than the screen that is
        // past both edges keeps drifting right.
        if (penX > display.screen->w) {
            direction = -1;
        }
        if (stripX < leftBound) {
            direction = +1;
        }
        stripX += driftStep * direction;
        eraseStrip(strip, display);
    }
}
