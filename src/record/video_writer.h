#pragma once

#include "frame_writer.h"

#include <memory>

// Video through FFmpeg's libraries at 50 frames a second, each frame lasting
// as many fiftieths of a second as its delay covers. H.264 in MP4 and VP9 in
// WebM are in yuv420p, the pixel format every player takes: the conversion
// from RGB (BT.601, limited range, colour at half resolution) is their one
// loss. Lossless H.264 in RGB in Matroska keeps the pixels exactly, for
// archiving. None of them loops.
std::unique_ptr<FrameWriter> makeMp4Writer();
std::unique_ptr<FrameWriter> makeWebmWriter();
std::unique_ptr<FrameWriter> makeMkvWriter();
