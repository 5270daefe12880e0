// terravane-palette: the palette editor's commands on the command line, over many palettes at once.
#include "CommandLine.h"
#include "Commands.h"
#include "base/PosixName.h"
#include "base/SafeSave.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    SafeSave::ignoreFileSizeLimitSignal();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(CommandLine::ProgramName);
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    CommandLine::programDir(); // here, on the main thread, before any job asks for it

    // Not QCoreApplication::arguments(): it takes them as UTF-8 and loses a file name that is not.
    return Commands::run(PosixName::arguments(argc, argv));
}
