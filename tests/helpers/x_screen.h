#pragma once

// Reading back what an X display shows, kept apart from the tests because
// Xlib's macros (None, Status, Bool) collide with names in Google Test.
#include <cstdint>
#include <vector>

struct XScreenConnection;

// Connects to the display named by DISPLAY; null when it cannot.
XScreenConnection *connectToXScreen();

// The top left width x height pixels of the screen, row by row, each as
// 0xRRGGBB; empty when they cannot be read.
std::vector<std::uint32_t> readXScreen(XScreenConnection *connection, int width, int height);

void disconnectFromXScreen(XScreenConnection *connection);
