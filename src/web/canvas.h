#pragma once

#include "demo/display.h"

#include <cstdint>
#include <vector>

// The page's canvas, which every frame the demo shows is copied into.
struct Canvas {
    std::vector<Uint32> shown; // the screen's pixels as last copied, row by row
    std::vector<std::uint8_t>
        rgba;              // the last rectangle copied, as the canvas takes it, 4 bytes a pixel
    double nextFrameDueMs; // when the next frame is due, 0 before the first
};

// The demo's screen as the page wants it: off-screen on SDL's dummy driver
// (offScreenOutput), every frame handed to the page for its canvas (only the
// rectangle that changed since the last), then followed by a pause that ends
// frameDelayMs after the previous frame was shown. While the page is hidden
// or paused the run waits after its frame, and goes on from there when the
// page is shown or resumed again. The page stops a run by ending its worker.
ScreenOutput canvasOutput(Canvas &canvas);
