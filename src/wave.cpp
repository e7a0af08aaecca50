#include "wave.h"

#include <cmath>

namespace {

constexpr std::size_t glyphSpacingDeg = 15; // how far along the wave each glyph sits
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double centreLineY = 300.0;
constexpr double phaseStepDeg = 7.0;  // per frame
constexpr double waveEndDeg = 2880.0; // eight full turns
constexpr Sint32 driftStep = 3;       // pixels per frame
constexpr Sint32 leftBound = 0;

// Top edge of glyph i: each operation rounded on its own (the build turns
// off fused multiply-add), the sum truncated toward zero.
Sint32 glyphY(std::size_t i, double phaseDeg, Sint32 amplitude) {
    const double angleDeg = static_cast<double>(glyphSpacingDeg * i) + phaseDeg;
    const double offset = std::sin(angleDeg * radiansPerDegree) * static_cast<double>(amplitude);
    return static_cast<Sint32>(offset + centreLineY);
}

} // namespace

void runWavePhase(GlyphStrip &strip, const DisplayState &display, Sint32 leftEdge) {
    Sint32 stripX = leftEdge;
    Sint32 penX = leftEdge; // after a frame's layout: the strip's right end
    double phaseDeg = 0.0;
    Sint32 direction = +1;
    while (phaseDeg <= waveEndDeg) {
        for (std::size_t i = 0; i < strip.glyphCount; ++i) {
            if (i == 0) {
                penX = stripX;
            }
            penX +=
                drawGlyph(strip, display.screen, i, penX, glyphY(i, phaseDeg, strip.textHeight));
        }
        phaseDeg += phaseStepDeg;
        presentFrame(display);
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
