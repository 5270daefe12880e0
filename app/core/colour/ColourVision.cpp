#include "colour/ColourVision.h"

#include "colour/Srgb.h"

#include <QCoreApplication>
#include <QLocale>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ColourVision {

namespace {

// sRGB primaries to XYZ (D65), to seven places; the white is taken from the rows' sums so that sRGB
// white lands exactly on L 100, a 0, b 0.
constexpr Matrix3 kRgbToXyz = {{
    {0.4124564, 0.3575761, 0.1804375},
    {0.2126729, 0.7151522, 0.0721750},
    {0.0193339, 0.1191920, 0.9503041},
}};

// Machado, Oliveira and Fernandes (2009), dichromacy at severity 1.0, for linear RGB.
constexpr Matrix3 kProtanopia = {{
    {0.152286, 1.052583, -0.204868},
    {0.114503, 0.786281, 0.099216},
    {-0.003882, -0.048116, 1.051998},
}};
constexpr Matrix3 kDeuteranopia = {{
    {0.367322, 0.860646, -0.227968},
    {0.280085, 0.672501, 0.047413},
    {-0.011820, 0.042940, 0.968881},
}};
constexpr Matrix3 kTritanopia = {{
    {1.255528, -0.076749, -0.178779},
    {-0.078411, 0.930809, 0.147602},
    {0.004733, 0.691367, 0.303900},
}};
constexpr Matrix3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Vector3 multiply(const Matrix3 &m, const Vector3 &v)
{
    Vector3 out{};
    for (std::size_t r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return out;
}

Vector3 linearOf(const PaletteEntry &c)
{
    return {Srgb::linear(c.red), Srgb::linear(c.green), Srgb::linear(c.blue)};
}

std::uint8_t byteOf(double linear)
{
    const double srgb = toSrgb(std::clamp(linear, 0.0, 1.0));
    return static_cast<std::uint8_t>(std::lround(srgb * 255.0));
}

double labF(double t)
{
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

QString visionName(Vision vision)
{
    switch (vision) {
    case Vision::Normal:
        return QCoreApplication::translate("ColourVision", "normal vision");
    case Vision::Protanopia:
        return QCoreApplication::translate("ColourVision", "protanopia");
    case Vision::Deuteranopia:
        return QCoreApplication::translate("ColourVision", "deuteranopia");
    case Vision::Tritanopia:
        return QCoreApplication::translate("ColourVision", "tritanopia");
    }
    return {};
}

double toLinear(double srgb)
{
    return Srgb::toLinear(srgb);
}

double toSrgb(double linear)
{
    return Srgb::toSrgb(linear);
}

Lab labOf(const PaletteEntry &colour)
{
    const Vector3 xyz = multiply(kRgbToXyz, linearOf(colour));
    const Vector3 white = multiply(kRgbToXyz, {1, 1, 1});
    const double fx = labF(xyz[0] / white[0]);
    const double fy = labF(xyz[1] / white[1]);
    const double fz = labF(xyz[2] / white[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(const Lab &first, const Lab &second)
{
    const double pow25To7 = 6103515625.0; // 25^7
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double cMean = (c1 + c2) / 2;
    const double cMean7 = std::pow(cMean, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + pow25To7)));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1p = std::hypot(a1, first.b);
    const double c2p = std::hypot(a2, second.b);
    // Hue angles in degrees 0..360; a neutral colour has hue 0 by the formula's convention.
    auto hueOf = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hueOf(first.b, a1);
    const double h2 = hueOf(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));

    const double lMean = (first.L + second.L) / 2;
    const double cpMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else if (h1 + h2 < 360)
            hMean = (h1 + h2 + 360) / 2;
        else
            hMean = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean))
                     + 0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + pow25To7));
    const double lOff = (lMean - 50) * (lMean - 50);
    const double sL = 1 + 0.015 * lOff / std::sqrt(20 + lOff);
    const double sC = 1 + 0.045 * cpMean;
    const double sH = 1 + 0.015 * cpMean * t;
    const double rT = -std::sin(radians(2 * dTheta)) * rC;

    const double l = dL / sL;
    const double c = dC / sC;
    const double h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double ciede2000(const PaletteEntry &first, const PaletteEntry &second)
{
    return ciede2000(labOf(first), labOf(second));
}

const Matrix3 &simulationMatrix(Vision vision)
{
    switch (vision) {
    case Vision::Protanopia:
        return kProtanopia;
    case Vision::Deuteranopia:
        return kDeuteranopia;
    case Vision::Tritanopia:
        return kTritanopia;
    case Vision::Normal:
        break;
    }
    return kIdentity;
}

PaletteEntry simulate(Vision vision, const PaletteEntry &colour)
{
    if (vision == Vision::Normal)
        return colour;
    const Vector3 seen = multiply(simulationMatrix(vision), linearOf(colour));
    return {byteOf(seen[0]), byteOf(seen[1]), byteOf(seen[2])};
}

QImage simulate(Vision vision, const QImage &picture)
{
    if (vision == Vision::Normal || picture.isNull())
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    // Pictures hold far fewer colours than pixels: each colour is worked out once.
    QHash<QRgb, QRgb> seen;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x] | 0xFF000000u;
            auto it = seen.constFind(p);
            if (it == seen.constEnd()) {
                const PaletteEntry c = simulate(vision,
                                                PaletteEntry{std::uint8_t(qRed(p)),
                                                             std::uint8_t(qGreen(p)),
                                                             std::uint8_t(qBlue(p))});
                it = seen.insert(p, qRgb(c.red, c.green, c.blue));
            }
            line[x] = *it;
        }
    }
    return out;
}

} // namespace ColourVision
