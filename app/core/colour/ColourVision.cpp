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
    return ciede2000(first, std::hypot(first.a, first.b), second, std::hypot(second.a, second.b));
}

// Sharma, Wu and Dalal's formulas, with the hue angles' trigonometry done by vectors: the difference
// of hue from the two a'b' vectors' dot and cross products, the mean hue's cosines by multiple-angle
// identities from the bisector of the two; one atan2 remains, for the blue region's rotation.
double ciede2000(const Lab &first, double firstChroma, const Lab &second, double secondChroma)
{
    constexpr double pow25To7 = 6103515625.0; // 25^7
    constexpr double toRadians = std::numbers::pi / 180;
    auto seventh = [](double x) {
        const double x2 = x * x, x3 = x2 * x;
        return x3 * x3 * x;
    };
    const double cMean7 = seventh((firstChroma + secondChroma) / 2);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + pow25To7)));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double b1 = first.b, b2 = second.b;
    const double c1 = std::sqrt(a1 * a1 + b1 * b1), c2 = std::sqrt(a2 * a2 + b2 * b2);

    const double dL = second.L - first.L;
    const double dC = c2 - c1;
    const double c12 = c1 * c2;
    // dH' = 2 sqrt(C1' C2') sin(dh' / 2), and for unit vectors of the two hues |u1 - u2| is
    // 2 sin(|dh'| / 2): no angle, and no cancellation for close colours. Its sign is that of sin dh',
    // the cross product's. Zero when either colour is neutral.
    double dH = 0;
    if (c12 != 0) {
        const double ux = a1 / c1 - a2 / c2, uy = b1 / c1 - b2 / c2;
        dH = std::sqrt(c12) * std::sqrt(ux * ux + uy * uy);
        if (a1 * b2 - b1 * a2 < 0)
            dH = -dH;
    }

    // The mean hue: the bisector of the two hues' unit vectors (the formula's mean over the shorter
    // way round); a neutral colour has hue 0, so the mean is then the other's hue as it stands.
    double cosH = 1, sinH = 0;
    if (c12 != 0) {
        const double x = a1 / c1 + a2 / c2, y = b1 / c1 + b2 / c2;
        const double length = std::sqrt(x * x + y * y);
        if (length > 1e-2) {
            cosH = x / length, sinH = y / length;
        } else {
            // Hues nearly opposite, where the bisector is ill-conditioned: the formula's own rule,
            // (h1 + h2) / 2, or 180 degrees on when that mean falls on the longer way round.
            auto hue = [](double b, double a) {
                const double h = std::atan2(b, a);
                return h < 0 ? h + 2 * std::numbers::pi : h;
            };
            const double h1 = hue(b1, a1), h2 = hue(b2, a2);
            double h = (h1 + h2) / 2;
            if (std::abs(h1 - h2) > std::numbers::pi)
                h += h1 + h2 < 2 * std::numbers::pi ? std::numbers::pi : -std::numbers::pi;
            cosH = std::cos(h), sinH = std::sin(h);
        }
    } else if (c1 != 0) {
        cosH = a1 / c1, sinH = b1 / c1;
    } else if (c2 != 0) {
        cosH = a2 / c2, sinH = b2 / c2;
    }
    const double cos2H = cosH * cosH - sinH * sinH, sin2H = 2 * sinH * cosH;
    const double cos3H = cosH * (4 * cosH * cosH - 3), sin3H = sinH * (3 - 4 * sinH * sinH);
    const double cos4H = cos2H * cos2H - sin2H * sin2H, sin4H = 2 * sin2H * cos2H;
    const double cos30 = std::numbers::sqrt3 / 2, sin30 = 0.5;
    static const double cos6 = std::cos(6 * toRadians), sin6 = std::sin(6 * toRadians);
    static const double cos63 = std::cos(63 * toRadians), sin63 = std::sin(63 * toRadians);
    const double t = 1 - 0.17 * (cosH * cos30 + sinH * sin30) + 0.24 * cos2H
                     + 0.32 * (cos3H * cos6 - sin3H * sin6) - 0.20 * (cos4H * cos63 + sin4H * sin63);
    double hMean = std::atan2(sinH, cosH) / toRadians;
    if (hMean < 0)
        hMean += 360;
    const double dTheta = 30 * std::exp(-((hMean - 275) / 25) * ((hMean - 275) / 25));

    const double lMean = (first.L + second.L) / 2;
    const double cpMean = (c1 + c2) / 2;
    const double cpMean7 = seventh(cpMean);
    const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + pow25To7));
    const double lOff = (lMean - 50) * (lMean - 50);
    const double sL = 1 + 0.015 * lOff / std::sqrt(20 + lOff);
    const double sC = 1 + 0.045 * cpMean;
    const double sH = 1 + 0.015 * cpMean * t;
    const double rT = -std::sin(2 * dTheta * toRadians) * rC;

    const double l = dL / sL;
    const double c = dC / sC;
    const double h = dH / sH;
    return std::sqrt(std::max(0.0, l * l + c * c + h * h + rT * c * h));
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
