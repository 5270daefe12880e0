#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The commands of terravane-palette. Each takes its arguments after the command's name and returns
// the program's exit status.
namespace Commands {

struct Command
{
    QString name;
    QString summary; // one line for the program's help
    int (*run)(const QStringList &args);
};

const QList<Command> &all();

int show(const QStringList &args);
int convert(const QStringList &args);
int replace(const QStringList &args);
int tribes(const QStringList &args);
int gradient(const QStringList &args);
int adjust(const QStringList &args);
int sort(const QStringList &args);
int diff(const QStringList &args);
int check(const QStringList &args);
int remap(const QStringList &args);
int extract(const QStringList &args);

} // namespace Commands
