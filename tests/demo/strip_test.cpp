// The glyph strip against the real SDL and font engine, on a 32-bit screen
// from SDL's dummy video driver.
#include "sdl_fixture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds glyph strips with a real font, draws and erases them on a real screen surface, and checks
// the boxes, pixels and reference counts that result. The box of each glyph ties the operations
// together: building sets it to the image's size, drawing returns its width as the advance and
// then leaves the visible rectangle in it, and erasing fills that rectangle. A draw therefore
// reports what the previous draw of the same glyph showed, so the order of calls matters. The
// strip, font, screen and display come from the base fixture, which also records flips and delays
// and can make chosen bytes fail to render.
class StripTest : public SdlTest {
  protected:
    Uint32 pixel(int x, int y) const {
        // The pitch counts bytes and may exceed the visible row, so the row is found in bytes
        // first and only then indexed in 4-byte pixels: pixel(3, 2) lies 2 * pitch + 12 bytes in.
        // Both coordinates must be on the screen, as nothing is checked here.
        const auto *row = static_cast<const Uint8 *>(screen_->pixels) + y * screen_->pitch;
        return reinterpret_cast<const Uint32 *>(row)[x];
    }
    void fillScreen(Uint32 value) {
        SDL_FillRect(screen_, nullptr, value);
    }
};

// SDL_Rect is a plain C struct without a comparison of its own.
bool sameRect(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string describe(const SDL_Rect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

TEST_F(StripTest, BuildRendersEachByteAloneInTheTitleColourAndSizesItsBox) {
    build("Ab \xE9");
    ASSERT_EQ(strip_.glyphCount, 4u);
    int width = 0;
    int height = 0;
    // The whole text in one call, which need not equal the sum of the glyph widths, since a font
    // may kern neighbouring letters.
    TTF_SizeText(font_, "Ab \xE9", &width, &height);
    EXPECT_EQ(strip_.textWidth, width); // measured in one piece
    EXPECT_EQ(strip_.textHeight, height);

    for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
        SDL_Surface *glyph = strip_.glyphs[i];
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(strip_.boxes[i].w, glyph->w);
        EXPECT_EQ(strip_.boxes[i].h, glyph->h);
    }
    // An opaque pixel of the 'A' carries the title colour.
    SDL_Surface *a = strip_.glyphs[0];
    // The image is walked as one run of w * h pixels of 32 bits, which relies on its rows having
    // no padding.
    const Uint32 *pixels = static_cast<const Uint32 *>(a->pixels);
    bool sawOpaque = false;
    for (int k = 0; k < a->w * a->h && !sawOpaque; ++k) {
        Uint8 r, g, b, alpha;
        SDL_GetRGBA(pixels[k], a->format, &r, &g, &b, &alpha);
        // The first fully opaque pixel is enough. The flag is checked after the loop, so an image
        // without one fails instead of skipping the colour checks.
        if (alpha == 255) {
            sawOpaque = true;
            EXPECT_EQ(r, 242);
            EXPECT_EQ(g, 91);
            EXPECT_EQ(b, 9);
        }
    }
    EXPECT_TRUE(sawOpaque);
}

TEST_F(StripTest, ByteAbove127IsOneLatin1GlyphAndATwoByteCharacterIsTwo) {
    build("\xE9"
          "\xC3\xA9"); // Latin-1 e-acute, then the same letter in UTF-8
    // One glyph for the byte E9 and two for the bytes C3 and A9, as the strip goes by bytes and
    // not by characters.
    ASSERT_EQ(strip_.glyphCount, 3u);
    // Serves as the reference: read as UTF-8, these two bytes are the same letter that E9 is in
    // Latin-1, so both images must have the same size.
    SDL_Surface *asUtf8 = TTF_RenderUTF8_Blended(font_, "\xC3\xA9", titleColor);
    ASSERT_NE(asUtf8, nullptr);
    EXPECT_EQ(strip_.glyphs[0]->w, asUtf8->w);
    EXPECT_EQ(strip_.glyphs[0]->h, asUtf8->h);
    SDL_FreeSurface(asUtf8);
}

TEST_F(StripTest, EmptyTextReservesNothingAndEveryOperationLeavesItAlone) {
    build("");
    EXPECT_EQ(strip_.glyphCount, 0u);
    EXPECT_EQ(strip_.glyphs, nullptr);
    EXPECT_EQ(strip_.boxes, nullptr);
    EXPECT_EQ(strip_.textWidth, 0);
    eraseStrip(strip_, display_);
    presentFrame(display_);
    // One flip and one delay, both from presenting the frame; erasing an empty strip adds neither.
    EXPECT_EQ(frameEvents().size(), 2u);
}

// Where a glyph of image size w x h is placed, relative to the screen.
struct Placement {
    // Functions of the image's size and not plain numbers, because that size is known only once
    // the font has rendered the glyph.
    const char *name;
    int (*x)(int w);
    int (*y)(int h);
};

// The cases stand right on the borders. For an image 30 wide, x = -15 leaves 15 columns showing, 1
// - w = -29 leaves a single one and -w = -30 leaves none.
const Placement placements[] = {
    {"WhollyInside", [](int) { return 100; }, [](int) { return 200; }},
    {"CutByLeftEdge", [](int w) { return -w / 2; }, [](int) { return 200; }},
    {"CutByTopEdge", [](int) { return 100; }, [](int h) { return -h / 3; }},
    {"CutByRightEdge", [](int w) { return SdlTest::screenWidth - w / 2; }, [](int) { return 200; }},
    {"CutByBottomEdge", [](int) { return 100; }, [](int) { return SdlTest::screenHeight - 2; }},
    {"CutAtTopLeftCorner", [](int w) { return 1 - w; }, [](int h) { return 1 - h; }},
    {"LeftOfTheScreen", [](int w) { return -w; }, [](int) { return 200; }},
    {"RightOfTheScreen", [](int) { return SdlTest::screenWidth; }, [](int) { return 200; }},
    {"AboveTheScreen", [](int) { return 100; }, [](int h) { return -h; }},
    {"BelowTheScreen", [](int) { return 100; }, [](int) { return SdlTest::screenHeight; }},
};

// The part of [start, start + length) that lies within [0, limit).
void clip(int start, int length, int limit, int &visibleStart, int &visibleLength) {
    visibleStart = std::max(start, 0);
    // With limit 100, start -15 and length 40 give 0 and 25. Past the end the difference is
    // negative, as for start 120, where 100 - 120 = -20, and becomes 0.
    visibleLength = std::max(0, std::min(start + length, limit) - visibleStart);
}

void PrintTo(const Placement &placement, std::ostream *out) {
    *out << placement.name;
}

class PlacementTest : public StripTest, public testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, BlitLeavesTheVisibleRectangleAndTheNextAdvanceIsItsWidth) {
    build("W");
    const int w = strip_.glyphs[0]->w;
    const int h = strip_.glyphs[0]->h;
    const int x = GetParam().x(w);
    const int y = GetParam().y(h);
    int visibleX, visibleW, visibleY, visibleH;
    clip(x, w, screenWidth, visibleX, visibleW);
    clip(y, h, screenHeight, visibleY, visibleH);
    const bool visible = visibleW > 0 && visibleH > 0;

