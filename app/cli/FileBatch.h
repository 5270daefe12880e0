#pragma once

#include "FileFormats.h"
#include "base/SafeSave.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Running one command over many palette files: the arguments expanded into files (a folder gives its
// palettes, its subfolders too with -r), the work spread over threads, each file's messages printed
// in the order of the files, and a progress line on a terminal when the run is long. SIGINT and
// SIGTERM let the files in hand finish and start no more.
namespace FileBatch {

struct Input
{
    QString path;     // as found: the argument, or the folder argument joined with the relative path
    QString relative; // the path below the folder argument, or the file's name for a file argument
};

struct Inputs
{
    QList<Input> files;
    QStringList errors; // arguments that are neither a file nor a folder, each a message
    int skipped = 0;    // files in folder arguments that are no palette by their name
};

// A folder gives the game's palettes (PAL*.DAT in any case) and files with an interchange format's
// extension; other files in it are skipped and counted. A file named as an argument is taken
// whatever its name.

Inputs expand(const QStringList &arguments, bool recursive);
// The same for files other than palettes: a folder gives the files `take` accepts; `what` names them
// in the message for a folder without any ("pictures").
Inputs expand(const QStringList &arguments,
              bool recursive,
              const std::function<bool(const QString &)> &take,
              const QString &what);

struct Outcome
{
    bool ok = false;
    QStringList out; // data lines for stdout
    QStringList err; // messages for stderr
};

struct Job
{
    Input input;
    QString output;       // where the job writes, if anywhere
    bool inPlace = false; // the output is the input itself
};

// Makes the folder an output goes into, with those above it; empty when it is there, else the line
// that says it could not be made.
QString makeFolderFor(const QString &output);

// True when two paths name one file: the same device and inode of what the system opens by each
// (a hard link, a symlink, a path through another folder or a link and ".."), or, for two files not
// there yet, the same name in the same folder.
bool sameFile(const QString &a, const QString &b);

// A job's input read by a command that writes a result: where the job writes its input back over
// itself (and is no dry run), hold takes the lock on it first, kept until the result is written.
// Nothing, with the error in outcome, when another program kept the lock or the read failed.
std::optional<FileFormats::ReadResult> readForWriting(const Job &job,
                                                      bool dryRun,
                                                      std::optional<SafeSave::Hold> &hold,
                                                      Outcome &outcome);

struct Totals
{
    int failed = 0;     // jobs that ran and failed
    int notStarted = 0; // jobs a signal stopped before they began
};

// Runs work over the jobs on `threads` threads. Lines are printed as the files finish, in the jobs'
// order. `doing` names the work for the progress line ("converting"). A job that throws (out of
// memory) fails alone. After SIGINT or SIGTERM the jobs in hand finish, no others start.
Totals run(const QList<Job> &jobs,
           int threads,
           const QString &doing,
           const std::function<Outcome(const Job &)> &work);

// The signal that stopped the run (SIGINT, SIGTERM), 0 when none did.
int stopSignal();
// The exit status of a command that returned status: 128 plus the signal when one stopped it.
int exitStatus(int status);

// The closing line of a run: "3 files converted, 1 failed, 2 skipped", and what a signal or
// --dry-run changed about it.
QString summary(
    int succeeded, const QString &done, int failed, const Inputs &inputs, const Totals &totals, bool dryRun);

// "1 file" / "2 files"
QString files(int count);

// Checks that no two jobs write one file and that no job writes a file another job reads; a job
// that would fails with a message in its errors. Returns the jobs that may run.
QList<Job> withoutClashes(const QList<Job> &jobs, QStringList &errors);

} // namespace FileBatch
