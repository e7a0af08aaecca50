/*
 * Carries one strip and one display through both animation phases, then releases them.
 */
#include "run.h"

#include "rise.h"
#include "settings.h"
#include "stop_signals.h"
#include "strip.h"
#include "wave.h"

void runDemo(int argc, char **argv, const ScreenOutput &output) {
    const DemoSettings settings = readSettings(argc, argv);
    GlyphStrip strip = allocateStrip(settings.text);
    // Exit handlers run in reverse order, so registering before openDisplay lets SDL_Quit run
    // first.
    catchStopSignals();
    DisplayState display = openDisplay(settings.fontPath, settings.pointSize, output);
    buildStrip(strip, display.font, settings.text);
    const Sint32 leftEdge = runRisePhase(strip, display);
    runWavePhase(strip, display, leftEdge);
    // The glyph surfaces must go before closeDisplay shuts SDL down.
    releaseStrip(strip);
    closeDisplay(display);
}
