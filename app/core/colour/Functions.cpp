/*
 * Converts between 8-bit RGB and an HSL scale of 239 with a fixed pattern of rounding. Each
 * direction clamps its input, divides it to fractions of 1, works in those fractions and floors
 * the result back to whole numbers, except hue, which is rounded in sixths first. The order of
 * operations and the places where sgl() rounds are part of the result, so rewriting an expression
 * into an algebraically equal one can change a number by one.
 */
#include "colour/Functions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Each operation must round to its own type: no wider registers (x87) in between.
static_assert(FLT_EVAL_METHOD == 0, "the colour conversions need strict single and double evaluation");

namespace Functions {
namespace {

// Every stored intermediate is a single; every expression is evaluated in double, one operation at a
// time. sgl() marks the assignments where the value is rounded to single.
inline float sgl(double x)
{
    return static_cast<float>(x);
}

inline std::int16_t clampTo(std::int16_t v, std::int16_t lo, std::int16_t hi)
{
    return std::clamp(v, lo, hi);
}

constexpr double kRgbScale = MaxRgb;
constexpr double kHslScale = HslScale;
constexpr double kThird = 1.0 / 3.0;
constexpr double kTwoThirds = 2.0 / 3.0;

// Gives one channel from its position t on the hue circle: it climbs from p to q over the first
// sixth, stays at q until one half, falls back to p by two thirds and stays there.
float channel(float t, float p, float q)
{
    // One wrap is enough, since callers pass a hue of 0 to 240/239 shifted by at most a third of a
    // turn.
    if (t < 0.0f)
        t = sgl(double(t) + 1.0);
    if (t > 1.0f)
        t = sgl(double(t) - 1.0);
    const double qp = double(q) - double(p);
    if (sgl(double(t) * 6.0) < 1.0f)
        return sgl(qp * 6.0 * double(t) + double(p));
    if (sgl(double(t) + double(t)) < 1.0f)
        return q;
    if (sgl(double(t) * 3.0) < 2.0f)
        return sgl((kTwoThirds - double(t)) * qp * 6.0 + double(p));
    return p;
}

inline std::int16_t floorTimes(float v, double scale)
{
    // Floors instead of rounding: grey 128 has l = 0.50196, and times 239 that is 119.97, stored
    // as 119.
    return static_cast<std::int16_t>(std::floor(double(v) * scale));
}

} // namespace

ColourTriple RgbToHsl(std::int16_t red, std::int16_t green, std::int16_t blue)
{
    red = clampTo(red, 0, MaxRgb);
    green = clampTo(green, 0, MaxRgb);
    blue = clampTo(blue, 0, MaxRgb);

    const float r = sgl(red / kRgbScale);
    const float g = sgl(green / kRgbScale);
    const float b = sgl(blue / kRgbScale);
    const float max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const float l = sgl((double(max) + double(min)) / 2.0);

    float s = 0.0f;
    float h = 0.0f;
    // Greys skip this block, which would divide by a zero range, and keep hue and saturation 0.
    if (max != min) {
        const double range = double(max) - double(min);
        if (l < 0.5f)
            s = sgl(range / (double(max) + double(min)));
        else
            s = sgl(range / ((2.0 - double(max)) - double(min)));
        // h counts sixths of a turn: red is centred on 0, green on 2 and blue on 4. It is negative
        // when red is largest and blue exceeds green.
        if (max == r)
            h = sgl((double(g) - double(b)) / range);
        else if (max == g)
            h = sgl((double(b) - double(r)) / range + 2.0);
        else
            h = sgl((double(r) - double(g)) / range + 4.0);
    }

    // nearbyint rounds halves to even under the default rounding mode.
    const long sixths = std::lrint(std::nearbyint(double(h) * kHslScale));
    // The division drops the fraction towards zero. For (255, 0, 128) h is -0.502, which gives
    // -120 sixths, then -20, and finally 220.
    long hue = sixths / 6;
    if (hue < 0)
        hue += MaxHue;

    return {static_cast<std::int16_t>(hue), floorTimes(s, kHslScale), floorTimes(l, kHslScale)};
}

ColourTriple HslToRgb(std::int16_t hue, std::int16_t saturation, std::int16_t luminance)
{
    hue = clampTo(hue, 0, MaxHue);
    saturation = clampTo(saturation, 0, MaxSaturation);
    luminance = clampTo(luminance, 0, MaxLuminance);

    const float h = sgl(hue / kHslScale);
    const float s = sgl(saturation / kHslScale);
    const float l = sgl(luminance / kHslScale);

    float r = l;
    float g = l;
    float b = l;
    if (s != 0.0f) {
        const float q = l < 0.5f ? sgl((double(s) + 1.0) * double(l))
                                 : sgl((double(l) + double(s)) - double(l) * double(s));
        // p and q are the lowest and highest channel values, with l halfway between. Hue 0,
        // saturation 239, luminance 119 gives q = 0.9958 and p = 0, hence (253, 0, 0).
        const float p = sgl((double(l) + double(l)) - double(q));
        r = channel(sgl(kThird + double(h)), p, q);
        g = channel(h, p, q);
        b = channel(sgl(double(h) - kThird), p, q);
    }
    return {floorTimes(r, kRgbScale), floorTimes(g, kRgbScale), floorTimes(b, kRgbScale)};
}

} // namespace Functions
