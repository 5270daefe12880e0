/*
 * Turns PNG, BMP and GIF bytes into an image of one-byte palette entries with a colour table and a
 * depth, renumbers those entries, encodes the result in its own format again and tallies how often
 * entries are used. decode() chooses a reader by the leading bytes, then fitted() settles a depth
 * that holds the entries found, which the encoders rely on when they pack pixels. GIFs and plain
 * BMPs are unpacked here, while PNGs and the remaining BMPs go through PictureFile. reindexFile()
 * runs the whole chain for one file: lock, read, compare tables, renumber, save. Failures travel
 * back as text in the results.
 */
#include "editors/IndexedArt.h"

#include "base/PictureFile.h"
#include "base/PosixName.h"
#include "base/SafeSave.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace IndexedArt {
namespace {

// The functions here belong to no QObject class that would supply tr(), so texts are looked up
// under one fixed context; renaming it would cut them off from translations filed under it.
QString tr(const char *text)
{
    return QCoreApplication::translate("IndexedArt", text);
}

bool tooLarge(int width, int height)
{
    // The product is taken in 64 bits: a GIF can claim 65535 x 65535, which is 4294836225 and past
    // what an int holds. Only the upper limits are tested, so a zero side passes.
    return width > MaxSide || height > MaxSide || qint64(width) * qint64(height) > MaxPixels;
}

QString tooLargeText(const QString &path, int width, int height)
{
    return tr("%1 is %2 x %3 pixels: pictures of at most %4 pixels on a side and %5 million pixels in "
              "all are read.")
        .arg(path)
        .arg(width)
        .arg(height)
        .arg(MaxSide)
        .arg(MaxPixels / 1000000);
}

QString notIndexedText(const QString &path)
{
    return tr("%1 is not an indexed picture: its pixels hold colours, not palette entries.").arg(path);
}

quint32 be32(const QByteArray &b, qsizetype at)
{
    // Each byte goes through quint8 first, because a signed char of 0x80 or more would smear ones
    // over the higher bits. Nothing is checked here: the caller must know that four bytes exist at
    // this place.
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8
           | quint8(b[at + 3]);
}

quint32 le32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

int le16(const QByteArray &b, qsizetype at)
{
    // The result is 0 to 65535 and never negative; a caller wanting a signed value has to convert
    // it.
    return quint8(b[at]) | quint8(b[at + 1]) << 8;
}

// ---- GIF: Qt draws a GIF's frames onto a canvas of colours, so its entries are read here.

struct GifReader
{
    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray &bytes;
    qsizetype at = 0;

