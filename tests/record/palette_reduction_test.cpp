// Reduction to a palette, against answers worked out by hand: what each pixel
// shows through the palette it is given.
#include "record/palette_reduction.h"

#include <gtest/gtest.h>

namespace {

using Pixels = std::vector<std::uint32_t>;

Pixels repeated(std::uint32_t color, std::size_t count) {
    return Pixels(count, color);
}

Pixels joined(std::initializer_list<Pixels> parts) {
    Pixels all;
    for (const Pixels &part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Red 0, then red 100 with each blue from 0 to 29, then red 200: the cut
// across red falls among the thirty colours of red 100, which no sort by red
// alone puts in one order.
Pixels manyLevelOnTheCut() {
    Pixels pixels{0x000000};
    for (std::uint32_t blue = 0; blue < 30; ++blue) {
        pixels.push_back(0x640000 | blue);
    }
    pixels.push_back(0xC80000);
    return pixels;
}

// What those show: the cut's lower half (blue 0 to 14, with red 0) in its mean
// 0x5E0007, the upper half in 0x6A0015.
Pixels manyLevelOnTheCutShown() {
    Pixels shown(16, 0x5E0007);
    shown.resize(32, 0x6A0015);
    return shown;
}

struct Reduction {
    const char *name;
    Pixels pixels;
    std::size_t paletteLimit;
    Pixels shown; // what each pixel shows through its palette entry
};

void PrintTo(const Reduction &reduction, std::ostream *out) {
    *out << reduction.name;
}

const Reduction reductions[] = {
    {"NoPixels", {}, 256, {}},
    {"FewColoursStayExact",
     {0xF25B09, 0x000000, 0xF25B09, 0xFFFFFF},
     3,
     {0xF25B09, 0x000000, 0xF25B09, 0xFFFFFF}},
    {"OneColourForTwo", {0x000010, 0x000020}, 1, {0x000018, 0x000018}},
    // The colour that most pixels carry keeps its value: a cut that weighed
    // each colour alike would show the 1,000 as 0x0000C0.
    {"ManyPixelsOfOneColourOutweighTheRest",
     joined({repeated(0x000080, 1000), {0x000000, 0x0000FF}}), 2,
     joined({repeated(0x000080, 1000), {0x000000, 0x000080}})},
    // A mean halfway between two values rounds up.
    {"MeanRoundsToNearest", {0x000010, 0x000011}, 1, {0x000011, 0x000011}},
    // Colours carried alike are cut into halves of two each.
    {"CutWhereHalfThePixelsLie",
     {0x000000, 0x000010, 0x000020, 0x000030},
     2,
     {0x000008, 0x000008, 0x000028, 0x000028}},
    // Green spreads over 100, red over 10: the cut goes across green.
    {"CutAcrossTheWidestChannel",
     {0x000000, 0x006400, 0x0A0000, 0x0A6400},
     2,
     {0x050000, 0x056400, 0x050000, 0x056400}},
    // After the first cut, {0, 2} spans 2 and {100, 200} spans 100: the
    // wider group is cut next.
    {"WidestGroupIsCutFirst",
     {0x000000, 0x000002, 0x000064, 0x0000C8},
     3,
     {0x000001, 0x000001, 0x000064, 0x0000C8}},
    // Red spreads widest; the cut falls between the two colours of red 100,
    // and the one of lower value goes with red 0, whichever comes first.
    {"ColoursLevelOnTheCutChannelGoByValue",
     {0x000000, 0x640000, 0x640010, 0xC80000},
     2,
     {0x320000, 0x320000, 0x960008, 0x960008}},
    {"ColoursLevelOnTheCutChannelGoByValueInAnyOrder",
     {0xC80000, 0x640010, 0x640000, 0x000000},
     2,
     {0x960008, 0x960008, 0x320000, 0x320000}},
    {"ManyColoursLevelOnTheCutChannelGoByValue", manyLevelOnTheCut(), 2, manyLevelOnTheCutShown()},
};

class PaletteReductionTest : public testing::TestWithParam<Reduction> {};

TEST_P(PaletteReductionTest, ShowsTheBestColourForEachPixel) {
    const Reduction &reduction = GetParam();
    Pixels palette{0x123456};             // stale contents must go
    std::vector<std::uint8_t> indices{7}; // likewise

    reduceToPalette(reduction.pixels, reduction.paletteLimit, palette, indices);

    EXPECT_LE(palette.size(), reduction.paletteLimit);
    ASSERT_EQ(indices.size(), reduction.pixels.size());
    Pixels shown;
    for (const std::uint8_t index : indices) {
        ASSERT_LT(index, palette.size());
        shown.push_back(palette[index]);
    }
    EXPECT_EQ(shown, reduction.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteReductionTest, testing::ValuesIn(reductions),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace
