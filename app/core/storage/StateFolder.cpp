/*
 * Opens private state folders and works on the regular files in them through a held directory
 * descriptor. Both open functions create what is missing, then pass the new descriptor to adopt,
 * which keeps it only when checked finds a directory of this user's that group and others cannot
 * write to. The file operations share m_fd: while it is -1 they fail or come back empty. A write
 * goes to a temporary name, is synced and then renamed into place.
 */
#include "storage/StateFolder.h"

#include "base/PosixName.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using PosixName::closeKeepingErrno;
using PosixName::native;

bool statAt(int dirFd, const QString &name, struct stat &st)
{
    // Looks at the name itself: a link is reported as a link, so the S_ISREG tests built on this
    // turn it down.
    return ::fstatat(dirFd, native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool syncFd(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

StateFolder::~StateFolder()
{
    close();
}

// The source is left with -1, so its destructor closes nothing. It keeps its old refusal, so only
// isOpen tells that it was moved from.
StateFolder::StateFolder(StateFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::move(other.m_path))
    , m_refusal(other.m_refusal)
    , m_error(other.m_error)
{}

StateFolder &StateFolder::operator=(StateFolder &&other) noexcept
{
    // Without this test a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_refusal = other.m_refusal;
        m_error = other.m_error;
    }
    return *this;
}

void StateFolder::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

namespace {

// Checks an opened folder; the descriptor is closed when it is refused.
StateFolder::Refusal checked(int fd, int &error)
{
    struct stat st
    {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return StateFolder::Refusal::Failed;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = ENOTDIR;
        return StateFolder::Refusal::Failed;
    }
    if (st.st_uid != ::geteuid())
        return StateFolder::Refusal::NotOwned;
    // One write bit is enough: mode 0770 is refused for its group bit, 0755 passes.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return StateFolder::Refusal::WritableByOthers;
    return StateFolder::Refusal::None;
}

} // namespace

void StateFolder::adopt(int fd)
{
    // A failed open's errno is read here, so no other call may come between that open and adopt.
    if (fd < 0) {
        m_error = errno;
        m_refusal = errno == ELOOP ? Refusal::Link : Refusal::Failed;
        return;
    }
    m_refusal = checked(fd, m_error);
    if (m_refusal == Refusal::None)
        m_fd = fd;
    else
        ::close(fd);
}

StateFolder StateFolder::open(const QString &path)
{
    // Starts with refusal Failed, so the early returns below need to set only the error code.
    StateFolder folder;
    folder.m_path = QDir::cleanPath(QDir(path).absolutePath());
    // Missing folders on the way are made private to the user, as the XDG rules ask of state folders.
    const QStringList parts = folder.m_path.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    for (const QString &part : parts) {
        // For /home/u/state this tries /home, /home/u, then /home/u/state; EEXIST just means that
        // step is already there.
        prefix += u'/' + part;
        if (::mkdir(native(prefix).constData(), 0700) != 0 && errno != EEXIST) {
            folder.m_error = errno;
            return folder;
        }
    }
    struct stat st
    {};
    // Looked at before opening so that a link is reported as Link; O_NOFOLLOW below still refuses
    // one put there in between.
    if (::lstat(native(folder.m_path).constData(), &st) != 0) {
        folder.m_error = errno;
        return folder;
    }
    if (S_ISLNK(st.st_mode)) {
        folder.m_refusal = Refusal::Link;
        return folder;
    }
    const int fd = ::open(native(folder.m_path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    folder.adopt(fd);
    return folder;
}

StateFolder StateFolder::open(const StateFolder &parent, const QString &name)
{
    StateFolder folder;
    folder.m_path = parent.filePath(name);
    if (!parent.isOpen()) {
        folder.m_error = EBADF;
        return folder;
    }
    const QByteArray n = native(name);
    if (::mkdirat(parent.m_fd, n.constData(), 0700) != 0 && errno != EEXIST) {
        folder.m_error = errno;
        return folder;
    }
    struct stat st
    {};
    if (!statAt(parent.m_fd, name, st)) {
        folder.m_error = errno;
        return folder;
    }
    if (S_ISLNK(st.st_mode)) {
        folder.m_refusal = Refusal::Link;
        return folder;
    }
    const int fd = ::openat(parent.m_fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    folder.adopt(fd);
    return folder;
}

QStringList StateFolder::files() const
{
    QStringList names;
    if (!isOpen())
        return names;
    // A second descriptor, because closedir closes the one given to fdopendir, and m_fd must stay
    // open. Opening "." anew also gives the listing its own read position.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = PosixName::decoded(entry->d_name);
        // Some file systems leave the type unknown; only then is the entry looked up by stat.
        if (entry->d_type == DT_REG || (entry->d_type == DT_UNKNOWN && isFile(name)))
            names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

bool StateFolder::isFile(const QString &name) const
{
    struct stat st
    {};
    return isOpen() && statAt(m_fd, name, st) && S_ISREG(st.st_mode);
}

bool StateFolder::exists(const QString &name) const
{
    struct stat st
    {};
    return isOpen() && statAt(m_fd, name, st);
}

std::optional<QDateTime> StateFolder::modified(const QString &name) const
{
    struct stat st
    {};
    if (!isOpen() || !statAt(m_fd, name, st) || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Whole milliseconds: 5 s and 250000000 ns give 5250.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

std::optional<QByteArray> StateFolder::read(const QString &name, qint64 maxSize) const
{
    if (!isOpen())
        return std::nullopt;
    // Non-blocking, so a FIFO under the name cannot hold the program.
    const int fd = ::openat(m_fd, native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {};
    // Checked on the open descriptor, so the file examined is the one read, whatever happens to
    // the name meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qint64 done = 0;
    // Reads at most the size seen above, so a growing file cannot pass maxSize. An empty file
    // skips the loop and gives empty bytes, not nullopt.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break; // cut short since it was looked at
        done += n;
    }
    ::close(fd);
    bytes.truncate(qsizetype(done));
    return bytes;
}

QString StateFolder::temporaryName(const QString &name)
{
    // For a.json this gives .a.json.tpe-save~. The patterns in UnsavedWork.cpp match this form, so
    // both must change together.
    return u'.' + name + QStringLiteral(".tpe-save~");
}

int StateFolder::write(const QString &name, const QByteArray &bytes) const
{
    if (!isOpen())
        return EBADF;
    struct stat st
    {};
    if (statAt(m_fd, name, st) && !S_ISREG(st.st_mode))
        return EEXIST; // not ours to replace
    const QString tmpName = temporaryName(name);
    const QByteArray tmp = native(tmpName);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    // O_EXCL makes the create fail on an existing name, so the bytes go only into a file made
    // here.
    int fd = ::openat(m_fd, tmp.constData(), flags, 0600);
    if (fd < 0 && errno == EEXIST && remove(tmpName)) // a kill's leftover
        fd = ::openat(m_fd, tmp.constData(), flags, 0600);
    if (fd < 0)
        return errno;
    // Synced before the rename, so that after a crash the name does not stand for contents that
    // had not reached the disk.
    if (!PosixName::writeAllAt(fd, bytes.constData(), bytes.size(), 0) || !syncFd(fd)) {
        // Saved first, as the clean-up calls may overwrite errno.
        const int error = errno;
        ::unlinkat(m_fd, tmp.constData(), 0);
        ::close(fd);
        return error;
    }
    // A failed close can report a late write error; the rename is then skipped and the old file
    // stays.
    if (::close(fd) != 0 || ::renameat(m_fd, tmp.constData(), m_fd, native(name).constData()) != 0) {
        const int error = errno;
        ::unlinkat(m_fd, tmp.constData(), 0);
        return error;
    }
    ::fsync(m_fd); // best effort: the rename itself has happened
    return 0;
}

bool StateFolder::remove(const QString &name) const
{
    return isFile(name) && ::unlinkat(m_fd, native(name).constData(), 0) == 0;
}

bool StateFolder::move(const QString &name, const StateFolder &to, const QString &toName) const
{
    if (!isFile(name) || !to.isOpen())
        return false;
    const QByteArray from = native(name);
    const QByteArray target = native(toName);
    if (::renameat2(m_fd, from.constData(), to.m_fd, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Other errors, such as EEXIST for a taken name, are final; only a missing feature leads to
    // the fallback.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: look first.
    return !to.exists(toName) && ::renameat(m_fd, from.constData(), to.m_fd, target.constData()) == 0;
}

// Only opens the file: the caller takes the flock and closes the descriptor.
int StateFolder::openLock(const QString &name, bool create) const
{
    if (!isOpen())
        return -1;
    const int fd = ::openat(m_fd,
                            native(name).constData(),
                            O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0),
                            0600);
    if (fd < 0)
        return -1;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        closeKeepingErrno(fd);
        return -1;
    }
    return fd;
}
