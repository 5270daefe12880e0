/*
 * Measures how far apart the tribes' base colours look under each simulated vision and puts the
 * result into words. tribeReport fills the pairs from a palette, flags filters them against
 * Threshold, and summary formats what flags returns. Nothing is cached, so the flags follow the
 * pairs as they stand at each call. A report whose pairs were not filled has nothing to flag and
 * reads as all clear.
 */
#include "editors/TribeVision.h"

#include <QCoreApplication>
#include <QStringList>

namespace TribeVision {

using ColourVision::ciede2000;
using ColourVision::simulate;
using ColourVision::visionName;

QList<TribeReport::Flag> TribeReport::flags() const
{
    QList<Flag> out;
    // A pair gives one flag for each vision it fails. The comparison is strict: a difference of
    // exactly 10 passes, matching the "or more" in summary.
    for (const TribePair &pair : pairs)
        for (std::size_t v = 0; v < AllVisions.size(); ++v)
            if (pair.difference[v] < Threshold)
                out.append({pair.first, pair.second, AllVisions[v], pair.difference[v]});
    return out;
}

QString TribeReport::summary(const QLocale &locale) const
{
    const QList<Flag> flagged = flags();
    if (flagged.isEmpty())
        return QCoreApplication::translate(
                   "ColourVision",
                   "Tribe colours distinguishable: every pair differs by %1 or more for "
                   "normal vision, protanopia, deuteranopia and tritanopia.")
            .arg(Threshold);
    QStringList parts;
    for (const Flag &f : flagged)
        parts << QStringLiteral("%1/%2 %3 %4")
                     .arg(QCoreApplication::translate("ColourVision", TribeBases[std::size_t(f.first)].name),
                          QCoreApplication::translate("ColourVision", TribeBases[std::size_t(f.second)].name),
                          visionName(f.vision),
                          locale.toString(f.difference, 'f', 1));
    return QCoreApplication::translate("ColourVision", "Tribe colours under %1 apart: ").arg(Threshold)
           + parts.join(QStringLiteral("; "));
}

TribeReport tribeReport(const Palette &palette)
{
    TribeReport report;
    const std::size_t n = TribeReport::TribeBases.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Starting at i + 1 leaves out self-pairs and mirrored pairs, so four bases give 4 * 3 / 2
        // = 6 pairs.
        for (std::size_t j = i + 1; j < n; ++j) {
            TribePair pair;
            pair.first = int(i);
            pair.second = int(j);
            const PaletteEntry &a = palette.entries[std::size_t(TribeReport::TribeBases[i].index)];
            const PaletteEntry &b = palette.entries[std::size_t(TribeReport::TribeBases[j].index)];
            // Both colours go through the same vision before they are compared, and slot v must
            // stay in step with AllVisions[v], because flags reads the vision back from that
            // position.
            for (std::size_t v = 0; v < AllVisions.size(); ++v)
                pair.difference[v] = ciede2000(simulate(AllVisions[v], a), simulate(AllVisions[v], b));
            report.pairs.append(pair);
        }
    }
    return report;
}

} // namespace TribeVision
