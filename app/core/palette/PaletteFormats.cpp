#include "palette/PaletteFormats.h"

#include "base/PictureFile.h"
#include "base/PosixName.h"
#include "palette/PaletteFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSet>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int GameSize = int(PaletteFile::Size);
constexpr int ActSize = 768;
constexpr int ActSizeWithCount = 772;

PaletteReadResult failure(const QString &fileName, const QString &problem, int line = 0)
{
    PaletteReadResult result;
    result.line = line;
    result.error = line > 0 ? QCoreApplication::translate("PaletteFormats", "%1, line %2: %3.")
                                  .arg(fileName, QString::number(line), problem)
                            : QCoreApplication::translate("PaletteFormats", "%1: %2.").arg(fileName, problem);
    return result;
}

PaletteReadResult noColours(const QString &fileName)
{
    return failure(fileName, QCoreApplication::translate("PaletteFormats", "the file holds no colours"));
}

// A piece of the file quoted in a message: short, with control characters shown as "?".
QString quote(const QByteArray &text)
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

QByteArray stripBom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

// The lines of a text, ended by LF, CR LF or CR alone; a last line end adds no empty line.
QList<QByteArray> textLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(bytes.mid(start));
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Walks a text palette's lines in place, without a copy of each: LF, CR LF or CR alone end a line,
// and a last line end adds no empty line. Past MaxTextPaletteLines it stops and says so.
class LineReader
{
public:
    explicit LineReader(QByteArrayView text)
        : m_text(text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text)
    {}

    // The next line; false at the end of the text or past the line limit.
    bool next(QByteArrayView &line)
    {
        const qsizetype size = m_text.size();
        if (m_pos >= size)
            return false;
        if (m_number == MaxTextPaletteLines) {
            m_tooLong = true;
            return false;
        }
        const char *data = m_text.data();
        const qsizetype start = m_pos;
        // The next LF is looked for once and kept, so that a file of CR line ends is not searched to
        // its end again for every line; the line then ends at the first CR before it, if any.
        if (m_nextLf < start) {
            const void *lf = std::memchr(data + start, '\n', size_t(size - start));
            m_nextLf = lf ? static_cast<const char *>(lf) - data : size;
        }
        const void *cr = std::memchr(data + start, '\r', size_t(m_nextLf - start));
        const qsizetype end = cr ? static_cast<const char *>(cr) - data : m_nextLf;
        line = m_text.sliced(start, end - start);
        m_pos = end + 1;
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
            ++m_pos;
        ++m_number;
        return true;
    }

    int number() const { return m_number; } // of the line last returned, from 1
    bool tooLong() const { return m_tooLong; }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1;
    int m_number = 0;
    bool m_tooLong = false;
};

int hexDigit(char c)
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
QByteArrayView nextWordView(QByteArrayView text, qsizetype &pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && !isBlank(text[pos]))
        ++pos;
    return text.sliced(start, pos - start);
}

