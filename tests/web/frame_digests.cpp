// Plays the demo's run natively, as orvanthe-record does, on SDL's dummy
// driver at 32 bits with the cursor hidden and no pauses, and prints one line
// for every frame shown: the FNV-1a digest (32 bits, in hexadecimal) of its
// pixels' red, green and blue bytes, row by row. The browser test compares
// these with the page's frames. The arguments are the demo's.
#include "demo/run.h"
#include "demo/startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int digestedDepth = 32;
constexpr std::uint32_t fnvOffsetBasis = 2166136261U;
constexpr std::uint32_t fnvPrime = 16777619U;

std::uint32_t addByte(std::uint32_t digest, Uint32 byte) {
    return (digest ^ byte) * fnvPrime;
}

void printDigestThenFlip(SDL_Surface *screen, void *) {
    const SDL_PixelFormat &format = *screen->format;
    if (format.BytesPerPixel != 4 || SDL_LockSurface(screen) < 0) {
        std::printf("frame_digests: the screen is not 32 bits\n");
        std::exit(EXIT_FAILURE);
    }
    std::uint32_t digest = fnvOffsetBasis;
    const auto *rows = static_cast<const Uint8 *>(screen->pixels);
    for (int y = 0; y < screen->h; ++y) {
        const auto *row = static_cast<const Uint32 *>(
            static_cast<const void *>(rows + static_cast<std::size_t>(y) * screen->pitch));
        for (int x = 0; x < screen->w; ++x) {
            const Uint32 p = row[x];
            digest = addByte(digest, ((p & format.Rmask) >> format.Rshift) << format.Rloss);
            digest = addByte(digest, ((p & format.Gmask) >> format.Gshift) << format.Gloss);
            digest = addByte(digest, ((p & format.Bmask) >> format.Bshift) << format.Bloss);
        }
    }
    SDL_UnlockSurface(screen);
    std::printf("%08x\n", digest);
    SDL_Flip(screen);
}

} // namespace

int main(int argc, char **argv) {
    if (!enterProgramDirectory()) {
        reportStartUpFailure("frame_digests");
        return startUpFailedStatus;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    runDemo(argc, argv, {digestedDepth, true, printDigestThenFlip, nullptr});
    return 0;
}