    // Building left the image's width in the box, so this is what comes back even where nothing
    // shows; the blit then replaces it with the visible part.
    EXPECT_EQ(drawGlyph(strip_, screen_, 0, x, y), w) << "the first advance is the image's width";
    const SDL_Rect box = strip_.boxes[0];
    if (visible) {
        // The casts are needed because braces do not allow an int to be narrowed to the 16-bit
        // fields.
        const SDL_Rect expected{static_cast<Sint16>(visibleX), static_cast<Sint16>(visibleY),
                                static_cast<Uint16>(visibleW), static_cast<Uint16>(visibleH)};
        EXPECT_TRUE(sameRect(box, expected)) << describe(box) << " != " << describe(expected);
    } else {
        // With nothing visible only the empty size is checked, not the position.
        EXPECT_EQ(box.w, 0);
        EXPECT_EQ(box.h, 0);
    }
    // The same draw again now returns the width that the first one left in the box.
    EXPECT_EQ(drawGlyph(strip_, screen_, 0, x, y), visible ? visibleW : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, PlacementTest, testing::ValuesIn(placements),
                         [](const auto &named) { return std::string(named.param.name); });

TEST_F(StripTest, PositionsReachTheBoxAsTheirLow16Bits) {
    build("W");
    // 65536 is 2 to the 16th, so whole multiples of it vanish from the low 16 bits and 100 and 50
    // remain.
    drawGlyph(strip_, screen_, 0, 65536 + 100, 65536 * 3 + 50);
    EXPECT_EQ(strip_.boxes[0].x, 100);
    EXPECT_EQ(strip_.boxes[0].y, 50);
    EXPECT_GT(strip_.boxes[0].w, 0);

    drawGlyph(strip_, screen_, 0, 32768 + 100, 50); // stored as -32668: far left
    EXPECT_EQ(strip_.boxes[0].w, 0);
    EXPECT_EQ(strip_.boxes[0].h, 0);
}

TEST_F(StripTest, GlyphsLaidOutByTheirAdvancesStandSideBySide) {
    build("AVA");
    Sint32 penX = 50;
    for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
        // Kept from before the draw, since the next line moves the pen on to the following glyph.
        const Sint32 expectedX = penX;
        penX += drawGlyph(strip_, screen_, i, penX, 100);
        EXPECT_EQ(strip_.boxes[i].x, expectedX);
        // Each glyph is drawn for the first time here, so its advance is still the full image
        // width.
        EXPECT_EQ(penX - expectedX, strip_.glyphs[i]->w);
    }
}