const char *const NotWholeNumber[3] = {
    QT_TRANSLATE_NOOP("PaletteFormats", "the red value %1 is not a whole number"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the green value %1 is not a whole number"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the blue value %1 is not a whole number"),
};
const char *const OutOfRange[3] = {
    QT_TRANSLATE_NOOP("PaletteFormats", "the red value %1 is outside 0 to 255"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the green value %1 is outside 0 to 255"),
    QT_TRANSLATE_NOOP("PaletteFormats", "the blue value %1 is outside 0 to 255"),
};

// One channel value: decimal digits from 0 to 255. Sets problem when the word is something else.
std::optional<std::uint8_t> channel(QByteArrayView word, int index, QString &problem)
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

// Reads "R G B" at the start of line; pos is left after the blue value.
std::optional<PaletteEntry> rgbWords(QByteArrayView line, qsizetype &pos, QString &problem)
{
    PaletteEntry entry;
    std::uint8_t *channels[3] = {&entry.red, &entry.green, &entry.blue};
    for (int c = 0; c < 3; ++c) {
        const QByteArrayView word = nextWordView(line, pos);
        if (word.isEmpty()) {
            problem = QCoreApplication::translate("PaletteFormats",
                                                  "expected red, green and blue values, found %1")
                          .arg(quote(trimmedView(line).toByteArray()));
            return std::nullopt;
        }
        const std::optional<std::uint8_t> value = channel(word, c, problem);
        if (!value)
            return std::nullopt;
        *channels[c] = *value;
    }
    return entry;
}

// Three characters: blanks, then digits to the end, 0 to 255; -1 for anything else.
inline int paddedField(const char *field)
{
    const auto digit = [](char c) { return int(static_cast<unsigned char>(c)) - '0'; };
    const int a = digit(field[0]);
    const int b = digit(field[1]);
    const int c = digit(field[2]);
    if (unsigned(c) > 9)
        return -1;
    if (unsigned(b) > 9)
        return isBlank(field[1]) && isBlank(field[0]) ? c : -1;
    if (unsigned(a) > 9)
        return isBlank(field[0]) ? b * 10 + c : -1;
    const int value = a * 100 + b * 10 + c;
    return value <= 255 ? value : -1;
}

// The usual line, "R G B" of one to three digits each, read straight from its bytes; pos is left after
// the blue value. False for anything else, which rgbWords then reads from the start and words the
// error for: what this accepts, rgbWords reads the same.
bool quickRgb(QByteArrayView line, qsizetype &pos, PaletteEntry &entry)
{
    const char *const begin = line.data();
    // Our own writer's columns, "RRR GGG BBB": each field blanks and then one to three digits.
    if (line.size() >= 11 && begin[3] == ' ' && begin[7] == ' ' && (line.size() == 11 || isBlank(begin[11]))) {
        const int red = paddedField(begin);
        const int green = paddedField(begin + 4);
        const int blue = paddedField(begin + 8);
        if ((red | green | blue) >= 0) {
            entry = {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
            pos = 11;
            return true;
        }
    }
    const char *const end = begin + line.size();
    const char *p = begin;
    std::uint8_t *channels[3] = {&entry.red, &entry.green, &entry.blue};
    for (std::uint8_t *channel : channels) {
        while (p != end && (*p == ' ' || *p == '\t'))
            ++p;
        const char *const first = p;
        unsigned value = 0;
        for (const char *stop = end - first > 3 ? first + 3 : end; p != stop; ++p) {
            const unsigned d = unsigned(static_cast<unsigned char>(*p)) - '0';
            if (d > 9)
                break;
            value = value * 10 + d;
        }
        if (p == first || value > 255 || (p != end && *p != ' ' && *p != '\t'))
            return false;
        *channel = std::uint8_t(value);
    }
    pos = p - begin;
    return true;
}

// A text palette line's colour: our own writer's columns quickly, any other spacing word by word.
std::optional<PaletteEntry> lineColour(QByteArrayView line, qsizetype &pos, QString &problem)
{
    PaletteEntry entry;
    if (quickRgb(line, pos, entry))
        return entry;
    return rgbWords(line, pos, problem);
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
constexpr IndexNames indexNames;

// The static "Index N" when bytes are exactly one of them; a null string otherwise.
QString indexName(QByteArrayView bytes)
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
QString nameText(QByteArrayView bytes)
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

void store(PaletteReadResult &result, const PaletteEntry &entry, QString name = QString())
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

quint16 littleEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    return quint32(littleEndian16(bytes, at)) | quint32(littleEndian16(bytes, at + 2)) << 16;
}

void appendLittleEndian16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void appendLittleEndian32(QByteArray &bytes, quint32 value)
{
    appendLittleEndian16(bytes, quint16(value & 0xFFFF));
    appendLittleEndian16(bytes, quint16(value >> 16));
}

// A name as one line of text: line ends and other control characters but tabs become spaces.
QString oneLine(const QString &text)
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
char *putPadded3(char *out, unsigned value)
{
    out[0] = value >= 100 ? char('0' + value / 100) : ' ';
    out[1] = value >= 10 ? char('0' + value / 10 % 10) : ' ';
    out[2] = char('0' + value % 10);
    return out + 3;
}

char *putNumber(char *out, unsigned value)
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

char *putText(char *out, const char *text, qsizetype size)
{
    std::memcpy(out, text, size_t(size));
    return out + size;
}

// At most this many bytes does putOneLine write for text.
qsizetype oneLineBound(const QString &text)
{
    return 3 * text.size(); // UTF-8 needs at most three bytes for a UTF-16 unit, four for a pair
}

// oneLine(text) in UTF-8; plain ASCII, the usual name, is copied without a string of its own.
char *putOneLine(char *out, const QString &text)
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
QStringView suffixOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return {};
    return QStringView(fileName).sliced(dot + 1);
}

// Only ASCII letters fold to the letters of our extensions, so this is suffix().toLower() == ext.
bool suffixIs(QStringView suffix, QLatin1String extension)
{
    return suffix.compare(extension, Qt::CaseInsensitive) == 0;
}

bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1A\n");
}