    // To be asked before byte(), which moves on without looking at the end.
    bool has(qsizetype n) const { return at + n <= bytes.size(); }
    int byte() { return quint8(bytes[at++]); }
};

// The LZW codes of one image's data sub-blocks, into count pixels; false on a broken stream.
bool unLzw(GifReader &in, int minCodeSize, std::vector<std::uint8_t> &pixels, qsizetype count)
{
    // The tables below hold 4096 codes and one-byte entries, which larger sizes would overrun. At
    // 8 the plain entries are codes 0 to 255, clear is 256, end is 257 and the first free code is
    // 258.
    if (minCodeSize < 2 || minCodeSize > 8)
        return false;
    QByteArray data;
    // The sub-blocks, each a length byte and that many bytes, are joined first because a code may
    // straddle two of them. It also leaves the reader just past the closing zero length, wherever
    // the decoding stops, so readGif() can go on with the next block.
    while (true) {
        if (!in.has(1))
            return false;
        const int size = in.byte();
        if (size == 0)
            break;
        if (!in.has(size))
            return false;
        data.append(in.bytes.constData() + in.at, size);
        in.at += size;
    }
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    // A code's string is its prefix's string plus one suffix entry; 0xFFFF ends the chain at a
    // plain entry. The string's first entry is kept apart so that it need not be walked for.
    std::vector<std::uint16_t> prefix(4096);
    std::vector<std::uint8_t> suffix(4096), first(4096);
    // One place more than there are codes, for the extra entry pushed when a code names the string
    // still being made.
    std::vector<std::uint8_t> stack(4097);
    for (int c = 0; c < clear; ++c) {
        suffix[std::size_t(c)] = first[std::size_t(c)] = std::uint8_t(c);
        prefix[std::size_t(c)] = 0xFFFF;
    }
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    // Below zero means no code since the last clear, so there is no string to extend yet.
    int old = -1;
    quint32 buffer = 0;
    int bits = 0;
    pixels.clear();
    pixels.reserve(std::size_t(count));
    for (qsizetype k = 0; k < data.size() && qsizetype(pixels.size()) < count;) {
        // Codes are packed from the lowest bit up. At most 11 bits wait here before a byte is
        // added, so the buffer never holds more than 19.
        while (bits < codeSize && k < data.size()) {
            buffer |= quint32(quint8(data[k++])) << bits;
            bits += 8;
        }
        if (bits < codeSize)
            break;
        const int code = int(buffer & ((1u << codeSize) - 1));
        buffer >>= codeSize;
        bits -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            old = -1;
            continue;
        }
        if (code == end)
            break;
        // The first code after a clear must be a plain entry, as the table holds nothing else. It
        // adds no string, having no predecessor.
        if (old < 0) {
            if (code >= clear)
                return false;
            pixels.push_back(std::uint8_t(code));
            old = code;
            continue;
        }
        int walk;
        std::size_t depth = 0;
        if (code < next) {
            walk = code;
        } else if (code == next) {
            // The code may name the very string this step is about to add: the previous string
            // followed by its own first entry. Pixels 7 7 7 arrive as 7 then 258, and 258 is 7 7.
            // The extra entry is pushed first so that it comes out last.
            stack[depth++] = first[std::size_t(old)];
            walk = old;
        } else {
            return false;
        }
        const std::uint8_t head = first[std::size_t(walk)];
        // The chain runs from the string's last entry to its first, so it is stacked and then
        // popped into the right order.
        while (walk != 0xFFFF && depth < stack.size()) {
            stack[depth++] = suffix[std::size_t(walk)];
            walk = prefix[std::size_t(walk)];
        }
        while (depth > 0 && qsizetype(pixels.size()) < count)
            pixels.push_back(stack[--depth]);
        // The new string is the previous one plus this one's first entry. Once 4096 codes exist
        // nothing more is added and codes stay at 12 bits until a clear. The width grows as soon
        // as the next free code needs it: at 512, from 9 bits to 10.
        if (next < 4096) {
            prefix[std::size_t(next)] = std::uint16_t(old);
            suffix[std::size_t(next)] = head;
            first[std::size_t(next)] = first[std::size_t(old)];
            ++next;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        old = code;
    }
    // A stream that stops early leaves the rest of the picture at entry 0, as decoders draw it.
    pixels.resize(std::size_t(count), 0);
    return true;
}

// Walks the file block by block: the screen's size, an optional shared table, then extensions and
// one image until the trailer or the end of the bytes. An image's own table replaces the shared
// one, and the see-through entry is applied last, when the final table is known.
Read readGif(const QByteArray &bytes, const QString &path)
{
    Read result;
    auto broken = [&] {
        result.error = tr("Cannot read %1 as a picture: the GIF data is damaged.").arg(path);
        return result;
    };
    // The six signature bytes were matched by the caller; the seven bytes of the screen
    // description follow and end at 13.
    GifReader in{bytes, 6};
    if (!in.has(7))
        return broken();
    const int screenWidth = le16(bytes, 6), screenHeight = le16(bytes, 8);
    const int packed = quint8(bytes[10]);
    in.at = 13;
    QList<QRgb> table;
    int depth = 8;
    auto readTable = [&](int bitsOfSize) {
        // The file stores the size as a power of two less one, and the callers add that one: a
        // field of 7 gives 8 bits and 256 colours, three bytes each.
        const int size = 1 << bitsOfSize;
        if (!in.has(3 * size))
            return false;
        table.clear();
        for (int i = 0; i < size; ++i) {
            const int r = in.byte(), g = in.byte(), b = in.byte();
            table << qRgb(r, g, b);
        }
        // The table's size is the only record of the depth, so a later table replaces both
        // together.
        depth = bitsOfSize;
        return true;
    };
    if ((packed & 0x80) && !readTable((packed & 7) + 1))
        return broken();
    int transparent = -1;
    bool haveImage = false;
    while (in.has(1)) {
        const int block = in.byte();
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            if (!in.has(1))
                return broken();
            const int label = in.byte();
            while (true) {
                if (!in.has(1))
                    return broken();
                const int size = in.byte();
                if (size == 0)
                    break;
                if (!in.has(size))
                    return broken();
                // In a graphic control block the first byte's lowest bit says that the fourth
                // names the see-through entry. Past the image such a block would belong to another
                // frame, so it is passed over.
                if (label == 0xF9 && size >= 4 && !haveImage && (quint8(bytes[in.at]) & 1))
                    transparent = quint8(bytes[in.at + 3]);
                in.at += size;
            }
            continue;
        }
        if (block != 0x2C)
            return broken();
        // A second image means animation, and the result has room for one picture.
        if (haveImage) {
            result.error = tr("%1 is an animated GIF: only pictures of one frame are read.").arg(path);
            return result;
        }
        if (!in.has(9))
            return broken();
        const int left = le16(bytes, in.at), top = le16(bytes, in.at + 2);
        const int width = le16(bytes, in.at + 4), height = le16(bytes, in.at + 6);
        const int flags = quint8(bytes[in.at + 8]);
        in.at += 9;
        // Checked before any pixel is unpacked, so a few bytes claiming a huge picture do not cost
        // the memory for it.
        if (tooLarge(width, height)) {
            result.error = tooLargeText(path, width, height);
            return result;
        }
        // With the image covering the whole screen, the stream's pixels are the picture's pixels,
        // and no offset or background has to be filled in. Zero sizes end here too.
        if (left != 0 || top != 0 || width != screenWidth || height != screenHeight || width == 0
            || height == 0) {
            result.error = tr("%1: a GIF whose picture does not fill its screen is not read.").arg(path);
            return result;
        }
        if ((flags & 0x80) && !readTable((flags & 7) + 1))
            return broken();
        if (table.isEmpty() || !in.has(1))
            return broken();
        std::vector<std::uint8_t> pixels;
        const int minCodeSize = in.byte();
        if (!unLzw(in, minCodeSize, pixels, qsizetype(width) * height))
            return broken();
        QImage image(width, height, QImage::Format_Indexed8);
        if (image.isNull()) {
            result.error = tr("%1: not enough memory to read the picture.").arg(path);
            return result;
        }
        // Interlaced rows come in four passes.
        std::vector<int> rows;
        // rows[k] is where the stream's row k belongs. Ten interlaced rows come as 0, 8, 4, 2, 6,
        // 1, 3, 5, 7, 9; the passes together name each row once, so the list has exactly height
        // items.
        rows.reserve(std::size_t(height));
        if (flags & 0x40) {
            for (int y = 0; y < height; y += 8)
                rows.push_back(y);
            for (int y = 4; y < height; y += 8)
                rows.push_back(y);
            for (int y = 2; y < height; y += 4)
                rows.push_back(y);
            for (int y = 1; y < height; y += 2)
                rows.push_back(y);
        } else {
            for (int y = 0; y < height; ++y)
                rows.push_back(y);
        }
        // Copied row by row because QImage pads its rows to four bytes and the unpacked pixels
        // have no padding.
        for (int k = 0; k < height; ++k)
            std::memcpy(image.scanLine(rows[std::size_t(k)]),
                        pixels.data() + qsizetype(k) * width,
                        std::size_t(width));
        // The loop goes on after the image instead of returning, since only the blocks behind it
        // tell whether there is a second frame.
        result.picture.indices = image;
        haveImage = true;
    }
    if (!haveImage)
        return broken();
    // Only the alpha changes and the colour stays, so a comparison with a palette still sees the
    // file's own red, green and blue. An entry outside the table is ignored.
    if (transparent >= 0 && transparent < table.size())
        table[transparent] = qRgba(qRed(table[transparent]),
                                   qGreen(table[transparent]),
                                   qBlue(table[transparent]),
                                   0);
    result.picture.indices.setColorTable(table);
    result.picture.format = Format::Gif;
    result.picture.depth = depth;
    return result;
}

