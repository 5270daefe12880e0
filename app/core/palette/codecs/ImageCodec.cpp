// Pictures: PNG, BMP and GIF read for their colours, an indexed PNG written.
#include "palette/codecs/CodecSupport.h"

#include "base/PictureFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QSet>

#include <vector>

using namespace CodecSupport;

namespace {

bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1A\n");
}

bool isGif(const QByteArray &bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

bool isBmp(const QByteArray &bytes)
{
    return bytes.startsWith("BM") && bytes.size() >= 26;
}

std::optional<QList<QRgb>> gifColourTable(const QByteArray &bytes)
{
    constexpr qsizetype HeaderSize = 13; // signature, version and logical screen descriptor
    if (bytes.size() < HeaderSize)
        return std::nullopt;
    auto table = [&bytes](qsizetype at, quint8 flags) -> std::optional<QList<QRgb>> {
        const int entries = 2 << (flags & 7);
        if (at + 3 * entries > bytes.size())
            return std::nullopt;
        QList<QRgb> colours;
        colours.reserve(entries);
        for (int i = 0; i < entries; ++i)
            colours.append(
                qRgb(quint8(bytes[at + 3 * i]), quint8(bytes[at + 3 * i + 1]), quint8(bytes[at + 3 * i + 2])));
        return colours;
    };
    const quint8 screenFlags = quint8(bytes[10]);
    if (screenFlags & 0x80)
        return table(HeaderSize, screenFlags);

    // No global table: walk the extension blocks up to the first image descriptor.
    qsizetype pos = HeaderSize;
    while (pos < bytes.size()) {
        const quint8 introducer = quint8(bytes[pos]);
        if (introducer == 0x21) { // extension: a label, then sub-blocks up to an empty one
            pos += 2;
            while (pos < bytes.size() && bytes[pos] != 0)
                pos += 1 + quint8(bytes[pos]);
            ++pos;
        } else if (introducer == 0x2C) { // image descriptor: 9 bytes, the last holding the flags
            if (pos + 10 > bytes.size())
                return std::nullopt;
            const quint8 flags = quint8(bytes[pos + 9]);
            if (!(flags & 0x80))
                return std::nullopt;
            return table(pos + 10, flags);
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// An indexed BMP's colour table as the file stores it. Qt's reader reorders a one-bit table, which
// swaps the two colours of a palette.
std::optional<QList<QRgb>> bmpColourTable(const QByteArray &bytes)
{
    constexpr qsizetype FileHeaderSize = 14;
    if (bytes.size() < FileHeaderSize + 12)
        return std::nullopt;
    const quint32 infoSize = littleEndian32(bytes, FileHeaderSize);
    const bool core = infoSize == 12; // the oldest header: 16-bit sizes and 3-byte table entries
    if (!core && (infoSize < 40 || FileHeaderSize + qsizetype(infoSize) > bytes.size()))
        return std::nullopt;
    const int bitCount = littleEndian16(bytes, FileHeaderSize + (core ? 10 : 14));
    if (bitCount != 1 && bitCount != 2 && bitCount != 4 && bitCount != 8)
        return std::nullopt;
    const quint32 used = core ? 0 : littleEndian32(bytes, FileHeaderSize + 32);
    const qsizetype entries = used > 0 && used <= quint32(1) << bitCount ? qsizetype(used)
                                                                         : qsizetype(1) << bitCount;
    const qsizetype entrySize = core ? 3 : 4;
    qsizetype at = FileHeaderSize + infoSize;
    // A 40-byte header with bit-field compression keeps three masks before the table.
    if (infoSize == 40 && littleEndian32(bytes, FileHeaderSize + 16) == 3)
        at += 12;
    if (at + entries * entrySize > bytes.size())
        return std::nullopt;
    QList<QRgb> colours;
    colours.reserve(entries);
    for (qsizetype i = 0; i < entries; ++i) {
        const qsizetype e = at + i * entrySize; // blue, green, red
        colours.append(qRgb(quint8(bytes[e + 2]), quint8(bytes[e + 1]), quint8(bytes[e])));
    }
    return colours;
}

PaletteReadResult fromColourTable(const QList<QRgb> &table, const QString &fileName)
{
    PaletteReadResult result;
    for (QRgb colour : table)
        store(result, {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour))});
    return result.count > 0 ? result : noColours(fileName);
}

// The distinct colours of a true-colour picture in reading order; all of them are counted.
PaletteReadResult fromPixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    PaletteReadResult result;
    // A large picture can hold millions of colours: a bit for every possible colour is cheaper than
    // a hash then, a set cheaper for the small pictures palettes usually are.
    const bool large = qint64(image.width()) * image.height() > 65536;
    std::vector<bool> seenBits(large ? std::size_t(1) << 24 : 0);
    QSet<QRgb> seenSet;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = line[x] & 0xFFFFFF;
            if (large) {
                if (seenBits[colour])
                    continue;
                seenBits[colour] = true;
            } else {
                if (seenSet.contains(colour))
                    continue;
                seenSet.insert(colour);
            }
            store(result,
                  {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour))});
        }
    }
    return result;
}

} // namespace

