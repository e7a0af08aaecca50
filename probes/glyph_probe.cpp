// Renders each distinct byte of a text as the demo does, one glyph at a time
// with SDL_ttf's blended rendering, and prints every glyph's size and
// pixels. It shares no code with the demo, so where its output differs
// between two machines, the font engine draws those glyphs differently there.
// Usage: glyph_probe FONT SIZE TEXT
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr SDL_Color textColour = {242, 91, 9, 0};

void printGlyph(SDL_Surface *glyph) {
    std::printf("%d x %d\n", glyph->w, glyph->h);
    SDL_LockSurface(glyph);
    for (int y = 0; y < glyph->h; ++y) {
        const Uint32 *row = static_cast<const Uint32 *>(glyph->pixels) +
                            y * static_cast<int>(glyph->pitch / sizeof(Uint32));
        for (int x = 0; x < glyph->w; ++x) {
            Uint8 red = 0;
            Uint8 green = 0;
            Uint8 blue = 0;
            Uint8 alpha = 0;
            SDL_GetRGBA(row[x], glyph->format, &red, &green, &blue, &alpha);
            std::printf(" %u,%u,%u,%u", red, green, blue, alpha);
        }
        std::printf("\n");
    }
    SDL_UnlockSurface(glyph);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4 || SDL_Init(SDL_INIT_VIDEO) < 0 || TTF_Init() != 0) {
        return 1;
    }
    TTF_Font *font = TTF_OpenFont(argv[1], std::atoi(argv[2]));
    if (font == nullptr) {
        return 1;
    }
    std::array<bool, 256> seen{};
    for (const char *letter = argv[3]; *letter != '\0'; ++letter) {
        const auto byte = static_cast<unsigned char>(*letter);
        if (seen[byte]) {
            continue;
        }
        seen[byte] = true;
        const char one[2] = {*letter, '\0'};
        std::printf("byte %u: ", byte);
        SDL_Surface *glyph = TTF_RenderText_Blended(font, one, textColour);
        if (glyph == nullptr) {
            std::printf("none\n");
            continue;
        }
        printGlyph(glyph);
        SDL_FreeSurface(glyph);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