// ---- PNG and BMP: Qt keeps their entries (Format_Indexed8, or Format_Mono at one bit).

Read readWithQt(const QByteArray &bytes, const QString &path, Format format, int depth)
{
    Read result;
    // The shared reader refuses pictures cut short or too large; an indexed picture stays indexed.
    const PictureFile::Read read = PictureFile::decode(bytes, path, format == Format::Png ? "png" : "bmp");
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    // The depth is passed in from the file's header because the image cannot tell it after the
    // step below, where it holds eight bits a pixel whatever the file had.
    QImage image = read.image;
    // One-bit images pack eight pixels into a byte, while the code that renumbers, counts and
    // writes takes one byte for each pixel.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_Indexed8);
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() == 0) {
        result.error = notIndexedText(path);
        return result;
    }
    result.picture.format = format;
    result.picture.depth = depth;
    result.picture.indices = image;
    return result;
}

// Uncompressed BMPs are read here: Qt's reader may turn a two-colour table round. Run-length coded
// ones go to Qt, which keeps their entries.
Read readBmp(const QByteArray &bytes, const QString &path, int depth)
{
    Read result;
    const quint32 header = le32(bytes, 14);
    // The 12-byte header is the old short form: 16-bit sizes, three-byte table entries and no
    // compression or colour count. With the 14 bytes of the file header it ends at 26; the 40-byte
    // form ends at 54.
    const bool core = header == 12;
    const qsizetype need = core ? 26 : 54;
    if (bytes.size() < need || (!core && header < 40))
        return {{}, tr("Cannot read %1 as a picture: the BMP header is damaged.").arg(path)};
    const quint32 compression = core ? 0 : le32(bytes, 30);
    if (compression != 0)
        return readWithQt(bytes, path, Format::Bmp, depth);
    const int width = core ? le16(bytes, 18) : int(qint32(le32(bytes, 18)));
    // A negative height means the rows are stored from the top down. It is negated in 64 bits
    // because -2147483648 has no positive counterpart in 32.
    const qint32 rawHeight = core ? le16(bytes, 20) : qint32(le32(bytes, 22));
    const bool topDown = rawHeight < 0;
    const qint64 height = topDown ? -qint64(rawHeight) : rawHeight;
    // The height is capped before it becomes an int, or a very large one could wrap round and look
    // small.
    if (width <= 0 || height <= 0 || tooLarge(width, int(std::min<qint64>(height, INT_MAX))))
        return {{},
                width <= 0 || height <= 0
                    ? tr("Cannot read %1 as a picture: the BMP header is damaged.").arg(path)
                    : tooLargeText(path, width, int(std::min<qint64>(height, INT_MAX)))};
    // The unpacking below needs a whole number of pixels in each byte, and handles these three
    // depths only.
    if (depth != 1 && depth != 4 && depth != 8)
        return readWithQt(bytes, path, Format::Bmp, depth);
    const quint32 used = core ? 0 : le32(bytes, 46);
    // Zero means a full table, and a count above the depth's limit is taken as full too: at 4
    // bits, 0 and 20 both give 16 while 5 stays 5.
    const int colours = used == 0 || used > quint32(1 << depth) ? 1 << depth : int(used);
    const qsizetype tableAt = 14 + qsizetype(header);
    const int entryBytes = core ? 3 : 4;
    const quint32 offset = le32(bytes, 10);
    // Rows are padded to four bytes: ten pixels at 4 bits are 40 bits, which round up to 64, or 8
    // bytes.
    const qsizetype stride = ((qsizetype(width) * depth + 31) / 32) * 4;
    // The table and the pixel rows are held against the file's length once here, as the loops
    // below index the bytes without looking.
    if (tableAt + qsizetype(colours) * entryBytes > bytes.size()
        || qsizetype(offset) + stride * height > bytes.size())
        return {{}, tr("Cannot read %1 as a picture: the BMP data is cut short.").arg(path)};
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i) {
        const qsizetype at = tableAt + qsizetype(i) * entryBytes;
        // BMP stores blue, green, red. A fourth byte, where there is one, is not read, so these
        // colours are opaque.
        table << qRgb(quint8(bytes[at + 2]), quint8(bytes[at + 1]), quint8(bytes[at]));
    }
    QImage image(width, int(height), QImage::Format_Indexed8);
    if (image.isNull())
        return {{}, tr("%1: not enough memory to read the picture.").arg(path)};
    const int mask = (1 << depth) - 1;
    const int perByte = 8 / depth;
    for (int y = 0; y < int(height); ++y) {
        // Unless the file is top-down its first stored row is the picture's last, so row 0 is
        // fetched from the end.
        const uchar *row = reinterpret_cast<const uchar *>(bytes.constData()) + offset
                           + stride * (topDown ? y : int(height) - 1 - y);
        uchar *out = image.scanLine(y);
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted down by 4 and
        // pixel 1 by 0, both from byte 0.
        for (int x = 0; x < width; ++x)
            out[x] = depth == 8 ? row[x]
                                : uchar((row[x / perByte] >> (8 - depth * (x % perByte + 1))) & mask);
    }
    image.setColorTable(table);
    result.picture = {Format::Bmp, depth, image};
    return result;
}

