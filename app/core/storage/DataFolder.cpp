#include "storage/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace DataFolder {

QString path(const QString &programDir)
{
    // TPE_DATA_FROM_BIN: the data folder relative to the bin folder, from the install rules.
    const QString installed = QDir::cleanPath(programDir + u'/' + QStringLiteral(TPE_DATA_FROM_BIN));
    return QFileInfo(installed).isDir() ? installed : programDir;
}

} // namespace DataFolder
