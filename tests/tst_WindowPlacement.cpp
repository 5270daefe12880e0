#include "WindowPlacement.h"

#include <QtTest>

// Where Compare and Preview open, on a 1280 x 1024 screen with the main window at various places; its menu bar is its top 22 pixels and its value columns the right 250.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void beside_data();
    void beside();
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

QTEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
