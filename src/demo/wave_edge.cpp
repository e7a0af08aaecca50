#include "wave_edge.h"

#include "screen_size.h"

#include <cmath>

namespace {

constexpr double radiansPerDegree = 0.017453292519943295;
// radiansPerDegree - pi / 180, as a sum of two doubles.
constexpr double radiansPerDegreeExcess = -2.9486522708701687e-19;
constexpr double radiansPerDegreeExcessTail = 1.3427726813345382e-35;
constexpr double halfRootThree = 0.8660254037844386; // sqrt(3) / 2
constexpr double centreLineY = screenHeight / 2.0;

// A value carried as the unevaluated sum of two doubles, hi holding it
// rounded and lo what that rounding left out.
struct DoubleDouble {
    double hi;
    double lo;
};

// a + b exactly.
DoubleDouble exactSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

// a * b exactly, each factor split into two halves of 26 and 27 bits whose
// products are exact.
DoubleDouble exactProduct(double a, double b) {
    constexpr double splitter = 134217729.0; // 2^27 + 1
    const double aScaled = splitter * a;
    const double aHigh = aScaled - (aScaled - a);
    const double aLow = a - aHigh;
    const double bScaled = splitter * b;
    const double bHigh = bScaled - (bScaled - b);
    const double bLow = b - bHigh;
    const double product = a * b;
    return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

// The exact sine and cosine of the whole-degree angles whose sine is
// rational: 0, 30, 90 and 150 degrees, and 180 more.
struct RationalSineAngle {
    std::size_t degrees; // modulo 360
    double sine;
    double cosine;
};

constexpr RationalSineAngle rationalSineAngles[] = {
    {0, 0.0, 1.0},    {30, 0.5, halfRootThree},    {90, 1.0, 0.0},   {150, 0.5, -halfRootThree},
    {180, 0.0, -1.0}, {210, -0.5, -halfRootThree}, {270, -1.0, 0.0}, {330, -0.5, halfRootThree},
};

// At these angles sine · height + 300 lies within a few units in the last
// place of a whole number for many heights, so the last bit of the sine
// decides the truncated edge, and C libraries differ in that bit. Here the
// sine of x = angle · radiansPerDegree is worked out from the angle's exact
// sine s and cosine c and x's distance e from the exact angle (a few times
// 1e-12 for every angle the wave reaches): sin x = s cos e + c sin e, which
// is s + c e but for terms below 1e-23, rounded once at the end. Those terms,
// like the part of c beyond a double, change no bit of the sine at any angle
// the wave reaches, on amd64 or on i386's x87. The exact sums and products
// hold only where every operation is rounded once to double, which is why
// the build turns off fused multiply-add and has the x87 unit round to 53
// bits.
double rationalAngleSine(std::size_t angleDeg, const RationalSineAngle &exact) {
    const auto angle = static_cast<double>(angleDeg);
    // x is rounded.hi; e = x - angle pi / 180 = angle excess - rounded.lo.
    const DoubleDouble rounded = exactProduct(angle, radiansPerDegree);
    const DoubleDouble excess = exactProduct(angle, radiansPerDegreeExcess);
    DoubleDouble distance = exactSum(excess.hi, -rounded.lo);
    distance.lo += excess.lo + angle * radiansPerDegreeExcessTail;
    DoubleDouble ce = exactProduct(exact.cosine, distance.hi);
    ce.lo += exact.cosine * distance.lo;
    const DoubleDouble head = exactSum(exact.sine, ce.hi);
    return head.hi + (head.lo + ce.lo);
}

} // namespace

double waveSine(std::size_t angleDeg) {
    if (angleDeg % 30 == 0) {
        for (const RationalSineAngle &exact : rationalSineAngles) {
            if (angleDeg % 360 == exact.degrees) {
                return rationalAngleSine(angleDeg, exact);
            }
        }
    }
    return std::sin(static_cast<double>(angleDeg) * radiansPerDegree);
}

std::int32_t waveTopEdge(std::size_t angleDeg, std::int32_t height) {
    const double offset = waveSine(angleDeg) * static_cast<double>(height);
    const double y = offset + centreLineY;
    return static_cast<std::int32_t>(y);
}