// ---- Writing.

quint32 crc32(const char *data, qsizetype size, quint32 crc = 0)
{
    // Built on the first call and kept. Each item is what one byte value leaves after eight
    // shifts, so the loop below needs a single lookup for each byte.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverted on the way in and out, so an earlier result can be passed as crc to carry on over
    // further data.
    crc = ~crc;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBe32(QByteArray &out, quint32 v)
{
    // PNG wants the highest byte first; char() keeps the low eight bits of each shift, so 0x0102
    // is appended as 0, 0, 1, 2.
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void putLe32(QByteArray &out, quint32 v)
{
    out.append(char(v)).append(char(v >> 8)).append(char(v >> 16)).append(char(v >> 24));
}

void putLe16(QByteArray &out, int v)
{
    // Only the low 16 bits are kept, which covers values up to 65535.
    out.append(char(v)).append(char(v >> 8));
}

// One row's entries packed depth bits each, the first in the highest bits.
void packRow(const uchar *row, int width, int depth, char *out)
{
    if (depth == 8) {
        std::memcpy(out, row, std::size_t(width));
        return;
    }
    // From here the depth must be 1, 2 or 4, so that pixels fill bytes evenly. Entries 1, 2, 3 at
    // 2 bits become 01 10 11 00, which is 0x6C.
    const int perByte = 8 / depth;
    const int mask = (1 << depth) - 1;
    const int bytes = (width * depth + 7) / 8;
    // Cleared first because the loop only adds bits, and so that the unused end of the last byte
    // is zero. The mask keeps an entry too large for the depth from spilling into its neighbour.
    std::memset(out, 0, std::size_t(bytes));
    for (int x = 0; x < width; ++x)
        out[x / perByte] = char(out[x / perByte] | ((row[x] & mask) << (8 - depth * (x % perByte + 1))));
}

QList<QRgb> tableOf(const Picture &picture)
{
    QList<QRgb> table = picture.indices.colorTable();
    // Cut or filled up with opaque black to exactly the number of colours the depth allows: five
    // colours at depth 4 become 16.
    table.resize(1 << picture.depth, qRgb(0, 0, 0));
    return table;
}

void pngChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    putBe32(out, quint32(data.size()));
    // The checksum covers the type and the data but not the length, so the start is noted after
    // the length is written.
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    putBe32(out, crc32(out.constData() + start, out.size() - start));
}

QByteArray encodePng(const Picture &given)
{
    // PNG holds 1, 2, 4 or 8 bits a pixel.
    Picture picture = given;
    // Depths between the allowed ones go up, never down: 3 becomes 4, and 5 becomes 8.
    picture.depth = given.depth <= 2 ? std::max(given.depth, 1) : given.depth <= 4 ? 4 : 8;
    const QImage &image = picture.indices;
    const int width = image.width(), height = image.height(), depth = picture.depth;
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBe32(header, quint32(width));
    putBe32(header, quint32(height));
    // After the depth comes colour type 3, pixels as palette entries, then zeros for the standard
    // compression, the standard filtering and no interlacing.
    header.append(char(depth)).append(char(3)).append(char(0)).append(char(0)).append(char(0));
    pngChunk(out, "IHDR", header);
    const QList<QRgb> table = tableOf(picture);
    QByteArray plte, trns;
    // The alpha list may stop at the last entry that is not opaque, as readers take the rest for
    // opaque. If only entry 2 is see-through the list is 255, 255, 0; if none is, the chunk is
    // left out.
    int lastSeeThrough = -1;
    for (qsizetype i = 0; i < table.size(); ++i) {
        plte.append(char(qRed(table[i]))).append(char(qGreen(table[i]))).append(char(qBlue(table[i])));
        if (qAlpha(table[i]) != 255)
            lastSeeThrough = int(i);
    }
    for (int i = 0; i <= lastSeeThrough; ++i)
        trns.append(char(qAlpha(table[i])));
    // The order is fixed by the format: the palette, then its alphas, then the pixels.
    pngChunk(out, "PLTE", plte);
    if (!trns.isEmpty())
        pngChunk(out, "tRNS", trns);
    // Indexed rows compress best unfiltered.
    const int rowBytes = (width * depth + 7) / 8;
    // Each row begins with a byte naming its filter. The zero fill sets it to none, and the packed
    // pixels start one byte later.
    QByteArray raw(qsizetype(rowBytes + 1) * height, '\0');
    for (int y = 0; y < height; ++y)
        packRow(image.constScanLine(y), width, depth, raw.data() + qsizetype(y) * (rowBytes + 1) + 1);
    // qCompress gives a zlib stream after four bytes of length.
    pngChunk(out, "IDAT", qCompress(raw).mid(4));
    pngChunk(out, "IEND", {});
    return out;
}

QByteArray encodeBmp(const Picture &picture)
{
    const QImage &image = picture.indices;
    const int width = image.width(), height = image.height();
    // Depth 2 is widened to 4 here. The table is therefore sized from this depth and not by
    // tableOf(), which would go by the picture's.
    const int depth = picture.depth <= 1 ? 1 : picture.depth <= 4 ? 4 : 8;
    const QList<QRgb> table = [&] {
        QList<QRgb> t = picture.indices.colorTable();
        t.resize(1 << depth, qRgb(0, 0, 0));
        return t;
    }();
    const int rowBytes = ((width * depth + 31) / 32) * 4;
    // Where the pixels begin: after 14 and 40 bytes of headers and four for each colour. That is
    // 62 at 1 bit, 118 at 4 and 1078 at 8.
    const quint32 offset = 14 + 40 + quint32(table.size()) * 4;
    const quint32 size = offset + quint32(rowBytes) * quint32(height);
    QByteArray out;
    out.reserve(qsizetype(size));
    out.append("BM", 2);
    putLe32(out, size);
    putLe32(out, 0);
    putLe32(out, offset);
    putLe32(out, 40);
    putLe32(out, quint32(width));
    // A positive height promises rows from the bottom up, which is how the loop at the end writes
    // them.
    putLe32(out, quint32(height));
    putLe16(out, 1);
    putLe16(out, depth);
    putLe32(out, 0); // no compression
    putLe32(out, quint32(rowBytes) * quint32(height));
    putLe32(out, 3780); // 96 dpi, as every picture the program writes
    putLe32(out, 3780);
    putLe32(out, quint32(table.size()));
    putLe32(out, 0);
    for (QRgb c : table)
        out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    // Holds a whole padded row: packRow() sets only the bytes the pixels need, and the zeros
    // behind them round the row up to four bytes.
    QByteArray row(rowBytes, '\0');
    for (int y = height - 1; y >= 0; --y) {
        row.fill('\0');
        packRow(image.constScanLine(y), width, depth, row.data());
        out.append(row);
    }
    return out;
}

// Packs codes of changing width, lowest bits first, into the length-prefixed sub-blocks GIF uses,
// the mirror of what unLzw() takes apart. Call code() for each code and then finish() once. It
// appends to the given array, which must outlive it and should get nothing else in between.
class LzwWriter
{
public:
    explicit LzwWriter(QByteArray &out)
        : m_out(out)
    {}
    void code(int value, int size)
    {
        // The value must fit in size bits, or it would run into the next code. Code 4 and then
        // code 1, both in 3 bits, give 001100. Fewer than 8 bits are left over between calls, so a
        // 12-bit code has ample room.
        m_buffer |= quint32(value) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            byte(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    void finish()
    {
        // The last bits go out as a byte filled up with zeros. The empty check matters because a
        // sub-block of length zero would itself end the data.
        if (m_bits > 0)
            byte(char(m_buffer & 0xFF));
        if (!m_block.isEmpty())
            flushBlock();
        m_out.append('\0');
    }

private:
    void byte(char b)
    {
        m_block.append(b);
        // A sub-block's length is one byte, so 255 is the most it can hold.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray &m_out;
    QByteArray m_block;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

QByteArray encodeGif(const Picture &picture)
{
    const QImage &image = picture.indices;
    const int width = image.width(), height = image.height(), depth = picture.depth;
    const QList<QRgb> table = tableOf(picture);
    // GIF knows one see-through entry and no partial alpha: the first entry below half alpha is
    // chosen, and the others are written as plain colours.
    int transparent = -1;
    for (qsizetype i = 0; i < table.size() && transparent < 0; ++i)
        if (qAlpha(table[i]) < 128)
            transparent = int(i);
    QByteArray out("GIF89a", 6);
    putLe16(out, width);
    putLe16(out, height);
    // The top bit says a colour table follows; the two fields are the depth less one. At depth 8
    // the byte is 0xF7, at depth 4 it is 0xB3.
    out.append(char(0x80 | (depth - 1) << 4 | (depth - 1))).append('\0').append('\0');
    for (QRgb c : table)
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    // It has to stand before the image it applies to. The entry is the block's fourth byte, where
    // readGif() looks for it.
    if (transparent >= 0)
        out.append("\x21\xF9\x04\x01\x00\x00", 6).append(char(transparent)).append('\0');
    out.append(',');
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, width);
    putLe16(out, height);
    out.append('\0');
    // GIF allows no start below 2, so a two-colour picture also begins with 3-bit codes and has
    // clear at 4.
    const int minCodeSize = std::max(2, depth);
    out.append(char(minCodeSize));

    const int clear = 1 << minCodeSize;
    // (prefix << 8 | entry) -> code, open addressing; the table is emptied at every clear code.
    constexpr int Slots = 1 << 13;
    // At most 4096 codes share 8192 slots, so the probing below always meets a free one. Keys are
    // never negative, which leaves -1 to mark an empty slot.
    std::vector<qint32> keys(Slots, -1);
    std::vector<std::uint16_t> codes(Slots, 0);
    LzwWriter writer(out);
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    const int mask = (1 << depth) - 1;
    writer.code(clear, codeSize);
    // The code of the string matched so far, or -1 before the first pixel.
    int prefix = -1;
    for (int y = 0; y < height; ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int entry = row[x] & mask;
            if (prefix < 0) {
                prefix = entry;
                continue;
            }
            const qint32 key = prefix << 8 | entry;
            std::size_t slot = (std::size_t(key) * 2654435761u >> 7) & (Slots - 1);
            while (keys[slot] >= 0 && keys[slot] != key)
                slot = (slot + 1) & (Slots - 1);
            // A known string is only lengthened; nothing is written until a pixel breaks it. For 7
            // 7 7 at depth 8 the second pixel writes 7 and makes 7 7 code 258, and the third turns
            // the pending string into 258.
            if (keys[slot] == key) {
                prefix = codes[slot];
                continue;
            }
            writer.code(prefix, codeSize);
            if (next < 4096) {
                keys[slot] = key;
                codes[slot] = std::uint16_t(next++);
                // The test is "greater", where unLzw() has "equal", because a reader adds each
                // string one code later than the writer. When 512 has just been given out here, a
                // reader has reached 511, and both go to 10 bits for the next code.
                if (next > (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            } else {
                // With all codes given out, both sides start afresh. The clear itself still goes
                // out at the old width, so the width is reset after it. The codes need no wiping,
                // as they are read only where a key matches.
                writer.code(clear, codeSize);
                std::fill(keys.begin(), keys.end(), -1);
                codeSize = minCodeSize + 1;
                next = clear + 2;
            }
            prefix = entry;
        }
    }
    // A string is written only when the next pixel breaks it, so the last one is still pending
    // here.
    if (prefix >= 0)
        writer.code(prefix, codeSize);
    writer.code(clear + 1, codeSize);
    writer.finish();
    out.append(';');
    return out;
}

} // namespace

bool isPictureName(const QString &path)
{
    // Goes by the name's last suffix alone, in either case; the contents are judged in decode().
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("bmp") || suffix == QLatin1String("gif");
}

Read read(const QString &path)
{
    // Opened by its bytes and held to the size limits of every picture the program reads.
    const PictureFile::Loaded loaded = PictureFile::load(path);
    if (!loaded.ok())
        return {{}, loaded.error};
    return decode(loaded.bytes, path);
}

namespace {

// A file's pixels may name entries past its colour table, or past what its depth holds (a damaged
// run-length BMP, GIF codes of more bits than the table): the picture keeps them, in a depth of its
// format that holds them.
Read fitted(Read read)
{
    if (!read.ok())
        return read;
    int highest = 0;
    const QImage &image = read.picture.indices;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            highest = std::max<int>(highest, row[x]);
    }
    // A reference into the result, so the steps below change the depth that is returned.
    int &depth = read.picture.depth;
    depth = std::clamp(depth, 1, 8);
    // Entries are bytes, so this stops at 8 at the latest. With depth 2 and a highest entry of 5
    // it reaches 3, which a GIF keeps and a PNG or BMP rounds up to 4.
    while ((1 << depth) <= highest)
        ++depth;
    if (read.picture.format == Format::Bmp)
        depth = depth == 1 ? 1 : depth <= 4 ? 4 : 8;
    else if (read.picture.format == Format::Png)
        depth = depth <= 2 ? depth : depth <= 4 ? 4 : 8;
    return read;
}

Read decodeAny(const QByteArray &bytes, const QString &path);

} // namespace

Read decode(const QByteArray &bytes, const QString &path)
{
    return fitted(decodeAny(bytes, path));
}

namespace {

Read decodeAny(const QByteArray &bytes, const QString &path)
{
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return readGif(bytes, path);
    // The signature and a whole first chunk take 33 bytes (8 + 4 + 4 + 13 + 4), so the width at
    // 16, the height at 20, the depth at 24 and the colour type at 25 can be read.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.size() >= 33) {
        if (quint8(bytes[25]) != 3)
            return {{}, notIndexedText(path)};
        const quint32 width = be32(bytes, 16), height = be32(bytes, 20);
        // Compared while still unsigned: a width of 2147483648 or more would turn negative as an
        // int and slip under the limit.
        if (width > quint32(MaxSide) || height > quint32(MaxSide) || tooLarge(int(width), int(height)))
            return {{},
                    tooLargeText(path,
                                 int(std::min<quint32>(width, INT_MAX)),
                                 int(std::min<quint32>(height, INT_MAX)))};
        return readWithQt(bytes, path, Format::Png, quint8(bytes[24]));
    }
    // 30 bytes reach the end of the depth field in the longer header, at 28; the short one has it
    // at 24.
    if (bytes.startsWith("BM") && bytes.size() >= 30) {
        const quint32 header = le32(bytes, 14);
        const int depth = header == 12 ? le16(bytes, 24) : le16(bytes, 28);
        if (depth > 8 || depth < 1)
            return {{}, notIndexedText(path)};
        return readBmp(bytes, path, depth);
    }
    return {{}, tr("Cannot read %1 as a picture: it is no PNG, BMP or GIF file.").arg(path)};
}

} // namespace

QList<int> tableDifferences(const Picture &picture, const Palette &palette)
{
    QList<int> differ;
    const QList<QRgb> table = picture.indices.colorTable();
    // Only entries that both the file and the palette have are compared, so a 16-colour file
    // agrees if its 16 do. Alpha is left out, as the comparison covers red, green and blue only.
    for (qsizetype i = 0; i < table.size() && i < Palette::Size; ++i) {
        const PaletteEntry &e = palette.entries[std::size_t(i)];
        if (qRed(table[i]) != e.red || qGreen(table[i]) != e.green || qBlue(table[i]) != e.blue)
            differ << int(i);
    }
    return differ;
}

Picture reindexed(const Picture &picture, const Reordering &reordering, const Palette &after)
{
    Picture result = picture;
    QImage &image = result.indices;
    // The copy shares its pixels with the given picture until it gets its own here; the original
    // must stay as it was.
    image.detach();
    std::array<uchar, Palette::Size> to{};
    // Maps the old entry to the new one, so each pixel costs one lookup. The places must lie
    // within the palette, as they also index the alphas below.
    for (int i = 0; i < Palette::Size; ++i)
        to[std::size_t(i)] = uchar(reordering.at(i));
    int highest = 0;
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[x] = to[row[x]];
            highest = std::max<int>(highest, row[x]);
        }
    }
    // An entry may move beyond what the depth holds: at depth 4, one sent to 40 needs more than 16
    // places. Depth 8 fits any entry and is valid in all three formats. The depth is never
    // lowered.
    if (highest >= (1 << result.depth))
        result.depth = 8;
    // Each entry's alpha goes where its pixels went.
    const QList<QRgb> old = picture.indices.colorTable();
    std::array<int, Palette::Size> alpha;
    alpha.fill(255);
    for (qsizetype i = 0; i < old.size() && i < Palette::Size; ++i)
        if (qAlpha(old[i]) != 255)
            alpha[std::size_t(reordering.at(int(i)))] = qAlpha(old[i]);
    // The colours come from the new palette and only the alphas from the file. An alpha moved past
    // the table's end is dropped, but no pixel uses that entry, or the depth would have become 8.
    QList<QRgb> table;
    const int size = 1 << result.depth;
    table.reserve(size);
    for (int i = 0; i < size; ++i) {
        const PaletteEntry &e = after.entries[std::size_t(i)];
        table << qRgba(e.red, e.green, e.blue, alpha[std::size_t(i)]);
    }
    image.setColorTable(table);
    return result;
}

