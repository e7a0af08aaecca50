// A glyph wholly off the screen is not handed to SDL; its box must still get
// what the program promises, and whole runs must draw the same frames as when
// every glyph goes through the blit. A box that covers pixels must be exactly
// what SDL's blit leaves. A box that covers none is 0 x 0 at the position
// asked for; SDL builds differ in the position their blit leaves there (the
// classic one moves it inward to the clip rectangle's edge that cut into the
// image), and a box of no pixels shows nothing either way, so there only its
// emptiness is asked of SDL.
#include "demo/rise.h"
#include "demo/wave.h"
#include "sdl_fixture.h"
#include "test_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

class UnseenGlyphTest : public SdlTest {
  protected:
    void TearDown() override {
        SdlTest::TearDown();
        TTF_CloseFont(sizedFont_);
    }
    void buildAt(int points, const std::string &text) {
        sizedFont_ = TTF_OpenFont(TEST_FONT_PATH, points);
        ASSERT_NE(sizedFont_, nullptr) << SDL_GetError();
        strip_ = allocateStrip(text.c_str());
        buildStrip(strip_, sizedFont_, text.c_str());
    }

    TTF_Font *sizedFont_ = nullptr;
};

std::string describe(const SDL_Rect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// Positions around every edge of the clip rectangle, one pixel in and out,
// and at and across the ends of the 16-bit range the box holds.
struct Position {
    Sint32 x;
    Sint32 y;
};

std::vector<Position> positionsAround(const SDL_Rect &clip, int w, int h) {
    const int left = clip.x;
    const int top = clip.y;
    const int right = clip.x + clip.w;
    const int bottom = clip.y + clip.h;
    const std::vector<Sint32> xs = {left - w,   left - w + 1, left - 1,  left + 3,      right - 1,
                                    right,      right + 7,    32767,     32767 - w + 1, -32768,
                                    -32768 + w, 32768 + 10,   65536 - 1, -65536 - w,    -32769};
    const std::vector<Sint32> ys = {top - h,    top - h + 1, top + 5,       bottom - 1,
                                    bottom,     32767,       32767 - h + 1, -32768,
                                    -32768 + h, 65536 + 20,  -32769};
    std::vector<Position> positions;
    for (const Sint32 x : xs) {
        for (const Sint32 y : ys) {
            positions.push_back({x, y});
        }
    }
    return positions;
}

// Where the image at left, top covers no pixel of the clip rectangle, the box
// the program promises.
SDL_Rect promisedEmptyBox(Sint16 left, Sint16 top) {
    return {left, top, 0, 0};
}

bool same(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST_F(UnseenGlyphTest, BoxGetsWhatTheProgramPromisesAndOnlyGlyphsOnTheScreenReachSdl) {
    const SDL_Rect smallerClip = {120, 45, 300, 200};
    int placedElsewhereBySdl = 0;
    for (const int points : {35, 274}) {
        for (const bool clipped : {false, true}) {
            releaseStrip(strip_);
            TTF_CloseFont(sizedFont_);
            buildAt(points, "W");
            SDL_SetClipRect(screen_, clipped ? &smallerClip : nullptr);
            SDL_Surface *glyph = strip_.glyphs[0];
            ASSERT_NE(glyph, nullptr);
            int skipped = 0;
            for (const Position &p : positionsAround(screen_->clip_rect, glyph->w, glyph->h)) {
                const auto left = static_cast<Sint16>(p.x);
                const auto top = static_cast<Sint16>(p.y);
                SDL_Rect blitted{left, top, 0, 0};
                SDL_BlitSurface(glyph, nullptr, screen_, &blitted);
                const bool onTheScreen = blitted.w > 0 && blitted.h > 0;
                const SDL_Rect expected = onTheScreen ? blitted : promisedEmptyBox(left, top);
                if (!onTheScreen) {
                    EXPECT_TRUE(blitted.w == 0 || blitted.h == 0);
                    placedElsewhereBySdl += !same(blitted, expected);
                }

                const Sint32 previousWidth = strip_.boxes[0].w;
                const long blitsBefore = realBlits();
                EXPECT_EQ(drawGlyph(strip_, screen_, 0, p.x, p.y), previousWidth);
                const SDL_Rect &box = strip_.boxes[0];
                EXPECT_TRUE(same(box, expected))
                    << points << " pt, clipped " << clipped << ", at " << p.x << "," << p.y << ": "
                    << describe(box) << ", expected " << describe(expected);
                EXPECT_EQ(realBlits() - blitsBefore, onTheScreen ? 1 : 0)
                    << points << " pt at " << p.x << "," << p.y;
                skipped += !onTheScreen;
            }
            EXPECT_GT(skipped, 0);
        }
    }
    SDL_SetClipRect(screen_, nullptr);
    if (placedElsewhereBySdl > 0) {
        std::cout << "SDL 1.2." << int(SDL_Linked_Version()->patch) << " left "
                  << placedElsewhereBySdl
                  << " boxes of no pixels at other positions than the program promises\n";
    }
}

// One whole run, rise then wave, folded into a digest per flip: every box
// after every draw since the previous flip, and the screen's pixels.
struct RunDigest {
    std::vector<std::uint64_t> boxes;
    std::vector<std::uint64_t> pixels;
    std::uint64_t lastScreen = 0; // after the last frame's erase
    long blits = 0;
};

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2);
    return hash * 0xBF58476D1CE4E5B9u;
}

