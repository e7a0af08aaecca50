// Linked into a build of the program with --wrap=SDL_Delay: pauses return at once.
#include <SDL.h>

extern "C" void __wrap_SDL_Delay(Uint32) {}
