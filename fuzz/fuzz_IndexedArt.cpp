// Indexed pictures of any content: PNG, BMP and GIF as the art's readers take them. A picture read
// has one entry a pixel and a colour table; written again in its own format and depth it reads back
// with the same entries and the same colours.
#include "FuzzSupport.h"
#include "editors/IndexedArt.h"

#include <array>
#include <cstring>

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
        // The round trip of a picture of tens of millions of pixels (a few hundred bytes of run-length
        // BMP) takes seconds under the sanitizers; its reading has been fuzzed by now.
        if (qint64(image.width()) * image.height() > (qint64(1) << 22))
            continue;
        const QByteArray written = IndexedArt::encode(read.picture);
        FUZZ_CHECK(!written.isEmpty());
        const IndexedArt::Read back = IndexedArt::decode(written, QString::fromLatin1(name));
        FUZZ_CHECK(back.ok());
        FUZZ_CHECK(back.picture.format == read.picture.format);
        FUZZ_CHECK(back.picture.indices.size() == image.size());
        // Row by row, and each entry's colour once: a tiny file may hold a large picture.
        std::array<bool, 256> used{};
        for (int y = 0; y < image.height(); ++y) {
            const uchar *row = image.constScanLine(y);
            FUZZ_CHECK(std::memcmp(row, back.picture.indices.constScanLine(y), std::size_t(image.width()))
                       == 0);
            for (int x = 0; x < image.width(); ++x)
                used[row[x]] = true;
        }
        const QList<QRgb> table = image.colorTable(), againTable = back.picture.indices.colorTable();
        for (int entry = 0; entry < 256; ++entry)
            // BMP keeps no alpha; the colours themselves stay.
            if (used[std::size_t(entry)] && entry < table.size() && entry < againTable.size())
                FUZZ_CHECK((table[entry] & 0xFFFFFF) == (againTable[entry] & 0xFFFFFF));
    }
    return 0;
}