bool isGif(const QByteArray &bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

bool isBmp(const QByteArray &bytes)
{
    return bytes.startsWith("BM") && bytes.size() >= 26;
}

bool isRiffPalette(const QByteArray &bytes)
{
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "PAL ";
}

bool isJasc(const QByteArray &bytes)
{
    return stripBom(bytes).startsWith("JASC-PAL");
}

bool isGpl(const QByteArray &bytes)
{
    return stripBom(bytes).startsWith("GIMP Palette");
}

// Text made only of hex colour lines, as far as the first few lines tell.
bool looksLikeHex(const QByteArray &bytes)
{
    const QList<QByteArray> lines = textLines(stripBom(bytes).left(256));
    int colours = 0;
    for (qsizetype i = 0; i + 1 < lines.size() || (i < lines.size() && bytes.size() <= 256); ++i) {
        QByteArray line = lines[i].trimmed();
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
std::optional<QList<QRgb>> gifColourTable(const QByteArray &bytes)
{
    constexpr qsizetype HeaderSize = 13; // signature, version and logical screen descriptor
    if (bytes.size() < HeaderSize)
        return std::nullopt;
    auto table = [&bytes](qsizetype at, quint8 flags) -> std::optional<QList<QRgb>> {
        const int entries = 2 << (flags & 7);
        if (at + 3 * entries > bytes.size())
            return std::nullopt;
        QList<QRgb> colours;
        colours.reserve(entries);
        for (int i = 0; i < entries; ++i)
            colours.append(
                qRgb(quint8(bytes[at + 3 * i]), quint8(bytes[at + 3 * i + 1]), quint8(bytes[at + 3 * i + 2])));
        return colours;
    };
    const quint8 screenFlags = quint8(bytes[10]);
    if (screenFlags & 0x80)
        return table(HeaderSize, screenFlags);

    // No global table: walk the extension blocks up to the first image descriptor.
    qsizetype pos = HeaderSize;
    while (pos < bytes.size()) {
        const quint8 introducer = quint8(bytes[pos]);
        if (introducer == 0x21) { // extension: a label, then sub-blocks up to an empty one
            pos += 2;
            while (pos < bytes.size() && bytes[pos] != 0)
                pos += 1 + quint8(bytes[pos]);
            ++pos;
        } else if (introducer == 0x2C) { // image descriptor: 9 bytes, the last holding the flags
            if (pos + 10 > bytes.size())
                return std::nullopt;
            const quint8 flags = quint8(bytes[pos + 9]);
            if (!(flags & 0x80))
                return std::nullopt;
            return table(pos + 10, flags);
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// An indexed BMP's colour table as the file stores it. Qt's reader reorders a one-bit table, which
// swaps the two colours of a palette.
std::optional<QList<QRgb>> bmpColourTable(const QByteArray &bytes)
{
    constexpr qsizetype FileHeaderSize = 14;
    if (bytes.size() < FileHeaderSize + 12)
        return std::nullopt;
    const quint32 infoSize = littleEndian32(bytes, FileHeaderSize);
    const bool core = infoSize == 12; // the oldest header: 16-bit sizes and 3-byte table entries
    if (!core && (infoSize < 40 || FileHeaderSize + qsizetype(infoSize) > bytes.size()))
        return std::nullopt;
    const int bitCount = littleEndian16(bytes, FileHeaderSize + (core ? 10 : 14));
    if (bitCount != 1 && bitCount != 2 && bitCount != 4 && bitCount != 8)
        return std::nullopt;
    const quint32 used = core ? 0 : littleEndian32(bytes, FileHeaderSize + 32);
    const qsizetype entries = used > 0 && used <= quint32(1) << bitCount ? qsizetype(used)
                                                                         : qsizetype(1) << bitCount;
    const qsizetype entrySize = core ? 3 : 4;
    qsizetype at = FileHeaderSize + infoSize;
    // A 40-byte header with bit-field compression keeps three masks before the table.
    if (infoSize == 40 && littleEndian32(bytes, FileHeaderSize + 16) == 3)
        at += 12;
    if (at + entries * entrySize > bytes.size())
        return std::nullopt;
    QList<QRgb> colours;
    colours.reserve(entries);
    for (qsizetype i = 0; i < entries; ++i) {
        const qsizetype e = at + i * entrySize; // blue, green, red
        colours.append(qRgb(quint8(bytes[e + 2]), quint8(bytes[e + 1]), quint8(bytes[e])));
    }
    return colours;
}

PaletteReadResult fromColourTable(const QList<QRgb> &table, const QString &fileName)
{
    PaletteReadResult result;
    for (QRgb colour : table)
        store(result, {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour))});
    return result.count > 0 ? result : noColours(fileName);
}

// The distinct colours of a true-colour picture in reading order; all of them are counted.
PaletteReadResult fromPixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    PaletteReadResult result;
    // A large picture can hold millions of colours: a bit for every possible colour is cheaper than
    // a hash then, a set cheaper for the small pictures palettes usually are.
    const bool large = qint64(image.width()) * image.height() > 65536;
    std::vector<bool> seenBits(large ? std::size_t(1) << 24 : 0);
    QSet<QRgb> seenSet;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = line[x] & 0xFFFFFF;
            if (large) {
                if (seenBits[colour])
                    continue;
                seenBits[colour] = true;
            } else {
                if (seenSet.contains(colour))
                    continue;
                seenSet.insert(colour);
            }
            store(result,
                  {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour))});
        }
    }
    return result;
}

