#include "editors/PicturePreview.h"

#include "base/PictureFile.h"
#include "base/PosixName.h"

#include <QCoreApplication>

#include <optional>

namespace {

// Qt decodes a GIF to true colour, and a table that repeats a colour (as a picture saved with a game
// palette does) would not map back. So the GIF is decoded with every table entry made a colour of its
// own, red = index, and transparency switched off; the red of each pixel is then its index. Only the
// first picture of the file is read. Null when the GIF's blocks do not walk; then `problem` says why
// when the blocks walk but give nothing to read.
QImage gifIndices(QByteArray bytes, const QString &path, PictureFile::Read &read, QString &problem)
{
    constexpr qsizetype HeaderSize = 13;
    if (bytes.size() < HeaderSize)
        return {};
    bool anyTable = false;
    const auto recolourTable = [&bytes, &anyTable](qsizetype at, quint8 flags) {
        const int entries = 2 << (flags & 7);
        if (at + 3 * entries > bytes.size())
            return false;
        for (int i = 0; i < entries; ++i) {
            bytes[at + 3 * i] = char(i);
            bytes[at + 3 * i + 1] = 0;
            bytes[at + 3 * i + 2] = 0;
        }
        anyTable = true;
        return true;
    };
    const quint8 screenFlags = quint8(bytes[10]);
    const int background = quint8(bytes[11]);
    qsizetype pos = HeaderSize;
    if (screenFlags & 0x80) {
        if (!recolourTable(pos, screenFlags))
            return {};
        pos += 3 * (2 << (screenFlags & 7));
    }
    const auto skipSubBlocks = [&bytes](qsizetype &at) {
        while (at < bytes.size() && bytes[at] != 0)
            at += 1 + quint8(bytes[at]);
        ++at;
    };
    bool imageSeen = false;
    while (pos < bytes.size() && bytes[pos] != 0x3B) {
        const quint8 introducer = quint8(bytes[pos]);
        if (introducer == 0x21) {
            if (pos + 2 >= bytes.size())
                return {};
            // A graphic control block's transparent index would hide its pixels' index.
            if (quint8(bytes[pos + 1]) == 0xF9 && pos + 3 < bytes.size() && quint8(bytes[pos + 2]) >= 1)
                bytes[pos + 3] = char(quint8(bytes[pos + 3]) & ~0x01);
            pos += 2;
            skipSubBlocks(pos);
        } else if (introducer == 0x2C) {
            if (pos + 11 > bytes.size())
                return {};
            const quint8 flags = quint8(bytes[pos + 9]);
            pos += 10;
            if (flags & 0x80) {
                if (!recolourTable(pos, flags))
                    return {};
                pos += 3 * (2 << (flags & 7));
            }
            ++pos; // the LZW minimum code size
            skipSubBlocks(pos);
            imageSeen = true;
        } else {
            break;
        }
    }
    if (!imageSeen)
        return {};
    if (!anyTable) {
        problem = QCoreApplication::translate("PicturePreview", "the GIF has no colour table");
        return {};
    }

    read = PictureFile::decode(bytes, path, "gif", QImage::Format_ARGB32);
    if (!read.ok())
        return {};
    const QImage &decoded = read.image;
    QImage out(decoded.size(), QImage::Format_Indexed8);
    if (out.isNull()) {
        read = PictureFile::noMemory(path, decoded.size());
        return {};
    }
    out.setColorCount(256);
    for (int y = 0; y < decoded.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(decoded.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < decoded.width(); ++x)
            // Outside the first picture's frame the screen shows its background entry.
            line[x] = uchar(qAlpha(in[x]) == 0 ? background : qRed(in[x]));
    }
    return out;
}

} // namespace

PicturePreview::LoadResult PicturePreview::load(const QString &path)
{
    LoadResult result;
    // The window keeps the picture by a name Qt must be able to show and open again.
    if (PosixName::native(path) != path.toUtf8()) {
        result.error
            = QCoreApplication::translate("PicturePreview",
                                          "Cannot open %1: Preview Picture opens only pictures whose "
                                          "names are UTF-8.")
                  .arg(PosixName::shown(path));
        return result;
    }
    const PictureFile::Loaded loaded = PictureFile::load(path);
    if (!loaded.ok()) {
        result.error = loaded.error;
        return result;
    }
    const QByteArray format = PictureFile::formatOf(loaded.bytes, path);
    if (format == "gif") {
        QString problem;
        PictureFile::Read read;
        result.indices = gifIndices(loaded.bytes, path, read, problem);
        if (!result.indices.isNull())
            return result;
        if (!problem.isEmpty()) {
            result.error = QCoreApplication::translate("PicturePreview", "Cannot read %1 as a picture: %2.")
                               .arg(PosixName::shown(path), problem);
            return result;
        }
        if (!read.ok()) {
            result.error = read.error;
            return result;
        }
    }
    const PictureFile::Read read = PictureFile::decode(loaded.bytes, path, format);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    const QImage &image = read.image;
    result.indices = indicesOf(image);
    if (!result.indices.isNull())
        return result;
    if (image.format() == QImage::Format_Grayscale16)
        result.error = QCoreApplication::translate("PicturePreview",
                                                   "%1 is a 16-bit greyscale picture: it has no palette "
                                                   "indices for the palette to colour. Choose an 8-bit "
                                                   "indexed picture.")
                           .arg(path);
    else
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