namespace CodecSupport {

bool isPicture(const QByteArray &bytes)
{
    return isPng(bytes) || isGif(bytes) || isBmp(bytes);
}

} // namespace CodecSupport

PaletteReadResult readImage(const QByteArray &bytes, const QString &fileName)
{
    const char *format = isPng(bytes) ? "png" : isGif(bytes) ? "gif" : isBmp(bytes) ? "bmp" : nullptr;
    if (!format)
        return failure(fileName,
                       QCoreApplication::translate("PaletteFormats",
                                                   "the file is not a PNG, BMP or GIF picture"));

    // Qt decodes a GIF into true colour, losing its colour table: read the table from the file.
    if (isGif(bytes)) {
        if (const std::optional<QList<QRgb>> table = gifColourTable(bytes))
            return fromColourTable(*table, fileName);
    }
    if (isBmp(bytes)) {
        if (const std::optional<QList<QRgb>> table = bmpColourTable(bytes))
            return fromColourTable(*table, fileName);
    }

    const PictureFile::Read read = PictureFile::decode(bytes, fileName, format);
    if (!read.ok())
        return failure(fileName, read.reason);
    const QImage &image = read.image;
    if (image.colorCount() > 0)
        return fromColourTable(image.colorTable(), fileName);
    PaletteReadResult result = fromPixels(image);
    return result.count > 0 ? result : noColours(fileName);
}

QByteArray writeImagePng(const Palette &palette, int cellSize)
{
    cellSize = qBound(1, cellSize, MaxCellSize);
    constexpr int Columns = 16;
    QImage image(Columns * cellSize, Columns * cellSize, QImage::Format_Indexed8);
    QList<QRgb> table;
    table.reserve(Palette::Size);
    for (const PaletteEntry &e : palette.entries)
        table.append(qRgb(e.red, e.green, e.blue));
    image.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = uchar((y / cellSize) * Columns + x / cellSize);
    }
    return encodePicture(std::move(image), "png");
}

QByteArray encodePicture(QImage image, const QByteArray &format)
{
    // A fixed 96 dpi: otherwise the resolution written follows the process's screen (none for the
    // command line), and the window and the command line would write different bytes for one picture.
    image.setDotsPerMeterX(PictureDotsPerMetre);
    image.setDotsPerMeterY(PictureDotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // zlib's level through Qt's quality: 50 (level 4) wrote a 1920 x 1080 remapped photo in 61 ms and
    // 816 KB, the default (level 6) in 157 ms and as many bytes, level 9 in 260 ms.
    if (format == "png")
        writer.setQuality(50);
    if (!writer.write(image))
        return {};
    return bytes;
}
