/*
 * Picks the language variant of a data file, falling back to the English one. The language is
 * process-wide state that setLanguage() changes for later lookups.
 */
#include "base/DataFiles.h"

#include <QFileInfo>

namespace DataFiles {

namespace {

QString &currentLanguage()
{
    static QString language;
    return language;
}

} // namespace

void setLanguage(const QString &language)
{
    currentLanguage() = language;
}

QString language()
{
    return currentLanguage();
}

QString localised(const QString &programDir, const QString &fileName)
{
    QString english = programDir + u'/' + fileName;
    if (currentLanguage().isEmpty())
        return english;
    const QFileInfo name(fileName);
    // With "de", Readme-help.txt becomes Readme-help_de.txt; completeBaseName() keeps earlier dots
    // in the name.
    const QString translated = programDir + u'/' + name.completeBaseName() + u'_' + currentLanguage() + u'.'
                               + name.suffix();
    return QFileInfo(translated).isFile() ? translated : english;
}

} // namespace DataFiles
