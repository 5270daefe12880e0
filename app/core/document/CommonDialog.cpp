/*
 * Runs the file and colour dialogs through Dialogs and keeps their results in public properties.
 * ShowOpen and ShowSave share showFile, which picks the start folder, translates the filter and
 * writes the answer back. The folder of the last accepted file is remembered by this object and
 * takes precedence over InitDir from then on.
 */
#include "document/CommonDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

bool CommonDialog::ShowOpen()
{
    return showFile(Dialogs::FileMode::Open);
}

bool CommonDialog::ShowSave()
{
    return showFile(Dialogs::FileMode::Save);
}

bool CommonDialog::ShowColor()
{
    const std::optional<std::uint32_t> chosen = m_dialogs.pickColourFrom(DialogTitle, Color);
    if (!chosen)
        return false;
    // Keeps the low 24 bits, the three colour bytes.
    Color = *chosen & 0xFFFFFFu;
    return true;
}

bool CommonDialog::showFile(Dialogs::FileMode mode)
{
    QString startDir = m_lastFolder;
    if (startDir.isEmpty())
        startDir = localFolder(InitDir, QDir::homePath());
    const QString nameFilters = qtNameFilter(Filter);
    const QString chosen = m_dialogs.pickFile(mode, startDir, nameFilters, FileName);
    // Assigned before the cancel check, so a cancelled dialog empties the name.
    FileName = chosen;
    const QString chosenFilter = m_dialogs.chosenNameFilter();
    // indexOf gives -1 for an unknown filter, which the + 1 turns into 0.
    FilterIndex = chosenFilter.isEmpty()
                      ? 0
                      : int(nameFilters.split(QStringLiteral(";;")).indexOf(chosenFilter)) + 1;
    if (chosen.isEmpty())
        return false;
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return true;
}

QString CommonDialog::localFolder(const QString &initDir, const QString &homeDir)
{
    QString dir = initDir;
    dir.replace(u'\\', u'/');
    if (dir.size() >= 2 && dir[1] == u':' && dir[0].isLetter()) {
        // With home /home/u, "C:\Pal" becomes /home/u/.wine/drive_c/Pal.
        const QString wine = homeDir + QStringLiteral("/.wine/drive_") + dir[0].toLower() + dir.mid(2);
        if (QFileInfo(wine).isDir())
            return QDir::cleanPath(wine);
        return homeDir;
    }
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    return homeDir;
}

QString CommonDialog::qtNameFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // A last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(u';', u' ');
        // A description that already has a parenthesis is left alone, and its own text then
        // supplies the pattern.
        if (!description.contains(u'('))
            description += QStringLiteral(" (") + pattern + u')';
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}
