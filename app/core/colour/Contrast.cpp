/*
 * Measures WCAG contrast and, where a text colour falls short, moves its lightness until it
 * passes. relativeLuminance feeds ratio, ratio feeds isLight, and isLight tells readableOn which
 * way to move. Candidates are rounded to 8 bits before they are measured, so the colour handed
 * back is the one that was tested.
 */
#include "colour/Contrast.h"

#include "colour/Srgb.h"

#include <cmath>

namespace Contrast {

namespace {

double linear(int channel)
{
    return Srgb::linear(std::uint8_t(channel));
}

QColor eightBit(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return QColor(rgb.red(), rgb.green(), rgb.blue(), rgb.alpha());
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isLight(const QColor &background)
{
    // The two ratios meet at a luminance of about 0.179, where (L + 0.05)² = 1.05 * 0.05; a tie
    // counts as light.
    return ratio(background, Qt::black) >= ratio(background, Qt::white);
}

QColor blackOrWhiteOn(const QColor &background)
{
    return isLight(background) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor readableOn(const QColor &colour, const QColor &background, double minimum)
{
    const QColor start = eightBit(colour);
    if (ratio(start, background) >= minimum)
        return start;
    const bool lighter = !isLight(background);
    const double backgroundLuminance = relativeLuminance(background);
    const QColor hsl = start.toHsl();
    const double hue = std::max(0.0, double(hsl.hslHueF())); // -1 for greys, whose hue does not matter
    const double saturation = hsl.hslSaturationF();
    const auto at = [&](double lightness) {
        QColor c = eightBit(QColor::fromHslF(float(hue), float(saturation), float(lightness)));
        // The HSL colour is built opaque, so the alpha of the text is put back here.
        c.setAlpha(start.alpha());
        return c;
    };
    // Readable and on the far side of the background: along the way the luminance only grows (or
    // only shrinks), so the lightnesses that pass form one range and the nearest is found by halving.
    const auto passes = [&](double lightness) {
        const QColor c = at(lightness);
        const double l = relativeLuminance(c);
        return (lighter ? l >= backgroundLuminance : l <= backgroundLuminance)
               && ratio(c, background) >= minimum;
    };
    double fails = hsl.lightnessF();
    double holds = lighter ? 1.0 : 0.0;
    // White or black is the most contrast this direction can give, so if it fails there is nothing
    // to search for.
    if (!passes(holds))
        return at(holds);
    // holds passes throughout, so it is the end to return. Forty halvings narrow the gap to under
    // 2^-40, far finer than an 8-bit step.
    for (int i = 0; i < 40; ++i) {
        const double middle = (fails + holds) / 2;
        if (passes(middle))
            holds = middle;
        else
            fails = middle;
    }
    return at(holds);
}

} // namespace Contrast
