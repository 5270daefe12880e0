/*
 * Keeps one table of the palette formats and answers questions against it: which format a name, an
 * id or a path stands for, and whether a file that was read may be written back. The table is
 * built once from the core's codecs, and the lookups return pointers into it. read() hands over
 * such a pointer beside the palette, and the in-place checks use it, so they need a read that
 * succeeded. readyToWrite() joins the checks and does no writing itself.
 */
#include "FileFormats.h"

#include "base/SafeSave.h"

#include <QFile>
#include <QFileInfo>

namespace FileFormats {

const QList<Format> &all()
{
    // Built on first use and not changed afterwards, so the pointers that byName() and byId()
    // return into it stay valid while the program runs.
    static const QList<Format> formats = [] {
        QList<Format> list;
        for (PaletteFormat id : paletteFormats())
            list << Format{id, QString::fromLatin1(paletteCodec(id)->cliName), paletteFormatName(id)};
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

bool isFolderPalette(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1String("PAL"), Qt::CaseInsensitive)
        && name.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
        return true;
    for (const Format &f : all()) {
        // The game's files are settled by the PAL*.DAT test above; its own patterns are left out
        // so that they cannot let in another .DAT.
        if (f.id == PaletteFormat::Game)
            continue;
        // mid(1) drops the star, so a pattern like *.abc is compared as .abc against the end of
        // the name.
        for (const QString &pattern : paletteFormatPatterns(f.id))
            if (name.endsWith(pattern.mid(1), Qt::CaseInsensitive))
                return true;
    }
    return false;
}

ReadResult read(const QString &path)
{
    ReadResult result;
    PaletteFormat format = PaletteFormat::Unknown;
    result.read = readPaletteFile(path, &format);
    // After a failed read the format stays nullptr, so callers test read.ok() before they use it.
    if (result.read.ok())
        result.format = byId(format);
    return result;
}

FileResult write(const QString &path, const Palette &palette, const Format &format)
{
    return FileResult::written(FileResult::Operation::Write,
                               path,
                               SafeSave::write(path, writePalette(palette, format.id, path)));
}

// file.format is used without a null test, so the file must have been read successfully.
QString inPlaceRefusal(const QString &path, const ReadResult &file, const Format &written)
{
    // Written back, a picture would become a grid of its colours and a file of 16 colours one of 256.
    if (file.format->id == PaletteFormat::Image)
        return path
               + QStringLiteral(
                   ": not changed in place: a picture would be written as a palette image; give -o");
    if (file.read.count != Palette::Size)
        return path
               + QStringLiteral(": not changed in place: it holds %1 colours and would be written with 256; "
                                "give -o")
                     .arg(file.read.count);
    if (written.id != file.format->id)
        return path
               + QStringLiteral(": not changed in place: it is a %1 and would be written as a %2; give -o")
                     .arg(file.format->description, written.description);
    return {};
}

QString countNote(const QString &path, int count)
{
    if (count == Palette::Size)
        return {};
    if (count > Palette::Size)
        return QStringLiteral("%1: %2 colours; the first 256 are taken").arg(path).arg(count);
    // For 16 colours this says entries 0 to 15 are taken and entries 16 to 255 are black.
    return QStringLiteral("%1: %2 colours, taken into entries 0 to %3; entries %4 to 255 are black")
        .arg(path)
        .arg(count)
        .arg(count - 1)
        .arg(count);
}

bool readyToWrite(
    const QString &path, bool inPlace, const ReadResult &file, const Format &format, QStringList &err)
{
    if (inPlace) {
        // A refusal returns before the colour count is looked at, so a refused file gets one
        // message; the note alone does not stop the write.
        if (const QString refusal = inPlaceRefusal(path, file, format); !refusal.isEmpty()) {
            err << refusal;
            return false;
        }
    }
    if (const QString note = countNote(path, file.read.count); !note.isEmpty())
        err << note;
    return true;
}

} // namespace FileFormats
