// The page's font holds only the glyphs that the 256 byte values reach. It
// must draw every byte as the whole default font does, at every size: each
// byte's image alone (what the demo draws), every pair's width with its
// kerning and the whole line's (what the demo measures), the whole line's
// image, and the font's metrics.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr SDL_Color white = {255, 255, 255, 0};
// The default size, small ones where hinting moves most, an odd one and a
// large one.
constexpr int pointSizes[] = {35, 1, 7, 12, 23, 101, 240};

struct FontPair {
    TTF_Font *whole = nullptr;
    TTF_Font *page = nullptr;
};

class PageFontTest : public testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    static void TearDownTestSuite() {
        TTF_Quit();
    }
    void SetUp() override {
        fonts_.whole = TTF_OpenFont(TEST_FONT_PATH, GetParam());
        ASSERT_NE(fonts_.whole, nullptr) << TTF_GetError();
        fonts_.page = TTF_OpenFont(PAGE_FONT_PATH, GetParam());
        ASSERT_NE(fonts_.page, nullptr) << TTF_GetError();
    }
    void TearDown() override {
        if (fonts_.whole != nullptr) {
            TTF_CloseFont(fonts_.whole);
        }
        if (fonts_.page != nullptr) {
            TTF_CloseFont(fonts_.page);
        }
    }

    FontPair fonts_;
};

// Both fonts' images of the text, compared pixel by pixel; an empty string
// when they are the same, else what differs.
std::string differenceOfImages(const FontPair &fonts, const char *text) {
    SDL_Surface *whole = TTF_RenderText_Blended(fonts.whole, text, white);
    SDL_Surface *page = TTF_RenderText_Blended(fonts.page, text, white);
    std::string difference;
    if (whole == nullptr || page == nullptr) {
        if (whole != page) {
            difference = "only one font gives an image";
        }
    } else if (whole->w != page->w || whole->h != page->h) {
        difference = "the whole font's image is " + std::to_string(whole->w) + " x " +
                     std::to_string(whole->h) + ", the page font's " + std::to_string(page->w) +
                     " x " + std::to_string(page->h);
    } else {
        const auto rowBytes = static_cast<std::size_t>(whole->w) * whole->format->BytesPerPixel;
        for (int y = 0; y < whole->h && difference.empty(); ++y) {
            const auto *wholeRow = static_cast<const Uint8 *>(whole->pixels) + y * whole->pitch;
            const auto *pageRow = static_cast<const Uint8 *>(page->pixels) + y * page->pitch;
            if (std::memcmp(wholeRow, pageRow, rowBytes) != 0) {
                difference = "the images differ in row " + std::to_string(y);
            }
        }
    }
    SDL_FreeSurface(whole);
    SDL_FreeSurface(page);
    return difference;
}

// A glyph's box and advance, as TTF_GlyphMetrics gives them.
std::array<int, 5> glyphMetrics(TTF_Font *font, int byte) {
    std::array<int, 5> metrics{};
    auto &[minX, maxX, minY, maxY, advance] = metrics;
    EXPECT_EQ(
        TTF_GlyphMetrics(font, static_cast<Uint16>(byte), &minX, &maxX, &minY, &maxY, &advance), 0)
        << "byte " << byte;
    return metrics;
}

TEST_P(PageFontTest, HasTheWholeFontsMetrics) {
    EXPECT_EQ(TTF_FontHeight(fonts_.page), TTF_FontHeight(fonts_.whole));
    EXPECT_EQ(TTF_FontAscent(fonts_.page), TTF_FontAscent(fonts_.whole));
    EXPECT_EQ(TTF_FontDescent(fonts_.page), TTF_FontDescent(fonts_.whole));
    EXPECT_EQ(TTF_FontLineSkip(fonts_.page), TTF_FontLineSkip(fonts_.whole));
    for (int byte = 1; byte <= 255; ++byte) {
        EXPECT_EQ(glyphMetrics(fonts_.page, byte), glyphMetrics(fonts_.whole, byte))
            << "byte " << byte;
    }
}

TEST_P(PageFontTest, DrawsEveryByteAloneAsTheWholeFont) {
    for (int byte = 1; byte <= 255; ++byte) {
        const char text[] = {static_cast<char>(byte), '\0'};
        EXPECT_EQ(differenceOfImages(fonts_, text), "") << "byte " << byte;
    }
}

TEST_P(PageFontTest, DrawsTheWholeLineAsTheWholeFont) {
    std::string line;
    for (int byte = 1; byte <= 255; ++byte) {
        line += static_cast<char>(byte);
    }
    EXPECT_EQ(differenceOfImages(fonts_, line.c_str()), "");
    int wholeWidth = 0;
    int wholeHeight = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    ASSERT_EQ(TTF_SizeText(fonts_.whole, line.c_str(), &wholeWidth, &wholeHeight), 0);
    ASSERT_EQ(TTF_SizeText(fonts_.page, line.c_str(), &pageWidth, &pageHeight), 0);
    EXPECT_EQ(pageWidth, wholeWidth);
    EXPECT_EQ(pageHeight, wholeHeight);
}

// Every kerning pair among the byte values is some pair of bytes.
TEST_P(PageFontTest, KernsEveryPairOfBytesAsTheWholeFont) {
    int differingPairs = 0;
    for (int first = 1; first <= 255; ++first) {
        for (int second = 1; second <= 255; ++second) {
            const char pair[] = {static_cast<char>(first), static_cast<char>(second), '\0'};
            int wholeWidth = 0;
            int pageWidth = 0;
            ASSERT_EQ(TTF_SizeText(fonts_.whole, pair, &wholeWidth, nullptr), 0);
            ASSERT_EQ(TTF_SizeText(fonts_.page, pair, &pageWidth, nullptr), 0);
            if (pageWidth != wholeWidth && ++differingPairs <= 5) {
                ADD_FAILURE() << "bytes " << first << ", " << second << ": " << pageWidth
                              << " pixels wide, not " << wholeWidth;
            }
        }
    }
    EXPECT_EQ(differingPairs, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageFontTest, testing::ValuesIn(pointSizes));

} // namespace
