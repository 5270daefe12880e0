#pragma once

// What the palette codecs share, for the codec files only: failures worded alike, the words and
// numbers of text lines, names, little-endian fields and the writers' fast text output.

#include "base/TextLines.h"
#include "palette/Palette.h"
#include "palette/PaletteFile.h"
#include "palette/PaletteFormats.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace CodecSupport {

constexpr int GameSize = int(PaletteFile::Size);
constexpr int ActSize = 768;
constexpr int ActSizeWithCount = 772;

inline PaletteReadResult failure(const QString &fileName, const QString &problem, int line = 0)
{
    PaletteReadResult result;
    result.line = line;
    result.error = line > 0 ? QCoreApplication::translate("PaletteFormats", "%1, line %2: %3.")
                                  .arg(fileName, QString::number(line), problem)
                            : QCoreApplication::translate("PaletteFormats", "%1: %2.").arg(fileName, problem);
    return result;
}

inline PaletteReadResult noColours(const QString &fileName)
{
    return failure(fileName, QCoreApplication::translate("PaletteFormats", "the file holds no colours"));
}

// A piece of the file quoted in a message: short, with control characters shown as "?".
inline QString quote(const QByteArray &text)
{
    constexpr int MaxShown = 24;
    QString shown = QString::fromUtf8(text.left(MaxShown * 4)).left(MaxShown);
    for (QChar &c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    }
    if (text.size() > shown.size())
        shown += QStringLiteral("...");
    return u'"' + shown + u'"';
}

