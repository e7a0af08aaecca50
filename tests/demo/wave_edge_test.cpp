// The wave's sine and top edges where the last bit of the sine decides a
// pixel: at angles whose exact sine is 0, ±1/2 or ±1. C libraries round the
// sine there differently from one another.
#include "demo/wave_edge.h"

#include <gtest/gtest.h>

namespace {

struct AngleSine {
    std::size_t angleDeg;
    double sine; // of angleDeg · 0.017453292519943295, correctly rounded
};

// Worked out at 400 bits of precision by a multiple-precision library. The
// first are angles where C libraries have been seen to round differently:
// musl at 7410 to 1279650, i386's glibc at 46980, and amd64's glibc at
// 431430 to 1757370 (where its result lies a unit in the last place off,
// moving no edge). Then the largest angle the wave reaches of each kind.
const AngleSine roundedSines[] = {
    {30, 0x1.fffffffffffffp-2},       {7410, -0x1.000000000000bp-1},
    {57270, 0x1.ffffffffffff9p-2},    {195870, 0x1.fffffffffffdbp-2},
    {1279650, -0x1.0000000000015p-1}, {46980, -0x1.0019b0dec3e2dp-45},
    {431430, 0x1.ffffffffffc33p-2},   {1045830, 0x1.fffffffffa06dp-2},
    {1204590, 0x1.fffffffffb0cbp-2},  {1374510, 0x1.0000000002647p-1},
    {1757370, -0x1.ffffffffff497p-2}, {1968840, 0x1.8f581eec60e01p-44},
    {1968870, 0x1.fffffffff3d88p-2},  {1968930, 1.0},
    {1968630, 0x1.fffffffffb5b4p-2},  {1968660, 0x1.2200d57f1033fp-39},
    {1968690, -0x1.0000000003afbp-1}, {1968750, -1.0},
    {1968810, -0x1.0000000007710p-1},
};

TEST(WaveSine, IsCorrectlyRoundedAtAnglesWhoseSineIsRational) {
    for (const AngleSine &expected : roundedSines) {
        EXPECT_EQ(waveSine(expected.angleDeg), expected.sine) << expected.angleDeg << " degrees";
    }
}

struct AngleEdge {
    std::size_t angleDeg;
    std::int32_t height;
    std::int32_t edge;
};

// Edges that another rounding of the sine, or of its product and sum, moves
// by a pixel, as the demo has always drawn them on amd64.
const AngleEdge sensitiveEdges[] = {
    {30, 2, 301},      {30, 4, 302},       {7410, 24, 288}, {57270, 74, 337},
    {195870, 14, 307}, {1279650, 12, 294}, {46980, 1, 299},
};

TEST(WaveTopEdge, StaysWhereTheDemoDrewItWhereTheLastBitDecides) {
    for (const AngleEdge &expected : sensitiveEdges) {
        EXPECT_EQ(waveTopEdge(expected.angleDeg, expected.height), expected.edge)
            << expected.angleDeg << " degrees, height " << expected.height;
    }
}

} // namespace
