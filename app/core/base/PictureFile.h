#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reading pictures from outside: the one way in for Preview Picture, Remap, Colours from Picture and
// the palettes taken from pictures, with one set of limits. Files are opened by their bytes
// (PosixName), the format comes from the content and, where the content does not tell (TGA has no
// magic), from the name's extension; a picture cut short, too large, or too much for the memory at
// hand is an error naming the file, never a picture of whatever the decoder made of it.
namespace PictureFile {

// Pictures larger than this on a side, or of more pixels, are refused from their header, before
// they are decoded.
constexpr int MaxSide = 32768;
constexpr qint64 MaxPixels = qint64(1) << 27;
// Files are read whole (the checks for a picture cut short walk their blocks); a larger one is
// refused unread.
constexpr qint64 MaxFileBytes = qint64(1) << 30;

enum class Problem {
    None,
    NoFile,     // nothing at the name
    NotAFile,   // a folder, a FIFO, a device...
    CannotOpen, // the system refused to open or read it
    TooLarge,   // past MaxSide or MaxPixels, or a file past MaxFileBytes
    CutShort,   // the file ends before the picture does
    TgaVariant, // a TGA Qt's reader does not take (RLE, no 2.0 footer, colour-mapped)
    NoMemory,   // the decoded picture does not fit in the memory at hand
    Unreadable, // no picture Qt reads, or damaged
};

bool tooLarge(const QSize &size);

// The format Qt's reader is given for these bytes: the content's where a signature tells it, else
// the name's extension's where a reader takes that format, else Qt's own guess. Empty when none.
QByteArray formatOf(const QByteArray &bytes, const QString &name);

struct Loaded
{
    QByteArray bytes;
    QString error; // names the file; empty on success
    Problem problem = Problem::None;
    bool ok() const { return error.isEmpty(); }
};
// The file's bytes, opened by the name's bytes, never waiting on a FIFO.
Loaded load(const QString &path);

struct Read
{
    QImage image;      // as the decoder gives it: an indexed picture stays indexed
    QByteArray format; // "png", "tga"...
    QString error;     // a sentence naming the file, empty on success
    QString reason;    // the cause alone, without the name or a full stop ("the file is cut short")
    Problem problem = Problem::None;
    bool ok() const { return error.isEmpty(); }
};
// Decodes bytes read from the file `name` (for the messages and the extension). format: the one to
// use, or empty for formatOf's. as: the pixel format wanted, Format_Invalid for the decoder's own; a
// conversion that finds no memory is an error as a decoder's is.
Read decode(const QByteArray &bytes,
            const QString &name,
            const QByteArray &format = {},
            QImage::Format as = QImage::Format_Invalid);
// load() and decode().
Read read(const QString &path, QImage::Format as = QImage::Format_Invalid);

// The error of a picture that does not fit in the memory at hand, for the steps after reading.
Read noMemory(const QString &name, const QSize &size);

struct Header
{
    QByteArray format; // empty when no reader knows the file
    QSize size;        // invalid when the header does not tell
    qint64 fileBytes = 0;
    QString error; // why the picture will not be read (no file, too large), naming it; or empty
    Problem problem = Problem::None;
};
// What the file's header says, reading no more of it than the header.
Header header(const QString &path);

// The bytes a decoded picture of this size takes as 32-bit pixels.
qint64 decodedBytes(const QSize &size);

} // namespace PictureFile
