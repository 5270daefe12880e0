#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

struct stat;
class QFile;
class QUrl;

// File names as the system holds them, and small helpers for the code that talks to the system by
// name or descriptor.
//
// A Linux file name is any string of bytes; Qt takes file names as UTF-8 and turns bytes that are no
// UTF-8 into U+FFFD, after which the name leads nowhere. Here a name's valid UTF-8 becomes the same
// characters as Qt makes of it, and each byte 0x80..0xFF that is no part of valid UTF-8 becomes the
// lone surrogate U+DC80..U+DCFF, which valid UTF-8 never holds; native() turns those back into their
// bytes. Names that reach the system through these functions keep every byte; QFile, QFileInfo and
// QDir would lose them again.
namespace PosixName {

// A path or name as the file system holds it.
QByteArray native(const QString &name);
// A path or name the file system gave: native(decoded(bytes)) == bytes for every string of bytes.
QString decoded(QByteArrayView bytes);
// The name for a message: each byte that is no UTF-8 shown as \xNN.
QString shown(const QString &name);

// The program's arguments after the first, decoded as names are, from what the application object
// left of argv.
QStringList arguments(int argc, char **argv);
// The file a file: URL names (as a drop or a launcher gives it), its percent-encoded bytes taken as
// they are; QUrl::toLocalFile() would take them as UTF-8. Empty for a URL that names no local file.
QString localFile(const QUrl &url);
// The working folder; Qt's own when the system's cannot be had.
QString currentFolder();
// path made absolute against the working folder, with "." and doubled slashes taken out. ".." stays
// for the system to resolve: after a symlink it leads to the link target's parent, which taking it out
// by text would miss.
QString absolute(const QString &path);
// The folder part of a path as given: everything before the last slash ("." for a bare name, "/"
// for a name at the root). Never cleaned, so ".." keeps leading where the system takes it.
QString folderOf(const QString &path);
// The path with every link and ".." resolved; empty when it does not exist.
QString canonical(const QString &path);

// stat() and lstat() by name; false with errno set when they fail.
bool statOf(const QString &path, struct stat &st);
bool lstatOf(const QString &path, struct stat &st);
bool isFolder(const QString &path);
bool isFile(const QString &path); // a regular file, after links
// What a path leads to that is there but no regular file, for a message that says so: "a folder",
// "a FIFO", "a device", "a socket". Empty for a regular file and for a path that leads nowhere.
QString whatItIs(const QString &path);
// The target a symlink holds; empty with errno set when path is no symlink.
QString linkTarget(const QString &path);
// Makes the folder and the ones above it that are missing; true when it is there afterwards.
bool makeFolders(const QString &path);
// Opens file for reading by path's bytes, without following into a terminal; the file keeps path
// as its name (a reader may go by its extension) and closes the descriptor. False with errno set.
bool openForReading(QFile &file, const QString &path);

// The names in a folder but "." and "..", in the order the system gives them; false with errno set
// when the folder cannot be read.
bool listFolder(const QString &folder, QStringList &names);

// Closes a descriptor on a failure path without losing the errno that failure set.
inline int closeKeepingErrno(int fd)
{
    const int saved = errno;
    const int rc = ::close(fd);
    errno = saved;
    return rc;
}

// Writes all of data at offset, retrying short writes and interrupted calls.
inline bool writeAllAt(int fd, const char *data, qint64 size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

} // namespace PosixName
