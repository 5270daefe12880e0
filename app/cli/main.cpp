// terravane-palette: the palette editor's commands on the command line, over many palettes at once.
#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "base/PosixName.h"
#include "base/SafeSave.h"

#include <QCoreApplication>

namespace {

void printHelp()
{
    QString text = QStringLiteral("Usage: terravane-palette COMMAND [options] [arguments]\n\n"
                                  "Works on Terravane palettes from the command line, as the editor's "
                                  "window would.\n\nCommands:\n");
    for (const Commands::Command &c : Commands::all())
        text += QStringLiteral("  %1  %2\n").arg(c.name, -8).arg(c.summary);
    text += QStringLiteral("\n'terravane-palette COMMAND --help' describes a command's options.\n"
                           "Options: -h, --help; -v, --version.\n");
    std::fputs(text.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    SafeSave::ignoreFileSizeLimitSignal();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(CommandLine::ProgramName);
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    CommandLine::programDir(); // here, on the main thread, before any job asks for it

    // Not QCoreApplication::arguments(): it takes them as UTF-8 and loses a file name that is not.
    QStringList args = PosixName::arguments(argc, argv);
    if (args.isEmpty()) {
        printHelp();
        return CommandLine::ExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("-h") || name == QLatin1String("--help") || name == QLatin1String("help")) {
        printHelp();
        return CommandLine::ExitOk;
    }
    if (name == QLatin1String("-v") || name == QLatin1String("--version")) {
        CommandLine::out(CommandLine::ProgramName + u' ' + QCoreApplication::applicationVersion());
        return CommandLine::ExitOk;
    }
    for (const Commands::Command &c : Commands::all())
        if (c.name == name)
            return FileBatch::exitStatus(c.run(args)); // 130 or 143 after Ctrl+C or a kill
    return CommandLine::usageError(QString(), QStringLiteral("no command '") + name + u'\'');
}
