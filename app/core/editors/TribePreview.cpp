#include "editors/TribePreview.h"

#include "base/ColourValue.h"

namespace {

// The picture's own 24 bits; the alpha byte of a 32-bit pixel takes no part in a comparison.
constexpr QRgb kRgbMask = 0x00FFFFFF;

} // namespace

TribePreview::TribePreview(const QImage &picture, const ShadeTable &standardShades)
    : m_original(picture.convertToFormat(QImage::Format_RGB32))
    , m_standardShades(standardShades)
{
    m_sample = m_original.copy();

    // Which strip shade each pixel follows: the same matches as the reference pass, found once.
    std::array<std::array<QRgb, TribeCount>, ShadeCount> standard{};
    for (int s = 0; s < ShadeCount; ++s)
        for (int t = 0; t < TribeCount; ++t)
            standard[s][t] = ColourValue::toQRgb(m_standardShades[t][s]) & kRgbMask;

    const int stride = int(m_original.bytesPerLine() / sizeof(QRgb));
    for (int y = 0; y < m_original.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_original.constScanLine(y));
        for (int x = 0; x < m_original.width(); ++x) {
            const QRgb p = line[x] & kRgbMask;
            int shade = -1;
            for (int s = 0; s < ShadeCount; ++s)
                for (int t = 0; t < TribeCount; ++t)
                    if (p == standard[s][t])
                        shade = s;
            if (shade >= 0)
                m_tribePixels.push_back({std::uint32_t(y * stride + x), std::uint8_t(shade)});
        }
    }
}

void TribePreview::recolour(const Strip &strip)
{
    std::array<QRgb, ShadeCount> colours{};
    for (int s = 0; s < ShadeCount; ++s)
        colours[s] = ColourValue::toQRgb(strip[s]);
    if (m_sample.isNull())
        return;
    auto *bits = reinterpret_cast<QRgb *>(m_sample.bits());
    for (const TribePixel &pixel : m_tribePixels)
        bits[pixel.offset] = colours[pixel.shade];
}
