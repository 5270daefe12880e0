/*
 * Converts colours between linear or 8-bit sRGB and OKLab. Going in, of looks up linear light and
 * fromLinear applies a matrix, a cube root and a second matrix; toEntry runs the inverse steps and
 * rounds to bytes. The two matrix pairs are inverses of each other, so their coefficients must
 * change together.
 */
#include "colour/OkLab.h"

#include "colour/Srgb.h"

#include <algorithm>
#include <cmath>

namespace OkLab {

Lab fromLinear(double red, double green, double blue)
{
    // The weights of each row add up to 1, so white gives 1 in all three and ends at L 1, a 0, b
    // 0. cbrt also accepts negative sums, where pow would return NaN.
    const double l = std::cbrt(0.4122214708 * red + 0.5363325363 * green + 0.0514459929 * blue);
    const double m = std::cbrt(0.2119034982 * red + 0.6806995451 * green + 0.1073969566 * blue);
    const double s = std::cbrt(0.0883024619 * red + 0.2817188376 * green + 0.6299787005 * blue);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

void toLinear(const Lab &lab, double &red, double &green, double &blue)
{
    const double l = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    const double m = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    const double s = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    red = 4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3;
    green = -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3;
    blue = -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3;
}

Lab of(const PaletteEntry &colour)
{
    return fromLinear(Srgb::linear(colour.red), Srgb::linear(colour.green), Srgb::linear(colour.blue));
}

PaletteEntry toEntry(const Lab &lab)
{
    double linear[3];
    toLinear(lab, linear[0], linear[1], linear[2]);
    std::uint8_t channel[3];
    for (int i = 0; i < 3; ++i) {
        // An OKLab colour may lie outside sRGB, so it is clamped before encoding.
        const double srgb = Srgb::toSrgb(std::clamp(linear[i], 0.0, 1.0));
        channel[i] = std::uint8_t(std::lround(std::clamp(srgb, 0.0, 1.0) * 255.0));
    }
    return {channel[0], channel[1], channel[2]};
}

} // namespace OkLab