inline QByteArray stripBom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline QByteArrayView trimmedView(QByteArrayView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
    };
    while (start < end && space(text[start]))
        ++start;
    while (end > start && space(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

// Splits off the first blank-separated word of a line at pos, moving pos past it.
inline QByteArrayView nextWordView(QByteArrayView text, qsizetype &pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && !isBlank(text[pos]))
        ++pos;
    return text.sliced(start, pos - start);
}

inline const char *const NotWholeNumber[3] = {
    QT_TRANSLATE_NOOP("PaletteFormats", "the red value %1 is not a whole number"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the green value %1 is not a whole number"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the blue value %1 is not a whole number"),
};
inline const char *const OutOfRange[3] = {
    QT_TRANSLATE_NOOP("PaletteFormats", "the red value %1 is outside 0 to 255"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the green value %1 is outside 0 to 255"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the blue value %1 is outside 0 to 255"),
};

// One channel value: decimal digits from 0 to 255. Sets problem when the word is something else.
inline std::optional<std::uint8_t> channel(QByteArrayView word, int index, QString &problem)
{
    bool digits = !word.isEmpty();
    for (qsizetype i = 0; i < word.size() && digits; ++i)
        digits = (word[i] >= '0' && word[i] <= '9') || (i == 0 && word[i] == '-' && word.size() > 1);
    if (!digits) {
        problem = QCoreApplication::translate("PaletteFormats", NotWholeNumber[index])
                      .arg(quote(word.toByteArray()));
        return std::nullopt;
    }
    // Leading zeros are harmless; more than three significant digits are out of range anyway.
    int value = -1;
    if (word[0] != '-') {
        qsizetype first = 0;
        while (first + 1 < word.size() && word[first] == '0')
            ++first;
        if (word.size() - first <= 3) {
            value = 0;
            for (qsizetype i = first; i < word.size(); ++i)
                value = value * 10 + (word[i] - '0');
        }
    }
    if (value < 0 || value > 255) {
        problem = QCoreApplication::translate("PaletteFormats", OutOfRange[index])
                      .arg(quote(word.toByteArray()));
        return std::nullopt;
    }
    return std::uint8_t(value);
}

// A text palette line's colour, "R G B" with any blanks between, at the start of line; pos is left
// after the blue value. A word of one to three digits is read straight from its bytes; anything else
// goes to channel(), which reads leading zeros and words the error.
inline std::optional<PaletteEntry> lineColour(QByteArrayView line, qsizetype &pos, QString &problem)
{
    PaletteEntry entry;
    std::uint8_t *channels[3] = {&entry.red, &entry.green, &entry.blue};
    const char *const text = line.data();
    const qsizetype size = line.size();
    for (int c = 0; c < 3; ++c) {
        while (pos < size && isBlank(text[pos]))
            ++pos;
        // The usual word, one to three digits and then a blank or the line's end, read straight.
        const qsizetype start = pos;
        unsigned value = 0;
        for (const qsizetype stop = std::min(size, pos + 3); pos < stop; ++pos) {
            const unsigned digit = unsigned(static_cast<unsigned char>(text[pos])) - '0';
            if (digit > 9)
                break;
            value = value * 10 + digit;
        }
        if (pos > start && value <= 255 && (pos == size || isBlank(text[pos]))) {
            *channels[c] = std::uint8_t(value);
            continue;
        }
        // Anything else as a whole word: leading zeros are read, and the error is worded.
        pos = start;
        const QByteArrayView word = nextWordView(line, pos);
        if (word.isEmpty()) {
            problem = QCoreApplication::translate("PaletteFormats",
                                                  "expected red, green and blue values, found %1")
                          .arg(quote(trimmedView(line).toByteArray()));
            return std::nullopt;
        }
        const std::optional<std::uint8_t> read = channel(word, c, problem);
        if (!read)
            return std::nullopt;
        *channels[c] = *read;
    }
    return entry;
}

// "Index 0" to "Index 255", the names the GIMP writer gives unnamed entries, one after the other in
// static memory: a name read back as one of them is a string over these characters, not a copy.
struct IndexNames
{
    static constexpr qsizetype Prefix = 6; // "Index "
    std::array<char16_t, Palette::Size * Prefix + 10 + 90 * 2 + 156 * 3> text{};
    std::array<qsizetype, Palette::Size + 1> start{};

    constexpr IndexNames()
    {
        qsizetype at = 0;
        for (int i = 0; i < Palette::Size; ++i) {
            start[i] = at;
            for (const char c : {'I', 'n', 'd', 'e', 'x', ' '})
                text[at++] = char16_t(c);
            if (i >= 100)
                text[at++] = char16_t('0' + i / 100);
            if (i >= 10)
                text[at++] = char16_t('0' + i / 10 % 10);
            text[at++] = char16_t('0' + i % 10);
        }
        start[Palette::Size] = at;
    }
};
inline constexpr IndexNames indexNames;

// The static "Index N" when bytes are exactly one of them; a null string otherwise.
inline QString indexName(QByteArrayView bytes)
{
    const qsizetype digits = bytes.size() - IndexNames::Prefix;
    if (digits < 1 || digits > 3 || std::memcmp(bytes.data(), "Index ", IndexNames::Prefix) != 0
        || (digits > 1 && bytes[IndexNames::Prefix] == '0'))
        return {};
    unsigned value = 0;
    for (qsizetype i = IndexNames::Prefix; i < bytes.size(); ++i) {
        const unsigned d = unsigned(static_cast<unsigned char>(bytes[i])) - '0';
        if (d > 9)
            return {};
        value = value * 10 + d;
    }
    if (value >= unsigned(Palette::Size))
        return {};
    const qsizetype start = indexNames.start[value];
    return QString::fromRawData(reinterpret_cast<const QChar *>(indexNames.text.data() + start),
                                indexNames.start[value + 1] - start);
}

// A name as it is stored: plain ASCII widened here, anything else decoded as UTF-8.
inline QString nameText(QByteArrayView bytes)
{
    if (bytes.size() > IndexNames::Prefix && bytes[0] == 'I') {
        QString index = indexName(bytes);
        if (!index.isNull())
            return index;
    }
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(bytes);
        *out++ = char16_t(c);
    }
    return text;
}

inline void store(PaletteReadResult &result, const PaletteEntry &entry, QString name = QString())
{
    if (result.count < Palette::Size) {
        result.palette.entries[result.count] = entry;
        if (!name.isEmpty()) {
            if (result.palette.names.isEmpty())
                result.palette.names.reserve(Palette::Size);
            while (result.palette.names.size() < result.count)
                result.palette.names.emplace_back();
            result.palette.names.append(std::move(name));
        }
    }
    ++result.count;
}

