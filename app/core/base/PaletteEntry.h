#pragma once

#include <cstdint>

// One palette entry's colour: red, green and blue bytes. The colour science works on it without
// knowing palettes; Palette (palette/Palette.h) holds 256 of them.
struct PaletteEntry
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const PaletteEntry &, const PaletteEntry &) = default;
};
