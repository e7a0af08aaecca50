#include "changed_rect.h"

namespace {

// Whether two rows of pixels are equal, judged over the whole row without an
// early exit so that the compiler can turn it into vector instructions; the
// web build's C library compares memory byte by byte.
bool rowsEqual(const std::uint32_t *row, const std::uint32_t *other, std::size_t length) {
    std::uint32_t difference = 0;
    for (std::size_t x = 0; x < length; ++x) {
        difference |= row[x] ^ other[x];
    }
    return difference == 0;
}

} // namespace

PixelRect changedRect(const std::uint32_t *frame, std::size_t framePitch,
                      const std::uint32_t *before, int width, int height) {
    const auto rowLength = static_cast<std::size_t>(width);
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *row = frame + static_cast<std::size_t>(y) * framePitch;
        const std::uint32_t *rowBefore = before + static_cast<std::size_t>(y) * rowLength;
        if (rowsEqual(row, rowBefore, rowLength)) {
            continue;
        }
        int first = 0;
        while (row[first] == rowBefore[first]) {
            ++first;
        }
        int last = width - 1;
        while (row[last] == rowBefore[last]) {
            --last;
        }
        top = top < 0 ? y : top;
        bottom = y;
        left = first < left ? first : left;
        right = last > right ? last : right;
    }
    if (top < 0) {
        return {0, 0, 0, 0};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}