inline quint16 littleEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

inline quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    return quint32(littleEndian16(bytes, at)) | quint32(littleEndian16(bytes, at + 2)) << 16;
}

inline void appendLittleEndian16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

inline void appendLittleEndian32(QByteArray &bytes, quint32 value)
{
    appendLittleEndian16(bytes, quint16(value & 0xFFFF));
    appendLittleEndian16(bytes, quint16(value >> 16));
}

// A name as one line of text: line ends and other control characters but tabs become spaces.
inline QString oneLine(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            c = u' ';
    }
    return out.trimmed();
}

// The text writers fill one buffer of an upper bound's size through these, then cut it to length:
// no string per line or per number.

// A value of 0 to 255 right-aligned in three places, as QString::arg with a field width of 3 gives it.
inline char *putPadded3(char *out, unsigned value)
{
    out[0] = value >= 100 ? char('0' + value / 100) : ' ';
    out[1] = value >= 10 ? char('0' + value / 10 % 10) : ' ';
    out[2] = char('0' + value % 10);
    return out + 3;
}

inline char *putNumber(char *out, unsigned value)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

inline char *putText(char *out, const char *text, qsizetype size)
{
    std::memcpy(out, text, size_t(size));
    return out + size;
}

// At most this many bytes does putOneLine write for text.
inline qsizetype oneLineBound(const QString &text)
{
    return 3 * text.size(); // UTF-8 needs at most three bytes for a UTF-16 unit, four for a pair
}

// oneLine(text) in UTF-8; plain ASCII, the usual name, is copied without a string of its own.
inline char *putOneLine(char *out, const QString &text)
{
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = begin + text.size();
    for (const char16_t *c = begin; c != end; ++c) {
        if (*c >= 0x80) {
            const QByteArray utf8 = oneLine(text).toUtf8();
            return putText(out, utf8.constData(), utf8.size());
        }
    }
    // In ASCII, what oneLine trims is what it turns into a space and the blanks themselves.
    auto trimmedAway = [](char16_t c) { return c <= 0x20 || c == 0x7F; };
    while (begin != end && trimmedAway(*begin))
        ++begin;
    while (end != begin && trimmedAway(end[-1]))
        --end;
    for (const char16_t *c = begin; c != end; ++c)
        *out++ = (*c < 0x20 && *c != u'\t') || *c == 0x7F ? ' ' : char(*c);
    return out;
}

// The name's extension, what follows the last dot of its last part, as QFileInfo::suffix() tells it
// but without a QFileInfo: every palette read and written asks.
inline QStringView suffixOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return {};
    return QStringView(fileName).sliced(dot + 1);
}

// Only ASCII letters fold to the letters of our extensions, so this is suffix().toLower() == ext.
inline bool suffixIs(QStringView suffix, QLatin1String extension)
{
    return suffix.compare(extension, Qt::CaseInsensitive) == 0;
}

inline PaletteReadResult textTooLarge(const QString &fileName, qint64 size)
{
    return failure(fileName,
                   QCoreApplication::translate("PaletteFormats",
                                               "the file is %1 bytes long; text palettes of more than %2 "
                                               "bytes (1 MB) are not read")
                       .arg(size)
                       .arg(MaxTextPaletteSize));
}

inline PaletteReadResult tooManyLines(const QString &fileName)
{
    return failure(fileName,
                   QCoreApplication::translate("PaletteFormats",
                                               "the file has more than %1 lines; text palettes of more are "
                                               "not read")
                       .arg(MaxTextPaletteLines));
}

// The content marks each codec knows its files by, for detection.
bool isRiffPalette(const QByteArray &bytes);
bool isJasc(const QByteArray &bytes);
bool isGpl(const QByteArray &bytes);
bool isPicture(const QByteArray &bytes);
bool looksLikeHex(const QByteArray &bytes);

} // namespace CodecSupport