QList<QRgb> pixelColours(const Picture &picture)
{
    QList<QRgb> colours;
    const QImage &image = picture.indices;
    const QList<QRgb> table = image.colorTable();
    colours.reserve(qsizetype(image.width()) * image.height());
    // Goes row by row from the top, so the pixel at x, y lands at y * width + x. An entry past the
    // table gives transparent black.
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            colours << (row[x] < table.size() ? table[row[x]] : qRgba(0, 0, 0, 0));
    }
    return colours;
}

QByteArray encode(const Picture &picture)
{
    // The encoders read one byte for each pixel, so any other format is refused. The empty result
    // is what save() takes as a failure.
    if (picture.indices.format() != QImage::Format_Indexed8 || picture.indices.isNull())
        return {};
    switch (picture.format) {
    case Format::Png:
        return encodePng(picture);
    case Format::Bmp:
        return encodeBmp(picture);
    case Format::Gif:
        break;
    }
    return encodeGif(picture);
}

::FileResult save(const QString &path, const Picture &picture)
{
    using Written = ::FileResult;
    // The whole file is encoded in memory first, so a picture that cannot be encoded leaves the
    // one on disk untouched.
    const QByteArray bytes = encode(picture);
    if (bytes.isEmpty())
        return Written::failed(Written::Operation::Write, path, Written::Cause::NotEncoded);
    return Written::written(Written::Operation::Write, path, SafeSave::write(path, bytes));
}

