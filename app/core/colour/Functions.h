#pragma once

#include <array>
#include <cstdint>

// The program's two colour conversions. They define the HSL scale the user sees: hue, saturation and
// luminance are whole numbers whose full measure is 239. Both are exact to the bit (single-precision
// values, each operation evaluated in double precision), because the grid's numbers depend on it.
namespace Functions {

// The largest value of each channel. Red, green and blue are bytes; saturation and luminance run on
// the scale of 239; hue takes one step more, 240 standing for the same hue as 0.
constexpr std::int16_t HslScale = 239;
constexpr std::int16_t MaxRgb = 255;
constexpr std::int16_t MaxHue = 240;
constexpr std::int16_t MaxSaturation = HslScale;
constexpr std::int16_t MaxLuminance = HslScale;

// Three signed 16-bit values taken by position: (hue, saturation, luminance) or (red, green, blue).
using ColourTriple = std::array<std::int16_t, 3>;

// Red, green and blue 0..255 to (hue 0..239, saturation 0..239, luminance 0..239).
// Inputs outside 0..255 are clamped into it first.
ColourTriple RgbToHsl(std::int16_t red, std::int16_t green, std::int16_t blue);

// Hue 0..240, saturation and luminance 0..239 to (red, green, blue) 0..255.
// Inputs outside those ranges are clamped into them first.
ColourTriple HslToRgb(std::int16_t hue, std::int16_t saturation, std::int16_t luminance);

} // namespace Functions
