#pragma once

#include "demo/display.h"

#include <cstdint>
#include <vector>

// The page's canvas, which every frame the demo shows is copied into.
struct Canvas {
    std::vector<std::uint8_t> rgba; // the frame being copied, 4 bytes a pixel
};

// The demo's screen as the page wants it: 32 bits per pixel, so that every
// colour stays as drawn, with the cursor hidden, and every frame copied into
// the canvas, then followed by a pause of frameDelayMs that hands the browser
// back its thread.
ScreenOutput canvasOutput(Canvas &canvas);
