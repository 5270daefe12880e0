#include "PaletteDiff.h"

QList<PaletteDifference> diffPalettes(const Palette &ours, const Palette &theirs)
{
    QList<PaletteDifference> differences;
    for (int i = 0; i < Palette::Size; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (ours.entries[index] != theirs.entries[index])
            differences.append({i, ours.entries[index], theirs.entries[index]});
    }
    return differences;
}
