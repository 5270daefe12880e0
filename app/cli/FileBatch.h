#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Running one command over many palette files: the arguments expanded into files (a folder gives its
// palettes, its subfolders too with -r), the work spread over threads, each file's messages printed
// in the order of the files, and a progress line on a terminal when the run is long.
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
};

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
    QString output; // where the job writes, if anywhere
};

// Runs work over the jobs on `threads` threads and returns how many failed. Lines are printed as
// the files finish, in the jobs' order. `doing` names the work for the progress line ("converting").
int run(const QList<Job> &jobs,
        int threads,
        const QString &doing,
        const std::function<Outcome(const Job &)> &work);

// "1 file" / "2 files"
QString files(int count);

// Checks that no two jobs write one file and that no job writes a file another job reads; a job
// that would fails with a message in its errors. Returns the jobs that may run.
QList<Job> withoutClashes(const QList<Job> &jobs, QStringList &errors);

} // namespace FileBatch
