#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The commands of terravane-palette, as a library: the program's main only sets up the application and
// calls run(), and the tests call the same functions in their own process. Each command takes its
// arguments after the command's name and returns the program's exit status.
namespace Commands {

struct Command
{
    QString name;
    QString summary; // one line for the program's help
    int (*run)(const QStringList &args);
};

// Every command, in CommandList.h's order.
const QList<Command> &all();

// The whole program: args are the arguments after the program's name ("show", "PAL1.DAT"). Prints the
// help, the version or a usage error itself; the status includes 128 plus a signal that stopped a run.
int run(QStringList args);

#define TPE_COMMAND(name, summary) int name(const QStringList &args);
#include "CommandList.h"
#undef TPE_COMMAND

} // namespace Commands
