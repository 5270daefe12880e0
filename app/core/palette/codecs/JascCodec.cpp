// JASC-PAL text.
#include "palette/codecs/CodecSupport.h"

using namespace CodecSupport;

namespace CodecSupport {

// Recognises, reads and writes JASC-PAL text. The reader takes three header lines in fixed order,
// the mark, the version and the colour count, then as many colour lines as the count states;
// anything after those is left unread. Failures in the header or in a colour carry the number of
// the line concerned. The writer puts out a full palette, whatever count a file it came from had.
bool isJasc(const QByteArray &bytes)
{
    return stripBom(bytes).startsWith("JASC-PAL");
}

} // namespace CodecSupport

PaletteReadResult readJasc(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > MaxTextPaletteSize)
        return textTooLarge(fileName, bytes.size());
    TextLines lines(bytes, MaxTextPaletteLines);
    QByteArrayView line;
    if (!lines.next(line) || trimmedView(line) != "JASC-PAL")
        return failure(fileName,
                       QCoreApplication::translate("PaletteFormats", "the first line is not \"JASC-PAL\""),
                       1);
    if (!lines.next(line) || trimmedView(line) != "0100")
        return failure(fileName,
                       QCoreApplication::translate("PaletteFormats",
                                                   "the second line is not the version \"0100\""),
                       2);
    if (!lines.next(line))
        return failure(fileName,
                       QCoreApplication::translate("PaletteFormats",
                                                   "the file ends before the number of colours"),
                       3);

    const QByteArrayView countText = trimmedView(line);
    // Nine digits at most keep toInt in range: 999999999 fits an int, ten digits may not. Empty,
    // signed or longer text leaves the count at 0 and is refused below, as is a plain 0.
    bool digits = !countText.isEmpty() && countText.size() <= 9;
    for (char c : countText)
        digits = digits && c >= '0' && c <= '9';
    const int count = digits ? countText.toByteArray().toInt() : 0;
    if (count < 1)
        return failure(fileName,
                       QCoreApplication::translate("PaletteFormats",
                                                   "the number of colours %1 is not a whole number above 0")
                           .arg(quote(countText.toByteArray())),
                       3);

    PaletteReadResult result;
    for (int i = 0; i < count; ++i) {
        if (!lines.next(line)) {
            // A false next() can mean the line limit as well as the end of the text, so the limit
            // is ruled out before the file is called short.
            if (lines.tooLong())
                return tooManyLines(fileName);
            return failure(fileName,
                           QCoreApplication::translate("PaletteFormats",
                                                       "the file ends after %1 of its %2 colours")
                               .arg(i)
                               .arg(count),
                           lines.number() + 1);
        }
        qsizetype pos = 0;
        QString problem;
        const std::optional<PaletteEntry> entry = lineColour(line, pos, problem);
        if (!entry)
            return failure(fileName, problem, lines.number());
        // Unlike in GIMP text, nothing may follow the three values; the message quotes the whole
        // line, not just the extra part.
        if (!trimmedView(line.sliced(pos)).isEmpty())
            return failure(fileName,
                           QCoreApplication::translate("PaletteFormats",
                                                       "expected only red, green and blue values, found %1")
                               .arg(quote(trimmedView(line).toByteArray())),
                           lines.number());
        store(result, *entry);
    }
    return result;
}

QByteArray writeJasc(const Palette &palette)
{
    constexpr QByteArrayView Head = "JASC-PAL\r\n0100\r\n256\r\n";
    // Thirteen bytes is the widest entry, while "0 0 0" with its line ending takes seven, hence
    // the cut at the end.
    QByteArray bytes(Head.size() + Palette::Size * 13, Qt::Uninitialized); // "255 255 255\r\n"
    char *out = putText(bytes.data(), Head.data(), Head.size());
    for (const PaletteEntry &e : palette.entries) {
        out = putNumber(out, e.red);
        *out++ = ' ';
        out = putNumber(out, e.green);
        *out++ = ' ';
        out = putNumber(out, e.blue);
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}
