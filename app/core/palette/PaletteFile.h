#pragma once

#include "palette/Palette.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The game's palette file: exactly 1024 bytes, 256 entries of red, green, blue and a fourth byte
// that the game ignores (written as 0). Free functions returning results; the caller decides what to
// tell the user. The byte layout lives here and nowhere else.
namespace PaletteFile {

constexpr qint64 Size = 1024;
constexpr int BytesPerEntry = 4;

struct ReadResult
{
    enum class Status { Ok, WrongLength, Failed };
    Status status = Status::Failed;
    qint64 length = 0; // the file's length, for WrongLength
    Palette palette;   // the file's 256 entries when Ok
};

// Never blocks on a FIFO or a device: only a regular file (or a link to one) is read.
ReadResult read(const QString &path);

// The file's bytes of a palette, and the palette in 1024 bytes (nothing for any other length).
QByteArray encode(const Palette &palette);
std::optional<Palette> decode(const QByteArray &bytes);

// What tells that another program wrote a file since we read it: its size, modification time and
// the inode on its device.
struct Stamp
{
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &) const = default;
};
// The stamp of the file path names (through symlinks); nothing when it cannot be looked at.
std::optional<Stamp> stamp(const QString &path);

enum class WriteStatus { Ok, Failed };

// Writes the palette's 1024 bytes through write(path, bytes).
WriteStatus write(const QString &path, const Palette &palette);

// Writes the bytes through SafeSave: the target holds either its old content or exactly the new
// bytes, never a part; links, owner and mode stay, and a read-only target is refused untouched.
WriteStatus write(const QString &path, const QByteArray &bytes);

} // namespace PaletteFile
