#include "RecentFiles.h"

#include <QSettings>

namespace {
const QString kKey = QStringLiteral("recentPalettes");
}

RecentFiles::RecentFiles(QSettings &settings)
    : m_settings(settings)
{}

QStringList RecentFiles::files() const
{
    m_settings.sync();
    QStringList files;
    // The settings file is the user's to edit: keep to sane entries whatever it holds.
    for (const QString &path : m_settings.value(kKey).toStringList()) {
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
    m_settings.setValue(kKey, files);
    m_settings.sync();
}
