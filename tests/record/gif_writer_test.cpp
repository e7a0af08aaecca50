// The GIF writer, driven as the recording drives it and read back with
// giflib's decoder.
#include "gif_reading.h"
#include "record/gif_writer.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds small frames in memory, has the GIF writer write them, and checks what comes back out of
// the file. A frame is a flat, row-by-row vector of 0xRRGGBB values. The fixture's record() takes
// frames through open, addFrame, close and decoding; shownAfterEachFrame() then paints the decoded
// pieces over one another, so that partial rectangles and transparent pixels can be compared with
// the full frames that went in. The full-disk test drives the writer directly, because there the
// calls have to fail.
constexpr int canvasWidth = 40;
constexpr int canvasHeight = 30;
constexpr std::uint32_t black = 0x000000;

using Frame = std::vector<std::uint32_t>;

// A Frame carries no dimensions of its own: a caller that passes another size here must pass the
// same width to setPixel() and the same size to record().
Frame blackFrame(int width = canvasWidth, int height = canvasHeight) {
    return Frame(static_cast<std::size_t>(width * height), black);
}

// Nothing checks the bounds. For a frame 64 wide, leaving out the width would put pixel (0, 1) at
// index 40, in the first row, instead of at index 64.
void setPixel(Frame &frame, int x, int y, std::uint32_t color, int width = canvasWidth) {
    frame[static_cast<std::size_t>(y * width + x)] = color;
}

// A frame in which colours first, first + 1, ... fill the rows from the top.
Frame frameOfColors(std::uint32_t first, int count) {
    Frame frame = blackFrame();
    // Pixels past the count stay black, so a frame made with 200 colours holds 201 in all. The
    // count may not exceed the canvas's 1,200 pixels.
    for (int k = 0; k < count; ++k) {
        frame[static_cast<std::size_t>(k)] = first + static_cast<std::uint32_t>(k);
    }
    return frame;
}

