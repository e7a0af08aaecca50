#pragma once

// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT ask the run to stop, each where
// the process still takes the signal's default action: one ignored by
// whoever started the demo stays ignored, and one that a program running
// the demo handles stays with it. Called before SDL starts, which then
// leaves these handlers in place instead of installing its own.
void catchStopSignals();

// When a stop signal has arrived, ends the process by that signal's default
// action once the exit handlers have run, SDL's shutdown among them.
void endRunIfStopAsked();
