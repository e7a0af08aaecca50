// Blits a 32-bit image holding every alpha value onto a 32-bit screen, over
// black and over the text's own colour (what the demo's glyphs are drawn
// onto), and prints the colours that come out, one "ROW X: RED GREEN BLUE" a
// line. It shares no code with the demo, so where its output differs between
// two machines, SDL itself blends differently there.
#include <SDL.h>

#include <cstdio>

namespace {

constexpr int imageWidth = 256; // one column per alpha value
constexpr int imageHeight = 4;  // each colour over each background

constexpr Uint8 colours[2][3] = {{242, 91, 9}, {9, 91, 242}};
constexpr Uint8 backgrounds[2][3] = {{0, 0, 0}, {242, 91, 9}};

Uint32 *rowOf(SDL_Surface *surface, int y) {
    return static_cast<Uint32 *>(surface->pixels) +
           y * static_cast<int>(surface->pitch / sizeof(Uint32));
}

} // namespace

int main(int, char **) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        return 1;
    }
    SDL_Surface *screen =
        SDL_SetVideoMode(imageWidth, imageHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, imageWidth, imageHeight, 32,
                                              0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (screen == nullptr || image == nullptr || SDL_LockSurface(image) < 0) {
        return 1;
    }
    for (int y = 0; y < imageHeight; ++y) {
        const Uint8 *colour = colours[y / 2];
        const Uint8 *background = backgrounds[y % 2];
        SDL_Rect row = {0, static_cast<Sint16>(y), imageWidth, 1};
        Uint32 *pixels = rowOf(image, y);
        for (int x = 0; x < imageWidth; ++x) {
            pixels[x] =
                SDL_MapRGBA(image->format, colour[0], colour[1], colour[2], static_cast<Uint8>(x));
        }
        SDL_FillRect(screen, &row,
                     SDL_MapRGB(screen->format, background[0], background[1], background[2]));
    }
    SDL_UnlockSurface(image);
    if (SDL_BlitSurface(image, nullptr, screen, nullptr) < 0 || SDL_LockSurface(screen) < 0) {
        return 1;
    }
    for (int y = 0; y < imageHeight; ++y) {
        const Uint32 *pixels = rowOf(screen, y);
        for (int x = 0; x < imageWidth; ++x) {
            Uint8 red = 0;
            Uint8 green = 0;
            Uint8 blue = 0;
            SDL_GetRGB(pixels[x], screen->format, &red, &green, &blue);
            std::printf("%d %d: %u %u %u\n", y, x, red, green, blue);
        }
    }
    SDL_UnlockSurface(screen);
    SDL_FreeSurface(image);
    SDL_Quit();
    return 0;
}
