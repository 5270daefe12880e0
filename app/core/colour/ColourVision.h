#pragma once

#include "base/PaletteEntry.h"

#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>

#include <array>

// Colour science for judging a palette by eye: sRGB to linear light and CIELAB (D65), the CIEDE2000
// colour difference, and how a colour looks to a dichromat (Machado, Oliveira and Fernandes 2009,
// severity 1.0, applied to linear RGB).
namespace ColourVision {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
constexpr std::array<Vision, 4> AllVisions = {Vision::Normal,
                                              Vision::Protanopia,
                                              Vision::Deuteranopia,
                                              Vision::Tritanopia};

// "normal vision", "protanopia", "deuteranopia", "tritanopia".
QString visionName(Vision vision);

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

struct Lab
{
    double L = 0;
    double a = 0;
    double b = 0;
};

// One sRGB channel, 0..1, to linear light and back (the IEC 61966-2-1 curve).
double toLinear(double srgb);
double toSrgb(double linear);

// An 8-bit sRGB colour in CIELAB with the D65 white of sRGB (white is L 100, a 0, b 0).
Lab labOf(const PaletteEntry &colour);

// The CIEDE2000 colour difference with kL = kC = kH = 1.
double ciede2000(const Lab &first, const Lab &second);
// The same with each colour's chroma C*ab = hypot(a, b) given, for a search that measures one colour
// against many whose own terms are kept.
double ciede2000(const Lab &first, double firstChroma, const Lab &second, double secondChroma);
double ciede2000(const PaletteEntry &first, const PaletteEntry &second);

// The linear-RGB matrix that turns a colour into how it looks with the given vision (identity for
// normal vision).
const Matrix3 &simulationMatrix(Vision vision);

// The colour as seen with the given vision: linearised, multiplied by the matrix, held to the
// displayable range and encoded back to 8-bit sRGB.
PaletteEntry simulate(Vision vision, const PaletteEntry &colour);
// A picture as seen with the given vision, pixel by pixel (Format_RGB32; the picture itself for
// normal vision).
QImage simulate(Vision vision, const QImage &picture);

} // namespace ColourVision
