#pragma once

#include "palette/GameTribes.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

// The tribe dialog's sample picture, kept unchanged, and the copy that shows the tribe ramps being
// edited. A pixel of the picture whose colour is one of the game's standard tribe shades takes the
// colour the shade strip shows for that shade number; every other pixel keeps its own colour.
class TribePreview
{
public:
    static constexpr int TribeCount = GameTribes::Count;
    static constexpr int ShadeCount = GameTribes::ShadeCount;
    // Colour values (red + 256 * green + 65536 * blue), [tribe][shade].
    using ShadeTable = std::array<std::array<std::uint32_t, ShadeCount>, TribeCount>;
    // The colour values the shade strip shows, shade 0 first.
    using Strip = std::array<std::uint32_t, ShadeCount>;

    TribePreview(const QImage &picture, const ShadeTable &standardShades);

    const QImage &original() const { return m_original; }
    const QImage &sample() const { return m_sample; }

    // Repaints the sample from the strip, from a map of the tribe pixels built once from the
    // unchanged picture. Every pixel is compared with the standard shades shade by shade and within a
    // shade tribe by tribe; where one colour is a standard shade twice, the later match, the higher
    // shade number, wins.
    void recolour(const Strip &strip);

    // How many pixels follow the strip.
    int tribePixelCount() const { return int(m_tribePixels.size()); }

private:
    struct TribePixel
    {
        std::uint32_t offset; // in pixels from the first pixel of the picture
        std::uint8_t shade;
    };

    QImage m_original;
    QImage m_sample;
    ShadeTable m_standardShades;
    std::vector<TribePixel> m_tribePixels;
};
