#pragma once

#include <QByteArray>
#include <QString>

// Writes whole files so that a failure or a kill at any moment leaves the target holding either its
// old content or exactly the new bytes. Every output of the program (Save, Export, the command line)
// goes through here; the caller decides what to tell the user.
//
// A new file, or an existing one that a rename leaves the same in every way but its bytes (one hard
// link, no extended attributes, owner, group and mode bits that the new file can be given), is
// replaced by writing a hidden temporary file beside it and renaming it over the target. Anything
// else is written in place: opened without truncating, written, synced, then cut to length, so links,
// owners and attributes stay as they were. A rename also needs the new file's ACL to equal the old
// one's, and a temporary file that finds the disk full falls back to writing in place.
//
// Two writers of one file take turns: every write of an existing file holds an exclusive flock on it
// (a rename on its temporary name too, which also serves a file not there yet); the second waits a
// moment, then fails as busy. A writer that reads the file first and writes back what it made of it
// takes the lock before reading, with a Hold, so the second writer reads the first one's result.
namespace SafeSave {

enum class Method { Rename, InPlace };

enum class Status {
    Ok,
    ReadOnly, // the target's mode bits grant nobody write permission: refused untouched, root included
    NotAFile, // a folder, a device, a FIFO, a loop of symlinks
    Failed,   // a step failed; errorCode holds its errno
};

struct Result
{
    Status status = Status::Failed;
    Method method = Method::Rename;
    int errorCode = 0; // errno of the step that failed, 0 when none applies; Busy for another writer
    QString target;    // the file written: the path with its symlinks followed

    bool ok() const { return status == Status::Ok; }
    // The system's text for errorCode, for messages that want a cause.
    QString errorText() const;
    // The cause as a sentence to put after a failure's own message: the disk is full, the file too
    // large, permission denied, another program writing it, else the system's text.
    QString cause() const;
    bool busy() const { return errorCode == Busy; }
    static constexpr int Busy = -1;
};

// Writes bytes (any length) to path; a symlink is written through to the file it names. Where a Hold
// of this thread holds the file, the write goes ahead under it.
Result write(const QString &path, const QByteArray &bytes);

// The lock a write of path takes, held from before the file is read until it has been written back
// (by rename or in place), so that another writer of the file waits and then works on this one's
// result. Held for the thread that made it: a write of the same file on that thread uses it. A file
// that is not there, or no regular file, is not held, and its read and write fail as they would.
class Hold
{
public:
    static constexpr int DefaultWaitMs = 10000;
    explicit Hold(const QString &path, int waitMs = DefaultWaitMs);
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

    bool held() const { return m_fd >= 0; }
    // Another writer kept the file throughout the wait.
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

// The hidden temporary file a save of target writes beside it. Only a save makes this name, and the
// next save of the same target removes one that a kill left behind. Where the name would pass the
// system's limit on a name's length, it holds the start of the target's name and a hash of all of it.
QString temporaryPath(const QString &target);

// A file-size limit (ulimit -f) raises SIGXFSZ, whose default action ends the program with the
// user's edits. Ignored, the write fails with EFBIG and is reported like any other failure. Each
// program calls it once at start-up.
void ignoreFileSizeLimitSignal();

} // namespace SafeSave
