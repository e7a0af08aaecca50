#pragma once

#include "frame_writer.h"

#include <memory>

// An animated GIF, written into the target's file one frame at a time; the
// file must be seekable. Every frame is left in place for the next to draw
// over, and each is stored as the smallest rectangle in which it differs
// from what a viewer shows after the frames before it; a frame's delay is
// rounded to hundredths of a second. It plays once, or over and over with
// loop.
//
// The colours go into one palette for the whole file, filled in as they
// appear and written into the file's header when it is closed; a frame that
// brings more colours than that palette has room for carries its own,
// exactly when they number 256 or fewer, otherwise reduced to 256. Closing
// leaves the file open, its last bytes possibly still in its buffer.
std::unique_ptr<FrameWriter> makeGifWriter();
