#pragma once

// A test with SDL's video and the font engine up, an 800 x 600 screen of 32
// bits from SDL's dummy driver, and the font the program ships as default.
#include "demo/display.h"
#include "demo/strip.h"
#include "sdl_seams.h"

#include <gtest/gtest.h>

class SdlTest : public testing::Test {
  public:
    static constexpr int screenWidth = 800;
    static constexpr int screenHeight = 600;
    static constexpr int pointSize = 35;

  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
        font_ = TTF_OpenFont(TEST_FONT_PATH, pointSize);
        ASSERT_NE(font_, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        TTF_CloseFont(font_);
        TTF_Quit();
        SDL_Quit();
    }
    void SetUp() override {
        screen_ = SDL_SetVideoMode(screenWidth, screenHeight, 32, SDL_SWSURFACE);
        ASSERT_NE(screen_, nullptr) << SDL_GetError();
        SDL_ShowCursor(SDL_DISABLE); // some dummy drivers draw it into the screen
        display_ = {.screen = screen_,
                    .font = font_,
                    .clearPixel = SDL_MapRGB(screen_->format, 0, 0, 0),
                    .output = onDisplay};
        // Black to start with, as the demo's own screen (the SDL2-backed build
        // does not clear a new screen).
        SDL_FillRect(screen_, nullptr, display_.clearPixel);
        resetSeams();
    }
    void TearDown() override {
        releaseStrip(strip_);
        resetSeams();
    }

    void build(const char *text) {
        strip_ = allocateStrip(text);
        buildStrip(strip_, font_, text);
    }
    // The width of glyph i's image, or 0 without one.
    int imageWidth(std::size_t i) const {
        return strip_.glyphs[i] != nullptr ? strip_.glyphs[i]->w : 0;
    }

    static inline TTF_Font *font_ = nullptr;
    SDL_Surface *screen_ = nullptr;
    DisplayState display_{};
    GlyphStrip strip_{};
};
