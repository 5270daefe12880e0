#include "base/SafeSave.h"

#include "base/PosixName.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace SafeSave {
namespace {

using PosixName::closeKeepingErrno;
using PosixName::native;
using PosixName::writeAllAt;

// Old content is read back for a repair only up to this size; beyond it an in-place failure leaves
// what the failing write left.
constexpr qint64 kMaxRestoreSize = 64 * 1024 * 1024;

// How long a save waits for another writer of the same file before it gives up, and how often it
// looks again meanwhile.
constexpr int kLockWaitMs = 2000;
constexpr int kLockPollMs = 20;

// Our own code for "another program holds the file": never shown as the system's EBUSY text.
constexpr int kBusy = Result::Busy;

bool readAll(int fd, QByteArray &out, qint64 size)
{
    out.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool syncFd(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// An exclusive lock on fd, waiting up to waitMs for another writer to finish.
bool lockWaiting(int fd, qint64 waitMs)
{
    for (int waited = 0;; waited += kLockPollMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true; // a file system without locks: write as before
        if (waited >= waitMs)
            return false;
        QThread::msleep(kLockPollMs);
    }
}

// The files this thread's Holds lock. A flock taken through a second descriptor of the same file
// would wait for the first, so a write under a Hold must not take its own.
struct HeldFile
{
    dev_t device;
    ino_t inode;
};
thread_local std::vector<HeldFile> t_held;

bool heldHere(const struct stat &st)
{
    for (const HeldFile &h : t_held)
        if (h.device == st.st_dev && h.inode == st.st_ino)
            return true;
    return false;
}

enum class Lock { Held, Busy, NotLocked };

// Locks the regular file at path (its links resolved), waiting up to waitMs for another writer.
// Held: fd is locked and st is what it holds now, still the file at path. A writer that replaced the
// file by a rename while this one waited leaves a lock on the old file: the new one is locked in
// turn. NotLocked: it cannot be opened, or is no regular file; the caller goes on without a lock.
Lock lockFile(const QByteArray &path, qint64 waitMs, int &fd, struct stat &st)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == EACCES) // a write-only file locks as well through a writing descriptor
            fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return Lock::NotLocked;
        if (!lockWaiting(fd, std::max<qint64>(0, waitMs - clock.elapsed()))) {
            ::close(fd);
            fd = -1;
            return Lock::Busy;
        }
        struct stat atName
        {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            closeKeepingErrno(fd);
            fd = -1;
            return Lock::NotLocked;
        }
        if (::lstat(path.constData(), &atName) == 0 && atName.st_dev == st.st_dev
            && atName.st_ino == st.st_ino)
            return Lock::Held;
        ::close(fd);
        fd = -1;
        if (clock.elapsed() >= waitMs)
            return Lock::Busy;
    }
}

// Closes a descriptor when the scope ends.
struct FdGuard
{
    int fd = -1;
    ~FdGuard()
    {
        if (fd >= 0)
            closeKeepingErrno(fd);
    }
};

// True when both files grant the same access: a folder's default ACL given to the new file would
// otherwise widen (or narrow) who may read the palette after the rename.
bool sameAccessControl(int newFd, const QByteArray &oldPath)
{
    acl_t oldAcl = ::acl_get_file(oldPath.constData(), ACL_TYPE_ACCESS);
    if (!oldAcl)
        return errno == ENOTSUP
               || errno == ENOSYS; // no ACLs here: the mode bits, already compared, say it all
    acl_t newAcl = ::acl_get_fd(newFd);
    const bool same = newAcl && ::acl_cmp(oldAcl, newAcl) == 0;
    if (newAcl)
        ::acl_free(newAcl);
    ::acl_free(oldAcl);
    return same;
}

bool isNoSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Extended attributes (ACLs among them) would not travel with a rename. The security label is left
// out: a new file in the same folder gets the same one.
bool hasExtendedAttributes(const QByteArray &path)
{
    const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
    if (size <= 0)
        return false;
    QByteArray names(size, '\0');
    const ssize_t got = ::listxattr(path.constData(), names.data(), size_t(names.size()));
    if (got < 0)
        return true; // the list changed under us: keep whatever it is by writing in place
    for (const QByteArray &name : names.left(got).split('\0')) {
        if (!name.isEmpty() && name != "security.selinux")
            return true;
    }
    return false;
}

