#pragma once

// Reads a GIF file back with giflib, for checking what the recorder wrote.
#include <cstdint>
#include <string>
#include <vector>

// A GIF's loop count when it carries no loop extension, and when that
// extension's sub-block is not the three bytes 1, count low, count high.
inline constexpr int noLoopExtension = -1;
inline constexpr int malformedLoopExtension = -2;

struct DecodedFrame {
    int left;
    int top;
    int width;
    int height;
    std::vector<std::uint32_t> pixels; // the image's own, 0xRRGGBB, row by row
    std::vector<bool> transparent;     // by pixel: its entry is the transparent one
    bool ownPalette;
    int delayCs;          // -1 without a frame control block
    int disposal;         // giflib's DISPOSE_ code, or -1
    int transparentIndex; // -1 when none
};

struct DecodedGif {
    std::string error;     // empty when the file decoded
    std::string signature; // "GIF89a" or "GIF87a"
    int width = 0;
    int height = 0;
    int loopCount = noLoopExtension; // from the loop extension; 0 is over and over
    std::vector<DecodedFrame> frames;
};

DecodedGif decodeGif(const std::string &path);

// Paints a frame over what a viewer shows, a canvas of the GIF's width;
// transparent pixels leave what is there.
void paintFrame(const DecodedFrame &frame, int canvasWidth, std::vector<std::uint32_t> &canvas);
