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
