/*
 * Recolours a picture by plain exhaustive comparison, reading from one copy and writing to
 * another, so a pixel already recoloured is never matched again.
 */
#include "RecolourOracle.h"

#include "base/ColourValue.h"

QImage recolourLiteral(const QImage &picture,
                       const TribePreview::ShadeTable &standardShades,
                       const TribePreview::Strip &strip)
{
    // In RGB32 setPixel takes a colour; in an indexed picture it would take a colour table index.
    const QImage original = picture.convertToFormat(QImage::Format_RGB32);
    QImage sample = original.copy();
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            const QRgb rgb = original.pixel(x, y);
            const std::uint32_t p = ColourValue::of(qRed(rgb), qGreen(rgb), qBlue(rgb));
            for (int s = 0; s < TribePreview::ShadeCount; ++s)
                for (int t = 0; t < TribePreview::TribeCount; ++t)
                    if (p == standardShades[t][s])
                        sample.setPixel(x, y, ColourValue::toQRgb(strip[s]));
        }
    }
    return sample;
}