class GifWriterTest : public testing::Test {
  protected:
    // Writes the frames, each with its delay in milliseconds, into a new
    // file and decodes it.
    DecodedGif record(const std::vector<Frame> &frames, const std::vector<int> &delaysMs,
                      bool loop = false, int width = canvasWidth, int height = canvasHeight) {
        // The checks here are EXPECT_ and not ASSERT_, because a fatal assertion returns without a
        // value and cannot stand in a function that returns one.
        std::FILE *file = std::fopen(path_.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        const std::unique_ptr<FrameWriter> writer = makeGifWriter();
        EXPECT_TRUE(writer->open({file, path_.c_str(), width, height, loop}))
            << writer->describeFailure();
        for (std::size_t k = 0; k < frames.size(); ++k) {
            EXPECT_TRUE(writer->addFrame(frames[k].data(), delaysMs[k]))
                << writer->describeFailure();
        }
        // The order matters: the writer still writes to the file when it closes, so fclose() comes
        // after it, and decoding comes last, once fclose() has flushed the buffered bytes.
        EXPECT_TRUE(writer->close()) << writer->describeFailure();
        EXPECT_EQ(std::fclose(file), 0);
        return decodeGif(path_);
    }

    // Declared before path_, whose initialiser reads it: members are initialised in the order of
    // their declaration.
    ScratchFolder folder_;
    const std::string path_ = (folder_.path() / "test.gif").string();
};

// What a viewer shows after each frame, every frame left in place.
std::vector<Frame> shownAfterEachFrame(const DecodedGif &gif) {
    std::vector<Frame> shown;
    // The background has its top byte set, which no colour in these frames has. A pixel that no
    // frame ever painted therefore differs from black and fails the comparison.
    Frame canvas(static_cast<std::size_t>(gif.width * gif.height), 0xFF000000);
    for (const DecodedFrame &frame : gif.frames) {
        // The canvas is carried over from frame to frame, so what a frame does not paint keeps
        // showing the earlier ones, as the disposal "leave in place" asks.
        paintFrame(frame, gif.width, canvas);
        shown.push_back(canvas);
    }
    return shown;
}

struct Rect {
    int left, top, width, height;
};

void expectRect(const DecodedFrame &frame, Rect rect, std::size_t k) {
    EXPECT_EQ(frame.left, rect.left) << "frame " << k;
    EXPECT_EQ(frame.top, rect.top) << "frame " << k;
    EXPECT_EQ(frame.width, rect.width) << "frame " << k;
    EXPECT_EQ(frame.height, rect.height) << "frame " << k;
}

TEST_F(GifWriterTest, EachFrameIsTheRectangleThatChangedLeftInPlaceWithItsOwnDelay) {
    Frame first = blackFrame();
    setPixel(first, 3, 3, 0xF25B09);
    Frame second = first;
    for (int y = 7; y < 9; ++y) {
        for (int x = 5; x < 8; ++x) {
            setPixel(second, x, y, 0x102030 + static_cast<std::uint32_t>(x));
        }
    }
    setPixel(second, 20, 25, 0xFFFFFF);
    setPixel(second, 3, 3, black); // inside the box of the other changes
    Frame corner = second;
    setPixel(corner, canvasWidth - 1, canvasHeight - 1, 0x00FF00);
    // The second frame comes twice in a row, which gives the writer a frame without any change.
    const std::vector<Frame> frames = {first, second, second, corner};

    // Each delay rounds to the nearest hundredth of a second.
    const DecodedGif gif = record(frames, {20, 34, 35, 45});

    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.signature, "GIF89a");
    EXPECT_EQ(gif.width, canvasWidth);
    EXPECT_EQ(gif.height, canvasHeight);
    EXPECT_EQ(gif.loopCount, noLoopExtension) << "plays once";
    ASSERT_EQ(gif.frames.size(), frames.size());
    expectRect(gif.frames[0], {0, 0, canvasWidth, canvasHeight}, 0);
    // Pixel (3, 3), turned black again, sets the left and top edges; pixel (20, 25) sets the right
    // and bottom ones. That makes 20 - 3 + 1 = 18 wide and 25 - 3 + 1 = 23 high.
    expectRect(gif.frames[1], {3, 3, 18, 23}, 1);
    expectRect(gif.frames[2], {0, 0, 1, 1}, 2); // nothing changed
    expectRect(gif.frames[3], {canvasWidth - 1, canvasHeight - 1, 1, 1}, 3);
    const std::vector<Frame> shown = shownAfterEachFrame(gif);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const DecodedFrame &frame = gif.frames[k];
        // The delays 20, 34, 35 and 45 ms come back as 2, 3, 4 and 5 hundredths, which is k + 2.
        // Halves round up: rounding them to the even neighbour would turn 45 ms into 4.
        EXPECT_EQ(frame.delayCs, static_cast<int>(k) + 2) << "frame " << k;
        EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT) << "frame " << k;
        EXPECT_FALSE(frame.ownPalette) << "frame " << k << " fits the file's palette";
        EXPECT_TRUE(shown[k] == frames[k]) << "frame " << k << " shows exactly its colours";
    }
}

TEST_F(GifWriterTest, ColoursBeyondTheFilePaletteComeExactlyInTheFramesOwn) {
    // The second frame's first 55 colours fit in the file's palette before
    // the rest do not; taken out again, they must come back as new colours.
    Frame newThenTakenOut = frameOfColors(0x300000, 1);
    // 0x200000 is the first colour of the second frame, so it is among those that fitted for a
    // moment. If the writer still took it for a palette entry after removing it, this pixel would
    // come out in a wrong colour.
    setPixel(newThenTakenOut, 1, 0, 0x200000);
    // Black and the first 200 colours take 201 of 256 entries, which leaves the 55. The last frame
    // adds only two colours, 203 in all, so it needs no palette of its own.
    const std::vector<Frame> frames = {
        frameOfColors(0x100000, 200),
        frameOfColors(0x200000, 100), // 300 colours so far
        frameOfColors(0x100000, 200), // known ones again
        newThenTakenOut,
    };

    const DecodedGif gif = record(frames, {20, 20, 20, 20});

    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.frames.size(), frames.size());
    EXPECT_FALSE(gif.frames[0].ownPalette);
    EXPECT_TRUE(gif.frames[1].ownPalette);
    EXPECT_FALSE(gif.frames[2].ownPalette);
    EXPECT_FALSE(gif.frames[3].ownPalette);
    const std::vector<Frame> shown = shownAfterEachFrame(gif);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_TRUE(shown[k] == frames[k]) << "frame " << k;
    }
}

