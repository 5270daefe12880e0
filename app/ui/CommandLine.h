#pragma once

#include <QString>
#include <QStringList>

// The editor's command line: terravane-palette-editor [FILE], --help, --version.
class CommandLine
{
public:
    struct Result
    {
        // Set when the program ends here (help, version, a bad command line) with this status,
        // after printing out to stdout and err to stderr.
        bool exit = false;
        int exitCode = 0;
        QString out;
        QString err;
        // The palette to open after start-up, as an absolute path; empty for none.
        QString file;
    };

    // arguments as QCoreApplication::arguments() gives them, the program first. A relative FILE is
    // taken from workingDir; a file: URL, as some launchers pass, becomes its local path.
    static Result parse(const QStringList &arguments, const QString &workingDir);
    // The same over argv as the application object left it, from the working folder. Each argument is
    // taken byte for byte, so a file name that is not UTF-8 still leads to its file.
    static Result parse(int argc, char *argv[]);
};
