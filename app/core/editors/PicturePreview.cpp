#include "PicturePreview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

PicturePreview::LoadResult PicturePreview::load(const QString &path)
{
    LoadResult result;
    if (!QFileInfo(path).isFile()) {
        result.error = QCoreApplication::translate("PicturePreview", "Cannot open %1: there is no such file.")
                           .arg(path);
        return result;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        result.error = QCoreApplication::translate("PicturePreview", "Cannot read %1 as a picture: %2.")
                           .arg(path, reader.errorString());
        return result;
    }
    result.indices = indicesOf(image);
    if (result.indices.isNull())
        result.error
            = QCoreApplication::translate("PicturePreview",
                                          "%1 is a true-colour picture: it has no palette indices "
                                          "for the palette to colour. Choose an 8-bit indexed picture.")
                  .arg(path);
    return result;
}

QImage PicturePreview::indicesOf(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Indexed8:
        return image;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        // Widening keeps each pixel's index; only the storage changes.
        return image.convertToFormat(QImage::Format_Indexed8);
    case QImage::Format_Grayscale8: {
        // A grey picture's values are taken as indices, as many tools save indexed art that way.
        QImage out(image.size(), QImage::Format_Indexed8);
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), image.width(), out.scanLine(y));
        return out;
    }
    default:
        return {};
    }
}

PicturePreview::PicturePreview(const QImage &indices)
    : m_image(indices.size(), QImage::Format_RGB32)
{
    m_colours.fill(qRgb(0, 0, 0));
    m_image.fill(qRgb(0, 0, 0));
    if (indices.format() != QImage::Format_Indexed8 || indices.isNull())
        return;

    const auto stride = std::uint32_t(m_image.bytesPerLine() / int(sizeof(QRgb)));
    std::array<std::uint32_t, Entries> count{};
    for (int y = 0; y < indices.height(); ++y) {
        const uchar *line = indices.constScanLine(y);
        for (int x = 0; x < indices.width(); ++x)
            ++count[line[x]];
    }
    for (std::size_t e = 0; e < Entries; ++e)
        m_start[e + 1] = m_start[e] + count[e];
    m_offsets.resize(m_start[Entries]);
    std::array<std::uint32_t, Entries> next{};
    std::copy_n(m_start.begin(), Entries, next.begin());
    for (int y = 0; y < indices.height(); ++y) {
        const uchar *line = indices.constScanLine(y);
        for (int x = 0; x < indices.width(); ++x)
            m_offsets[next[line[x]]++] = std::uint32_t(y) * stride + std::uint32_t(x);
    }
}

void PicturePreview::setColour(int entry, QRgb colour)
{
    if (entry < 0 || entry >= Entries)
        return;
    colour |= 0xFF000000u; // RGB32 keeps its unused byte at 0xFF
    const auto e = std::size_t(entry);
    if (m_colours[e] == colour)
        return;
    m_colours[e] = colour;
    auto *bits = reinterpret_cast<QRgb *>(m_image.bits());
    for (std::uint32_t i = m_start[e]; i < m_start[e + 1]; ++i)
        bits[m_offsets[i]] = colour;
}

void PicturePreview::setColours(const Colours &colours)
{
    for (int e = 0; e < Entries; ++e)
        setColour(e, colours[std::size_t(e)]);
}

int PicturePreview::pixelCount(int entry) const
{
    if (entry < 0 || entry >= Entries)
        return 0;
    return int(m_start[std::size_t(entry) + 1] - m_start[std::size_t(entry)]);
}

QImage PicturePreview::renderFull(const QImage &indices, const Colours &colours)
{
    QImage out(indices.size(), QImage::Format_RGB32);
    for (int y = 0; y < indices.height(); ++y) {
        const uchar *in = indices.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < indices.width(); ++x)
            line[x] = colours[in[x]] | 0xFF000000u;
    }
    return out;
}
