/*
 * Keeps a menu in step with the stored list of recent palettes by rebuilding its items after each
 * change and whenever it is about to open. Choosing an item emits the stored path, not the
 * shortened caption.
 */
#include "RecentMenu.h"

#include "base/PosixName.h"
#include "storage/RecentFiles.h"

#include <QDir>

RecentMenu::RecentMenu(RecentFiles &files, QWidget *parent)
    : QMenu(parent)
    , m_files(files)
{
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::refill);
    // Filled once here because a disabled menu cannot be opened, and so would not get to refill
    // itself.
    refill();
}

void RecentMenu::add(const QString &path)
{
    m_files.add(path);
    refill();
}

void RecentMenu::remove(const QString &path)
{
    m_files.remove(path);
    refill();
}

QString RecentMenu::caption(const QString &path)
{
    // The menu never fills the screen.
    constexpr qsizetype MaxChars = 80;
    QString shown;
    for (const QChar c : QDir::toNativeSeparators(PosixName::shown(path))) {
        if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    // A text of 100 characters becomes 39, an ellipsis and the last 40. The cut comes before '&'
    // is doubled, so it cannot split a pair.
    if (shown.size() > MaxChars)
        shown = shown.left(MaxChars / 2 - 1) + QChar(0x2026) + shown.right(MaxChars / 2);
    return shown.replace(u'&', QStringLiteral("&&"));
}

void RecentMenu::refill()
{
    clear();
    const QStringList files = m_files.files();
    for (int i = 0; i < files.size(); ++i) {
        // The caption goes in last, so a "%1" within a path is not taken for a placeholder.
        QAction *item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption(files[i])));
        item->setObjectName(QStringLiteral("mnuRecent%1").arg(i));
        item->setToolTip(QDir::toNativeSeparators(PosixName::shown(files[i])));
        connect(item, &QAction::triggered, this, [this, path = files[i]] { emit chosen(path); });
    }
    addSeparator();
    QAction *clearList = addAction(tr("&Clear List"));
    clearList->setObjectName(QStringLiteral("mnuRecentClear"));
    connect(clearList, &QAction::triggered, this, [this] {
        m_files.clear();
        refill();
    });
    menuAction()->setEnabled(!files.isEmpty());
}
