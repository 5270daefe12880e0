// Indexed pictures of any content: PNG, BMP and GIF as the art's readers take them. A picture read
// has one entry a pixel and a colour table; written again in its own format and depth it reads back
// with the same entries and the same colours.
#include "FuzzSupport.h"
#include "editors/IndexedArt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *name : {"art.png", "art.bmp", "art.gif"}) {
        const IndexedArt::Read read = IndexedArt::decode(bytes, QString::fromLatin1(name));
        if (!read.ok()) {
            FUZZ_CHECK(read.error.contains(QLatin1String(name)));
            continue;
        }
        const QImage &image = read.picture.indices;
        FUZZ_CHECK(image.format() == QImage::Format_Indexed8);
        FUZZ_CHECK(read.picture.depth >= 1 && read.picture.depth <= 8);
        const QByteArray written = IndexedArt::encode(read.picture);
        FUZZ_CHECK(!written.isEmpty());
        const IndexedArt::Read back = IndexedArt::decode(written, QString::fromLatin1(name));
        FUZZ_CHECK(back.ok());
        FUZZ_CHECK(back.picture.format == read.picture.format);
        FUZZ_CHECK(back.picture.indices.size() == image.size());
        const QList<QRgb> table = image.colorTable(), againTable = back.picture.indices.colorTable();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int entry = image.pixelIndex(x, y);
                FUZZ_CHECK(back.picture.indices.pixelIndex(x, y) == entry);
                // BMP keeps no alpha; the colours themselves stay.
                if (entry < table.size() && entry < againTable.size())
                    FUZZ_CHECK((table[entry] & 0xFFFFFF) == (againTable[entry] & 0xFFFFFF));
            }
    }
    return 0;
}