// Colour k of a pattern of 200 colours, each pixel unlike its neighbours.
std::uint32_t patternColor(int x, int y) {
    // The factor runs from 1 to 200. It is never 0, so the pattern holds no black and the
    // blackened corners are real changes; the largest product, 200 * 0x010203 = 0xC99258, still
    // fits in 24 bits.
    return 0x010203 * static_cast<std::uint32_t>((x * 7 + y * 13) % 200 + 1);
}

TEST_F(GifWriterTest, UnchangedPixelsThatBreakRunsAreLeftTransparent) {
    Frame pattern = blackFrame();
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            setPixel(pattern, x, y, patternColor(x, y));
        }
    }
    // The corners change, and the pattern between them stays: drawn again it
    // would break every run.
    Frame corners = pattern;
    // Two opposite corners stretch the changed rectangle over the whole canvas, although only 2 of
    // its 1,200 pixels differ. The other 1,198 must come out transparent.
    setPixel(corners, 0, 0, black);
    setPixel(corners, canvasWidth - 1, canvasHeight - 1, black);

    const DecodedGif gif = record({pattern, corners}, {20, 20});

    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.frames[0].transparentIndex, NO_TRANSPARENT_COLOR)
        << "before the first frame there is nothing to keep";
    const DecodedFrame &second = gif.frames[1];
    expectRect(second, {0, 0, canvasWidth, canvasHeight}, 1);
    ASSERT_NE(second.transparentIndex, NO_TRANSPARENT_COLOR);
    const auto transparentPixels =
        std::count(second.transparent.begin(), second.transparent.end(), true);
    EXPECT_EQ(transparentPixels, canvasWidth * canvasHeight - 2);
    const std::vector<Frame> shown = shownAfterEachFrame(gif);
    EXPECT_TRUE(shown[0] == pattern);
    EXPECT_TRUE(shown[1] == corners);
}

TEST_F(GifWriterTest, FilePaletteHoldsTheColoursMostFramesUse) {
    // The first frame's 250 colours come first, but no other frame uses
    // them; the next four share 50 others among them.
    std::vector<Frame> frames = {frameOfColors(0x100000, 250)};
    // The 50 colours move one pixel to the right with each frame, so every frame has changes. With
    // k = 3, colour 45 lies at position 48 of the block, which is x = 8 in row 11.
    for (int k = 0; k < 4; ++k) {
        Frame later = blackFrame();
        for (int c = 0; c < 50; ++c) {
            setPixel(later, (c + k) % canvasWidth, 10 + (c + k) / canvasWidth,
                     0x200000 + static_cast<std::uint32_t>(c));
        }
        frames.push_back(later);
    }

    const DecodedGif gif = record(frames, {20, 20, 20, 20, 20});

    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.frames.size(), frames.size());
    // With black, the first frame has 251 colours. Had they filled the file's palette in order of
    // appearance, 5 entries would be left for the 50 colours that the later frames share.
    EXPECT_TRUE(gif.frames[0].ownPalette) << "its colours are used once";
    for (std::size_t k = 1; k < frames.size(); ++k) {
        EXPECT_FALSE(gif.frames[k].ownPalette) << "frame " << k;
    }
    const std::vector<Frame> shown = shownAfterEachFrame(gif);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_TRUE(shown[k] == frames[k]) << "frame " << k;
    }
}

constexpr int reducedSide = 64;

// One case for the reduction test. A lambda without captures converts to the function pointer, so
// the pixels are made when the test runs and not when the table is set up.
struct ReducedFrame {
    const char *name;
    Frame (*make)();
    int largestError; // on any channel of any pixel
};

// GoogleTest finds this function by the type's namespace and uses it to print the parameter;
// without it, a failure would show the struct's raw bytes.
void PrintTo(const ReducedFrame &reduced, std::ostream *out) {
    *out << reduced.name;
}