// A temporary file that a kill left behind: removed, unless a save running at this moment holds it
// (a live save keeps it locked).
void removeStaleTemporary(const QByteArray &tmp)
{
    struct stat before
    {};
    if (::lstat(tmp.constData(), &before) != 0)
        return;
    if (!S_ISREG(before.st_mode)) {
        ::unlink(tmp.constData()); // our name, but not our file: a link or a node in the way
        return;
    }
    const int fd = ::open(tmp.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Unreadable to us: a leftover of our own is ours to remove all the same.
        if (before.st_uid == ::geteuid())
            ::unlink(tmp.constData());
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now
        {};
        if (::lstat(tmp.constData(), &now) == 0 && now.st_dev == before.st_dev && now.st_ino == before.st_ino)
            ::unlink(tmp.constData());
    }
    ::close(fd);
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // best effort: the rename itself has happened
    ::close(fd);
}

enum class Outcome { Done, NotPossible, Failed };

// Writes a temporary file beside the target and renames it over it. NotPossible: the result could
// not be made the same as the old file (no temporary file in this folder, owner not kept, mode not
// kept), so nothing was touched and writing in place may go ahead.
Outcome writeByRename(const QString &target, const struct stat *old, const QByteArray &bytes, int &error)
{
    const QByteArray tmp = native(temporaryPath(target));
    const QByteArray dest = native(target);

    // While it is written the temporary file stays private; an existing target's mode is given to it
    // only once its bytes are complete.
    const mode_t createMode = old ? 0600 : 0666;
    int fd = -1;
    // The temporary name is the lock of a rename save: a second writer of this file waits while the
    // first holds it, then takes it over or gives up.
    for (int waited = 0;; waited += kLockPollMs) {
        removeStaleTemporary(tmp);
        fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd >= 0) {
            // Marks the file as a live save's, so another save does not take it for a leftover; the
            // name must still be this file once the lock is held.
            struct stat mine
            {
            }, atName{};
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0
                && ::lstat(tmp.constData(), &atName) == 0 && mine.st_dev == atName.st_dev
                && mine.st_ino == atName.st_ino)
                break;
            closeKeepingErrno(fd);
            fd = -1;
        } else if (errno != EEXIST) {
            error = errno;
            switch (error) {
            case EACCES:
            case EPERM:
            case EROFS:
            case ENAMETOOLONG:
                return Outcome::NotPossible;
            default:
                return isNoSpace(error) ? Outcome::NotPossible : Outcome::Failed;
            }
        }
        if (waited >= kLockWaitMs) {
            error = kBusy;
            return Outcome::Failed;
        }
        QThread::msleep(kLockPollMs);
    }

    auto abandon = [&](Outcome outcome) {
        error = errno;
        ::unlink(tmp.constData());
        closeKeepingErrno(fd);
        return outcome;
    };

    if (old) {
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return abandon(Outcome::NotPossible);
    }
    if (!writeAllAt(fd, bytes.constData(), bytes.size(), 0) || !syncFd(fd))
        // On a full disk the old file's own blocks may still take the new bytes.
        return abandon(old && isNoSpace(errno) ? Outcome::NotPossible : Outcome::Failed);
    if (old) {
        const mode_t mode = old->st_mode & 07777;
        struct stat given
        {};
        if (::fchmod(fd, mode) != 0 || ::fstat(fd, &given) != 0 || (given.st_mode & 07777) != mode
            || given.st_uid != old->st_uid || given.st_gid != old->st_gid || !sameAccessControl(fd, dest))
            return abandon(Outcome::NotPossible);
    }
    // The name must still be ours: a save that took it for a leftover and made its own would
    // otherwise have its half-written file renamed into place.
    struct stat mine
    {
    }, atName{};
    if (::fstat(fd, &mine) != 0 || ::lstat(tmp.constData(), &atName) != 0 || mine.st_dev != atName.st_dev
        || mine.st_ino != atName.st_ino) {
        error = kBusy;
        closeKeepingErrno(fd);
        return Outcome::Failed;
    }
    if (::rename(tmp.constData(), dest.constData()) != 0)
        return abandon(Outcome::Failed);
    if (::close(fd) != 0) {
        error = errno;
        return Outcome::Failed;
    }
    syncFolder(native(PosixName::folderOf(target)));
    return Outcome::Done;
}

