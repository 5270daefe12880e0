#pragma once

#include "colour/ColourVision.h"
#include "palette/GameTribes.h"
#include "palette/Palette.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <array>

// How far apart a palette's four tribe colours look, for every kind of vision ColourVision
// simulates: Preview Picture's line and the command line's check say it in the same words.
namespace TribeVision {

using ColourVision::AllVisions;
using ColourVision::Vision;

// Whether the four tribes' base shades stay apart for every kind of vision: CIEDE2000 between every
// pair of them, for normal vision and each simulation.
struct TribePair
{
    int first = 0;                                      // index into TribeBases
    int second = 0;                                     // index into TribeBases
    std::array<double, AllVisions.size()> difference{}; // by AllVisions
};

struct TribeReport
{
    static constexpr double Threshold = 10.0;
    struct Base
    {
        int index;
        const char *name;
    };
    // The palette entries of the tribes' base shades, in palette order.
    static constexpr std::array<Base, GameTribes::Count> TribeBases = {{
        {GameTribes::baseIndex(GameTribes::Blue), QT_TRANSLATE_NOOP("ColourVision", "Blue")},
        {GameTribes::baseIndex(GameTribes::Green), QT_TRANSLATE_NOOP("ColourVision", "Green")},
        {GameTribes::baseIndex(GameTribes::Yellow), QT_TRANSLATE_NOOP("ColourVision", "Yellow")},
        {GameTribes::baseIndex(GameTribes::Red), QT_TRANSLATE_NOOP("ColourVision", "Red")},
    }};

    QList<TribePair> pairs; // the six pairs, (0,1), (0,2)... in that order

    struct Flag
    {
        int first;
        int second;
        Vision vision;
        double difference;
    };
    // The pairs under Threshold, pair by pair and within a pair by vision.
    QList<Flag> flags() const;
    bool distinguishable() const { return flags().isEmpty(); }
    // One line for a window or a terminal: all clear, or each flagged pair with its difference.
    // Differences are written with the locale's decimal point: the window passes its own, the
    // command line keeps C's for scripts.
    QString summary(const QLocale &locale = QLocale::c()) const;
};

TribeReport tribeReport(const Palette &palette);

} // namespace TribeVision
