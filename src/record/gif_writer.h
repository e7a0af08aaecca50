#pragma once

#include "frame_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <gif_lib.h>
#include <string>
#include <unordered_map>
#include <vector>

// An animated GIF being written into an open file, one frame at a time. Every
// frame is left in place for the next to draw over, and each is stored as the
// smallest rectangle in which it differs from what a viewer shows after the
// frames before it. Pixels are 0xRRGGBB, row by row.
//
// The colours go into one palette for the whole file, filled in as they
// appear and written into the file's header when it is closed; a frame that
// brings more colours than that palette has room for carries its own.
struct GifWriter {
    GifFileType *gif;
    std::FILE *file;
    long headerStart; // where in the file the GIF begins
    int width;
    int height;
    std::vector<std::uint32_t> shown;   // what a viewer shows after the frames so far
    std::vector<std::uint32_t> palette; // the file's palette so far, in index order
    std::unordered_map<std::uint32_t, std::uint8_t> paletteIndex;
    std::size_t frameCount;
    int writeErrno; // from the first write that failed, 0 while none has
    int gifError;   // giflib's code for the first failure, 0 while none
};

// Starts the GIF at the current position of file, which must be seekable,
// with a canvas of width x height that plays once, or over and over when
// loop is set. The writer must stay where it is until it is closed. Returns
// false on failure, described by describeGifFailure.
bool openGifWriter(GifWriter &writer, std::FILE *file, int width, int height, bool loop);

// Adds a frame of width x height pixels, shown for delayCs hundredths of a
// second. Its colours go into the GIF exactly when they number 256 or fewer,
// otherwise reduced to 256.
bool writeGifFrame(GifWriter &writer, const std::uint32_t *pixels, int delayCs);

// Ends the GIF, frees the encoder (also after a failure) and writes the
// file's palette into the header. The file stays open, its last bytes
// possibly still in its buffer.
bool closeGifWriter(GifWriter &writer);

// The first failure, as the reason for a message.
std::string describeGifFailure(const GifWriter &writer);

// The GIF writer behind the recording's interface; a frame's delay is
// rounded to hundredths of a second.
FrameWriter gifFrameWriter();