TEST_F(StripTest, EraseFillsExactlyTheBoxesWithTheClearPixel) {
    // A colour unlike the clear pixel, so that erased and untouched parts of the screen can be
    // told apart.
    const Uint32 background = SDL_MapRGB(screen_->format, 10, 200, 30);
    fillScreen(background);
    build("Hi!");
    drawGlyph(strip_, screen_, 0, 100, 100);               // inside
    drawGlyph(strip_, screen_, 1, screenWidth - 5, 300);   // cut by the right edge
    drawGlyph(strip_, screen_, 2, 300, screenHeight + 10); // not visible
    // Guards against a test that passes because nothing was drawn. It relies on the letter having
    // ink at the middle of its box.
    ASSERT_NE(pixel(100 + strip_.boxes[0].w / 2, 100 + strip_.boxes[0].h / 2), background)
        << "the glyph was drawn";

    eraseStrip(strip_, display_);

    int differences = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            bool inBox = false;
            for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
                const SDL_Rect &b = strip_.boxes[i];
                // The right and bottom borders are excluded, so an empty box such as that of the
                // third glyph contains no pixel.
                inBox = inBox || (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h);
            }
            // Adds 1 for each wrong pixel: inside a box it must be the clear pixel, outside it the
            // background, so filling too much counts as well as filling too little.
            differences += pixel(x, y) != (inBox ? display_.clearPixel : background);
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(strip_.boxes[1].w, 5);
    EXPECT_EQ(strip_.boxes[2].w, 0);
}

TEST_F(StripTest, GlyphWithoutAnImageHasAnEmptyBoxAndIsSkipped) {
    // Must come before the build, which is when the glyphs are rendered.
    refuseToRender("b");
    build("abc");
    ASSERT_EQ(strip_.glyphs[1], nullptr);
    EXPECT_EQ(strip_.boxes[1].w, 0);
    EXPECT_EQ(strip_.boxes[1].h, 0);

    Sint32 penX = 10;
    for (std::size_t i = 0; i < strip_.glyphCount; ++i) {
        penX += drawGlyph(strip_, screen_, i, penX, 10);
    }
    EXPECT_EQ(strip_.boxes[2].x, 10 + strip_.glyphs[0]->w) << "the missing glyph advances by 0";
    EXPECT_EQ(strip_.boxes[1].w, 0);
    eraseStrip(strip_, display_);
    // The box of the missing glyph still holds the pen position it was given: 10 plus the first
    // glyph's width.
    EXPECT_EQ(strip_.boxes[1].x, 10 + strip_.glyphs[0]->w) << "an empty box is not filled";
}

TEST_F(StripTest, PresentFlipsTheScreenThenPausesTwentyMilliseconds) {
    presentFrame(display_);
    ASSERT_EQ(frameEvents().size(), 2u);
    EXPECT_EQ(frameEvents()[0].kind, FrameEvent::Flip);
    EXPECT_EQ(frameEvents()[0].screen, screen_);
    EXPECT_EQ(frameEvents()[1].kind, FrameEvent::Delay);
    EXPECT_EQ(frameEvents()[1].delayMs, 20u);
}

