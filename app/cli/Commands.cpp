/*
 * Finds the command named by the first argument and runs it with the rest. The table behind all()
 * is built from CommandList.h, and both the help and the lookup in run walk it, so a command
 * registered there appears in both. The program's own help and version options are handled before
 * the lookup.
 */
#include "Commands.h"

#include "CommandLine.h"
#include "FileBatch.h"

#include <QCoreApplication>

namespace Commands {
namespace {

void printHelp()
{
    QString text = QStringLiteral("Usage: terravane-palette COMMAND [options] [arguments]\n\n"
                                  "Works on Terravane palettes from the command line, as the editor's "
                                  "window would.\n\nCommands:\n");
    for (const Command &c : all())
        text += QStringLiteral("  %1  %2\n").arg(c.name, -8).arg(c.summary);
    text += QStringLiteral("\n'terravane-palette COMMAND --help' describes a command's options.\n"
                           "Options: -h, --help; -v, --version.");
    CommandLine::out(text);
}

} // namespace

const QList<Command> &all()
{
    // Each line of the list becomes a name, a summary and the address of the function of that name
    // in this namespace.
    static const QList<Command> commands = {
#define TPE_COMMAND(name, summary) {QStringLiteral(#name), QStringLiteral(summary), &(name)},
#include "CommandList.h"
#undef TPE_COMMAND
    };
    return commands;
}

int run(QStringList args)
{
    // No arguments prints the help too, but as an error: takeFirst below needs at least one.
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
    for (const Command &c : all())
        if (c.name == name)
            return FileBatch::exitStatus(c.run(args)); // 130 or 143 after Ctrl+C or a kill
    return CommandLine::usageError(QString(), QStringLiteral("no command '") + name + u'\'');
}

} // namespace Commands
