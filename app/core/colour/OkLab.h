#pragma once

#include "base/PaletteEntry.h"

// OKLab, a perceptual colour space in which equal distances look about equally different and straight
// lines mix colours evenly (Ottosson 2020, with his published matrices and the sRGB transfer curve).
// Gradients are mixed and colours matched here.
namespace OkLab {

struct Lab
{
    double L = 0; // 0 black .. 1 white
    double a = 0;
    double b = 0;
};

// Linear-light sRGB (0..1 a channel) to OKLab and back; the way back is not held to the gamut.
Lab fromLinear(double red, double green, double blue);
void toLinear(const Lab &lab, double &red, double &green, double &blue);

// An 8-bit sRGB colour in OKLab.
Lab of(const PaletteEntry &colour);
// The 8-bit sRGB colour nearest to an OKLab one: each channel held to the displayable range, then
// rounded.
PaletteEntry toEntry(const Lab &lab);

// Squared Euclidean distance, the measure for "nearest".
inline double distance2(const Lab &x, const Lab &y)
{
    const double dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

} // namespace OkLab
