#include "editors/BackgroundWork.h"

#include <QPointer>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// The window's thread comes first when the cores are busy: the worker, and the threads it starts
// (a remap's bands of rows), which take its niceness, yield to it. Qt's thread priorities do
// nothing for ordinary threads on Linux; the niceness of one thread does.
void yieldToTheWindow()
{
#ifdef Q_OS_LINUX
    static thread_local bool lowered = false;
    if (!lowered) {
        lowered = true;
        setpriority(PRIO_PROCESS, id_t(gettid()), 10);
    }
#endif
}

} // namespace

BackgroundWork::BackgroundWork(QObject *parent)
    : QObject(parent)
{
    // One thread: a request that has been overtaken stops at its next row, and the newer one then
    // has every core to itself instead of sharing them with work nobody waits for.
    m_pool.setMaxThreadCount(1);
}

BackgroundWork::~BackgroundWork()
{
    if (m_current)
        m_current->cancel.store(true);
    m_pool.waitForDone();
}

void BackgroundWork::start(Work work)
{
    if (m_current)
        m_current->cancel.store(true);
    auto request = std::make_shared<Request>();
    m_current = request;
    m_clock.start();
    QPointer<BackgroundWork> self(this);
    m_pool.start([self, request, work = std::move(work)] {
        if (request->cancel.load())
            return;
        yieldToTheWindow();
        Deliver deliver = work(request->cancel, request->progress);
        if (request->cancel.load() || !deliver)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, request, deliver = std::move(deliver)] {
                // Overtaken by a newer request while this call was queued: that one's result counts.
                if (!self || self->m_current != request || request->cancel.load())
                    return;
                self->m_current.reset();
                deliver();
                emit self->finished();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundWork::cancel()
{
    if (!m_current)
        return;
    m_current->cancel.store(true);
    m_current.reset();
    emit cancelled();
}

int BackgroundWork::progress() const
{
    return m_current ? m_current->progress.load() : -1;
}

qint64 BackgroundWork::elapsedMs() const
{
    return m_current && m_clock.isValid() ? m_clock.elapsed() : 0;
}

void BackgroundWork::waitForDone()
{
    m_pool.waitForDone();
}
