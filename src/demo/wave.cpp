#include "wave.h"

#include "wave_edge.h"

#include <cstdlib>

namespace {

constexpr std::size_t glyphSpacingDeg = 15; // how far along the wave each glyph sits
constexpr std::size_t phaseStepDeg = 7;     // per frame
constexpr std::size_t waveEndDeg = 2880;    // eight full turns
constexpr std::size_t lastPhaseDeg = waveEndDeg / phaseStepDeg * phaseStepDeg;
constexpr Sint32 driftStep = 3; // pixels per frame
constexpr Sint32 leftBound = 0;

// Every glyph in every frame stands at a whole number of degrees, 15 i plus the
// frame's phase, and a long text meets each of them in many frames: the top
// edge of each angle the wave reaches is computed once. The table keeps only
// the low 16 bits of each edge, all that reaches a glyph's box, and groups
// the angles by their remainder modulo 15, so that a frame reads its glyphs'
// edges from one run of consecutive entries.
struct GlyphYTable {
    Sint16 *edges;         // null when the memory cannot be had: computed frame by frame
    std::size_t rowLength; // entries of one remainder: angles r, r + 15, r + 30, ...

    // The edges of the frame at phaseDeg: entry i is glyph i's.
    const Sint16 *frame(std::size_t phaseDeg) const {
        return edges + phaseDeg % glyphSpacingDeg * rowLength + phaseDeg / glyphSpacingDeg;
    }
};

GlyphYTable tabulateGlyphYs(std::size_t glyphCount, Sint32 amplitude) {
    GlyphYTable table{nullptr, 0};
    if (glyphCount == 0) {
        return table;
    }
    table.rowLength = glyphCount + lastPhaseDeg / glyphSpacingDeg;
    table.edges =
        static_cast<Sint16 *>(std::malloc(glyphSpacingDeg * table.rowLength * sizeof(Sint16)));
    if (table.edges != nullptr) {
        for (std::size_t remainder = 0; remainder < glyphSpacingDeg; ++remainder) {
            Sint16 *row = table.edges + remainder * table.rowLength;
            for (std::size_t k = 0; k < table.rowLength; ++k) {
                row[k] =
                    static_cast<Sint16>(waveTopEdge(glyphSpacingDeg * k + remainder, amplitude));
            }
        }
    }
    return table;
}

} // namespace

void runWavePhase(GlyphStrip &strip, const DisplayState &display, Sint32 leftEdge) {
    const Sint32 amplitude = strip.textHeight;
    const GlyphYTable table = tabulateGlyphYs(strip.glyphCount, amplitude);
    Sint32 stripX = leftEdge;
    Sint32 direction = +1;
    for (std::size_t phaseDeg = 0; phaseDeg <= waveEndDeg; phaseDeg += phaseStepDeg) {
        const Sint16 *edges = table.edges != nullptr ? table.frame(phaseDeg) : nullptr;
        Sint32 penX = stripX; // after the frame's layout: the strip's right end
        for (std::size_t i = 0; i < strip.glyphCount; ++i) {
            const Sint32 y = edges != nullptr
                                 ? edges[i]
                                 : waveTopEdge(glyphSpacingDeg * i + phaseDeg, amplitude);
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
    std::free(table.edges);
}
