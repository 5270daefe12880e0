// Adobe colour tables.
#include "palette/codecs/CodecSupport.h"

using namespace CodecSupport;

// The length is checked before a byte is read, which keeps the colour loop in bounds: the last of
// 256 entries ends at byte 767. Without a trailer the count is 256.
PaletteReadResult readAct(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() != ActSize && bytes.size() != ActSizeWithCount)
        return failure(fileName,
                       QCoreApplication::translate(
                           "PaletteFormats", "the file is %1 bytes long; a colour table is 768 or 772 bytes")
                           .arg(bytes.size()));
    int count = Palette::Size;
    if (bytes.size() == ActSizeWithCount) {
        // The count is stored high byte first: 0x01 0x00 is 256 and 0x00 0x10 is 16. The trailer's
        // last two bytes are not read.
        count = quint8(bytes[ActSize]) << 8 | quint8(bytes[ActSize + 1]);
        if (count < 1 || count > Palette::Size)
            return failure(fileName,
                           QCoreApplication::translate("PaletteFormats",
                                                       "the number of colours %1 is not from 1 to 256")
                               .arg(count));
    }
    PaletteReadResult result;
    for (int i = 0; i < count; ++i)
        store(result, {quint8(bytes[3 * i]), quint8(bytes[3 * i + 1]), quint8(bytes[3 * i + 2])});
    return result;
}

// Entries go out in index order, three bytes each with no header, so entry i starts at byte 3 * i.
QByteArray writeAct(const Palette &palette)
{
    QByteArray bytes;
    bytes.reserve(ActSize);
    for (const PaletteEntry &e : palette.entries) {
        bytes.append(char(e.red));
        bytes.append(char(e.green));
        bytes.append(char(e.blue));
    }
    // 256 colours and no transparent index: the trailer would say nothing, and some programs take a
    // table of 768 bytes only.
    return bytes;
}
