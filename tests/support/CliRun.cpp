/*
 * Runs a program through fork and exec so that its arguments reach it byte for byte, and collects
 * both output streams through pipes. The parent reads until both pipes close or two minutes pass,
 * then reaps the child. The result is filled in only after a normal exit, so every early return
 * leaves the code at -1.
 */
#include "CliRun.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

CliRun runCliBytes(const QByteArray &program, const QList<QByteArray> &args)
{
    CliRun run;
    // The array only borrows the callers' bytes, and it is built before the fork so that the child
    // need not allocate memory.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec drops the child's spare pipe ends at exec; the copies dup2 makes do not
    // inherit the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0
            || ::dup2(err[1], STDERR_FILENO) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }

    QByteArray outBytes, errBytes;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    QElapsedTimer clock;
    clock.start();
    while (open > 0 && clock.elapsed() < 120000) {
        // Waits at most a second, so the time limit is checked even when the child is silent.
        if (::poll(fds, 2, 1000) < 0 && errno != EINTR)
            break;
        for (pollfd &p : fds) {
            if (p.fd < 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n > 0) {
                (p.fd == out[0] ? outBytes : errBytes).append(buffer, n);
            } else if (n == 0 || errno != EINTR) {
                ::close(p.fd);
                // poll() skips negative descriptors, so a finished stream is no longer watched.
                p.fd = -1;
                --open;
            }
        }
    }
    for (const pollfd &p : fds)
        if (p.fd >= 0)
            ::close(p.fd);
    if (open > 0)
        ::kill(pid, SIGKILL); // did not end in time
    int status = 0;
    // Also runs after a kill, so no zombie is left; a signal merely restarts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (open > 0 || !WIFEXITED(status))
        return run;
    run.code = WEXITSTATUS(status);
    run.out = QString::fromUtf8(outBytes);
    run.err = QString::fromUtf8(errBytes);
    return run;
}
