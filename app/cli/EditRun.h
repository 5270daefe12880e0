#pragma once

#include "CommandLine.h"
#include "DocumentRun.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// What replace and tribes share: palettes in, the window's command run on each through the
// document, and the result written to -o or back in place, never over a file whose command failed.
namespace EditRun {

// The options every edit takes (-r, -j, --dry-run), for CommandLine::Options.
constexpr int SharedOptions = CommandLine::Options::Recursive | CommandLine::Options::Jobs
                              | CommandLine::Options::DryRun;

// -o and --in-place, and the FILE... arguments, added to the parser.
void addOptions(QCommandLineParser &parser);

struct Edit
{
    QString line;      // for stdout, after the file's name
    bool write = true; // false: the command changed nothing worth writing back
};

// Runs the edit over the files the positional arguments give and returns the exit status. An output
// that is its input (the same path, or the same device and inode) is written as --in-place writes,
// with the same refusals.
int run(const CommandLine::Options &options,
        const QString &doing,
        const std::function<Edit(DocumentRun &)> &edit);
// The same over the files named (for commands whose positional arguments hold more than files).
int run(const CommandLine::Options &options,
        const QString &doing,
        const std::function<Edit(DocumentRun &)> &edit,
        const QStringList &arguments);

} // namespace EditRun
