#include "FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace FirstFrame {

namespace {

constexpr int kLongestWaitMs = 1000;

// Watches the window's first expose: a widget window paints and flushes inside its expose handling,
// so work queued from here runs once the frame is out.
class Watcher : public QObject
{
public:
    Watcher(QWidget *window, std::function<void()> work)
        : QObject(window)
        , m_work(std::move(work))
    {
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, &Watcher::run);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_queued) {
            m_queued = true;
            QTimer::singleShot(0, this, &Watcher::run);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        if (m_ran)
            return;
        m_ran = true;
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        work();
    }

    std::function<void()> m_work;
    bool m_queued = false;
    bool m_ran = false;
};

} // namespace

void after(QWidget *window, std::function<void()> work)
{
    if (!window)
        return;
    if (!window->windowHandle()) {
        // Not shown yet: nothing will be exposed, so the work waits only for the event loop.
        QTimer::singleShot(0, window, std::move(work));
        return;
    }
    new Watcher(window, std::move(work));
}

} // namespace FirstFrame