FileResult reindexFile(const FileJob &job,
                       const Reordering &reordering,
                       const Palette &before,
                       const Palette &after)
{
    FileResult result;
    // Written back over itself, the file stays locked from this read to the write.
    std::optional<SafeSave::Hold> hold;
    // The hold is declared outside this block so that it lasts until the function returns, after
    // save(). A dry run writes nothing and takes none.
    if (job.inPlace && !job.dryRun) {
        hold.emplace(job.input);
        if (hold->busy()) {
            result.message = tr("%1 is being written by another program.").arg(job.input);
            return result;
        }
    }
    // The name is qualified because the variable being declared already hides the function.
    const Read read = IndexedArt::read(job.input);
    if (!read.ok()) {
        result.message = read.error;
        return result;
    }
    // Reported whatever happens next, even when anyTable lets the file through.
    result.differences = tableDifferences(read.picture, before);
    if (!result.differences.isEmpty() && !job.anyTable) {
        EntryRange::Entries differ;
        for (int i : result.differences)
            differ.set(std::size_t(i));
        result.status = FileStatus::OtherTable;
        result.message = tr("%1: left alone: its colour table differs from the palette at %2.")
                             .arg(job.input, EntryRange::text(differ));
        return result;
    }
    const Picture picture = reindexed(read.picture, reordering, after);
    // By now a dry run has read, compared and renumbered as a real one does, so it meets the same
    // refusals; only the lock and the write are left out.
    if (job.dryRun) {
        result.status = FileStatus::WouldWrite;
        result.message = tr("%1: would write %2").arg(job.input, job.output);
        return result;
    }
    const QString error = sentence(save(job.output, picture));
    if (!error.isEmpty()) {
        result.message = error;
        return result;
    }
    result.status = FileStatus::Written;
    result.message = job.inPlace ? tr("%1: renumbered").arg(job.input)
                                 : tr("%1: renumbered into %2").arg(job.input, job.output);
    return result;
}

