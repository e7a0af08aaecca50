// Prints, for whole angles in degrees, the bits of the sine the wave uses
// there and a digest of the wave's top edges at that angle for every text
// height from 1 to MAX-HEIGHT, one line per angle:
//     ANGLE SINE-BITS EDGE-DIGEST
// The angles are those in [FROM, TO), or else those read from the standard
// input. With --plain, the sine is the C library's alone and the edge its
// product and sum as written, which is how the demo once computed them.
// With --edges, each line is instead ANGLE HEIGHT EDGE, for every height.
// tools/check-wave-edges compares these lines between builds.
#include "demo/wave_edge.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double plainSine(std::size_t angleDeg) {
    return std::sin(static_cast<double>(angleDeg) * 0.017453292519943295);
}

std::int32_t plainTopEdge(std::size_t angleDeg, std::int32_t height) {
    const double offset = plainSine(angleDeg) * static_cast<double>(height);
    return static_cast<std::int32_t>(offset + 300.0);
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

int main(int argc, char **argv) {
    bool plain = false;
    bool listEdges = false;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--plain") == 0) {
            plain = true;
        } else if (std::strcmp(argv[first], "--edges") == 0) {
            listEdges = true;
        } else {
            break;
        }
    }
    if (argc - first != 1 && argc - first != 3) {
        std::fprintf(stderr, "usage: wave_edges [--plain] [--edges] MAX-HEIGHT [FROM TO]\n");
        return 2;
    }
    const auto maxHeight = static_cast<std::int32_t>(std::strtol(argv[first], nullptr, 10));
    const bool fromInput = argc - first == 1;
    std::size_t angle = fromInput ? 0 : std::strtoul(argv[first + 1], nullptr, 10);
    const std::size_t to = fromInput ? 0 : std::strtoul(argv[first + 2], nullptr, 10);
    for (;; ++angle) {
        if (fromInput ? std::scanf("%zu", &angle) != 1 : angle >= to) {
            break;
        }
        const double sine = plain ? plainSine(angle) : waveSine(angle);
        std::uint64_t digest = 14695981039346656037u; // FNV-1a over the edges' 32 bits
        for (std::int32_t height = 1; height <= maxHeight; ++height) {
            const std::int32_t edge =
                plain ? plainTopEdge(angle, height) : waveTopEdge(angle, height);
            if (listEdges) {
                std::printf("%zu %" PRId32 " %" PRId32 "\n", angle, height, edge);
            }
            digest = (digest ^ static_cast<std::uint32_t>(edge)) * 1099511628211u;
        }
        if (!listEdges) {
            std::printf("%zu %016" PRIx64 " %016" PRIx64 "\n", angle, bitsOf(sine), digest);
        }
    }
    return 0;
}
