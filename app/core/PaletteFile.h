#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Reading and writing palette files: exactly 1024 bytes, 256 entries of red, green, blue and a
// fourth byte. Free functions returning results; the caller decides what to tell the user.
namespace PaletteFile {

constexpr qint64 Size = 1024;

struct ReadResult
{
    enum class Status { Ok, WrongLength, Failed };
    Status status = Status::Failed;
    qint64 length = 0; // the file's length, for WrongLength
    QByteArray bytes;  // 1024 bytes when Ok
};

// Never blocks on a FIFO or a device: only a regular file (or a link to one) is read.
ReadResult read(const QString &path);

enum class WriteStatus { Ok, Failed };

// Writes the bytes so that the target holds either its old content or exactly the new bytes, never
// a part. A symlink is written through to its target, the target's permissions are kept, and a
// target whose mode grants nobody write permission is refused untouched (root included).
WriteStatus write(const QString &path, const QByteArray &bytes);

} // namespace PaletteFile