const ReducedFrame reducedFrames[] = {
    {"Gradient4096Colours",
     [] {
         Frame frame = blackFrame(reducedSide, reducedSide);
         for (int y = 0; y < reducedSide; ++y) {
             for (int x = 0; x < reducedSide; ++x) {
                 // The factors keep each channel within a byte: 63 * 4 = 252 for red and green,
                 // (63 + 63) * 2 = 252 for blue. Red and green alone tell all 4,096 pixels apart.
                 const auto red = static_cast<std::uint32_t>(x * 4);
                 const auto green = static_cast<std::uint32_t>(y * 4);
                 const auto blue = static_cast<std::uint32_t>((x + y) * 2);
                 setPixel(frame, x, y, red << 16 | green << 8 | blue, reducedSide);
             }
         }
         return frame;
     },
     6},
    {"OneColourTooMany",
     [] {
         Frame frame = blackFrame(reducedSide, reducedSide);
         for (std::uint32_t k = 0; k < 256; ++k) {
             frame[k] = k * 0x010101; // every grey
         }
         // The 257th colour lies one step of blue from the grey 0x808080, so merging those two
         // costs an error of 1 at most. The remaining pixels are black, which is already among the
         // greys.
         frame[256] = 0x808081;
         return frame;
     },
     1},
};

class ReducedFrameTest : public GifWriterTest, public testing::WithParamInterface<ReducedFrame> {};

TEST_P(ReducedFrameTest, ComesCloseAndLeavesTheFilePaletteFreeForExactFrames) {
    const Frame many = GetParam().make();
    const Frame few = blackFrame(reducedSide, reducedSide);

    const DecodedGif gif = record({many, few}, {20, 20}, false, reducedSide, reducedSide);

    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_TRUE(gif.frames[0].ownPalette);
    EXPECT_FALSE(gif.frames[1].ownPalette) << "the reduced frame took no room in the file's";
    const std::vector<Frame> shown = shownAfterEachFrame(gif);
    int largestError = 0;
    for (std::size_t k = 0; k < many.size(); ++k) {
        for (const int shift : {16, 8, 0}) {
            // The shift binds tighter than the mask, so this takes out one channel: red with 16,
            // green with 8, blue with 0.
            const int want = static_cast<int>(many[k] >> shift & 0xFF);
            const int got = static_cast<int>(shown[0][k] >> shift & 0xFF);
            largestError = std::max(largestError, std::abs(want - got));
        }
    }
    EXPECT_LE(largestError, GetParam().largestError);
    EXPECT_TRUE(shown[1] == few) << "exact again once the colours fit";
}

INSTANTIATE_TEST_SUITE_P(Frames, ReducedFrameTest, testing::ValuesIn(reducedFrames),
                         [](const auto &named) { return std::string(named.param.name); });

TEST_F(GifWriterTest, LoopingGifCarriesTheLoopExtension) {
    const DecodedGif gif = record({blackFrame()}, {20}, true);
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.loopCount, 0) << "over and over";
    ASSERT_EQ(gif.frames.size(), 1u);
}

// On Linux, /dev/full opens normally but fails each write that reaches it with ENOSPC. The two
// rounds move the moment of failure from the first write to the closing one.
TEST(GifWriterFailure, FullDiskIsReportedWithTheSystemsReason) {
    for (const bool buffered : {false, true}) {
        std::FILE *file = std::fopen("/dev/full", "wb");
        ASSERT_NE(file, nullptr);
        if (!buffered) {
            // setvbuf() has to come before any other operation on the stream.
            std::setvbuf(file, nullptr, _IONBF, 0);
        }
        const std::unique_ptr<FrameWriter> writer = makeGifWriter();
        const Frame frame = blackFrame();
        // Unbuffered, the header already fails; buffered, the bytes wait in
        // the buffer until the palette is written at the end.
        const bool wrote = writer->open({file, "/dev/full", canvasWidth, canvasHeight, false}) &&
                           writer->addFrame(frame.data(), 20);
        // Unbuffered, open() returns false and addFrame() is not called at all. Buffered, both
        // succeed, because one small frame does not fill the stream's buffer.
        EXPECT_EQ(wrote, buffered);
        // close() has to report the failure in both rounds, also when open() has already failed.
        EXPECT_FALSE(writer->close()) << "buffered: " << buffered;
        EXPECT_TRUE(writer->failedWriting()) << "buffered: " << buffered;
        EXPECT_EQ(writer->describeFailure(), std::strerror(ENOSPC));
        // The result goes unchecked: flushing bytes that are still buffered would only fail again.
        std::fclose(file);
    }
}

} // namespace
