#pragma once

#include <array>

// Where the game keeps the four tribes' colours in a palette: each tribe a ramp of eight shades from
// dark to light in consecutive entries, together palette indices 216 to 247.
namespace GameTribes {

enum Tribe { Blue, Red, Yellow, Green };
constexpr int Count = 4;
constexpr int ShadeCount = 8;
// The shade that the game shows as the tribe's own colour.
constexpr int BaseShade = 4;

// By Tribe: the palette index of each ramp's shade 0.
constexpr std::array<int, Count> FirstIndex = {216, 240, 232, 224};

constexpr int firstIndex(Tribe tribe)
{
    return FirstIndex[tribe];
}
constexpr int baseIndex(Tribe tribe)
{
    return FirstIndex[tribe] + BaseShade;
}

} // namespace GameTribes
