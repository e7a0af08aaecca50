#pragma once

#include <SDL_types.h>

// The run's three settings. Both strings point at constants of the program or
// at words of the command line; nothing is copied or freed.
struct DemoSettings {
    const char *fontPath;
    Sint32 pointSize;
    const char *text;
};

// What a command line amounts to. Only an accepted one carries settings.
enum class CommandLineVerdict { accepted, wrongWordCount, sizeNotANumber };

struct ParsedCommandLine {
    CommandLineVerdict verdict;
    DemoSettings settings;
};

// The program's name alone takes the defaults; the name followed by FONT,
// SIZE and TEXT takes those, SIZE read as a decimal number in the signed
// 32-bit range. Prints nothing and never ends the process.
ParsedCommandLine parseCommandLine(int argc, char **argv);

// The same, except that a refused command line prints its message on
// standard output and ends the process with exit status -1.
DemoSettings readSettings(int argc, char **argv);
