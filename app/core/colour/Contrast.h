#pragma once

#include <QColor>

// Contrast of text against its background, as WCAG 2.x measures it, and the colour a text keeps
// its hue in while it stays readable on a given background.
namespace Contrast {

// The contrast WCAG AA asks of normal text, and of large text (18 pt, or 14 pt bold) and controls.
inline constexpr double TextMinimum = 4.5;
inline constexpr double LargeTextMinimum = 3.0;

// The relative luminance of an sRGB colour: 0 for black, 1 for white.
double relativeLuminance(const QColor &colour);

// (lighter + 0.05) / (darker + 0.05): from 1 (the same luminance) to 21 (black and white), the same
// whichever colour is given first.
double ratio(const QColor &a, const QColor &b);

// Whether black reads better than white on background.
bool isLight(const QColor &background);

// Black or white, whichever contrasts more with background: for text on a colour of the palette.
QColor blackOrWhiteOn(const QColor &background);

// colour itself when it reaches minimum against background; otherwise the same hue and saturation
// at the nearest lightness that does: lighter on a dark background, darker on a light one. Where
// even white or black falls short, that one. The result is a whole 8-bit colour.
QColor readableOn(const QColor &colour, const QColor &background, double minimum = TextMinimum);

} // namespace Contrast
