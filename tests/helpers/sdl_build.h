// Which SDL 1.2 build this process runs on.
#pragma once

#include <SDL.h>

// The SDL2-backed build (sdl12-compat) reports patch levels from
// ORVANTHE_FIRST_COMPAT_PATCH_LEVEL up, the classic one 15; the build
// defines the level once for every test.
inline bool runsOnSdl12Compat() {
    return SDL_Linked_Version()->patch >= ORVANTHE_FIRST_COMPAT_PATCH_LEVEL;
}
