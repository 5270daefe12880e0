#pragma once

#include <QString>

// Where the programs find Descriptions.txt and Readme-help.txt.
namespace DataFolder {

// Installed, the data files sit in share/terravane-palette-editor beside the program's bin folder;
// run from the build tree, beside the program. programDir is the folder holding the program file.
// The installed folder wins whenever it exists, so a file missing there is reported by that path.
QString path(const QString &programDir);

} // namespace DataFolder
