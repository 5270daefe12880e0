/*
 * Starts work on a BackgroundWork and checks which results come back, and on which thread. A work
 * function runs off the owner's thread with a cancel flag and a progress counter, and returns a
 * callback that the owner runs later, before the tests see finished. endless() supplies work that
 * ends only through the cancel flag.
 */
#include "editors/BackgroundWork.h"

#include <QSignalSpy>
#include <QtTest>

#include <thread>

class tst_BackgroundWork : public QObject
{
    Q_OBJECT

private slots:
    void newerRequestStopsTheOlder();
    void cancelDropsTheResult();
    void resultComesBackOnTheOwnersThread();
};

namespace {

// Work that goes on until it is told to stop, as a remap of a huge picture would, counting its rows.
BackgroundWork::Work endless(std::atomic<int> &rows, std::atomic<bool> &stopped, QStringList &delivered)
{
    // Captures by reference, so the counters and the list must outlive the running work.
    return [&](const std::atomic<bool> &cancel, std::atomic<int> &) -> BackgroundWork::Deliver {
        while (!cancel.load()) {
            ++rows;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopped = true;
        // A callback is returned even after a stop, so an empty list shows that the owner dropped
        // it.
        return [&delivered] { delivered << QStringLiteral("endless"); };
    };
}

} // namespace

void tst_BackgroundWork::newerRequestStopsTheOlder()
{
    BackgroundWork work;
    QSignalSpy finished(&work, &BackgroundWork::finished);
    std::atomic<int> rows{0};
    std::atomic<bool> stopped{false};
    QStringList delivered;
    work.start(endless(rows, stopped, delivered));
    // Waits until the work is really running, so that the next start() has something to stop.
    QTRY_VERIFY(rows.load() > 0);
    QVERIFY(work.busy());
    work.start([&](const std::atomic<bool> &, std::atomic<int> &progress) -> BackgroundWork::Deliver {
        progress = 100;
        return [&] { delivered << QStringLiteral("newer"); };
    });
    QVERIFY(finished.wait(10000));
    QVERIFY(stopped.load());
    // Only the newest result: the endless work's, though it returned one, never came in.
    QCOMPARE(delivered, QStringList{"newer"});
    QVERIFY(!work.busy());
    // Back to -1 when idle, though the work had set 100.
    QCOMPARE(work.progress(), -1);
}

void tst_BackgroundWork::cancelDropsTheResult()
{
    std::atomic<int> rows{0};
    std::atomic<bool> stopped{false};
    QStringList delivered;
    {
        BackgroundWork work;
        QSignalSpy cancelled(&work, &BackgroundWork::cancelled);
        QSignalSpy finished(&work, &BackgroundWork::finished);
        work.start(endless(rows, stopped, delivered));
        QTRY_VERIFY(rows.load() > 0);
        work.cancel();
        QVERIFY(!work.busy());
        QCOMPARE(cancelled.size(), 1);
        work.waitForDone();
        QVERIFY(stopped.load());
        // The thread has ended by now; this lets a delivery still queued for this thread come in,
        // if there were one.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);

        // Work still running when its owner goes is stopped, not waited for to its end.
        stopped = false;
        rows = 0;
        work.start(endless(rows, stopped, delivered));
        // The block ends with the work running, so the destructor has to stop it.
        QTRY_VERIFY(work.progress() == -1 && rows.load() > 0);
    }
    QVERIFY(stopped.load());
    QCoreApplication::processEvents();
    QVERIFY(delivered.isEmpty());
}

void tst_BackgroundWork::resultComesBackOnTheOwnersThread()
{
    BackgroundWork work;
    QSignalSpy finished(&work, &BackgroundWork::finished);
    Qt::HANDLE workedOn = nullptr;
    Qt::HANDLE deliveredOn = nullptr;
    work.start([&](const std::atomic<bool> &, std::atomic<int> &) -> BackgroundWork::Deliver {
        workedOn = QThread::currentThreadId();
        return [&] { deliveredOn = QThread::currentThreadId(); };
    });
    // wait() runs the event loop, which the callback needs to reach this thread.
    QVERIFY(finished.wait(10000));
    QVERIFY(workedOn != QThread::currentThreadId());
    QCOMPARE(deliveredOn, QThread::currentThreadId());
}

QTEST_GUILESS_MAIN(tst_BackgroundWork)
#include "tst_BackgroundWork.moc"
