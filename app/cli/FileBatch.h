#pragma once

#include "FileFormats.h"
#include "base/SafeSave.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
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
    QStringList out;      // data lines for stdout
    QStringList err;      // messages for stderr
    bool stopped = false; // a signal stopped it in the middle, and it wrote nothing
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
    int stopped = 0;    // jobs a signal stopped in the middle, which wrote nothing
};

// The memory the jobs of a run may hold at once: a quarter of the machine's, at least 1 GB. Jobs
// say what they will take (a picture's decoded size, from its header) through MemoryHold, and wait
// while the others hold too much of it.
qint64 memoryBudget();
// For tests: a budget of bytes instead of the machine's; 0 for the machine's again.
void setMemoryBudget(qint64 bytes);

class MemoryHold
{
public:
    // Waits until bytes fit in the budget beside what the run's other jobs hold (at once when
    // nothing else is held), then holds them until destroyed. Refused without waiting when bytes
    // pass the whole budget; given up when a stop signal comes while waiting.
    explicit MemoryHold(qint64 bytes);
    ~MemoryHold();
    MemoryHold(const MemoryHold &) = delete;
    MemoryHold &operator=(const MemoryHold &) = delete;

    bool held() const { return m_held; }
    bool tooLarge() const { return m_tooLarge; } // more than the whole budget

private:
    qint64 m_bytes = 0;
    bool m_held = false;
    bool m_tooLarge = false;
};
// What a job says of a picture larger than the whole budget.
QString overBudgetText(const QString &path, const QSize &size, qint64 bytes);
// The most bytes held at once since the last call, and starts counting again (for tests).
qint64 takePeakHeld();

// Runs work over the jobs on `threads` threads. Lines are printed as the files finish, in the jobs'
// order. `doing` names the work for the progress line ("converting"). A job that throws (out of
// memory) fails alone. After SIGINT or SIGTERM the jobs in hand finish, no others start.
Totals run(const QList<Job> &jobs,
           int threads,
           const QString &doing,
           const std::function<Outcome(const Job &)> &work);

// The signal that stopped the run (SIGINT, SIGTERM), 0 when none did.
int stopSignal();
// True from the stop signal on, for work that looks at it as it goes (Remap::Options::cancel).
const std::atomic<bool> *stopFlag();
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
