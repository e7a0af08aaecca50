#pragma once

#include "display.h"
#include "strip.h"

// Swings the glyphs on a sine wave around y 300, as far above and below it
// as the text is high, while the strip drifts sideways 3 pixels a frame from
// leftEdge and turns back at the screen's edges: 412 frames. A stop signal
// ends the run once the frame it came in is shown.
void runWavePhase(GlyphStrip &strip, const DisplayState &display, Sint32 leftEdge);
