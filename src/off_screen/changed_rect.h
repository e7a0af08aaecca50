#pragma once

#include <cstddef>
#include <cstdint>

// A rectangle of a frame, in pixels; empty when its width is 0.
struct PixelRect {
    int left;
    int top;
    int width;
    int height;
};

// The bounding box of the pixels in which a frame differs from the one
// before it, both width x height pixels, row by row: the frame's rows lie
// framePitch pixels apart (a screen's rows may be padded), the earlier
// frame's width apart. Empty, {0, 0, 0, 0}, when nothing differs.
PixelRect changedRect(const std::uint32_t *frame, std::size_t framePitch,
                      const std::uint32_t *before, int width, int height);
