#include "WindowPlacement.h"

#include <QtTest>

// Where Compare and Preview open, on a 1280 x 1024 screen with the main window at various places; its menu bar is its top 22 pixels and its value columns the right 250.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void beside_data();
    void beside();
    void besideOthers_data();
    void besideOthers();
};

namespace {

const QRect kScreen(0, 0, 1280, 1024);

QList<QRect> keptParts(const QRect &main)
{
    return {QRect(main.left(), main.top(), main.width(), 22),
            QRect(main.right() - 249, main.top() + 22, 250, main.height() - 22)};
}

} // namespace

void tst_WindowPlacement::beside_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    // clang-format off
    QTest::newRow("room on the right")       << QRect(40, 100, 703, 540)  << QSize(500, 420) << QRect(743, 100, 500, 420);
    QTest::newRow("room on the left only")   << QRect(560, 100, 703, 540) << QSize(500, 420) << QRect(60, 100, 500, 420);
    QTest::newRow("narrowed to the right")   << QRect(200, 100, 703, 540) << QSize(720, 420) << QRect(903, 100, 377, 420);
    QTest::newRow("kept on screen vertically") << QRect(40, 800, 703, 224) << QSize(500, 420) << QRect(743, 604, 500, 420);
    QTest::newRow("no room: under the menu bar, left of the values") << QRect(190, 100, 900, 540) << QSize(720, 420) << QRect(0, 122, 720, 420);
    // clang-format on
}

void tst_WindowPlacement::beside()
{
    QFETCH(QRect, main);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const QList<QRect> kept = keptParts(main);
    const QRect r = WindowPlacement::beside(main, kept, size, QSize(280, 200), kScreen);
    QCOMPARE(r, expected);
    QVERIFY(kScreen.contains(r));
    for (const QRect &k : kept)
        QVERIFY(!r.intersects(k));
}

void tst_WindowPlacement::besideOthers_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QList<QRect>>("taken");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    // clang-format off
    QTest::newRow("nothing open: as beside()") << QRect(40, 100, 703, 540) << QList<QRect>{} << QSize(500, 420) << QRect(743, 100, 500, 420);
    // The board (250 x 260, rows 100 to 359) at the window's right; the History (260 x 540) goes
    // below it, in the same column.
    QTest::newRow("below the board, in its column") << QRect(300, 100, 703, 540) << QList<QRect>{{1003, 100, 250, 260}} << QSize(260, 540) << QRect(1003, 360, 260, 540);
    QTest::newRow("the right side full: to the left") << QRect(300, 100, 703, 540) << QList<QRect>{{1003, 100, 277, 900}} << QSize(260, 540) << QRect(40, 100, 260, 540);
    // Too tall to go below the other and no room at the left: beside the other one.
    QTest::newRow("beside the other tool window") << QRect(100, 100, 703, 540) << QList<QRect>{{804, 100, 200, 200}} << QSize(250, 800) << QRect(1004, 100, 250, 800);
    // clang-format on
}

void tst_WindowPlacement::besideOthers()
{
    QFETCH(QRect, main);
    QFETCH(QList<QRect>, taken);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const QRect r = WindowPlacement::besideOthers(main, taken, keptParts(main), size, QSize(200, 200), kScreen);
    QCOMPARE(r, expected);
    QVERIFY(kScreen.contains(r) && !r.intersects(main));
    for (const QRect &t : taken)
        QVERIFY(!r.intersects(t));
}

QTEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
