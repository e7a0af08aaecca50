#include "palette_reduction.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

// giflib's GifQuantizeBuffer keeps 5 bits a channel, so even two colours come out changed.
namespace {

constexpr std::array<int, 3> channelShifts = {16, 8, 0};

struct ColorCount {
    std::uint32_t color;
    std::size_t count;
};

// Colours [begin, end) of the list, split no further yet, and the channel
// on which they spread widest.
struct ColorGroup {
    std::size_t begin;
    std::size_t end;
    int widestShift;
    int widestRange; // 0 for a single colour
};

int channel(std::uint32_t color, int shift) {
    return static_cast<int>(color >> shift & 0xFF);
}

ColorGroup makeGroup(const std::vector<ColorCount> &colors, std::size_t begin, std::size_t end) {
    // The range starts at -1 so that the first channel replaces it even for a single colour, whose
    // range is 0. On a tie the earlier channel stays, red before green before blue.
    ColorGroup group{begin, end, channelShifts[0], -1};
    for (const int shift : channelShifts) {
        int low = 255;
        int high = 0;
        for (std::size_t k = begin; k < end; ++k) {
            low = std::min(low, channel(colors[k].color, shift));
            high = std::max(high, channel(colors[k].color, shift));
        }
        if (high - low > group.widestRange) {
            group.widestShift = shift;
            group.widestRange = high - low;
        }
    }
    return group;
}

// Sorts the group along its widest channel and cuts it where half its pixels
// lie on either side, leaving at least one colour in each part.
std::pair<ColorGroup, ColorGroup> cut(std::vector<ColorCount> &colors, ColorGroup group) {
    const int shift = group.widestShift;
    const auto first = colors.begin() + static_cast<std::ptrdiff_t>(group.begin);
    const auto last = colors.begin() + static_cast<std::ptrdiff_t>(group.end);
    // Colours level on the channel go in the order of their values: a total
    // order, so that every standard library's sort makes the same cut.
    std::sort(first, last, [shift](const ColorCount &a, const ColorCount &b) {
        return std::pair(channel(a.color, shift), a.color) <
               std::pair(channel(b.color, shift), b.color);
    });
    std::size_t total = 0;
    for (auto k = first; k != last; ++k) {
        total += k->count;
    }
    std::size_t middle = group.begin + 1;
    std::size_t below = colors[group.begin].count;
    while (middle + 1 < group.end && 2 * (below + colors[middle].count) <= total) {
        below += colors[middle].count;
        ++middle;
    }
    return {makeGroup(colors, group.begin, middle), makeGroup(colors, middle, group.end)};
}

std::uint32_t meanColor(const std::vector<ColorCount> &colors, ColorGroup group) {
    std::uint32_t mean = 0;
    for (const int shift : channelShifts) {
        std::size_t sum = 0;
        std::size_t weight = 0;
        for (std::size_t k = group.begin; k < group.end; ++k) {
            sum += static_cast<std::size_t>(channel(colors[k].color, shift)) * colors[k].count;
            weight += colors[k].count;
        }
        // Adding half the weight rounds to nearest: one pixel of 10 and two of 11 give (32 + 1) /
        // 3 = 11, where plain division gives 10. A single colour comes out unchanged.
        mean |= static_cast<std::uint32_t>((sum + weight / 2) / weight) << shift;
    }
    return mean;
}

std::uint8_t nearestIndex(const std::vector<std::uint32_t> &palette, std::uint32_t color) {
    std::size_t nearest = 0;
    int nearestDistance = -1;
    for (std::size_t k = 0; k < palette.size(); ++k) {
        int distance = 0;
        for (const int shift : channelShifts) {
            const int difference = channel(palette[k], shift) - channel(color, shift);
            distance += difference * difference;
        }
        // The strict comparison gives a tie to the lowest index. A distance is at most 3 * 255 *
        // 255 = 195075, well within an int.
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearest = k;
            nearestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(nearest);
}

} // namespace

void reduceToPalette(const std::vector<std::uint32_t> &pixels, std::size_t paletteLimit,
                     std::vector<std::uint32_t> &palette, std::vector<std::uint8_t> &indices) {
    // The colours in the order of their values, each with its count.
    std::vector<std::uint32_t> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    std::vector<ColorCount> colors;
    for (const std::uint32_t pixel : sorted) {
        if (colors.empty() || colors.back().color != pixel) {
            colors.push_back({pixel, 0});
        }
        ++colors.back().count;
    }

    palette.clear();
    indices.clear();
    if (colors.empty()) {
        return;
    }
    std::vector<ColorGroup> groups{makeGroup(colors, 0, colors.size())};
    while (groups.size() < paletteLimit) {
        const auto widest = std::max_element(
            groups.begin(), groups.end(),
            [](const ColorGroup &a, const ColorGroup &b) { return a.widestRange < b.widestRange; });
        if (widest->widestRange == 0) {
            break; // every group is a single colour
        }
        const auto [low, high] = cut(colors, *widest);
        *widest = low;
        groups.push_back(high);
    }

    for (const ColorGroup &group : groups) {
        palette.push_back(meanColor(colors, group));
    }
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    for (const ColorCount &color : colors) {
        indexOf.emplace(color.color, nearestIndex(palette, color.color));
    }
    indices.reserve(pixels.size());
    for (const std::uint32_t pixel : pixels) {
        indices.push_back(indexOf[pixel]);
    }
}
