/*
 * Compares two palettes index by index and collects the entries whose colours differ.
 */
#include "palette/PaletteDiff.h"

#include <algorithm>

QList<PaletteDifference> diffPalettes(const Palette &ours, const Palette &theirs, int count)
{
    QList<PaletteDifference> differences;
    // Clamping keeps the index inside both arrays; a negative count gives an empty list.
    for (int i = 0; i < std::clamp(count, 0, int(Palette::Size)); ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (ours.entries[index] != theirs.entries[index])
            differences.append({i, ours.entries[index], theirs.entries[index]});
    }
    return differences;
}
