#include "palette/PaletteFormats.h"

#include "base/PosixName.h"
#include "base/TextLines.h"
#include "palette/PaletteFile.h"
#include "palette/codecs/CodecSupport.h"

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

using namespace CodecSupport;

namespace {

QByteArray writeGplFor(const Palette &palette, const QString &path)
{
    return writeGpl(palette, PosixName::shown(QFileInfo(path).completeBaseName()));
}

template<QByteArray (*write)(const Palette &)>
QByteArray ignoringPath(const Palette &palette, const QString &)
{
    return write(palette);
}

QByteArray writeImageFor(const Palette &palette, const QString &)
{
    return writeImagePng(palette);
}

// Every format in the order dialogs list them. A name a dialog shows is translated; the command
// line's name and the patterns never are.
const PaletteCodec kCodecs[] = {
    {PaletteFormat::Game,
     QT_TRANSLATE_NOOP("PaletteFormats", "Terravane palette"),
     "dat",
     "dat",
     {"*.dat"},
     nullptr,
     readGame,
     ignoringPath<writeGame>},
    {PaletteFormat::Gpl,
     QT_TRANSLATE_NOOP("PaletteFormats", "GIMP palette"),
     "gpl",
     "gpl",
     {"*.gpl"},
     isGpl,
     readGpl,
     writeGplFor},
    {PaletteFormat::Jasc,
     QT_TRANSLATE_NOOP("PaletteFormats", "JASC palette"),
     "jasc",
     "pal",
     {"*.pal"},
     isJasc,
     readJasc,
     ignoringPath<writeJasc>},
    {PaletteFormat::Riff,
     QT_TRANSLATE_NOOP("PaletteFormats", "RIFF palette"),
     "riff",
     "pal",
     {"*.pal"},
     isRiffPalette,
     readRiff,
     ignoringPath<writeRiff>},
    {PaletteFormat::Act,
     QT_TRANSLATE_NOOP("PaletteFormats", "Adobe colour table"),
     "act",
     "act",
     {"*.act"},
     nullptr,
     readAct,
     ignoringPath<writeAct>},
    {PaletteFormat::Hex,
     QT_TRANSLATE_NOOP("PaletteFormats", "Hex colour list"),
     "hex",
     "hex",
     {"*.hex"},
     nullptr,
     readHex,
     ignoringPath<writeHex>},
    {PaletteFormat::Image,
     QT_TRANSLATE_NOOP("PaletteFormats", "Picture"),
     "png",
     "png",
     {"*.png", "*.bmp", "*.gif"},
     isPicture,
     readImage,
     writeImageFor},
};

bool matches(const PaletteCodec &codec, QStringView suffix)
{
    for (const char *pattern : codec.patterns)
        if (pattern && suffixIs(suffix, QLatin1String(pattern + 2)))
            return true;
    return false;
}

} // namespace

const PaletteCodec *paletteCodec(PaletteFormat format)
{
    for (const PaletteCodec &codec : kCodecs)
        if (codec.format == format)
            return &codec;
    return nullptr;
}

QList<PaletteFormat> paletteFormats()
{
    QList<PaletteFormat> formats;
    for (const PaletteCodec &codec : kCodecs)
        formats << codec.format;
    return formats;
}

PaletteFormat detectPaletteFormat(const QByteArray &bytes, const QString &fileName)
{
    // An extension that only one format reads decides (".dat" only for a file of 1024 bytes).
    const QStringView suffix = suffixOf(fileName);
    const PaletteCodec *named = nullptr;
    int naming = 0;
    for (const PaletteCodec &codec : kCodecs) {
        if (matches(codec, suffix)) {
            named = &codec;
            ++naming;
        }
    }
    if (naming == 1 && (named->format != PaletteFormat::Game || bytes.size() == GameSize))
        return named->format;

    // The content decides: marks at the start first, then the lengths only one format has.
    for (const PaletteCodec &codec : kCodecs)
        if (codec.marked && codec.marked(bytes))
            return codec.format;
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
    // The first format writing the extension: ".pal" is JASC.
    const QStringView suffix = suffixOf(fileName);
    for (const PaletteCodec &codec : kCodecs)
        if (suffixIs(suffix, QLatin1String(codec.extension)))
            return codec.format;
    return PaletteFormat::Unknown;
}

PaletteReadResult readPalette(const QByteArray &bytes, const QString &fileName)
{
    if (const PaletteCodec *codec = paletteCodec(detectPaletteFormat(bytes, fileName)))
        return codec->read(bytes, fileName);
    return failure(fileName,
                   QCoreApplication::translate("PaletteFormats",
                                               "the file is not a palette in any format this program reads"));
}

QByteArray writePalette(const Palette &palette, PaletteFormat format, const QString &path)
{
    const PaletteCodec *codec = paletteCodec(format);
    return codec ? codec->write(palette, path) : QByteArray();
}

QString paletteFormatName(PaletteFormat format)
{
    const PaletteCodec *codec = paletteCodec(format);
    return codec ? QCoreApplication::translate("PaletteFormats", codec->name) : QString();
}

QString paletteFormatExtension(PaletteFormat format)
{
    const PaletteCodec *codec = paletteCodec(format);
    return codec ? QString::fromLatin1(codec->extension) : QString();
}

QStringList paletteFormatPatterns(PaletteFormat format)
{
    QStringList patterns;
    if (const PaletteCodec *codec = paletteCodec(format))
        for (const char *pattern : codec->patterns)
            if (pattern)
                patterns << QString::fromLatin1(pattern);
    return patterns;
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
