// orvanthe in a web browser: the demo's run on SDL's dummy driver, every
// frame copied into the page's canvas. The default font lies in the root of
// the program's file system, which is the current folder.
#include "canvas.h"
#include "demo/run.h"

int main(int argc, char **argv) {
    Canvas canvas{};
    runDemo(argc, argv, canvasOutput(canvas));
    return 0;
}
