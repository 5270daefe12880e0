#include "storage/DescriptionsFile.h"

#include "base/DataFiles.h"
#include "base/Dialogs.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "document/PaletteDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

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

// The bytes of a line that can reach a description: its index and separator, a byte order mark, and
// MaxTextLength characters of up to four bytes each.
constexpr qsizetype kMaxLineBytes = 3 + 4 + 4 * MaxTextLength;

// A line cut at kMaxLineBytes loses a UTF-8 sequence the cut split, so the kept bytes decode alike.
void dropSplitSequence(QByteArray &line)
{
    qsizetype lead = line.size() - 1;
    while (lead >= 0 && line.size() - lead < 4 && (uchar(line[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return;
    const uchar b = uchar(line[lead]);
    const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (line.size() - lead < length)
        line.truncate(lead);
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

Result parse(const QByteArray &bytes)
{
    Result result;
    const QString text = decode(bytes);
    StringLines lines(text);
    for (QStringView view; lines.next(view);) {
        const QString line = view.toString();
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

    QByteArray kept; // each line's usable bytes, each ended by LF
    QByteArray line;
    bool cut = false;
    bool afterCr = false;
    int lines = 0;
    auto endLine = [&] {
        if (cut)
            dropSplitSequence(line);
        kept += line;
        kept += '\n';
        line.clear();
        cut = false;
        ++lines;
    };
    constexpr qint64 BlockSize = 64 * 1024;
    QByteArray block(BlockSize, Qt::Uninitialized);
    while (lines < MaxLines) {
        const qint64 got = file.read(block.data(), BlockSize);
        if (got < 0)
            return {};
        if (got == 0)
            break;
        const char *data = block.constData();
        qint64 pos = 0;
        if (afterCr && data[0] == '\n')
            pos = 1; // the LF of a CR LF split between blocks
        afterCr = false;
        while (pos < got && lines < MaxLines) {
            const char *from = data + pos;
            const auto *lf = static_cast<const char *>(std::memchr(from, '\n', size_t(got - pos)));
            const auto *cr = static_cast<const char *>(
                std::memchr(from, '\r', size_t((lf ? lf : data + got) - from)));
            const char *end = cr ? cr : lf;
            const qint64 length = (end ? end : data + got) - from;
            const qint64 room = kMaxLineBytes - line.size();
            line.append(from, qsizetype(std::min(length, room)));
            cut = cut || length > room;
            if (!end) {
                pos = got;
                break;
            }
            pos = end - data + 1;
            if (*end == '\r') {
                if (pos < got && data[pos] == '\n')
                    ++pos;
                else if (pos == got)
                    afterCr = true;
            }
            endLine();
        }
    }
    if (file.error() != QFileDevice::NoError)
        return {};
    // A last line without an ending is kept without one too: a file of a byte order mark alone then
    // reads as the empty file it is, not as one empty line.
    if (!line.isEmpty() && lines < MaxLines) {
        if (cut)
            dropSplitSequence(line);
        kept += line;
    }
    return parse(kept);
}

void startDocument(PaletteDocument &document, Dialogs &dialogs, const QString &programDir)
{
    const QString path = DataFiles::localised(programDir, QStringLiteral("Descriptions.txt"));
    const Result file = read(path);
    QList<PaletteDocument::Description> descriptions;
    descriptions.reserve(file.entries.size());
    for (const Entry &entry : file.entries)
        descriptions.append({entry.index, entry.text});
    document.Load(descriptions, file.ok);
    if (!file.ok)
        dialogs.message(Dialogs::Icon::Warning,
                        PaletteDocument::AppTitle,
                        QCoreApplication::translate("PaletteDocument", "Error reading %1").arg(path));
}

} // namespace DescriptionsFile
