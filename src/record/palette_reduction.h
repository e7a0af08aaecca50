#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Chooses at most paletteLimit colours for pixels (0xRRGGBB) by median cut,
// splitting first whichever group of colours spans the widest range on one
// channel, so that the largest error stays small; gives each pixel the index
// of the chosen colour nearest to it. Pixels of paletteLimit colours or fewer
// keep them exactly. paletteLimit is at most 256 and at least 1.
void reduceToPalette(const std::vector<std::uint32_t> &pixels, std::size_t paletteLimit,
                     std::vector<std::uint32_t> &palette, std::vector<std::uint8_t> &indices);
