#pragma once

// The program's entry: reads the command line, plays the whole demo and
// returns 0. Every failure ends the process from where it is found, with its
// message on standard output and exit status -1.
int runDemo(int argc, char **argv);
