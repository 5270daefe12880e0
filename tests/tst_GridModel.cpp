/*
 * Checks a grid that code addresses with its header as row 0, while Qt views see the same cells
 * through an item model without that row, so grid row r is model row r - 1. Keys move only among
 * the value cells, here rows 1 to 256 and columns 3 to 8, whereas code may also place the current
 * cell on fixed columns. While a Batch lives, changes take effect at once but their signals wait;
 * when the outermost one ends, each kind of signal goes out once for everything touched. Each test
 * builds its own grid.
 */
#include "document/GridModel.h"

#include <QSignalSpy>
#include <QtTest>

using NavKey = GridModel::NavKey;
Q_DECLARE_METATYPE(GridModel::NavKey)

class tst_GridModel : public QObject
{
    Q_OBJECT

private slots:
    void navigation_data();
    void navigation();
    void codeMayStandOnFixedCells();
    void addedRowsAreEmpty();
    void batchSendsOneChange();
    void batchReportsWhereTheCurrentCellEnds();
    void columnLayoutJoinsTheBatch();
    void headerRowIsTheModelsHeader();
};

void tst_GridModel::navigation_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<NavKey>("key");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");

    QTest::newRow("right") << 5 << 3 << NavKey::Right << 5 << 4;
    QTest::newRow("right stops at the last column") << 5 << 8 << NavKey::Right << 5 << 8;
    QTest::newRow("left stops at the first value column") << 5 << 3 << NavKey::Left << 5 << 3;
    QTest::newRow("up stops below the header") << 1 << 4 << NavKey::Up << 1 << 4;
    QTest::newRow("down") << 10 << 8 << NavKey::Down << 11 << 8;
    QTest::newRow("down stops at the last row") << 256 << 3 << NavKey::Down << 256 << 3;
    QTest::newRow("home goes to red") << 7 << 8 << NavKey::Home << 7 << 3;
    QTest::newRow("end goes to lum") << 7 << 3 << NavKey::End << 7 << 8;
    // Only six rows remain below 250, fewer than the 20 passed to navigate(), so the move is cut
    // short at 256.
    QTest::newRow("page down stops at the last row") << 250 << 5 << NavKey::PageDown << 256 << 5;
    QTest::newRow("ctrl home") << 100 << 6 << NavKey::CtrlHome << 1 << 3;
    QTest::newRow("from a fixed column right lands on red") << 9 << 2 << NavKey::Right << 9 << 3;
    QTest::newRow("from the description column right lands on red") << 9 << 1 << NavKey::Right << 9 << 3;
    // The nearest cell a key may reach lies to the right, so even Left goes from column 2 to
    // column 3.
    QTest::newRow("from a fixed column left stays on red") << 9 << 2 << NavKey::Left << 9 << 3;
}

void tst_GridModel::navigation()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(NavKey, key);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    GridModel grid(257, 9);
    grid.setCurrentCell(row, col);
    grid.navigate(key, 20);
    QCOMPARE(grid.Row(), toRow);
    QCOMPARE(grid.Col(), toCol);
}

void tst_GridModel::codeMayStandOnFixedCells()
{
    GridModel grid(257, 9);
    grid.setRow(4);
    grid.setCol(2);
    // Without a row and column this colours the current cell, which is 4, 2 after the two calls
    // above.
    grid.setCellBackColor(1);
    QCOMPARE(grid.cellBackColor(4, 2), 1u);
    QCOMPARE(grid.CellBackColor(), 1u);
    QCOMPARE(grid.Col(), 2);
    // Out-of-range moves and writes are ignored, not fatal.
    grid.setRow(999);
    grid.setTextMatrix(999, 3, "x");
    QCOMPARE(grid.Row(), 4);
    QCOMPARE(grid.TextMatrix(999, 3), QString());
}

void tst_GridModel::addedRowsAreEmpty()
{
    GridModel grid(257, 9);
    grid.setTextMatrix(256, 3, "5");
    grid.setRows(258);
    QCOMPARE(grid.Rows(), 258);
    // 257 model rows for 258 grid rows: the header is not counted.
    QCOMPARE(grid.rowCount(), 257);
    QCOMPARE(grid.TextMatrix(257, 3), QString());
    QCOMPARE(grid.cellBackColor(257, 2), 0u);
    QCOMPARE(grid.TextMatrix(256, 3), QString("5"));
}

