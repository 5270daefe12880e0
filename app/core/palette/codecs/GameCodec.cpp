// The game's own 1024 bytes.
#include "palette/codecs/CodecSupport.h"

using namespace CodecSupport;

// Passes the raw game palette through PaletteFile in both directions; bytes it cannot decode
// become a failure that quotes the size found.
PaletteReadResult readGame(const QByteArray &bytes, const QString &fileName)
{
    const std::optional<Palette> palette = PaletteFile::decode(bytes);
    if (!palette)
        return failure(fileName,
                       QCoreApplication::translate(
                           "PaletteFormats", "the file is %1 bytes long; a game palette is exactly 1024 bytes")
                           .arg(bytes.size()));
    PaletteReadResult result;
    result.palette = *palette;
    // The count is fixed rather than read: a decoded file always counts as full.
    result.count = Palette::Size;
    return result;
}

QByteArray writeGame(const Palette &palette)
{
    return PaletteFile::encode(palette);
}
