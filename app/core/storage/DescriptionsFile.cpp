#include "DescriptionsFile.h"

#include "NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace DescriptionsFile {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. Undefined bytes map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    // The decoder drops a byte order mark at the start itself; a second one is text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decodeCp1252(bytes);
    return text;
}

QVector<QString> splitLines(const QString &text)
{
    QVector<QString> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

Result parse(const QByteArray &bytes)
{
    Result result;
    const QVector<QString> lines = splitLines(decode(bytes));
    for (const QString &line : lines) {
        const std::optional<std::int16_t> index = NumberText::toInt16(line.left(3));
        if (!index)
            return result;
        if (*index < 0 || *index > 255)
            continue;
        QString text = line.mid(4, MaxTextLength);
        if (text.size() == MaxTextLength && text.back().isHighSurrogate())
            text.chop(1); // never half a character
        result.entries.append({*index, text});
    }
    result.ok = true;
    return result;
}

Result read(const QString &path)
{
    // A folder, a FIFO or a device is not a text file: refuse it rather than block on it.
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    return parse(bytes);
}

} // namespace DescriptionsFile
