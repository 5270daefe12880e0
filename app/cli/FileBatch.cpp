#include "FileBatch.h"

#include "CommandLine.h"
#include "FileFormats.h"
#include "base/PosixName.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace FileBatch {
namespace {

// Set by the handler on whichever thread takes the signal and read by every job's thread: a lock-free
// atomic, which a handler may write (a volatile sig_atomic_t is safe only within one thread).
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Work in hand looks at it once a row.
std::atomic<bool> g_stopping{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onStopSignal(int signal)
{
    g_stopSignal.store(signal, std::memory_order_relaxed);
    g_stopping.store(true, std::memory_order_relaxed);
}

struct Memory
{
    std::mutex mutex;
    std::condition_variable freed;
    qint64 budget = 0; // 0: the machine's
    qint64 held = 0;
    qint64 peak = 0;
};

Memory &memory()
{
    static Memory m;
    return m;
}

qint64 machineBudget()
{
    constexpr qint64 AtLeast = qint64(1) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return AtLeast;
    return std::max(AtLeast, qint64(pages) * qint64(pageSize) / 4);
}

// Ctrl+C or a kill stop the run between files, never inside one: a save in hand would otherwise
// leave its temporary file behind.
void catchStopSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action
        {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
    });
}

// The canonical paths of folders already looked up while one list of jobs is checked: the outputs
// of a run mostly share a folder, and resolving it walks every part of its path.
using FolderIdentities = QHash<QString, QString>;

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Where a folder that need not exist yet leads: the longest part of it that exists with its links
// and ".." resolved by the system, then the rest, which a run makes as plain folders, by text.
QString folderIdentity(const QString &folder)
{
    QString canonical = PosixName::canonical(folder);
    if (!canonical.isEmpty())
        return canonical;
    const QString absolute = PosixName::absolute(folder);
    for (qsizetype slash = absolute.lastIndexOf(u'/'); slash > 0;
         slash = absolute.lastIndexOf(u'/', slash - 1)) {
        const QString existing = PosixName::canonical(absolute.left(slash));
        if (!existing.isEmpty())
            return QDir::cleanPath(existing + absolute.mid(slash));
    }
    return QDir::cleanPath(absolute);
}

// Where a path leads, for telling whether two paths name one file: the device and inode of the file
// the system opens by it, else its folder's identity and its name.
QString identity(const QString &path, FolderIdentities *folders = nullptr)
{
    struct stat st
    {};
    if (PosixName::statOf(path, st))
        return QString::number(quint64(st.st_dev)) + u':' + QString::number(quint64(st.st_ino));
    const bool missing = errno == ENOENT;
    // A path that stat() finds nothing at has no canonical path either.
    if (!missing) {
        QString canonical = PosixName::canonical(path);
        if (!canonical.isEmpty())
            return canonical;
    }
    // Not there yet: its folder may exist under another name, or through a link and "..".
    const QString parent = PosixName::absolute(PosixName::folderOf(path));
    QString folder = folders ? folders->value(parent) : QString(); // never empty once known
    if (folder.isEmpty()) {
        folder = folderIdentity(parent);
        if (folders)
            folders->insert(parent, folder);
    }
    return (folder == QLatin1String("/") ? folder : folder + u'/') + fileName(path);
}

// The files below folder/relative that take accepts, as paths relative to folder; the others are
// counted in skipped. Read by name bytes, as QDirIterator would drop a name that is not UTF-8. Hidden
// entries and links to folders are not entered; what is not a file after links (a FIFO, a device, a
// broken link) is neither taken nor counted.
void collect(const QString &folder,
             const QString &relative,
             bool recursive,
             const std::function<bool(const QString &)> &take,
             QStringList &found,
             int &skipped)
{
    const QString here = relative.isEmpty() ? folder : folder + u'/' + relative;
    QStringList names;
    PosixName::listFolder(here, names);
    for (const QString &name : names) {
        if (name.startsWith(u'.'))
            continue;
        const QString path = here + u'/' + name;
        const QString below = relative.isEmpty() ? name : relative + u'/' + name;
        struct stat st
        {};
        if (!PosixName::statOf(path, st))
            continue;
        if (S_ISREG(st.st_mode)) {
            if (take(path))
                found << below;
            else
                ++skipped;
        } else if (S_ISDIR(st.st_mode) && recursive) {
            struct stat link
            {};
            if (PosixName::lstatOf(path, link) && !S_ISLNK(link.st_mode))
                collect(folder, below, recursive, take, found, skipped);
        }
    }
}

