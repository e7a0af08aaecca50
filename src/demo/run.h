#pragma once

#include "display.h"

// The demo from its command line to its last frame: reads the command line,
// plays the rise and the wave on a screen opened and shown as output says,
// and releases everything. Every failure ends the process from where it is
// found, with its message on standard output and exit status -1.
void runDemo(int argc, char **argv, const ScreenOutput &output);
