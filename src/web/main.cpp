// orvanthe in a web browser: the demo's run on SDL's dummy driver, every
// frame copied into the page's canvas. The default font lies in the root of
// the program's file system, which is the current folder.
#include "canvas.h"
#include "demo/run.h"

#include <cstdlib>

int main(int argc, char **argv) {
    // Nothing else shows the screen here, and the driver is found only by name.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Canvas canvas{};
    runDemo(argc, argv, canvasOutput(canvas));
    return 0;
}
