// The rectangle in which a frame differs from the one before it, which the
// GIF stores and the page copies into its canvas.
#include "off_screen/changed_rect.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr int frameWidth = 7;
constexpr int frameHeight = 5;
constexpr std::uint32_t background = 0x000000;
constexpr std::uint32_t ink = 0xF25B09;
// Whatever a padded screen row holds beyond its pixels.
constexpr std::uint32_t padding = 0xABCDEF;

// One set of pixels to repaint and the box they should give; an empty list leaves the frame equal
// to the one before.
struct ChangeCase {
    // Also the test's name suffix, so it must be unique and hold only letters and digits.
    const char *name;
    std::vector<std::pair<int, int>> changed; // x, y
    PixelRect expected;
};

void PrintTo(const ChangeCase &change, std::ostream *out) {
    *out << change.name;
}

// Boxes are left, top, width, height, with both end pixels counted: columns 2 to 5 and rows 1 to 3
// give {2, 1, 4, 3}.
const ChangeCase changeCases[] = {
    {"NothingChanged", {}, {0, 0, 0, 0}},
    {"TopLeftCorner", {{0, 0}}, {0, 0, 1, 1}},
    {"BottomRightCorner", {{6, 4}}, {6, 4, 1, 1}},
    {"TwoApartMakeOneBox", {{5, 1}, {2, 3}}, {2, 1, 4, 3}},
    {"WholeRow", {{0, 2}, {6, 2}, {3, 2}}, {0, 2, 7, 1}},
    {"FirstAndLastRow", {{3, 0}, {3, 4}}, {3, 0, 1, 5}},
};

class ChangedRectTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRectTest, IsTheBoundingBoxOfTheChangedPixelsWhateverTheRowsPadding) {
    const std::vector<std::uint32_t> before(frameWidth * frameHeight, background);
    // The pitch counts pixels, not bytes: 7 packs the rows, 10 leaves three padding pixels after
    // each.
    for (const int pitch : {frameWidth, frameWidth + 3}) {
        // Padding differs from the background, so a comparison running past the seventh column
        // would find false changes.
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(pitch * frameHeight), padding);
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < frameWidth; ++x) {
                frame[static_cast<std::size_t>(y * pitch + x)] = background;
            }
        }
        for (const auto &[x, y] : GetParam().changed) {
            // The pitch sets the index: (6, 4) is element 34 at pitch 7 and 46 at pitch 10.
            frame[static_cast<std::size_t>(y * pitch + x)] = ink;
        }

        // Only the new frame has a pitch; the earlier one is packed at frameWidth.
        const PixelRect rect = changedRect(frame.data(), static_cast<std::size_t>(pitch),
                                           before.data(), frameWidth, frameHeight);

        const PixelRect &expected = GetParam().expected;
        EXPECT_EQ(rect.left, expected.left) << "pitch " << pitch;
        EXPECT_EQ(rect.top, expected.top) << "pitch " << pitch;
        EXPECT_EQ(rect.width, expected.width) << "pitch " << pitch;
        EXPECT_EQ(rect.height, expected.height) << "pitch " << pitch;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedRectTest, testing::ValuesIn(changeCases),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace
