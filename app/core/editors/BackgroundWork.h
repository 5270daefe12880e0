#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// Heavy work (a remap, a quantization) off the window's thread, one request at a time. A newer
// request tells the one before it to stop through its cancel flag, which the work looks at once a
// row; only the newest request's result comes back, on the thread that owns this object.
class BackgroundWork : public QObject
{
    Q_OBJECT

public:
    // What the work gives back to the owner's thread: run there once the work is done, unless a newer
    // request or cancel() has come in the meantime.
    using Deliver = std::function<void()>;
    // Runs on the worker thread. It stops early (its result unused) once cancel turns true, and may
    // store a percentage in progress (which starts at -1: not told).
    using Work = std::function<Deliver(const std::atomic<bool> &cancel, std::atomic<int> &progress)>;

    explicit BackgroundWork(QObject *parent = nullptr);
    // Cancels the running work and waits for it to return, which it does at its next row.
    ~BackgroundWork() override;

    // Starts work after the request before it has stopped; that one's result is dropped.
    void start(Work work);
    // Stops the running request; its result never comes back.
    void cancel();

    // A request is running whose result has not come back yet.
    bool busy() const { return m_current != nullptr; }
    // Of the running request: its percentage (-1 when it does not tell) and how long it has run.
    int progress() const;
    qint64 elapsedMs() const;
    // Blocks until every request has returned; for tests and benchmarks that need the worker idle.
    void waitForDone();

signals:
    // The newest request's result has been delivered.
    void finished();
    // The running request was stopped by cancel().
    void cancelled();

private:
    struct Request
    {
        std::atomic<bool> cancel{false};
        std::atomic<int> progress{-1};
    };

    QThreadPool m_pool;
    std::shared_ptr<Request> m_current;
    QElapsedTimer m_clock;
};
