// The rise and the wave, frame by frame: every blit and every pause that the
// phases make is recorded through the test binary's seams.
#include "demo/rise.h"
#include "demo/wave.h"
#include "frame_judging.h"
#include "sdl_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Runs the rise and wave phases on a strip of glyphs and compares the recorded blits, flips and
// pauses with positions worked out by hand. The rise comes first in a full run, because it returns
// the left edge from which the wave starts; tests of the wave alone pass a start of their own.
// Both phases append to the same list of frames, so indexes go on from the rise into the wave.
// Glyph widths link the frames: what one frame draws of a glyph sets where the next frame puts its
// right-hand neighbour.
constexpr int waveFrames = 412;
constexpr Uint32 frameDelayMs = 20;

class AnimationTest : public SdlTest {
  protected:
    // A screen of another height, from the same dummy driver.
    void useScreenHeight(int height) {
        // SDL replaces the old screen surface here, so the pointer in the display and the pixel
        // value for black must be renewed with it. ASSERT_NE returns from the helper, which
        // therefore has to stay void.
        screen_ = SDL_SetVideoMode(screenWidth, height, 32, SDL_SWSURFACE);
        ASSERT_NE(screen_, nullptr) << SDL_GetError();
        display_.screen = screen_;
        display_.clearPixel = SDL_MapRGB(screen_->format, 0, 0, 0);
        SDL_FillRect(screen_, nullptr, display_.clearPixel);
    }
    // Glyph i's image width, which its box holds until its first blit.
    std::vector<int> imageWidths() const {
        std::vector<int> widths;
        for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
            widths.push_back(imageWidth(i));
        }
        return widths;
    }
    // Glyph 0's x in every frame.
    static std::vector<int> stripXs() {
        std::vector<int> xs;
        for (const FrameRecord &frame : frames()) {
            // at(0) throws for a strip without glyphs, so this works only for texts that have at
            // least one.
            xs.push_back(frame.blits.at(0).x);
        }
        return xs;
    }
};

// In every frame each glyph after the first stands where the glyph before it
// was seen to end in its previous blit: the advance is the width that blit
// drew, whatever was cut off (the image's own width before the first one).
void expectAdvancesFromThePreviousFrame(const std::vector<int> &widthsBefore) {
    // Holds the widths that the frame about to be checked must have used. With glyph 0 at -3 and 3
    // of its 30 columns cut, the next frame has to place glyph 1 just 27 to the right of glyph 0.
    std::vector<int> widths = widthsBefore;
    int mismatches = 0;
    for (std::size_t f = 0; f < frames().size(); ++f) {
        const std::vector<BlitRecord> &blits = frames()[f].blits;
        ASSERT_EQ(blits.size(), widths.size()) << "frame " << f;
        for (std::size_t i = 1; i < blits.size(); ++i) {
            // SDL_Rect keeps positions in 16 bits, so the expected sum is narrowed in the same way
            // before the comparison.
            const auto expected = static_cast<Sint16>(blits[i - 1].x + widths[i - 1]);
            // The count rises only on a mismatch, and the first four are reported one by one. The
            // check after the loop fails for any number of them.
            if (blits[i].x != expected && ++mismatches < 5) {
                ADD_FAILURE() << "frame " << f << " glyph " << i << " at " << blits[i].x
                              << ", expected " << expected;
            }
        }
        // Updated only after the whole frame is checked, since its own blits must not influence
        // the positions expected in it.
        for (std::size_t i = 0; i < blits.size(); ++i) {
            widths[i] = blits[i].drawn.w;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

struct RunShape {
    const char *name;
    int screenHeight;
    const char *text;
    int riseFrames;
    int lastRiseY;
    int pointSize = SdlTest::pointSize;
};

// GoogleTest finds this by argument type and uses it in its messages, so it has to stay in the
// namespace of RunShape.
void PrintTo(const RunShape &shape, std::ostream *out) {
    *out << shape.name;
}

const RunShape runShapes[] = {
    {"Screen600", 600, "Orvanthe", 150, 302},
    {"OddScreen601", 601, "Orvanthe", 151, 301},
    {"Screen300", 300, "Orvanthe", 0, 0},
    {"Screen302", 302, "Orvanthe", 1, 302},
    {"EmptyText", 600, "", 150, 302},
    {"TextWiderThanTheScreen", 600, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 150, 302},
    // Taller than half the screen: the wave carries it past the top edge.
    {"TallText", 600, "Tall", 150, 302, 300},
};

class RunShapeTest : public AnimationTest, public testing::WithParamInterface<RunShape> {};

// Every frame is shown with its glyphs in the title colour on black, then
// paused for; the rise ends where the line reaches the middle of the screen.
TEST_P(RunShapeTest, EveryFrameShowsItsGlyphsOnBlackThenPausesTwentyMilliseconds) {
    const RunShape &shape = GetParam();
    useScreenHeight(shape.screenHeight);
    // Stays null for rows with the fixture's own size, and unique_ptr does not call TTF_CloseFont
    // on null. Only a row with another size opens a font here.
    const std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> ownFont(
        shape.pointSize != pointSize ? TTF_OpenFont(TEST_FONT_PATH, shape.pointSize) : nullptr,
        TTF_CloseFont);
    ASSERT_TRUE(ownFont != nullptr || shape.pointSize == pointSize) << SDL_GetError();
    TTF_Font *font = ownFont != nullptr ? ownFont.get() : font_;
    strip_ = allocateStrip(shape.text);
    buildStrip(strip_, font, shape.text);
    long opaquePixels = 0;
    int wrongFrames = 0;
    // The pixels are judged during the flip because later frames draw over the same surface. The
    // counters are captured by reference, so the phases must run while this test body is still
    // active.
    observeFlips([&](SDL_Surface *screen, const std::vector<BlitRecord> &blits) {
        const FrameVerdict verdict = judgeScreen(screen, blits);
        opaquePixels += verdict.opaquePixels;
        if (!verdict.fault.empty() && ++wrongFrames <= 3) {
            ADD_FAILURE() << "frame " << frames().size() << ": " << verdict.fault;
        }
    });

    const Sint32 leftEdge = runRisePhase(strip_, display_);
    EXPECT_EQ(leftEdge, 400 - strip_.textWidth / 2);
    EXPECT_EQ(frames().size(), static_cast<std::size_t>(shape.riseFrames));
    // Frame k stands 2k above the bottom edge: with a height of 600, frame 0 is at 600, just out
    // of sight, and frame 149 at 302.
    for (std::size_t k = 0; k < frames().size(); ++k) {
        for (const BlitRecord &blit : frames()[k].blits) {
            ASSERT_EQ(blit.y, shape.screenHeight - 2 * static_cast<int>(k)) << "frame " << k;
        }
    }
    if (shape.riseFrames > 0 && strip_.glyphCount > 0) {
        EXPECT_EQ(frames().back().blits.at(0).y, shape.lastRiseY);
    }

    // The records of the rise are kept, so the totals below cover both phases: 150 + 412 = 562
    // frames for a height of 600.
    runWavePhase(strip_, display_, leftEdge);
    ASSERT_EQ(frames().size(), static_cast<std::size_t>(shape.riseFrames + waveFrames));
    // Must be fatal: the loop below reads events in pairs, the flip at e and its pause at e + 1.
    ASSERT_EQ(frameEvents().size(), 2 * frames().size());
    for (std::size_t e = 0; e < frameEvents().size(); e += 2) {
        EXPECT_EQ(frameEvents()[e].kind, FrameEvent::Flip);
        EXPECT_EQ(frameEvents()[e].screen, screen_);
        EXPECT_EQ(frameEvents()[e + 1].kind, FrameEvent::Delay);
        EXPECT_EQ(frameEvents()[e + 1].delayMs, frameDelayMs);
    }
    for (const FrameRecord &frame : frames()) {
        EXPECT_EQ(frame.blits.size(), strip_.glyphCount);
    }
    EXPECT_EQ(wrongFrames, 0);
    // Keeps the verdicts from passing on blank screens: a strip with glyphs must have shown some
    // opaque pixels, and an empty one none.
    EXPECT_EQ(opaquePixels > 0, strip_.glyphCount > 0) << "glyphs were seen on the screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, RunShapeTest, testing::ValuesIn(runShapes),
                         [](const auto &named) { return std::string(named.param.name); });

TEST_F(AnimationTest, RiseStartsUnseenThenPiledTwoRowsHighThenSideBySide) {
    build("Orvanthe");
    const Sint32 leftEdge = runRisePhase(strip_, display_);
    ASSERT_GE(frames().size(), 3u);

    // Frame 0 lies wholly below the screen, so clipping leaves every drawn width at 0. Those zeros
    // are the advances of frame 1, which is why its glyphs pile up.
    for (const BlitRecord &blit : frames()[0].blits) {
        EXPECT_EQ(blit.drawn.w, 0);
        EXPECT_EQ(blit.drawn.h, 0);
    }
    for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
        const BlitRecord &blit = frames()[1].blits[i];
        EXPECT_EQ(blit.x, leftEdge) << "piled at the left edge";
        EXPECT_EQ(blit.drawn.y, screenHeight - 2);
        EXPECT_EQ(blit.drawn.h, 2);
        EXPECT_EQ(blit.drawn.w, imageWidth(i));
    }
    // Frame 1 drew two rows of each glyph at full width, so frame 2 has real advances again. It
    // stands 4 pixels up and shows 4 rows.
    int penX = leftEdge;
    for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
        EXPECT_EQ(frames()[2].blits[i].x, penX);
        EXPECT_EQ(frames()[2].blits[i].drawn.h, 4);
        penX += imageWidth(i);
    }
}

TEST_F(AnimationTest, WholeRunTakesEveryAdvanceFromThePreviousFrame) {
    build("Orvanthe");
    const std::vector<int> widths = imageWidths();
    // The inner call finishes before the wave begins, so the wave gets the edge where the rise
    // left the strip. The widths are read earlier, while the boxes still hold those of the images.
    runWavePhase(strip_, display_, runRisePhase(strip_, display_));

    expectAdvancesFromThePreviousFrame(widths);
    // The first wave frame follows a rise frame in which the strip was wholly
    // visible, so its glyphs stand side by side at their full widths.
    const FrameRecord &firstWave = frames().at(150);
    EXPECT_EQ(firstWave.blits[0].x, 400 - strip_.textWidth / 2);
    for (std::size_t i = 1; i < strip_.glyphCount; ++i) {
        EXPECT_EQ(firstWave.blits[i].x - firstWave.blits[i - 1].x, imageWidth(i - 1));
    }
}

TEST_F(AnimationTest, TextWiderThanTheScreenRisesWithAdvancesShortenedByTheCut) {
    build("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    ASSERT_GT(strip_.textWidth, 1000);
    const std::vector<int> widths = imageWidths();
    const Sint32 leftEdge = runRisePhase(strip_, display_);
    EXPECT_LT(leftEdge, 0);

    expectAdvancesFromThePreviousFrame(widths);
    const std::vector<BlitRecord> &settled = frames().back().blits;
    int shortened = 0;
    for (std::size_t i = 1; i < settled.size(); ++i) {
        // Adds 1 for a glyph that stands closer to its left neighbour than that neighbour's image
        // is wide.
        shortened += settled[i].x - settled[i - 1].x < imageWidth(i - 1);
    }
    EXPECT_GT(shortened, 0) << "some glyphs overlap where the left edge cut the glyph before";
}

struct WaveSample {
    int textHeight;
    std::size_t frame;
    std::size_t glyph;
    int y;
};

// Glyph i's top edge: trunc(sin((15 i + 7 frame) degrees) * textHeight + 300).
const WaveSample waveSamples[] = {
    {42, 0, 0, 300},  {42, 0, 1, 310},  {42, 0, 6, 342},   {42, 0, 13, 289},
    {42, 0, 18, 258}, {42, 1, 0, 305},  {42, 1, 1, 315},   {42, 411, 0, 297},
    {320, 0, 17, -9}, {320, 0, 6, 620}, {320, 0, 18, -20}, {0, 5, 3, 300},
};

TEST_F(AnimationTest, WaveSwingsEveryGlyphOnTheSineAroundLine300) {
    // Nineteen letters, so that glyph 18 exists: at frame 0 its angle is 15 * 18 = 270 degrees,
    // the top of the swing, where a height of 42 gives 300 - 42 = 258.
    build("ABCDEFGHIJKLMNOPQRS");
    for (const WaveSample &sample : waveSamples) {
        // The frame count asserted below holds for each sample only if the recording starts empty.
        // The strip is reused, as its widths have no part in y.
        resetSeams();
        strip_.textHeight = sample.textHeight; // the amplitude, as if measured so
        runWavePhase(strip_, display_, 10);
        ASSERT_EQ(frames().size(), static_cast<std::size_t>(waveFrames));
        EXPECT_EQ(frames()[sample.frame].blits.at(sample.glyph).y, sample.y)
            << "textHeight " << sample.textHeight << ", frame " << sample.frame << ", glyph "
            << sample.glyph;
    }
}

struct LeftTurn {
    Sint32 start; // its remainder modulo 3 decides where the strip turns
    int lowestX;
};

void PrintTo(const LeftTurn &turn, std::ostream *out) {
    *out << "start " << turn.start;
}

class LeftTurnTest : public AnimationTest, public testing::WithParamInterface<LeftTurn> {};

// The strip moves 3 pixels a frame, and an edge at 0 does not turn it yet. From 600 it passes 0
// and turns at -3, from 601 it goes from 1 to -2, and from 602 from 2 to -1.
TEST_P(LeftTurnTest, TurnsAtTheFirstNegativeEdgeAndShiftsTheNextFrameByTheCut) {
    build("WW");
    const int w = imageWidth(0);
    runWavePhase(strip_, display_, GetParam().start);
    const std::vector<int> xs = stripXs();

    const auto lowest = std::min_element(xs.begin(), xs.end());
    ASSERT_EQ(*lowest, GetParam().lowestX);
    const std::size_t k = static_cast<std::size_t>(lowest - xs.begin());
    // The checks below read one frame before the turn and two after it, so all of them must exist.
    ASSERT_TRUE(k > 0 && k + 2 < xs.size()) << "the strip reached the left edge and went on";
    EXPECT_EQ(xs[k - 1], *lowest + 3);
    EXPECT_EQ(xs[k + 1], *lowest + 3) << "turned right at once";

    const int cut = -*lowest;
    EXPECT_EQ(frames()[k].blits[0].drawn.w, w - cut);
    EXPECT_EQ(frames()[k].blits[1].x, *lowest + w);
    // With a cut of 3 the strip is back at 0 in this frame, but glyph 1 stands at w - 3, because
    // the advance is the width drawn at the turn. One frame later glyph 0 has been drawn whole and
    // the gap closes.
    EXPECT_EQ(frames()[k + 1].blits[1].x, xs[k + 1] + w - cut) << "shifted left by the cut";
    EXPECT_EQ(frames()[k + 2].blits[1].x, xs[k + 2] + w) << "back in place";
}

INSTANTIATE_TEST_SUITE_P(Remainders, LeftTurnTest,
                         testing::Values(LeftTurn{600, -3}, LeftTurn{601, -2}, LeftTurn{602, -1}));

TEST_F(AnimationTest, RightEndIsDrawnOneToThreePixelsBeyondTheScreenOnceBeforeTheTurn) {
    // Three starts in a row cover all remainders of the 3 pixel step.
    for (const Sint32 start : {600, 601, 602}) {
        resetSeams();
        releaseStrip(strip_);
        build("WW");
        runWavePhase(strip_, display_, start);
        const std::vector<int> xs = stripXs();

        // Climbs to the last frame before x stops growing. Starting at 1 ensures that frame turn -
        // 1 exists.
        std::size_t turn = 1;
        while (turn + 1 < xs.size() && xs[turn + 1] > xs[turn]) {
            ++turn;
        }
        ASSERT_LT(turn + 1, xs.size()) << "the strip turned at the right edge";
        const BlitRecord &last = frames()[turn].blits[1];
        // Uses the width from the frame before, as this frame's own drawn width is already cut by
        // the edge.
        const int rightEnd = last.x + frames()[turn - 1].blits[1].drawn.w;
        EXPECT_GE(rightEnd - screenWidth, 1) << "start " << start;
        EXPECT_LE(rightEnd - screenWidth, 3) << "start " << start;
        EXPECT_EQ(imageWidth(1) - last.drawn.w, rightEnd - screenWidth) << "cut by the edge";
        const BlitRecord &before = frames()[turn - 1].blits[1];
        EXPECT_EQ(before.drawn.w, imageWidth(1)) << "wholly visible the frame before";
    }
}

TEST_F(AnimationTest, StripWiderThanTheScreenDriftsRightWhileItsLeftEdgeIsNegative) {
    build("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const Sint32 leftEdge = 400 - strip_.textWidth / 2;
    // At 3 pixels a frame, an edge of -301 or less needs at least 101 frames to reach 0 or more,
    // which is what the last check relies on.
    ASSERT_LT(leftEdge, -300);
    runWavePhase(strip_, display_, leftEdge);
    const std::vector<int> xs = stripXs();

    std::size_t f = 0;
    for (; f + 1 < xs.size() && xs[f] < 0; ++f) {
        ASSERT_EQ(xs[f + 1], xs[f] + 3) << "frame " << f;
    }
    EXPECT_GT(f, 100u) << "drifted right for as long as the left edge was negative";
}

} // namespace