TEST_F(StripTest, EqualBytesShareTheImageOfTheirFirstRenderOneReferenceEach) {
    // A refused byte takes part as well: its missing image has to be remembered like any other, or
    // b would be tried three times.
    refuseToRender("b");
    // The literal is split because c and a are hexadecimal digits and would otherwise be read as
    // part of the escape \xE9.
    const std::string text = "abcab\xE9"
                             "ca\xE9 b";
    build(text.c_str());
    EXPECT_EQ(renderCalls(), 5) << "once for each of a, b, c, e-acute and the blank";

    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where this byte value first occurs; later entries must hold the very same pointer, as
        // index 3 does with index 0 for a.
        const std::size_t first = text.find(text[i]);
        EXPECT_EQ(strip_.glyphs[i], strip_.glyphs[first]) << "byte " << i;
        const auto copies = std::count(text.begin(), text.end(), text[i]);
        if (text[i] == 'b') {
            EXPECT_EQ(strip_.glyphs[i], nullptr);
            EXPECT_EQ(strip_.boxes[i].w, 0);
            EXPECT_EQ(strip_.boxes[i].h, 0);
            continue;
        }
        ASSERT_NE(strip_.glyphs[i], nullptr);
        // Each entry owns one reference, so the image for a, at indexes 0, 3 and 7, has a count of
        // 3.
        EXPECT_EQ(strip_.glyphs[i]->refcount, copies) << "byte " << i;
        EXPECT_EQ(strip_.boxes[i].w, strip_.glyphs[i]->w);
        EXPECT_EQ(strip_.boxes[i].h, strip_.glyphs[i]->h);
    }
    EXPECT_NE(strip_.glyphs[0], strip_.glyphs[2]) << "different bytes, different images";

    // The shared image is the byte's own: a fresh render gives the same pixels.
    SDL_Surface *fresh = TTF_RenderText_Blended(font_, "a", titleColor);
    ASSERT_NE(fresh, nullptr);
    SDL_Surface *shared = strip_.glyphs[0];
    // These three have to hold before the bytes are compared, as memcmp takes its length from the
    // shared image and would read beyond a smaller fresh one.
    ASSERT_EQ(shared->w, fresh->w);
    ASSERT_EQ(shared->h, fresh->h);
    ASSERT_EQ(shared->pitch, fresh->pitch);
    EXPECT_EQ(std::memcmp(shared->pixels, fresh->pixels,
                          static_cast<std::size_t>(shared->pitch * shared->h)),
              0);
    SDL_FreeSurface(fresh);
}

TEST_F(StripTest, EveryByteValueIsRenderedOnceHoweverLongTheText) {
    std::string text;
    for (int round = 0; round < 3; ++round) {
        // Starts at 1 because a zero byte would end the text.
        for (int byte = 1; byte < 256; ++byte) {
            text += static_cast<char>(byte);
        }
    }
    build(text.c_str());
    EXPECT_EQ(renderCalls(), 255);
    // Each round is 255 bytes long, so index 255 is the byte 1 again, and 2 * 255 + 254 = 764 is
    // the last byte, 255, in the third round.
    EXPECT_EQ(strip_.glyphs[0], strip_.glyphs[255]);
    EXPECT_EQ(strip_.glyphs[254], strip_.glyphs[2 * 255 + 254]);
}

TEST_F(StripTest, ReleaseFreesEveryImageOnceAndEmptiesTheStrip) {
    refuseToRender("c");
    build("aabaca");
    std::vector<SDL_Surface *> images(strip_.glyphs, strip_.glyphs + strip_.glyphCount);
    // Sorted first because unique drops only equal neighbours. Without repeats and the null of the
    // refused c, the images of a and b are left.
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    images.erase(std::remove(images.begin(), images.end(), nullptr), images.end());
    ASSERT_EQ(images.size(), 2u);
    for (SDL_Surface *image : images) {
        // The four entries for a make its count 4, and this makes it 5; giving back one reference
        // for each entry must then leave exactly 1.
        ++image->refcount; // keep it alive to see that release let go of it
    }
    releaseStrip(strip_);
    for (SDL_Surface *image : images) {
        EXPECT_EQ(image->refcount, 1) << "every entry's reference was given back";
        // Gives back the reference added above, the last one, which frees the image.
        SDL_FreeSurface(image);
    }
    EXPECT_EQ(strip_.glyphs, nullptr);
    EXPECT_EQ(strip_.boxes, nullptr);
    EXPECT_EQ(strip_.glyphCount, 0u);
}

} // namespace
