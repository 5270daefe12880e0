/*
 * Computes the sRGB curve in both directions, with a straight segment near black and a power curve
 * above it, and tabulates the decoding for 8-bit values.
 */
#include "colour/Srgb.h"

#include <cmath>

namespace Srgb {

double toLinear(double srgb)
{
    return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

double toSrgb(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

const std::array<double, 256> &linearTable()
{
    // Filled once, on the first call; later calls only return the reference.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = toLinear(i / 255.0);
        return t;
    }();
    return table;
}

} // namespace Srgb
