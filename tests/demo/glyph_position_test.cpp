// Where every glyph stands in every frame of whole runs. The positions
// expected here are worked out from the rules of a run alone: the strip
// centred about x 400, rising 2 pixels a frame from the screen's bottom edge
// while its top edge is below 300, then each glyph's top edge on
// trunc(sin((15 i + 7 frame)°) · textHeight + 300), the strip drifting 3
// pixels a frame and turning back at the edges, and every glyph advancing the
// pen by what the previous blit of it showed. They are held against what
// reached SDL's blit, glyph by glyph.
#include "demo/rise.h"
#include "demo/wave.h"
#include "sdl_fixture.h"
#include "test_text.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

struct Placement {
    std::size_t glyph;
    Sint16 x;
    Sint16 y;
};

// How much of an image of width x height at left, top a blit onto the
// screen shows: its width then, or 0 when nothing of it shows.
int shownWidth(int left, int top, int width, int height) {
    const int shownLeft = std::max(left, 0);
    const int shownRight = std::min(left + width, SdlTest::screenWidth);
    const int shownTop = std::max(top, 0);
    const int shownBottom = std::min(top + height, SdlTest::screenHeight);
    return shownRight > shownLeft && shownBottom > shownTop ? shownRight - shownLeft : 0;
}

// A run worked out frame by frame: which glyphs reach the blit, and where.
class ExpectedRun {
  public:
    explicit ExpectedRun(const GlyphStrip &strip) : strip_(strip) {
        for (std::size_t i = 0; i < strip.glyphCount; ++i) {
            advances_.push_back(strip.glyphs[i] != nullptr ? strip.glyphs[i]->w : 0);
        }
    }

    // Lays out one frame from left, glyph i at tops(i); returns the pen
    // after the last glyph.
    template <typename Tops> Sint32 frame(Sint32 left, Tops tops) {
        std::vector<Placement> placed;
        Sint32 pen = left;
        for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
            const auto x = static_cast<Sint16>(pen);
            const auto y = static_cast<Sint16>(tops(i));
            pen += advances_[i];
            const SDL_Surface *image = strip_.glyphs[i];
            const int shown = image != nullptr ? shownWidth(x, y, image->w, image->h) : 0;
            if (shown > 0) {
                placed.push_back({i, x, y});
            }
            advances_[i] = shown;
        }
        frames_.push_back(std::move(placed));
        return pen;
    }

    // The rise, then the wave from the left edge it leaves, or from
    // waveLeft when that is given.
    void playWholeRun(std::optional<Sint32> waveLeft) {
        const Sint32 left = 400 - strip_.textWidth / 2;
        for (Sint32 top = SdlTest::screenHeight; top > 300; top -= 2) {
            frame(left, [&](std::size_t) { return top; });
        }
        Sint32 stripX = waveLeft.value_or(left);
        int drift = +1;
        for (int f = 0; f < 412; ++f) {
            const double phaseDeg = 7.0 * f;
            const Sint32 right = frame(stripX, [&](std::size_t i) {
                const double angle = static_cast<double>(15 * i) + phaseDeg;
                const double sine = std::sin(angle * 0.017453292519943295);
                const double scaled = sine * static_cast<double>(strip_.textHeight);
                return static_cast<Sint32>(scaled + 300.0);
            });
            if (right > SdlTest::screenWidth) {
                drift = -1;
            }
            if (stripX < 0) {
                drift = +1;
            }
            stripX += 3 * drift;
        }
    }

    const std::vector<std::vector<Placement>> &frames() const {
        return frames_;
    }

  private:
    const GlyphStrip &strip_;
    std::vector<int> advances_;
    std::vector<std::vector<Placement>> frames_;
};

struct PositionedRun {
    const char *name;
    int pointSize;
    std::string text;
    std::string refused;  // bytes the renderer gives no image for
    bool waveOnTheScreen; // the wave starts at x 10, not where the rise left it
};

void PrintTo(const PositionedRun &run, std::ostream *out) {
    *out << run.name;
}

const std::string wideText(40, 'W');
// A long text whose glyphs all take no room but the first and last few, so
// that glyphs from the far end of its wave show: without images, the bytes
// between advance the pen by nothing. Measured in full, the text would
// leave the strip far left of the screen, so its wave starts on the screen.
const std::string longText = "Orvanthe" + std::string(3000, '\x01') + "End";

const PositionedRun positionedRuns[] = {
    {"Default", 35, "Orvanthe", "", false},
    {"TextWiderThanTheScreen", 35, wideText, "", false},
    {"TallText", 300, "Tall", "", false},
    {"LongText", 35, longText, "\x01", true},
};

class GlyphPositionTest : public SdlTest, public testing::WithParamInterface<PositionedRun> {};

TEST_P(GlyphPositionTest, EveryGlyphStandsWhereTheRulesOfTheRunPutIt) {
    const PositionedRun &run = GetParam();
    const std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> font(
        TTF_OpenFont(TEST_FONT_PATH, run.pointSize), TTF_CloseFont);
    ASSERT_NE(font, nullptr) << SDL_GetError();
    refuseToRender(run.refused);
    strip_ = allocateStrip(run.text.c_str());
    buildStrip(strip_, font.get(), run.text.c_str());
    const std::optional<Sint32> waveLeft =
        run.waveOnTheScreen ? std::optional<Sint32>(10) : std::nullopt;
    ExpectedRun expected(strip_);
    expected.playWholeRun(waveLeft);
    recordDraws(false);

    const Sint32 leftEdge = runRisePhase(strip_, display_);
    runWavePhase(strip_, display_, waveLeft.value_or(leftEdge));

    const std::vector<std::vector<SdlBlit>> &shown = sdlBlitsByFrame();
    ASSERT_EQ(shown.size(), expected.frames().size());
    int wrongFrames = 0;
    long blits = 0;
    for (std::size_t f = 0; f < shown.size() && wrongFrames < 3; ++f) {
        const std::vector<Placement> &want = expected.frames()[f];
        const std::vector<SdlBlit> &got = shown[f];
        blits += static_cast<long>(got.size());
        for (std::size_t k = 0; k < std::max(want.size(), got.size()); ++k) {
            if (k >= want.size() || k >= got.size()) {
                ADD_FAILURE() << "frame " << f << ": " << got.size() << " glyphs blitted, "
                              << want.size() << " expected";
                ++wrongFrames;
                break;
            }
            const Placement &w = want[k];
            if (got[k].image != strip_.glyphs[w.glyph] || got[k].x != w.x || got[k].y != w.y) {
                ADD_FAILURE() << "frame " << f << ": glyph " << w.glyph << " expected at " << w.x
                              << ", " << w.y << ", blit " << k << " went to " << got[k].x << ", "
                              << got[k].y;
                ++wrongFrames;
                break;
            }
        }
    }
    EXPECT_EQ(wrongFrames, 0);
    EXPECT_GT(blits, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, GlyphPositionTest, testing::ValuesIn(positionedRuns),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace
