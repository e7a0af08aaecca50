#include "wave.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr std::size_t glyphSpacingDeg = 15; // how far along the wave each glyph sits
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double centreLineY = 300.0;
constexpr std::size_t phaseStepDeg = 7;  // per frame
constexpr std::size_t waveEndDeg = 2880; // eight full turns
constexpr std::size_t lastPhaseDeg = waveEndDeg / phaseStepDeg * phaseStepDeg;
constexpr Sint32 driftStep = 3; // pixels per frame
constexpr Sint32 leftBound = 0;

// Top edge of a glyph at angleDeg along the wave: each operation rounded on
// its own (the build turns off fused multiply-add), the sum truncated toward
// zero.
Sint32 glyphY(std::size_t angleDeg, Sint32 amplitude) {
    const double offset =
        std::sin(static_cast<double>(angleDeg) * radiansPerDegree) * static_cast<double>(amplitude);
    return static_cast<Sint32>(offset + centreLineY);
}

// Every glyph in every frame stands at a whole number of degrees, and a long
// text meets each of them in many frames: the top edge of each angle the wave
// reaches, computed once. Null when the memory cannot be had; the edges are
// then computed frame by frame, to the same values.
Sint32 *tabulateGlyphYs(std::size_t glyphCount, Sint32 amplitude) {
    if (glyphCount == 0) {
        return nullptr;
    }
    const std::size_t angleCount = glyphSpacingDeg * (glyphCount - 1) + lastPhaseDeg + 1;
    auto *yOfAngle = static_cast<Sint32 *>(std::malloc(angleCount * sizeof(Sint32)));
    if (yOfAngle != nullptr) {
        for (std::size_t angleDeg = 0; angleDeg < angleCount; ++angleDeg) {
            yOfAngle[angleDeg] = glyphY(angleDeg, amplitude);
        }
    }
    return yOfAngle;
}

} // namespace

void runWavePhase(GlyphStrip &strip, const DisplayState &display, Sint32 leftEdge) {
    const Sint32 amplitude = strip.textHeight;
    Sint32 *yOfAngle = tabulateGlyphYs(strip.glyphCount, amplitude);
    Sint32 stripX = leftEdge;
    Sint32 penX = leftEdge; // after a frame's layout: the strip's right end
    Sint32 direction = +1;
    for (std::size_t phaseDeg = 0; phaseDeg <= waveEndDeg; phaseDeg += phaseStepDeg) {
        for (std::size_t i = 0; i < strip.glyphCount; ++i) {
            if (i == 0) {
                penX = stripX;
            }
            const std::size_t angleDeg = glyphSpacingDeg * i + phaseDeg;
            const Sint32 y = yOfAngle != nullptr ? yOfAngle[angleDeg] : glyphY(angleDeg, amplitude);
            penX += drawGlyph(strip, display.screen, i, penX, y);
        }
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
    std::free(yOfAngle);
}
