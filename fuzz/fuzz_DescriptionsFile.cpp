// The Descriptions.txt reader: what it keeps from any bytes, that the line-ending style makes no
// difference, that a bad line only ever ends the reading, and that a file reads as its bytes parse.
#include "FuzzSupport.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "storage/DescriptionsFile.h"

#include <QFile>

namespace {

using DescriptionsFile::Result;

QString entriesText(const Result &r)
{
    QStringList parts;
    for (const DescriptionsFile::Entry &e : r.entries)
        parts << QString::number(e.index) + u':' + quoted(e.text);
    return (r.ok ? QStringLiteral("ok [") : QStringLiteral("stopped [")) + parts.join(u' ') + u']';
}

bool sameResult(const Result &a, const Result &b)
{
    return a.ok == b.ok && a.entries == b.entries;
}

// The same bytes with every line ending as LF.
QByteArray withLfEndings(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    return bytes;
}

void checkDecode(const QByteArray &bytes, const QString &text)
{
    // Valid UTF-8 comes back byte for byte (less a byte order mark); anything else is read one
    // character per byte, as Windows-1252.
    const QByteArray withoutBom = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (text.toUtf8() == withoutBom)
        return;
    FUZZ_CHECK(text.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 || b >= 0xA0)
            FUZZ_CHECK(text[i].unicode() == b);
        else
            FUZZ_CHECK(text[i].unicode() >= 0x80);
    }
}

void checkLines(const QString &text, const QVector<QString> &lines)
{
    // The lines hold no ending, and joined by LF they give the text with LF endings, less a last one.
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected.replace(u'\r', u'\n');
    if (expected.endsWith(u'\n'))
        expected.chop(1);
    QStringList joined;
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        joined << line;
    }
    FUZZ_CHECK(joined.join(u'\n') == expected);
    FUZZ_CHECK(lines.isEmpty() == text.isEmpty());
}

void checkEntries(const QVector<QString> &lines, const Result &result)
{
    // Walk the lines: each line with a numeric index gives its entry when the index is a palette
    // index; the first line without one ends the reading and makes it fail.
    qsizetype next = 0;
    bool stopped = false;
    for (const QString &line : lines) {
        const std::optional<std::int16_t> index = NumberText::toInt16(line.left(3));
        if (!index) {
            stopped = true;
            break;
        }
        if (*index < 0 || *index > 255)
            continue;
        FUZZ_CHECK(next < result.entries.size(), entriesText(result));
        FUZZ_CHECK(result.entries[next].index == *index, entriesText(result));
        // A description keeps its first MaxTextLength characters, never half a surrogate pair.
        QString text = line.mid(4);
        if (text.size() > DescriptionsFile::MaxTextLength) {
            text.truncate(DescriptionsFile::MaxTextLength);
            if (text.back().isHighSurrogate())
                text.chop(1);
        }
        FUZZ_CHECK(result.entries[next].text == text, entriesText(result));
        ++next;
    }
    FUZZ_CHECK(next == result.entries.size(), entriesText(result));
    FUZZ_CHECK(result.ok == !stopped, entriesText(result));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DescriptionsFile::decode(bytes);
    checkDecode(bytes, text);
    QVector<QString> lines;
    StringLines reader(text);
    for (QStringView line; reader.next(line);)
        lines.append(line.toString());
    checkLines(text, lines);

    const Result result = DescriptionsFile::parse(bytes);
    checkEntries(lines, result);
    for (const DescriptionsFile::Entry &e : result.entries)
        FUZZ_CHECK(e.index >= 0 && e.index <= 255);

    // CR, LF and CR LF are the same ending.
    FUZZ_CHECK(sameResult(DescriptionsFile::parse(withLfEndings(bytes)), result), entriesText(result));

    // A bad line after the text ends the reading there and keeps everything read before it.
    const Result withBadLine = DescriptionsFile::parse(bytes + "\nxyz bad\n");
    FUZZ_CHECK(!withBadLine.ok && withBadLine.entries == result.entries, entriesText(withBadLine));
    // A good line after a text that read well is one more entry (an empty line before it would be a
    // bad one, so it follows the text's own last ending where there is one).
    if (result.ok) {
        const bool ended = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
        const Result withGoodLine = DescriptionsFile::parse(bytes + (ended ? "255 last" : "\n255 last"));
        FUZZ_CHECK(withGoodLine.ok, entriesText(withGoodLine));
        FUZZ_CHECK(withGoodLine.entries.size() == result.entries.size() + 1, entriesText(withGoodLine));
        FUZZ_CHECK(withGoodLine.entries.last() == (DescriptionsFile::Entry{255, QStringLiteral("last")}));
    }

    // The file reads as its bytes parse.
    const QString path = fuzzTempDir().filePath(QStringLiteral("Descriptions.txt"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();
    FUZZ_CHECK(sameResult(DescriptionsFile::read(path), result));
    return 0;
}
