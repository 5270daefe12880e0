// Hex colour lists, one rrggbb a line.
#include "palette/codecs/CodecSupport.h"

#include <QList>

#include <cctype>
#include <utility>

using namespace CodecSupport;

namespace CodecSupport {

// Text made only of hex colour lines, as far as the first few lines tell.
bool looksLikeHex(const QByteArray &bytes)
{
    // The first 256 bytes' lines; the last of them may be cut, so it counts only in a shorter file.
    const QByteArray head = bytes.left((bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0) + 256);
    QList<QByteArrayView> lines;
    TextLines reader(head);
    for (QByteArrayView line; reader.next(line);)
        lines << line;
    int colours = 0;
    for (qsizetype i = 0; i + 1 < lines.size() || (i < lines.size() && bytes.size() <= 256); ++i) {
        QByteArray line = lines[i].trimmed().toByteArray();
        if (line.isEmpty())
            continue;
        if (line.startsWith('#'))
            line.remove(0, 1);
        if (line.size() != 6)
            return false;
        for (char c : std::as_const(line)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
        }
        ++colours;
    }
    return colours > 0;
}

// A GIF's global colour table, or the first picture's own table when there is none.

} // namespace CodecSupport

PaletteReadResult readHex(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > MaxTextPaletteSize)
        return textTooLarge(fileName, bytes.size());
    TextLines lines(bytes, MaxTextPaletteLines);
    QByteArrayView line;
    PaletteReadResult result;
    while (lines.next(line)) {
        const QByteArrayView trimmed = trimmedView(line);
        if (trimmed.isEmpty())
            continue;
        const QByteArrayView digits = trimmed[0] == '#' ? trimmed.sliced(1) : trimmed;
        bool ok = digits.size() == 6;
        uint rgb = 0;
        for (qsizetype i = 0; ok && i < digits.size(); ++i) {
            const int value = hexDigit(digits[i]);
            ok = value >= 0;
            rgb = rgb << 4 | uint(value);
        }
        if (!ok)
            return failure(fileName,
                           QCoreApplication::translate("PaletteFormats",
                                                       "%1 is not a colour of six hex digits (rrggbb)")
                               .arg(quote(trimmed.toByteArray())),
                           lines.number());
        store(result, {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8 & 0xFF), std::uint8_t(rgb & 0xFF)});
    }
    if (lines.tooLong())
        return tooManyLines(fileName);
    if (result.count == 0)
        return noColours(fileName);
    return result;
}

QByteArray writeHex(const Palette &palette)
{
    constexpr char Digits[] = "0123456789abcdef";
    QByteArray bytes(7 * Palette::Size, Qt::Uninitialized);
    char *out = bytes.data();
    for (const PaletteEntry &e : palette.entries) {
        for (const std::uint8_t value : {e.red, e.green, e.blue}) {
            *out++ = Digits[value >> 4];
            *out++ = Digits[value & 0xF];
        }
        *out++ = '\n';
    }
    return bytes;
}
