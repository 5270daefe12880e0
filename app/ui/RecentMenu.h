#pragma once

#include <QMenu>

class RecentFiles;

// File, Recent Palettes: the palettes last opened or saved, newest first, each item "&1 path" with
// the full path as its tooltip, then Clear List. The list is read again each time the menu opens,
// as another copy of the program may have changed it; the menu is disabled while the list is empty.
class RecentMenu : public QMenu
{
    Q_OBJECT

public:
    RecentMenu(RecentFiles &files, QWidget *parent = nullptr);

    // A palette opened or saved goes to the top of the list.
    void add(const QString &path);
    // A palette gone from its place leaves the list.
    void remove(const QString &path);
    void refill();

    // A menu caption for a path: control characters shown escaped (a tab would split the caption
    // into a shortcut column), '&' doubled, and a long path cut in the middle.
    static QString caption(const QString &path);

signals:
    void chosen(const QString &path);

private:
    RecentFiles &m_files;
};
