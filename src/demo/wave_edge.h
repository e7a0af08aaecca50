#pragma once

#include <cstddef>
#include <cstdint>

// The sine the wave uses at angleDeg degrees: the C library's sine of
// angleDeg · 0.017453292519943295 (the double nearest pi / 180), but the
// same double on every machine wherever a top edge depends on its last bit.
double waveSine(std::size_t angleDeg);

// Top edge of a glyph at angleDeg along the wave for a text height pixels
// high: waveSine · height + 300, each operation rounded to double, truncated
// toward zero.
std::int32_t waveTopEdge(std::size_t angleDeg, std::int32_t height);
