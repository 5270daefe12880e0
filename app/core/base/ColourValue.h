#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

// The 32-bit colour value shared by swatches, the colour dialog and the swatch widget:
// red + 256 * green + 65536 * blue.
namespace ColourValue {

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

constexpr std::uint32_t of(int red, int green, int blue)
{
    return std::uint32_t(red) + 256u * std::uint32_t(green) + 65536u * std::uint32_t(blue);
}

constexpr Rgb split(std::uint32_t value)
{
    const std::uint32_t blue = value / 65536u;
    const std::uint32_t green = (value - 65536u * blue) / 256u;
    const std::uint32_t red = value - 65536u * blue - 256u * green;
    return {int(red), int(green), int(blue)};
}

// A grid cell background of 0 means "no colour set", so black is stored as 1.
constexpr std::uint32_t swatch(std::uint32_t value)
{
    return value == 0 ? 1u : value;
}

// The colour a value shows, opaque. Only the low three bytes count, so any stored value paints.
constexpr QRgb toQRgb(std::uint32_t value)
{
    return qRgb(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

inline QColor toQColor(std::uint32_t value)
{
    return QColor(toQRgb(value));
}

} // namespace ColourValue
