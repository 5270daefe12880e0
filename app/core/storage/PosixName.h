#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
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

} // namespace PosixName
