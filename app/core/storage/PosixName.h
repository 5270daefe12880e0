#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <QtGlobal>

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

// Small helpers for the storage code that talks to the system by descriptor.
namespace PosixName {

// A path or name as the file system holds it.
inline QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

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
