#pragma once

#include "display.h"
#include "strip.h"

// Raises the strip from just below the screen's bottom edge, 2 pixels a
// frame, until its top edge stands at y 302 (on 600 rows: 150 frames), its
// left edge fixed so that the measured text is centred about x 400. Returns
// that left edge. A stop signal ends the run once the frame it came in is shown.
Sint32 runRisePhase(GlyphStrip &strip, const DisplayState &display);
