#pragma once

#include <array>
#include <cstdint>

// The sRGB transfer curve (IEC 61966-2-1), in one place for every conversion of the program.
namespace Srgb {

// One channel, 0..1, to linear light and back.
double toLinear(double srgb);
double toSrgb(double linear);

// Linear light of each 8-bit value: a picture's millions of pixels look it up instead of calling pow.
const std::array<double, 256> &linearTable();
inline double linear(std::uint8_t channel)
{
    return linearTable()[channel];
}

} // namespace Srgb
