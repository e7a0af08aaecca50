#pragma once

#include "frame_writer.h"

#include <memory>

// An animated GIF of the frames given, written into the target's file when
// it closes; the file must be seekable. Every frame is left in place for the
// next to draw over, and each is stored as the smallest rectangle in which it
// differs from what a viewer shows after the frames before it, its unchanged
// pixels transparent where that compresses better; a frame's delay is
// rounded to hundredths of a second. It plays once, or over and over with
// loop.
//
// The file's palette holds the colours that the most frames use; a frame with
// a colour outside it carries its own, exactly when its colours number 256 or
// fewer, otherwise reduced to 256. Closing leaves the file open, its last
// bytes possibly still in its buffer.
std::unique_ptr<FrameWriter> makeGifWriter();
