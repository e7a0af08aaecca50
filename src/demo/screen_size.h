#pragma once

// The screen the demo plays on, in pixels. Apart from display.h, so that the
// wave's arithmetic (wave_edge) builds without SDL.
inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;
