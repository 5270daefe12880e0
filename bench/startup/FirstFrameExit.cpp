// Preloaded into a Qt program (LD_PRELOAD), ends it just after its main window's first frame and
// writes what the process used up to then: CPU time and page faults from getrusage. A widget window
// paints and flushes while it handles its expose, so the first event queued after that expose runs
// once the frame is out. The same library goes into the editor and the bare window alike.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void report()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    const double userMs = ms(usage.ru_utime);
    const double sysMs = ms(usage.ru_stime);
    char line[200];
    const int n = std::snprintf(line,
                                sizeof line,
                                "first-frame cpu_ms=%.2f user_ms=%.2f sys_ms=%.2f minflt=%ld majflt=%ld\n",
                                userMs + sysMs,
                                userMs,
                                sysMs,
                                usage.ru_minflt,
                                usage.ru_majflt);
    if (n > 0 && ::write(STDERR_FILENO, line, size_t(n)) < 0)
        std::_Exit(3);
    // No teardown: only the start-up counts.
    std::_Exit(0);
}

class Watcher : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || m_seen)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || !window->isExposed())
            return false;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window && qobject_cast<QMainWindow *>(widget)) {
                m_seen = true;
                QMetaObject::invokeMethod(this, &report, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void install()
{
    // A core application without a display (--help) has no windows to wait for.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QCoreApplication::instance()->installEventFilter(new Watcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
