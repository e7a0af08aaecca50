#pragma once

#include <SDL_types.h>

// The run's three settings. Both strings point at constants of the program or
// at words of the command line; nothing is copied or freed.
struct DemoSettings {
    const char *fontPath;
    Sint32 pointSize;
    const char *text;
};

// Reads the command line: the program's name alone takes the defaults, the name
// followed by FONT, SIZE and TEXT takes those. Any other command line prints
// its message on standard output and ends the process with exit status -1.
DemoSettings readSettings(int argc, char **argv);
