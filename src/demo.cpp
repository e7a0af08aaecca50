#include "demo.h"

#include "display.h"
#include "settings.h"
#include "strip.h"

int runDemo(int argc, char **argv) {
    const DemoSettings settings = readSettings(argc, argv);
    GlyphStrip strip = allocateStrip(settings.text);
    DisplayState display = openDisplay(settings.fontPath, settings.pointSize);
    buildStrip(strip, display.font, settings.text);

    releaseStrip(strip);
    closeDisplay(display);
    return 0;
}