FileCounts countFile(const QString &path)
{
    FileCounts result;
    const Read read = IndexedArt::read(path);
    if (!read.ok())
        result.error = read.error;
    else
        result.counts = count(read.picture.indices);
    return result;
}

Counts count(const QImage &indices)
{
    Counts counts{};
    if (indices.format() != QImage::Format_Indexed8)
        return counts;
    // Four tables, so neighbouring pixels of one entry do not wait on each other's add.
    std::array<std::array<qint64, Palette::Size>, 4> part{};
    const int width = indices.width();
    for (int y = 0; y < indices.height(); ++y) {
        const uchar *row = indices.constScanLine(y);
        int x = 0;
        // Whole groups of four first, then up to three leftovers into the first table: a width of
        // 10 takes two groups and then pixels 8 and 9.
        for (; x + 4 <= width; x += 4) {
            ++part[0][row[x]];
            ++part[1][row[x + 1]];
            ++part[2][row[x + 2]];
            ++part[3][row[x + 3]];
        }
        for (; x < width; ++x)
            ++part[0][row[x]];
    }
    for (int i = 0; i < Palette::Size; ++i)
        counts[std::size_t(i)] = part[0][std::size_t(i)] + part[1][std::size_t(i)] + part[2][std::size_t(i)]
                                 + part[3][std::size_t(i)];
    return counts;
}