PaletteReadResult textTooLarge(const QString &fileName, qint64 size)
{
    return failure(fileName,
                   QCoreApplication::translate("PaletteFormats",
                                               "the file is %1 bytes long; text palettes of more than %2 "
                                               "bytes (1 MB) are not read")
                       .arg(size)
                       .arg(MaxTextPaletteSize));
}

PaletteReadResult tooManyLines(const QString &fileName)
{
    return failure(fileName,
                   QCoreApplication::translate("PaletteFormats",
                                               "the file has more than %1 lines; text palettes of more are "
                                               "not read")
                       .arg(MaxTextPaletteLines));
}

} // namespace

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
    result.count = Palette::Size;
    return result;
}

QByteArray writeGame(const Palette &palette)
{
    return PaletteFile::encode(palette);
}

PaletteReadResult readGpl(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > MaxTextPaletteSize)
        return textTooLarge(fileName, bytes.size());
    LineReader lines(bytes);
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
        const std::optional<PaletteEntry> entry = lineColour(line, pos, problem);
        if (!entry)
            return failure(fileName, problem, lines.number());
        // Only the entries kept get a name: a file of many colours costs no string for the rest.
        store(result,
              *entry,
              result.count < Palette::Size ? nameText(trimmedView(line.sliced(pos))) : QString());
    }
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
    const qsizetype titleBound = std::max(
        {oneLineBound(palette.title), oneLineBound(fallbackName), DefaultTitle.size()});
    qsizetype bound = Head.size() + titleBound + Columns.size() + Palette::Size * LineBound;
    const qsizetype named = std::min(palette.names.size(), qsizetype(Palette::Size));
    for (qsizetype i = 0; i < named; ++i)
        bound += oneLineBound(palette.names.at(i));

    QByteArray bytes(bound, Qt::Uninitialized);
    char *out = bytes.data();
    out = putText(out, Head.data(), Head.size());
    char *const title = out;
    out = putOneLine(out, palette.title);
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
        if (out == name)
            out = putNumber(putText(out, IndexName.data(), IndexName.size()), unsigned(i));
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

