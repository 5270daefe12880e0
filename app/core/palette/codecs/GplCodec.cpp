// GIMP palette text.
#include "palette/codecs/CodecSupport.h"

using namespace CodecSupport;

namespace CodecSupport {

// Recognises, reads and writes GIMP palette text. Recognition looks only at the opening bytes
// after a byte order mark, while the reader wants the whole first line to match, so a file can
// pass the first and still be refused by the second. Reading goes line by line and gives up at the
// first line that is neither blank, comment, header field nor colour. Writing works out an upper
// bound for the text, fills one buffer through a moving pointer and cuts off what was not used.
bool isGpl(const QByteArray &bytes)
{
    return stripBom(bytes).startsWith("GIMP Palette");
}

} // namespace CodecSupport

PaletteReadResult readGpl(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > MaxTextPaletteSize)
        return textTooLarge(fileName, bytes.size());
    TextLines lines(bytes, MaxTextPaletteLines);
    QByteArrayView line;
    if (!lines.next(line) || trimmedView(line) != "GIMP Palette")
        return failure(fileName,
                       QCoreApplication::translate("PaletteFormats", "the first line is not \"GIMP Palette\""),
                       1);

    PaletteReadResult result;
    while (lines.next(line)) {
        const QByteArrayView trimmed = trimmedView(line);
        if (trimmed.isEmpty() || trimmed[0] == '#')
            continue;
        if (trimmed[0] == 'N' && trimmed.startsWith("Name:")) {
            result.palette.title = QString::fromUtf8(trimmed.sliced(5)).trimmed();
            continue;
        }
        if (trimmed[0] == 'C' && trimmed.startsWith("Columns:"))
            continue;
        qsizetype pos = 0;
        QString problem;
        // The untrimmed line goes in, so pos is an offset into it; what follows the colour from
        // there is the entry's name.
        const std::optional<PaletteEntry> entry = lineColour(line, pos, problem);
        if (!entry)
            return failure(fileName, problem, lines.number());
        // Only the entries kept get a name: a file of many colours costs no string for the rest.
        store(result,
              *entry,
              result.count < Palette::Size ? nameText(trimmedView(line.sliced(pos))) : QString());
    }
    // The loop also ends at the line limit, so this is checked before the count is trusted.
    if (lines.tooLong())
        return tooManyLines(fileName);
    if (result.count == 0)
        return noColours(fileName);
    return result;
}

QByteArray writeGpl(const Palette &palette, const QString &fallbackName)
{
    // Without a Name: line GIMP reads "Columns: 16" as a colour and other programs refuse the file.
    constexpr QByteArrayView Head = "GIMP Palette\nName: ";
    constexpr QByteArrayView Columns = "\nColumns: 16\n#\n";
    constexpr QByteArrayView IndexName = "Index ";
    constexpr qsizetype LineBound = 12 + 10; // "RRR GGG BBB\t", the name, "\n"; "Index 255" at least
    constexpr QByteArrayView DefaultTitle = "Palette";
    // Just one of the three titles is written, so the longest covers whichever it is.
    const qsizetype titleBound = std::max(
        {oneLineBound(palette.title), oneLineBound(fallbackName), DefaultTitle.size()});
    qsizetype bound = Head.size() + titleBound + Columns.size() + Palette::Size * LineBound;
    // The list of names may be shorter or longer than the palette; both loops below stay within
    // the two.
    const qsizetype named = std::min(palette.names.size(), qsizetype(Palette::Size));
    for (qsizetype i = 0; i < named; ++i)
        bound += oneLineBound(palette.names.at(i));

    QByteArray bytes(bound, Qt::Uninitialized);
    char *out = bytes.data();
    out = putText(out, Head.data(), Head.size());
    char *const title = out;
    out = putOneLine(out, palette.title);
    // An unmoved pointer means no title text was written, so the next choice is tried.
    if (out == title)
        out = putOneLine(out, fallbackName);
    if (out == title)
        out = putText(out, DefaultTitle.data(), DefaultTitle.size());
    out = putText(out, Columns.data(), Columns.size());
    for (int i = 0; i < Palette::Size; ++i) {
        const PaletteEntry &e = palette.entries[i];
        out = putPadded3(out, e.red);
        *out++ = ' ';
        out = putPadded3(out, e.green);
        *out++ = ' ';
        out = putPadded3(out, e.blue);
        *out++ = '\t';
        char *const name = out;
        if (i < named)
            out = putOneLine(out, palette.names.at(i));
        // An entry past the end of the names, or whose name came out empty, gets its number: entry
        // 7 becomes "Index 7".
        if (out == name)
            out = putNumber(putText(out, IndexName.data(), IndexName.size()), unsigned(i));
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}
