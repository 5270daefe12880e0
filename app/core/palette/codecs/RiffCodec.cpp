// RIFF "PAL " files with a "data" chunk.
#include "palette/codecs/CodecSupport.h"

using namespace CodecSupport;

namespace CodecSupport {

// Recognises, reads and writes RIFF palettes. The reader checks the header, walks the chunks to
// the first one called "data" and takes version, count and colours from that alone. The sizes this
// chunk claims are compared with the bytes present before a colour is read, since the loop indexes
// the bytes directly. The size in the RIFF header is not consulted. The writer produces a single
// data chunk holding a full palette.
bool isRiffPalette(const QByteArray &bytes)
{
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "PAL ";
}

} // namespace CodecSupport

PaletteReadResult readRiff(const QByteArray &bytes, const QString &fileName)
{
    if (!isRiffPalette(bytes))
        return failure(
            fileName,
            QCoreApplication::translate("PaletteFormats",
                                        "the file is not a RIFF palette (no \"RIFF\" and \"PAL \" header)"));
    // Chunks follow the form type, each an id, a little-endian size and its data padded to an even size.
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = littleEndian32(bytes, pos + 4);
        const qsizetype data = pos + 8;
        if (id != "data") {
            // An odd size is followed by one byte of padding: a chunk at 12 with size 5 has its
            // data at 20 and the next chunk at 26.
            pos = data + qsizetype(size) + (size & 1);
            continue;
        }
        // Version and count take four bytes, so a smaller chunk could not hold them.
        if (size < 4 || qint64(size) > bytes.size() - data)
            return failure(fileName,
                           QCoreApplication::translate(
                               "PaletteFormats",
                               "the file is truncated: its \"data\" chunk claims %1 bytes, %2 follow")
                               .arg(size)
                               .arg(bytes.size() - data));
        const quint16 version = littleEndian16(bytes, data);
        if (version != 0x0300)
            return failure(fileName,
                           QCoreApplication::translate("PaletteFormats",
                                                       "the palette version is 0x%1, not 0x0300")
                               .arg(version, 4, 16, QLatin1Char('0')));
        const int count = littleEndian16(bytes, data + 2);
        if (count == 0)
            return noColours(fileName);
        // A chunk larger than its colours need is accepted: 256 colours need 1028 bytes, and a
        // surplus is ignored.
        if (4 + 4 * qint64(count) > qint64(size))
            return failure(fileName,
                           QCoreApplication::translate(
                               "PaletteFormats",
                               "the file is truncated: %1 colours need %2 bytes of data, the chunk holds %3")
                               .arg(count)
                               .arg(4 + 4 * count)
                               .arg(size));
        PaletteReadResult result;
        for (int i = 0; i < count; ++i) {
            // Entries are four bytes apart and the fourth byte is not read.
            const qsizetype at = data + 4 + 4 * qsizetype(i);
            store(result, {quint8(bytes[at]), quint8(bytes[at + 1]), quint8(bytes[at + 2])});
        }
        return result;
    }
    return failure(fileName, QCoreApplication::translate("PaletteFormats", "the file has no \"data\" chunk"));
}

QByteArray writeRiff(const Palette &palette)
{
    constexpr quint32 DataSize = 4 + 4 * Palette::Size;
    QByteArray bytes = "RIFF";
    // The RIFF size leaves out its own eight bytes of id and size: 4 for the form type, 8 for the
    // chunk header and 1028 of data make 1040 in a file of 1048 bytes.
    appendLittleEndian32(bytes, 4 + 8 + DataSize);
    bytes += "PAL data";
    appendLittleEndian32(bytes, DataSize);
    appendLittleEndian16(bytes, 0x0300);
    appendLittleEndian16(bytes, Palette::Size);
    for (const PaletteEntry &e : palette.entries) {
        bytes.append(char(e.red));
        bytes.append(char(e.green));
        bytes.append(char(e.blue));
        bytes.append('\0');
    }
    return bytes;
}
