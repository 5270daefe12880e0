#include "storage/RecentFiles.h"

#include "base/PosixName.h"

#include <QSettings>

namespace {
const QString kKey = QStringLiteral("recentPalettes");
const QString kBytes = QStringLiteral("file://");

// The settings file holds UTF-8: a name that is not is kept as a file URL of its bytes, percent-encoded.
QString stored(const QString &path)
{
    const QByteArray bytes = PosixName::native(path);
    if (QString::fromUtf8(bytes) == path)
        return path;
    return kBytes + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

QString fromStored(const QString &entry)
{
    if (!entry.startsWith(kBytes))
        return entry;
    return PosixName::decoded(QByteArray::fromPercentEncoding(entry.mid(kBytes.size()).toLatin1()));
}
} // namespace

RecentFiles::RecentFiles(QSettings &settings)
    : m_settings(settings)
{}

QStringList RecentFiles::files() const
{
    m_settings.sync();
    QStringList files;
    // The settings file is the user's to edit: keep to sane entries whatever it holds.
    for (const QString &entry : m_settings.value(kKey).toStringList()) {
        const QString path = fromStored(entry);
        if (!path.isEmpty() && !files.contains(path) && files.size() < MaxCount)
            files << path;
    }
    return files;
}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList list = files();
    list.removeAll(path);
    list.prepend(path);
    write(list.mid(0, MaxCount));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = files();
    if (list.removeAll(path) > 0)
        write(list);
}

void RecentFiles::clear()
{
    write({});
}

void RecentFiles::write(const QStringList &files)
{
    QStringList entries;
    for (const QString &path : files)
        entries << stored(path);
    m_settings.setValue(kKey, entries);
    m_settings.sync();
}
