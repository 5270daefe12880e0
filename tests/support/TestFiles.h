#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes; "<unreadable>" when it cannot be read, so a missing file never matches the empty
// or any real contents a test expects.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes a file whole; false when it cannot.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}