PaletteReadResult readJasc(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > MaxTextPaletteSize)
        return textTooLarge(fileName, bytes.size());
    LineReader lines(bytes);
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

PaletteReadResult readRiff(const QByteArray &bytes, const QString &fileName)
{
    if (!isRiffPalette(bytes))
        return failure(
            fileName,
            QCoreApplication::translate("PaletteFormats",
                                        "the file is not a RIFF palette (no \"RIFF\" and \"PAL \" header)"));
    // Chunks follow the form type, each an id, a little-endian size and its data padded to an even size.
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = littleEndian32(bytes, pos + 4);
        const qsizetype data = pos + 8;
        if (id != "data") {
            pos = data + qsizetype(size) + (size & 1);
            continue;
        }
        if (size < 4 || qint64(size) > bytes.size() - data)
            return failure(fileName,
                           QCoreApplication::translate(
                               "PaletteFormats",
                               "the file is truncated: its \"data\" chunk claims %1 bytes, %2 follow")
                               .arg(size)
                               .arg(bytes.size() - data));
        const quint16 version = littleEndian16(bytes, data);
        if (version != 0x0300)
            return failure(fileName,
                           QCoreApplication::translate("PaletteFormats",
                                                       "the palette version is 0x%1, not 0x0300")
                               .arg(version, 4, 16, QLatin1Char('0')));
        const int count = littleEndian16(bytes, data + 2);
        if (count == 0)
            return noColours(fileName);
        if (4 + 4 * qint64(count) > qint64(size))
            return failure(fileName,
                           QCoreApplication::translate(
                               "PaletteFormats",
                               "the file is truncated: %1 colours need %2 bytes of data, the chunk holds %3")
                               .arg(count)
                               .arg(4 + 4 * count)
                               .arg(size));
        PaletteReadResult result;
        for (int i = 0; i < count; ++i) {
            const qsizetype at = data + 4 + 4 * qsizetype(i);
            store(result, {quint8(bytes[at]), quint8(bytes[at + 1]), quint8(bytes[at + 2])});
        }
        return result;
    }
    return failure(fileName, QCoreApplication::translate("PaletteFormats", "the file has no \"data\" chunk"));
}

QByteArray writeRiff(const Palette &palette)
{
    constexpr quint32 DataSize = 4 + 4 * Palette::Size;
    QByteArray bytes = "RIFF";
    appendLittleEndian32(bytes, 4 + 8 + DataSize);
    bytes += "PAL data";
    appendLittleEndian32(bytes, DataSize);
    appendLittleEndian16(bytes, 0x0300);
    appendLittleEndian16(bytes, Palette::Size);
    for (const PaletteEntry &e : palette.entries) {
        bytes.append(char(e.red));
        bytes.append(char(e.green));
        bytes.append(char(e.blue));
        bytes.append('\0');
    }
    return bytes;
}

