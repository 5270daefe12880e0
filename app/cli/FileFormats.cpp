#include "FileFormats.h"

#include "NumberText.h"
#include "PaletteFile.h"

#include <QFileInfo>

namespace FileFormats {
namespace {

const QString kGame = QStringLiteral("dat");

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

PaletteReadResult readGame(const QString &path)
{
    PaletteReadResult result;
    const PaletteFile::ReadResult file = PaletteFile::read(path);
    if (file.status == PaletteFile::ReadResult::Status::WrongLength) {
        result.error = QStringLiteral("The file length of ") + path + QStringLiteral(" is ")
                       + NumberText::text(file.length)
                       + QStringLiteral(" bytes. This is not a 1024 byte palette file.");
        return result;
    }
    if (file.status != PaletteFile::ReadResult::Status::Ok) {
        result.error = QStringLiteral("Error reading ") + path;
        return result;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.bytes.constData());
    for (int i = 0; i < Palette::Size; ++i)
        result.palette.entries[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]};
    result.count = Palette::Size;
    return result;
}

QByteArray gameBytes(const Palette &palette)
{
    QByteArray bytes;
    bytes.reserve(PaletteFile::Size);
    for (const PaletteEntry &e : palette.entries) {
        bytes.append(char(e.red));
        bytes.append(char(e.green));
        bytes.append(char(e.blue));
        bytes.append('\0');
    }
    return bytes;
}

} // namespace

const QList<Format> &all()
{
    static const QList<Format> formats = {
        {kGame, QStringLiteral("Terravane palette"), {QStringLiteral("dat")}, true},
    };
    return formats;
}

const Format &game()
{
    return all().front();
}

const Format *byName(const QString &name)
{
    for (const Format &f : all())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const Format *forWriting(const QString &path)
{
    const QString suffix = suffixOf(path);
    for (const Format &f : all())
        if (f.writable && f.extensions.contains(suffix))
            return &f;
    return nullptr;
}

bool isPaletteName(const QString &path)
{
    const QString suffix = suffixOf(path);
    for (const Format &f : all())
        if (f.extensions.contains(suffix))
            return true;
    return false;
}

ReadResult read(const QString &path)
{
    ReadResult result;
    result.read = readGame(path);
    if (result.read.ok())
        result.format = &game();
    return result;
}

QString write(const QString &path, const Palette &palette, const Format &format)
{
    Q_UNUSED(format)
    if (PaletteFile::write(path, gameBytes(palette)) != PaletteFile::WriteStatus::Ok)
        return QStringLiteral("Error saving ") + path
               + QStringLiteral(": the file or its folder is read-only or missing, or the disk is full");
    return {};
}

} // namespace FileFormats
