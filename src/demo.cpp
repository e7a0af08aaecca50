/*
 * Plays the demo once, in an order its data fixes: the strip is built with the opened display's
 * font, and the rise's left edge feeds the wave.
 */
#include "demo.h"

#include "display.h"
#include "rise.h"
#include "settings.h"
#include "strip.h"
#include "wave.h"

int runDemo(int argc, char **argv) {
    const DemoSettings settings = readSettings(argc, argv);
    GlyphStrip strip = allocateStrip(settings.text);
    DisplayState display = openDisplay(settings.fontPath, settings.pointSize);
    buildStrip(strip, display.font, settings.text);
    const Sint32 leftEdge = runRisePhase(strip, display);
    runWavePhase(strip, display, leftEdge);
    releaseStrip(strip);
    closeDisplay(display);
    return 0;
}