void tst_GridModel::batchSendsOneChange()
{
    GridModel grid(257, 9);
    QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);
    {
        GridModel::Batch batch(grid);
        for (int row = 1; row <= 256; ++row)
            for (int col = 3; col <= 8; ++col)
                grid.setTextMatrix(row, col, "1");
        // This one cell widens the reported block to column 2. The signal carries a single
        // rectangle around all changes, so it also covers cells in column 2 that did not change.
        grid.setCellBackColor(17, 2, 99);
        QCOMPARE(changes.count(), 0);
    }
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes[0][0].toModelIndex(), grid.index(0, 2));
    QCOMPARE(changes[0][1].toModelIndex(), grid.index(255, 8));
}

void tst_GridModel::batchReportsWhereTheCurrentCellEnds()
{
    GridModel grid(257, 9);
    grid.setCurrentCell(5, 4);
    QSignalSpy moves(&grid, &GridModel::currentCellChanged);
    {
        // The end of the inner batch must send nothing; the signal waits for the outer one.
        GridModel::Batch outer(grid);
        {
            GridModel::Batch inner(grid);
            for (int row = 10; row <= 20; ++row) {
                grid.setRow(row);
                QCOMPARE(grid.Row(), row); // commands in the batch see the move at once
            }
        }
        QCOMPARE(moves.count(), 0);
    }
    QCOMPARE(moves.count(), 1);
    // Only the last stop of the loop, row 20, is told; the column was never changed from 4.
    QCOMPARE(moves[0][0].toInt(), 20);
    QCOMPARE(moves[0][1].toInt(), 4);

    // A batch that ends where it began has nothing to report.
    {
        GridModel::Batch batch(grid);
        grid.setCurrentCell(7, 8);
        grid.setCurrentCell(20, 4);
    }
    QCOMPARE(moves.count(), 1);
}

void tst_GridModel::columnLayoutJoinsTheBatch()
{
    // Start-up lays out all nine columns and fills the rows in one batch: the views hear of it once.
    GridModel grid(257, 9);
    QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&grid, &QAbstractItemModel::headerDataChanged);
    {
        GridModel::Batch batch(grid);
        for (int col = 0; col < 9; ++col) {
            grid.setColWidth(col, 500 + col);
            grid.setColAlignment(col, col == 1 ? GridModel::AlignLeftTop : GridModel::AlignCenterTop);
        }
        grid.setTextMatrix(5, 4, "7");
        QCOMPARE(changes.count(), 0);
        QCOMPARE(headers.count(), 0);
    }
    QCOMPARE(changes.count(), 1);
    // The alignments touch each column over all rows, so the block is the whole grid below the
    // header and the write to 5, 4 adds nothing to it.
    QCOMPARE(changes[0][0].toModelIndex(), grid.index(0, 0));
    QCOMPARE(changes[0][1].toModelIndex(), grid.index(255, 8));
    QCOMPARE(headers.count(), 1);
    // The arguments of headerDataChanged are the orientation and the first and last section, so
    // positions 1 and 2 give columns 0 to 8.
    QCOMPARE(headers[0][1].toInt(), 0);
    QCOMPARE(headers[0][2].toInt(), 8);
    QCOMPARE(grid.data(grid.index(200, 4), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(grid.ColWidth(8), 508);

    // Outside a batch a column's change is told at once, for its rows and its header.
    changes.clear();
    headers.clear();
    grid.setColAlignment(4, GridModel::AlignLeftTop);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes[0][0].toModelIndex(), grid.index(0, 4));
    QCOMPARE(changes[0][1].toModelIndex(), grid.index(255, 4));
    QCOMPARE(headers.count(), 1);
    grid.setColWidth(4, 900);
    QCOMPARE(headers.count(), 2);
    QCOMPARE(headers[1][1].toInt(), 4);
}

void tst_GridModel::headerRowIsTheModelsHeader()
{
    GridModel grid(257, 9);
    grid.setTextMatrix(0, 3, "Red");
    grid.setTextMatrix(1, 3, "12");
    grid.setCellBackColor(1, 2, 0x0000FF);
    QCOMPARE(grid.headerData(3, Qt::Horizontal).toString(), QString("Red"));
    QCOMPARE(grid.data(grid.index(0, 3)).toString(), QString("12"));
    // Colours are packed with red in the lowest byte, so 0x0000FF is pure red and not blue.
    QCOMPARE(grid.data(grid.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    // Model row 1 is grid row 2, which was never coloured: it must give an invalid variant, not
    // black.
    QVERIFY(!grid.data(grid.index(1, 2), Qt::BackgroundRole).isValid());
}

QTEST_GUILESS_MAIN(tst_GridModel)
#include "tst_GridModel.moc"