PaletteReadResult readAct(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() != ActSize && bytes.size() != ActSizeWithCount)
        return failure(fileName,
                       QCoreApplication::translate(
                           "PaletteFormats", "the file is %1 bytes long; a colour table is 768 or 772 bytes")
                           .arg(bytes.size()));
    int count = Palette::Size;
    if (bytes.size() == ActSizeWithCount) {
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

PaletteReadResult readHex(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > MaxTextPaletteSize)
        return textTooLarge(fileName, bytes.size());
    LineReader lines(bytes);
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

PaletteReadResult readImage(const QByteArray &bytes, const QString &fileName)
{
    const char *format = isPng(bytes) ? "png" : isGif(bytes) ? "gif" : isBmp(bytes) ? "bmp" : nullptr;
    if (!format)
        return failure(fileName,
                       QCoreApplication::translate("PaletteFormats",
                                                   "the file is not a PNG, BMP or GIF picture"));

    // Qt decodes a GIF into true colour, losing its colour table: read the table from the file.
    if (isGif(bytes)) {
        if (const std::optional<QList<QRgb>> table = gifColourTable(bytes))
            return fromColourTable(*table, fileName);
    }
    if (isBmp(bytes)) {
        if (const std::optional<QList<QRgb>> table = bmpColourTable(bytes))
            return fromColourTable(*table, fileName);
    }

    const PictureFile::Read read = PictureFile::decode(bytes, fileName, format);
    if (!read.ok())
        return failure(fileName, read.reason);
    const QImage &image = read.image;
    if (image.colorCount() > 0)
        return fromColourTable(image.colorTable(), fileName);
    PaletteReadResult result = fromPixels(image);
    return result.count > 0 ? result : noColours(fileName);
}

QByteArray writeImagePng(const Palette &palette, int cellSize)
{
    cellSize = qBound(1, cellSize, MaxCellSize);
    constexpr int Columns = 16;
    QImage image(Columns * cellSize, Columns * cellSize, QImage::Format_Indexed8);
    QList<QRgb> table;
    table.reserve(Palette::Size);
    for (const PaletteEntry &e : palette.entries)
        table.append(qRgb(e.red, e.green, e.blue));
    image.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = uchar((y / cellSize) * Columns + x / cellSize);
    }
    return encodePicture(std::move(image), "png");
}

