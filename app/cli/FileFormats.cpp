#include "FileFormats.h"

#include "SafeSave.h"

#include <QFile>
#include <QFileInfo>

namespace FileFormats {
namespace {

// No palette of any format comes near this; a picture may, and anything larger is refused unread.
constexpr qint64 kLargestInput = 64 * 1024 * 1024;

} // namespace

const QList<Format> &all()
{
    static const QList<Format> formats = [] {
        QList<Format> list;
        for (PaletteFormat id : paletteFormats()) {
            QString name;
            switch (id) {
            case PaletteFormat::Jasc:
                name = QStringLiteral("jasc");
                break;
            case PaletteFormat::Riff:
                name = QStringLiteral("riff");
                break;
            default:
                name = paletteFormatExtension(id);
            }
            list << Format{id, name, paletteFormatName(id)};
        }
        return list;
    }();
    return formats;
}

const Format *byName(const QString &name)
{
    for (const Format &f : all())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const Format *byId(PaletteFormat id)
{
    for (const Format &f : all())
        if (f.id == id)
            return &f;
    return nullptr;
}

const Format *forWriting(const QString &path)
{
    return byId(paletteFormatForWriting(path));
}

QString extension(const Format &format)
{
    return paletteFormatExtension(format.id);
}

bool isPaletteName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    for (const Format &f : all())
        for (const QString &pattern : paletteFormatPatterns(f.id))
            if (name.endsWith(pattern.mid(1), Qt::CaseInsensitive))
                return true;
    return false;
}

ReadResult read(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.read.error = path + QStringLiteral(": no such file");
        return result;
    }
    // Never a FIFO or a device, which could block or never end.
    if (!info.isFile()) {
        result.read.error = path + QStringLiteral(": not a file");
        return result;
    }
    if (info.size() > kLargestInput) {
        result.read.error = path + QStringLiteral(": the file is too large to be a palette");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.read.error = path + QStringLiteral(": cannot be read (") + file.errorString() + u')';
        return result;
    }
    const QByteArray bytes = file.read(kLargestInput + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kLargestInput) {
        result.read.error = path + QStringLiteral(": cannot be read (") + file.errorString() + u')';
        return result;
    }
    const PaletteFormat format = detectPaletteFormat(bytes, path);
    result.read = readPalette(bytes, path);
    if (result.read.ok())
        result.format = byId(format);
    return result;
}

QString write(const QString &path, const Palette &palette, const Format &format)
{
    const SafeSave::Result saved = SafeSave::write(path, writePalette(palette, format.id, path));
    switch (saved.status) {
    case SafeSave::Status::Ok:
        return {};
    case SafeSave::Status::ReadOnly:
        return path + QStringLiteral(": not written: the file is read-only");
    case SafeSave::Status::NotAFile:
        return path + QStringLiteral(": not written: not a file");
    case SafeSave::Status::Failed:
        break;
    }
    const QString cause = saved.errorText();
    return path + QStringLiteral(": not written: ")
           + (cause.isEmpty() ? QStringLiteral("the write failed") : cause);
}

QString countNote(const QString &path, int count)
{
    if (count == Palette::Size)
        return {};
    if (count > Palette::Size)
        return QStringLiteral("%1: %2 colours; the first 256 are taken").arg(path).arg(count);
    return QStringLiteral("%1: %2 colours, taken into entries 0 to %3; entries %4 to 255 are black")
        .arg(path)
        .arg(count)
        .arg(count - 1)
        .arg(count);
}

} // namespace FileFormats
