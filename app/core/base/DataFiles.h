#pragma once

#include <QString>

// The data files beside the program (Descriptions.txt, Readme-help.txt) in the language of the
// windows: Descriptions_de.txt where German is shown and the file is there, the English file else.
namespace DataFiles {

// The two-letter language the windows show ("de"); empty for the English files. Set by the editor
// when it installs its translation; the command line leaves it empty and stays English.
void setLanguage(const QString &language);
QString language();

// programDir/fileName with "_<language>" before its extension when that file exists, else
// programDir/fileName.
QString localised(const QString &programDir, const QString &fileName);

} // namespace DataFiles
