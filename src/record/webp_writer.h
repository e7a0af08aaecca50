#pragma once

#include "frame_writer.h"

#include <memory>

// An animated WebP, lossless: every frame exactly as captured, each shown for
// its delay in milliseconds; it plays once, or over and over with loop. The
// encoder keeps the frames until the file is closed, and only then is the
// file written.
std::unique_ptr<FrameWriter> makeWebpWriter();