QByteArray encodePicture(QImage image, const QByteArray &format)
{
    // A fixed 96 dpi: otherwise the resolution written follows the process's screen (none for the
    // command line), and the window and the command line would write different bytes for one picture.
    image.setDotsPerMeterX(PictureDotsPerMetre);
    image.setDotsPerMeterY(PictureDotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // zlib's level through Qt's quality: 50 (level 4) wrote a 1920 x 1080 remapped photo in 61 ms and
    // 816 KB, the default (level 6) in 157 ms and as many bytes, level 9 in 260 ms.
    if (format == "png")
        writer.setQuality(50);
    if (!writer.write(image))
        return {};
    return bytes;
}

PaletteFormat detectPaletteFormat(const QByteArray &bytes, const QString &fileName)
{
    const QStringView suffix = suffixOf(fileName);
    if (suffixIs(suffix, QLatin1String("gpl")))
        return PaletteFormat::Gpl;
    if (suffixIs(suffix, QLatin1String("act")))
        return PaletteFormat::Act;
    if (suffixIs(suffix, QLatin1String("hex")))
        return PaletteFormat::Hex;
    if (suffixIs(suffix, QLatin1String("png")) || suffixIs(suffix, QLatin1String("bmp"))
        || suffixIs(suffix, QLatin1String("gif")))
        return PaletteFormat::Image;
    if (suffixIs(suffix, QLatin1String("dat")) && bytes.size() == GameSize)
        return PaletteFormat::Game;

    // The content decides: marks at the start first, then the lengths only one format has.
    if (isRiffPalette(bytes))
        return PaletteFormat::Riff;
    if (isJasc(bytes))
        return PaletteFormat::Jasc;
    if (isGpl(bytes))
        return PaletteFormat::Gpl;
    if (isPng(bytes) || isGif(bytes) || isBmp(bytes))
        return PaletteFormat::Image;
    if (suffixIs(suffix, QLatin1String("dat")))
        return PaletteFormat::Game; // its reader says the length is wrong
    if (suffixIs(suffix, QLatin1String("pal")))
        return bytes.startsWith("RIFF") ? PaletteFormat::Riff : PaletteFormat::Jasc;
    // Text before lengths: 128 lines of "#rrggbb" are 1024 bytes, 96 of them 768.
    if (looksLikeHex(bytes))
        return PaletteFormat::Hex;
    if (bytes.size() == GameSize)
        return PaletteFormat::Game;
    if (bytes.size() == ActSize || bytes.size() == ActSizeWithCount)
        return PaletteFormat::Act;
    return PaletteFormat::Unknown;
}

PaletteFormat paletteFormatForWriting(const QString &fileName)
{
    const QStringView suffix = suffixOf(fileName);
    if (suffixIs(suffix, QLatin1String("dat")))
        return PaletteFormat::Game;
    if (suffixIs(suffix, QLatin1String("gpl")))
        return PaletteFormat::Gpl;
    if (suffixIs(suffix, QLatin1String("pal")))
        return PaletteFormat::Jasc;
    if (suffixIs(suffix, QLatin1String("act")))
        return PaletteFormat::Act;
    if (suffixIs(suffix, QLatin1String("hex")))
        return PaletteFormat::Hex;
    if (suffixIs(suffix, QLatin1String("png")))
        return PaletteFormat::Image;
    return PaletteFormat::Unknown;
}

PaletteReadResult readPalette(const QByteArray &bytes, const QString &fileName)
{
    switch (detectPaletteFormat(bytes, fileName)) {
    case PaletteFormat::Game:
        return readGame(bytes, fileName);
    case PaletteFormat::Gpl:
        return readGpl(bytes, fileName);
    case PaletteFormat::Jasc:
        return readJasc(bytes, fileName);
    case PaletteFormat::Riff:
        return readRiff(bytes, fileName);
    case PaletteFormat::Act:
        return readAct(bytes, fileName);
    case PaletteFormat::Hex:
        return readHex(bytes, fileName);
    case PaletteFormat::Image:
        return readImage(bytes, fileName);
    case PaletteFormat::Unknown:
        break;
    }
    return failure(fileName,
                   QCoreApplication::translate("PaletteFormats",
                                               "the file is not a palette in any format this program reads"));
}

QByteArray writePalette(const Palette &palette, PaletteFormat format, const QString &path)
{
    switch (format) {
    case PaletteFormat::Game:
        return writeGame(palette);
    case PaletteFormat::Gpl:
        return writeGpl(palette, PosixName::shown(QFileInfo(path).completeBaseName()));
    case PaletteFormat::Jasc:
        return writeJasc(palette);
    case PaletteFormat::Riff:
        return writeRiff(palette);
    case PaletteFormat::Act:
        return writeAct(palette);
    case PaletteFormat::Hex:
        return writeHex(palette);
    case PaletteFormat::Image:
        return writeImagePng(palette);
    case PaletteFormat::Unknown:
        break;
    }
    return {};
}

QString paletteFormatName(PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Game:
        return QCoreApplication::translate("PaletteFormats", "Terravane palette");
    case PaletteFormat::Gpl:
        return QCoreApplication::translate("PaletteFormats", "GIMP palette");
    case PaletteFormat::Jasc:
        return QCoreApplication::translate("PaletteFormats", "JASC palette");
    case PaletteFormat::Riff:
        return QCoreApplication::translate("PaletteFormats", "RIFF palette");
    case PaletteFormat::Act:
        return QCoreApplication::translate("PaletteFormats", "Adobe colour table");
    case PaletteFormat::Hex:
        return QCoreApplication::translate("PaletteFormats", "Hex colour list");
    case PaletteFormat::Image:
        return QCoreApplication::translate("PaletteFormats", "Picture");
    case PaletteFormat::Unknown:
        break;
    }
    return {};
}

QString paletteFormatExtension(PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Game:
        return QStringLiteral("dat");
    case PaletteFormat::Gpl:
        return QStringLiteral("gpl");
    case PaletteFormat::Jasc:
    case PaletteFormat::Riff:
        return QStringLiteral("pal");
    case PaletteFormat::Act:
        return QStringLiteral("act");
    case PaletteFormat::Hex:
        return QStringLiteral("hex");
    case PaletteFormat::Image:
        return QStringLiteral("png");
    case PaletteFormat::Unknown:
        break;
    }
    return {};
}