std::uint64_t hashPixels(const SDL_Surface *screen) {
    std::uint64_t hash = 0;
    const auto *bytes = static_cast<const Uint8 *>(screen->pixels);
    for (int y = 0; y < screen->h; ++y) {
        const auto *row = reinterpret_cast<const Uint32 *>(bytes + y * screen->pitch);
        for (int x = 0; x < screen->w; ++x) {
            hash = mix(hash, row[x]);
        }
    }
    return hash;
}

struct SameRun {
    const char *name;
    int points;
    std::string text;
};

void PrintTo(const SameRun &run, std::ostream *out) {
    *out << run.name;
}

const SameRun sameRuns[] = {
    {"Default", 35, "Orvanthe"},
    {"WiderThanTheScreen", 35, wideSentences(150)},
    {"TallReachingAboveTheScreen", 274, "Orvanthe"},
    {"WrappingOntoTheScreenIn16Bits", 35, repeatedTo("W", 4500)},
    {"Longest", 35, longestCommandLineWord(printableAscii())},
};

class SameFramesTest : public UnseenGlyphTest, public testing::WithParamInterface<SameRun> {
  protected:
    RunDigest play(bool everyGlyphBlitted) {
        releaseStrip(strip_);
        TTF_CloseFont(sizedFont_);
        buildAt(GetParam().points, GetParam().text);
        resetSeams();
        recordDraws(false);
        if (everyGlyphBlitted) {
            blitEveryGlyph();
        }
        // A background that the erase's black shows against.
        SDL_FillRect(screen_, nullptr, SDL_MapRGB(screen_->format, 40, 90, 160));

        RunDigest digest;
        std::uint64_t boxes = 0;
        observeDraws([&](std::size_t i, const SDL_Rect &box) {
            // Where a box covers no pixel, SDL builds differ in the position
            // they leave (see the top of this file): only its size counts.
            const bool coversPixels = box.w > 0 && box.h > 0;
            const auto packed = (coversPixels ? std::uint64_t{static_cast<Uint16>(box.x)} << 48 |
                                                    std::uint64_t{static_cast<Uint16>(box.y)} << 32
                                              : 0) |
                                std::uint64_t{box.w} << 16 | box.h;
            boxes = mix(mix(boxes, i), packed);
        });
        observeFlips([&](SDL_Surface *screen, const std::vector<BlitRecord> &) {
            digest.boxes.push_back(boxes);
            boxes = 0;
            digest.pixels.push_back(hashPixels(screen));
        });
        runWavePhase(strip_, display_, runRisePhase(strip_, display_));
        digest.lastScreen = hashPixels(screen_);
        digest.blits = realBlits();
        return digest;
    }
};

TEST_P(SameFramesTest, EveryBoxAndEveryFrameAsWithEveryGlyphBlitted) {
    const RunDigest everyGlyph = play(true);
    const RunDigest shortcut = play(false);

    ASSERT_EQ(shortcut.boxes.size(), 562u);
    ASSERT_EQ(everyGlyph.boxes.size(), shortcut.boxes.size());
    int differing = 0;
    for (std::size_t f = 0; f < shortcut.boxes.size(); ++f) {
        if ((shortcut.boxes[f] != everyGlyph.boxes[f] ||
             shortcut.pixels[f] != everyGlyph.pixels[f]) &&
            ++differing <= 3) {
            ADD_FAILURE() << "frame " << f << " differs: boxes "
                          << (shortcut.boxes[f] == everyGlyph.boxes[f] ? "same" : "differ")
                          << ", pixels "
                          << (shortcut.pixels[f] == everyGlyph.pixels[f] ? "same" : "differ");
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shortcut.lastScreen, everyGlyph.lastScreen);
    EXPECT_LT(shortcut.blits, everyGlyph.blits) << "glyphs off the screen were left to SDL";
}

INSTANTIATE_TEST_SUITE_P(Texts, SameFramesTest, testing::ValuesIn(sameRuns),
                         [](const auto &named) { return std::string(named.param.name); });

// The cases above reach what they are named for.
TEST_F(UnseenGlyphTest, SameFramesCasesReachNegativeTopEdgesAndWrapOntoTheScreen) {
    buildAt(274, "Orvanthe");
    EXPECT_GT(strip_.textHeight, 300) << "the wave swings the tall text above the screen";
    releaseStrip(strip_);
    TTF_CloseFont(sizedFont_);
    buildAt(35, repeatedTo("W", 4500));
    EXPECT_GT(strip_.textWidth, 2 * (65536 + screenWidth))
        << "centred, the strip reaches past x -65536 and 65536, whose low 16 bits are 0";
}

} // namespace