void Usage::add(const Counts &picture)
{
    // Every picture counts here, even one with no pixels. An entry gains one picture however many
    // of its pixels there are: 100 pixels of entry 3 add 1 and 100.
    ++pictureCount;
    for (std::size_t i = 0; i < std::size_t(Palette::Size); ++i) {
        if (picture[i] > 0) {
            ++pictures[i];
            pixels[i] += picture[i];
        }
    }
}

void Usage::add(const Usage &other)
{
    // Sums two tallies, so they may be merged in any order. A picture present in both is counted
    // twice.
    pictureCount += other.pictureCount;
    for (std::size_t i = 0; i < std::size_t(Palette::Size); ++i) {
        pictures[i] += other.pictures[i];
        pixels[i] += other.pixels[i];
    }
}

EntryRange::Entries Usage::used() const
{
    EntryRange::Entries entries;
    for (std::size_t i = 0; i < std::size_t(Palette::Size); ++i)
        if (pixels[i] > 0)
            entries.set(i);
    return entries;
}

Usage Usage::reordered(const Reordering &reordering) const
{
    Usage result;
    result.pictureCount = pictureCount;
    // Counts move from i to reordering.at(i), the way reindexed() moves pixels, so a tally can
    // follow a renumbering without reading the pictures again.
    for (int i = 0; i < Palette::Size; ++i) {
        const std::size_t to = std::size_t(reordering.at(i));
        // Two entries moved onto one are counted together; a picture using both counts once at most
        // as often as it could, which a reordering (one entry a place) never meets.
        result.pictures[to] = std::max(result.pictures[to], pictures[std::size_t(i)]);
        result.pixels[to] += pixels[std::size_t(i)];
    }
    return result;
}

QString Usage::entryText(int index) const
{
    if (index < 0 || index >= Palette::Size)
        return {};
    const int p = pictures[std::size_t(index)];
    if (p == 0)
        return tr("Entry %1: used by no picture").arg(index);
    // Thousands grouped as the user's language groups them; English's where none is set.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    const qint64 n = pixels[std::size_t(index)];
    const QString pixelsText = n == 1 ? tr("1 pixel") : tr("%1 pixels").arg(locale.toString(n));
    const QString picturesText = p == 1 ? tr("1 picture") : tr("%1 pictures").arg(locale.toString(p));
    // The number fills the first place, then both texts go in together in a single pass.
    return tr("Entry %1: used by %2, %3").arg(index).arg(picturesText, pixelsText);
}

QList<int> byUsage(const Usage &usage, const QList<int> &indexes)
{
    QList<int> at = indexes;
    // Sorting first brings duplicates together for unique() and puts lower entries first, an order
    // the stable sort below keeps for ties.
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    // Must come before the sort by usage, whose comparison indexes the tallies unchecked.
    at.erase(std::remove_if(at.begin(), at.end(), [](int i) { return i < 0 || i >= Palette::Size; }),
             at.end());
    // Most pictures first, and pixels decide only between equals: 3 pictures with 10 pixels come
    // before 2 pictures with 900.
    std::stable_sort(at.begin(), at.end(), [&](int a, int b) {
        const auto ka = std::pair(usage.pictures[std::size_t(a)], usage.pixels[std::size_t(a)]);
        const auto kb = std::pair(usage.pictures[std::size_t(b)], usage.pixels[std::size_t(b)]);
        return ka > kb;
    });
    return at;
}

} // namespace IndexedArt
