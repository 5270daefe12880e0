#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The palettes last opened or saved, newest first, kept between runs in the user's settings. Every
// change is read and written at once, so programs running side by side keep one list.
class RecentFiles
{
public:
    static constexpr int MaxCount = 8;

    // settings: where the list lives; it must outlive this object.
    explicit RecentFiles(QSettings &settings);

    QStringList files() const;
    // Puts path first, dropping an older place of it and whatever falls past MaxCount.
    void add(const QString &path);
    void remove(const QString &path);
    void clear();

private:
    void write(const QStringList &files);

    QSettings &m_settings;
};