class Progress
{
public:
    Progress(const QString &doing, int total)
        : m_doing(doing)
        , m_total(total)
        , m_terminal(isatty(STDERR_FILENO) == 1)
    {
        m_clock.start();
    }

    // Shown once the run has taken a second, then refreshed a few times a second.
    void show(int done)
    {
        if (!m_terminal || m_clock.elapsed() < 1000 || m_clock.elapsed() - m_lastShown < 200)
            return;
        m_lastShown = m_clock.elapsed();
        const QByteArray line
            = QStringLiteral("\r%1: %2 of %3").arg(m_doing, QString::number(done), files(m_total)).toUtf8();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        m_shown = true;
    }

    void clear()
    {
        if (!m_shown)
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_shown = false;
    }

private:
    QString m_doing;
    int m_total;
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
    qint64 m_lastShown = -1000;
};

} // namespace

QString files(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

Inputs expand(const QStringList &arguments, bool recursive)
{
    return expand(arguments, recursive, &FileFormats::isFolderPalette, QStringLiteral("palettes"));
}

Inputs expand(const QStringList &arguments,
              bool recursive,
              const std::function<bool(const QString &)> &take,
              const QString &what)
{
    Inputs inputs;
    for (const QString &argument : arguments) {
        struct stat st
        {};
        if (!PosixName::statOf(argument, st)) {
            inputs.errors << argument + QStringLiteral(": no such file or folder");
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            inputs.files << Input{argument, fileName(argument)};
            continue;
        }
        // A folder's palettes: files a format reads by their extension, hidden ones left out (a
        // save's temporary file is hidden), in name order so runs repeat.
        QStringList found;
        collect(argument, QString(), recursive, take, found, inputs.skipped);
        found.sort();
        if (found.isEmpty())
            CommandLine::err(argument + QStringLiteral(": no ") + what + QStringLiteral(" in this folder"));
        const QDir folder(argument);
        for (const QString &relative : found)
            inputs.files << Input{folder.filePath(relative), relative};
    }
    return inputs;
}

QString makeFolderFor(const QString &output)
{
    const QString folder = PosixName::absolute(PosixName::folderOf(output));
    if (PosixName::makeFolders(folder))
        return {};
    return output + QStringLiteral(": cannot make the folder ") + folder;
}

bool sameFile(const QString &a, const QString &b)
{
    // Where both are there, or only one, stat() says it all: an identity of a file that exists is
    // never equal to one of a path that leads nowhere. Only two missing files need their folders.
    struct stat first
    {
    }, second{};
    const bool firstExists = PosixName::statOf(a, first);
    const bool secondExists = PosixName::statOf(b, second);
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (firstExists != secondExists)
        return false;
    return identity(a) == identity(b);
}

std::optional<FileFormats::ReadResult> readForWriting(const Job &job,
                                                      bool dryRun,
                                                      std::optional<SafeSave::Hold> &hold,
                                                      Outcome &outcome)
{
    if (job.inPlace && !dryRun) {
        hold.emplace(job.input.path);
        if (hold->busy()) {
            outcome.err << sentence(
                FileResult::failed(FileResult::Operation::Write, job.input.path, FileResult::Cause::Busy));
            return std::nullopt;
        }
    }
    FileFormats::ReadResult file = FileFormats::read(job.input.path);
    if (!file.read.ok()) {
        outcome.err << file.read.error;
        return std::nullopt;
    }
    return file;
}

QList<Job> withoutClashes(const QList<Job> &jobs, QStringList &errors)
{
    FolderIdentities folders;
    QHash<QString, int> readers;
    for (int i = 0; i < jobs.size(); ++i)
        readers.insert(identity(jobs[i].input.path, &folders), i);
    QHash<QString, int> writers;
    QList<Job> kept;
    for (int i = 0; i < jobs.size(); ++i) {
        const Job &job = jobs[i];
        if (job.output.isEmpty()) {
            kept << job;
            continue;
        }
        const QString target = identity(job.output, &folders);
        const auto writer = writers.constFind(target);
        if (writer != writers.constEnd()) {
            errors << job.input.path + QStringLiteral(": not written: ") + job.output
                          + QStringLiteral(" is already the output of ") + jobs[*writer].input.path;
            continue;
        }
        const auto reader = readers.constFind(target);
        if (reader != readers.constEnd() && *reader != i) {
            errors << job.input.path + QStringLiteral(": not written: ") + job.output
                          + QStringLiteral(" is an input of this run too");
            continue;
        }
        writers.insert(target, i);
        kept << job;
    }
    return kept;
}

Totals run(const QList<Job> &jobs,
           int threads,
           const QString &doing,
           const std::function<Outcome(const Job &)> &work)
{
    catchStopSignals();
    std::vector<std::optional<Outcome>> outcomes(size_t(jobs.size()));
    std::vector<char> started(size_t(jobs.size()), 0);
    std::mutex mutex;
    std::condition_variable finished;
    qsizetype done = 0; // jobs finished, counted under mutex

    // Threads of our own, not Qt's pool: each takes the next job in order until none is left. The
    // hand-over is then in code that ThreadSanitizer sees (Qt's pool synchronises inside Qt).
    std::atomic<qsizetype> nextJob{0};
    auto worker = [&] {
        for (qsizetype i = nextJob++; i < jobs.size(); i = nextJob++) {
            Outcome outcome;
            if (g_stopSignal == 0) {
                started[size_t(i)] = 1;
                try {
                    outcome = work(jobs[i]);
                } catch (const std::bad_alloc &) {
                    outcome = Outcome{false, {}, {jobs[i].input.path + QStringLiteral(": not enough memory")}};
                } catch (const std::exception &e) {
                    outcome = Outcome{false,
                                      {},
                                      {jobs[i].input.path + QStringLiteral(": ")
                                       + QString::fromLocal8Bit(e.what())}};
                }
            }
            // The printing thread is woken for lines to print and for the end; a file that says
            // nothing waits for the next wake-up or the progress line's timeout, which saves two
            // context switches per file.
            const bool wake = !outcome.out.isEmpty() || !outcome.err.isEmpty();
            const std::lock_guard lock(mutex);
            outcomes[size_t(i)] = std::move(outcome);
            if (++done == jobs.size() || wake)
                finished.notify_one();
        }
    };
    std::vector<std::thread> pool;
    const int count = std::max(1, std::min(threads, int(jobs.size())));
    pool.reserve(size_t(count));
    for (int t = 0; t < count; ++t)
        pool.emplace_back(worker);

    Progress progress(doing, int(jobs.size()));
    Totals totals;
    int next = 0;
    std::unique_lock lock(mutex);
    while (next < jobs.size()) {
        finished.wait_for(lock, std::chrono::milliseconds(100), [&] {
            return outcomes[size_t(next)].has_value();
        });
        // Print what is done, in order, without holding the workers up.
        std::vector<Outcome> ready;
        while (next < jobs.size() && outcomes[size_t(next)]) {
            ready.push_back(std::move(*outcomes[size_t(next)]));
            outcomes[size_t(next)].reset();
            ++next;
        }
        lock.unlock();
        if (!ready.empty())
            progress.clear();
        for (size_t k = 0; k < ready.size(); ++k) {
            const Outcome &outcome = ready[k];
            for (const QString &line : outcome.err)
                CommandLine::err(line);
            for (const QString &line : outcome.out)
                CommandLine::out(line);
            if (!started[size_t(next) - ready.size() + k])
                ++totals.notStarted;
            else if (outcome.stopped)
                ++totals.stopped;
            else if (!outcome.ok)
                ++totals.failed;
        }
        progress.show(next);
        lock.lock();
    }
    lock.unlock();
    progress.clear();
    for (std::thread &thread : pool)
        thread.join();
    return totals;
}

int stopSignal()
{
    return g_stopSignal;
}

const std::atomic<bool> *stopFlag()
{
    return &g_stopping;
}

qint64 memoryBudget()
{
    Memory &m = memory();
    const std::lock_guard lock(m.mutex);
    return m.budget > 0 ? m.budget : machineBudget();
}

void setMemoryBudget(qint64 bytes)
{
    Memory &m = memory();
    const std::lock_guard lock(m.mutex);
    m.budget = std::max<qint64>(0, bytes);
}

MemoryHold::MemoryHold(qint64 bytes)
    : m_bytes(std::max<qint64>(0, bytes))
{
    const qint64 budget = memoryBudget();
    if (m_bytes > budget) {
        m_tooLarge = true;
        return;
    }
    Memory &m = memory();
    std::unique_lock lock(m.mutex);
    // Looked at every so often: the handler of a stop signal cannot wake the waiters itself.
    while (m.held > 0 && m.held + m_bytes > budget) {
        if (g_stopSignal != 0)
            return;
        m.freed.wait_for(lock, std::chrono::milliseconds(100));
    }
    m.held += m_bytes;
    m.peak = std::max(m.peak, m.held);
    m_held = true;
}

MemoryHold::~MemoryHold()
{
    if (!m_held)
        return;
    Memory &m = memory();
    {
        const std::lock_guard lock(m.mutex);
        m.held -= m_bytes;
    }
    m.freed.notify_all();
}

qint64 takePeakHeld()
{
    Memory &m = memory();
    const std::lock_guard lock(m.mutex);
    const qint64 peak = m.peak;
    m.peak = m.held;
    return peak;
}

QString overBudgetText(const QString &path, const QSize &size, qint64 bytes)
{
    constexpr qint64 MB = 1024 * 1024;
    return QStringLiteral("%1: not read: its %2 x %3 pixels need about %4 MB, more than the %5 MB a run "
                          "may hold at once (a quarter of this machine's memory, at least 1024 MB)")
        .arg(PosixName::shown(path))
        .arg(size.width())
        .arg(size.height())
        .arg((bytes + MB - 1) / MB)
        .arg(memoryBudget() / MB);
}

int exitStatus(int status)
{
    return g_stopSignal != 0 ? 128 + g_stopSignal : status;
}

QString summary(
    int succeeded, const QString &done, int failed, const Inputs &inputs, const Totals &totals, bool dryRun)
{
    QString line = files(succeeded) + u' ' + done;
    if (failed > 0)
        line += QStringLiteral(", ") + QString::number(failed) + QStringLiteral(" failed");
    if (inputs.skipped > 0)
        line += QStringLiteral(", ") + QString::number(inputs.skipped) + QStringLiteral(" skipped");
    if (totals.stopped > 0)
        line += QStringLiteral(", ") + QString::number(totals.stopped) + QStringLiteral(" stopped");
    if (totals.notStarted > 0)
        line += QStringLiteral(", ") + QString::number(totals.notStarted) + QStringLiteral(" not started");
    if (g_stopSignal != 0)
        line += g_stopSignal == SIGINT ? QStringLiteral(" (interrupted)") : QStringLiteral(" (terminated)");
    if (dryRun)
        line += QStringLiteral(" (dry run: nothing written)");
    return line;
}

} // namespace FileBatch