// Overwrites the target where it is: every link, the owner and the attributes stay. On a failure
// after the first write, the old bytes are put back where they could be read. The caller holds the
// file's lock, where the file system has locks.
bool writeInPlace(const QString &target, const struct stat &old, const QByteArray &bytes, int &error)
{
    const QByteArray dest = native(target);
    bool canRestore = true;
    int fd = ::open(dest.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        canRestore = false; // a write-only file: it can be written but not read back
        fd = ::open(dest.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat now
    {
    }, atName{};
    if (::fstat(fd, &now) != 0) {
        error = errno;
        closeKeepingErrno(fd);
        return false;
    }
    if (now.st_dev != old.st_dev || now.st_ino != old.st_ino || !S_ISREG(now.st_mode)
        || ::lstat(dest.constData(), &atName) != 0 || atName.st_ino != now.st_ino
        || atName.st_dev != now.st_dev) {
        error = kBusy; // replaced since it was looked at, by a writer that got there first
        ::close(fd);
        return false;
    }
    QByteArray previous;
    if (canRestore && (now.st_size > kMaxRestoreSize || !readAll(fd, previous, now.st_size)))
        canRestore = false;

    if (writeAllAt(fd, bytes.constData(), bytes.size(), 0) && syncFd(fd)
        && ::ftruncate(fd, off_t(bytes.size())) == 0 && syncFd(fd)) {
        if (::close(fd) != 0) {
            error = errno;
            return false;
        }
        return true;
    }
    error = errno;
    if (canRestore && writeAllAt(fd, previous.constData(), previous.size(), 0)
        && ::ftruncate(fd, off_t(previous.size())) == 0)
        syncFd(fd);
    ::close(fd);
    return false;
}

// Follows symlinks to the file they name, which need not exist yet. st and lstatError hold what
// lstat() said of that file (lstatError 0 when it is there), so the save need not ask again.
bool resolveLinks(const QString &path, QString &target, struct stat &st, int &lstatError)
{
    target = PosixName::absolute(path);
    for (int hops = 0;; ++hops) {
        lstatError = PosixName::lstatOf(target, st) ? 0 : errno;
        if (lstatError != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (hops == 40) // a loop of links
            return false;
        const QString next = PosixName::linkTarget(target);
        if (next.isEmpty())
            return false;
        // A relative target is taken from the link's folder, as the system does.
        target = next.startsWith(u'/') ? next : target.left(target.lastIndexOf(u'/') + 1) + next;
    }
}

} // namespace

QString Result::errorText() const
{
    if (errorCode == kBusy)
        return QCoreApplication::translate("SafeSave", "%1 is being written by another program")
            .arg(QFileInfo(target).fileName());
    return errorCode ? QString::fromLocal8Bit(std::strerror(errorCode)) : QString();
}

QString Result::cause() const
{
    switch (errorCode) {
    case 0:
        return {};
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("SafeSave", "The disk is full.");
    case EFBIG:
        return QCoreApplication::translate("SafeSave", "The file is too large.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QCoreApplication::translate("SafeSave", "Permission denied.");
    default:
        return errorText() + u'.';
    }
}

QString temporaryPath(const QString &target)
{
    static constexpr char kSuffix[] = ".tpe-save~";
    constexpr qsizetype kAdded = 1 + qsizetype(sizeof kSuffix) - 1; // the dot in front and the suffix
    const QString folder = PosixName::folderOf(target);
    const QByteArray name = native(target.mid(target.lastIndexOf(u'/') + 1));
    QByteArray tmp = '.' + name;
    if (name.size() + kAdded > NAME_MAX) {
        // The name alone is near the limit: its start, then a hash of all of it, so that two long
        // names in one folder still get two temporary files, and the next save finds a leftover.
        quint64 hash = 14695981039346656037ULL; // FNV-1a: the same on every machine and every run
        for (const char c : name) {
            hash ^= quint8(c);
            hash *= 1099511628211ULL;
        }
        const QByteArray mark = '~' + QByteArray::number(hash, 16).rightJustified(16, '0');
        qsizetype keep = NAME_MAX - kAdded - mark.size();
        while (keep > 0 && (quint8(name.at(keep)) & 0xC0) == 0x80) // not inside a character
            --keep;
        tmp = '.' + name.left(keep) + mark;
    }
    tmp += kSuffix;
    return (folder == QLatin1String("/") ? folder : folder + u'/') + PosixName::decoded(tmp);
}

Hold::Hold(const QString &path, int waitMs)
{
    QString target;
    struct stat st
    {};
    int lstatError = 0;
    if (path.isEmpty() || !resolveLinks(path, target, st, lstatError) || lstatError != 0
        || !S_ISREG(st.st_mode) || heldHere(st))
        return;
    int fd = -1;
    switch (lockFile(native(target), waitMs, fd, st)) {
    case Lock::Held:
        m_fd = fd;
        t_held.push_back({st.st_dev, st.st_ino});
        break;
    case Lock::Busy:
        m_busy = true;
        break;
    case Lock::NotLocked:
        break;
    }
}

Hold::~Hold()
{
    if (m_fd < 0)
        return;
    struct stat st
    {};
    if (::fstat(m_fd, &st) == 0) {
        for (auto it = t_held.begin(); it != t_held.end(); ++it) {
            if (it->device == st.st_dev && it->inode == st.st_ino) {
                t_held.erase(it);
                break;
            }
        }
    }
    ::close(m_fd);
}

Result write(const QString &path, const QByteArray &bytes)
{
    Result result;
    if (path.isEmpty()) {
        result.errorCode = ENOENT;
        return result;
    }
    struct stat old
    {};
    int lstatError = 0;
    if (!resolveLinks(path, result.target, old, lstatError)) {
        result.status = Status::NotAFile;
        result.errorCode = ELOOP;
        return result;
    }
    const QByteArray dest = native(result.target);
    const bool exists = lstatError == 0;
    if (!exists && lstatError != ENOENT) {
        result.errorCode = lstatError;
        return result;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        result.status = Status::NotAFile;
        return result;
    }
    // The read-only attribute is the mode bits, read by hand: root could write the file anyway.
    const auto refusedAsReadOnly = [&] {
        if (!exists || (old.st_mode & 0222) != 0)
            return false;
        result.status = Status::ReadOnly;
        result.errorCode = EACCES;
        return true;
    };
    if (refusedAsReadOnly())
        return result;
    // One writer of the file at a time, from here to the rename or the last byte written in place.
    FdGuard lock;
    if (exists && !heldHere(old)) {
        struct stat locked
        {};
        switch (lockFile(dest, kLockWaitMs, lock.fd, locked)) {
        case Lock::Held:
            old = locked; // as the writer before this one left it
            if (refusedAsReadOnly())
                return result;
            break;
        case Lock::Busy:
            result.errorCode = kBusy;
            return result;
        case Lock::NotLocked:
            break; // the steps below say why it cannot be written, or write it as before
        }
    }

    int error = 0;
    if (!exists || (old.st_nlink == 1 && !hasExtendedAttributes(dest))) {
        switch (writeByRename(result.target, exists ? &old : nullptr, bytes, error)) {
        case Outcome::Done:
            result.status = Status::Ok;
            return result;
        case Outcome::Failed:
            result.errorCode = error;
            return result;
        case Outcome::NotPossible:
            if (!exists) { // nowhere to write in place
                result.errorCode = error;
                return result;
            }
            break;
        }
    } else {
        // A leftover of an earlier rename save is removed all the same.
        removeStaleTemporary(native(temporaryPath(result.target)));
    }

    result.method = Method::InPlace;
    if (!writeInPlace(result.target, old, bytes, error)) {
        result.errorCode = error;
        return result;
    }
    result.status = Status::Ok;
    return result;
}

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace SafeSave