QStringList paletteFormatPatterns(PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Game:
        return {QStringLiteral("*.dat")};
    case PaletteFormat::Image:
        return {QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.gif")};
    case PaletteFormat::Unknown:
        return {};
    default:
        return {QStringLiteral("*.") + paletteFormatExtension(format)};
    }
}

QList<PaletteFormat> paletteFormats()
{
    return {PaletteFormat::Game,
            PaletteFormat::Gpl,
            PaletteFormat::Jasc,
            PaletteFormat::Riff,
            PaletteFormat::Act,
            PaletteFormat::Hex,
            PaletteFormat::Image};
}

namespace {

bool isTextFormat(PaletteFormat format)
{
    return format == PaletteFormat::Gpl || format == PaletteFormat::Jasc || format == PaletteFormat::Hex;
}

// The whole of a regular file of at most MaxPaletteFileSize bytes, or the reason it cannot be had.
// Only a regular file is read: a FIFO or a device would block or never end. A file that its first
// kilobytes show to be a text palette is not read past them when larger than MaxTextPaletteSize;
// tooLargeText then holds its size and textFormat the format they show.
QString readWholeFile(const QString &path, QByteArray &bytes, qint64 &tooLargeText, PaletteFormat &textFormat)
{
    if (!PosixName::isFile(path)) {
        const QString what = PosixName::whatItIs(path);
        return what.isEmpty()
                   ? QCoreApplication::translate("PaletteFormats",
                                                 "the file does not exist or is not a regular file")
                   : QCoreApplication::translate("PaletteFormats", "it is %1, not a regular file").arg(what);
    }
    // By its bytes: QFile would take the name as UTF-8 and miss a file whose name is not.
    QFile file;
    if (!PosixName::openForReading(file, path))
        return QCoreApplication::translate("PaletteFormats", "the file cannot be opened (%1)")
            .arg(qt_error_string(errno));
    // The size of the file opened, not of whatever the name led to a moment before.
    const qint64 size = file.size();
    if (size > MaxPaletteFileSize)
        return QCoreApplication::translate(
                   "PaletteFormats", "the file is %1 bytes long; palettes of more than %2 bytes are not read")
            .arg(size)
            .arg(MaxPaletteFileSize);
    const qint64 limit = MaxPaletteFileSize;
    if (size > MaxTextPaletteSize) {
        constexpr qint64 Head = 4096;
        textFormat = detectPaletteFormat(file.peek(Head), path);
        if (isTextFormat(textFormat)) {
            tooLargeText = size;
            return {};
        }
    }
    // One byte more than the file holds, so a file that grows meanwhile is noticed.
    bytes = file.read(std::min(size, limit) + 1);
    while (file.error() == QFileDevice::NoError && bytes.size() > size && bytes.size() <= limit) {
        const QByteArray more = file.read(limit + 1 - bytes.size());
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError)
        return QCoreApplication::translate("PaletteFormats", "the file cannot be read (%1)")
            .arg(file.errorString());
    if (bytes.size() > limit)
        return QCoreApplication::translate("PaletteFormats", "the file grew past %1 bytes while it was read")
            .arg(limit);
    return {};
}

} // namespace

PaletteReadResult readPaletteFile(const QString &path, PaletteFormat *format)
{
    QByteArray bytes;
    qint64 tooLargeText = 0;
    PaletteFormat textFormat = PaletteFormat::Unknown;
    const QString problem = readWholeFile(path, bytes, tooLargeText, textFormat);
    if (!problem.isEmpty())
        return failure(path, problem);
    if (tooLargeText > 0)
        return textTooLarge(path, tooLargeText);
    const PaletteFormat detected = detectPaletteFormat(bytes, path);
    if (format)
        *format = detected;
    return readPalette(bytes, path);
}

PaletteFormat detectPaletteFileFormat(const QString &path)
{
    QByteArray bytes;
    qint64 tooLargeText = 0;
    PaletteFormat textFormat = PaletteFormat::Unknown;
    if (!readWholeFile(path, bytes, tooLargeText, textFormat).isEmpty())
        return PaletteFormat::Unknown;
    return tooLargeText > 0 ? textFormat : detectPaletteFormat(bytes, path);
}
