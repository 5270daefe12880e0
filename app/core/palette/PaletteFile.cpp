/*
 * Reads, writes and stamps the game's palette file. read checks the file's kind and length before
 * it opens it and hands the bytes to decode; writing a palette goes through encode and then
 * SafeSave. Failures come back as a status or an empty optional.
 */
#include "palette/PaletteFile.h"

#include "base/PosixName.h"
#include "base/SafeSave.h"

#include <QFile>

#include <sys/stat.h>

namespace PaletteFile {

// decode's loop bounds and encode's output length both depend on this equality.
static_assert(Size == qint64(Palette::Size) * BytesPerEntry);

ReadResult read(const QString &path)
{
    ReadResult result;
    struct stat st
    {};
    // The kind is checked before opening, because opening a FIFO could block. These early returns
    // leave the status at its default, Failed.
    if (path.isEmpty() || !PosixName::statOf(path, st) || !S_ISREG(st.st_mode))
        return result;
    if (qint64(st.st_size) != Size) {
        result.status = ReadResult::Status::WrongLength;
        result.length = qint64(st.st_size);
        return result;
    }
    QFile file;
    if (!PosixName::openForReading(file, path))
        return result;
    // Read one byte more than needed, so a file that grew since its length was taken is noticed.
    QByteArray bytes = file.read(Size + 1);
    if (file.error() != QFileDevice::NoError)
        return result;
    // Catches a file that changed after the stat: a shrunken one gives fewer bytes and a grown one
    // gives 1025, so length here is the count read.
    if (bytes.size() != Size) {
        result.status = ReadResult::Status::WrongLength;
        result.length = bytes.size();
        return result;
    }
    result.status = ReadResult::Status::Ok;
    // decode returns nothing only for another length, which the check above has ruled out.
    result.palette = *decode(bytes);
    return result;
}

std::optional<Stamp> stamp(const QString &path)
{
    struct stat st
    {};
    if (path.isEmpty() || !PosixName::statOf(path, st))
        return std::nullopt;
    // Seconds are widened to 64 bits before scaling, then the nanoseconds are added: 1.5 s becomes
    // 1500000000.
    return Stamp{qint64(st.st_size),
                 qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 quint64(st.st_dev),
                 quint64(st.st_ino)};
}

QByteArray encode(const Palette &palette)
{
    QByteArray bytes;
    bytes.reserve(Size);
    for (const PaletteEntry &entry : palette.entries) {
        bytes.append(char(entry.red));
        bytes.append(char(entry.green));
        bytes.append(char(entry.blue));
        bytes.append('\0');
    }
    return bytes;
}

std::optional<Palette> decode(const QByteArray &bytes)
{
    if (bytes.size() != Size)
        return std::nullopt;
    Palette palette;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (int i = 0; i < Palette::Size; ++i) {
        // Entry 220 starts at byte 880; its fourth byte is skipped. The unsigned pointer keeps
        // values above 127 from turning negative.
        const unsigned char *entry = data + BytesPerEntry * i;
        palette.entries[i] = {entry[0], entry[1], entry[2]};
    }
    return palette;
}

WriteStatus write(const QString &path, const Palette &palette)
{
    return write(path, encode(palette));
}

WriteStatus write(const QString &path, const QByteArray &bytes)
{
    // Whatever the reason SafeSave gives for not succeeding, the caller sees only Failed.
    return SafeSave::write(path, bytes).ok() ? WriteStatus::Ok : WriteStatus::Failed;
}

} // namespace PaletteFile
