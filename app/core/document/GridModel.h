#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <cstdint>

// A table of text cells with a current cell and a background colour per cell: the palette grid's
// document. It shows but never edits text by itself; the program writes every cell. Row 0 and the
// first three columns are fixed: the user cannot make them current, but code can.
//
// As a Qt model, row 0 is the horizontal header and model row r - 1 is grid row r, so a view shows
// the fixed header row without extra work.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Alignment { AlignLeftTop = 0, AlignCenterTop = 3 };
    // Navigation keys of the grid's own, as the view and the editing commands feed them.
    enum class NavKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, CtrlHome, CtrlEnd };

    static constexpr int FixedRows = 1;
    static constexpr int FixedCols = 3;
    // A cell background of 0 means "no colour set".
    static constexpr std::uint32_t NoColour = 0;

    explicit GridModel(int rows, int cols, QObject *parent = nullptr);

    int Rows() const { return m_rows; }
    void setRows(int rows);
    int Cols() const { return m_cols; }

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void setRow(int row);
    void setCol(int col);
    void setCurrentCell(int row, int col);

    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // Background of the current cell (the grid's CellBackColor), and of any cell.
    std::uint32_t CellBackColor() const { return cellBackColor(m_row, m_col); }
    void setCellBackColor(std::uint32_t colour) { setCellBackColor(m_row, m_col, colour); }
    std::uint32_t cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, std::uint32_t colour);

    int ColWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // Moves the current cell as the grid's own key would. pageRows is the number of rows a page key
    // moves.
    void navigate(NavKey key, int pageRows = 20);

    // Groups the cell writes of its lifetime: views hear one change for the rectangle touched when
    // the outermost batch ends, and of the current cell only where it stands then, so a view repaints
    // and scrolls once. Batches nest.
    class Batch
    {
    public:
        explicit Batch(GridModel &grid)
            : m_grid(grid)
        {
            m_grid.beginBatch();
        }
        ~Batch() { m_grid.endBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        GridModel &m_grid;
    };

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static int gridRowOf(const QModelIndex &index) { return index.row() + FixedRows; }
    // Palette entry i is grid row i + 1, under the headings: the one place that says so.
    static constexpr int rowOf(int entry) { return entry + FixedRows; }
    static constexpr int entryOf(int row) { return row - FixedRows; }

signals:
    void currentCellChanged(int row, int col);

private:
    void beginBatch();
    void endBatch();
    int cellIndex(int row, int col) const { return row * m_cols + col; }
    bool inRange(int row, int col) const;
    void cellChanged(int row, int col);

    int m_rows;
    int m_cols;
    int m_row = 1;
    int m_col = FixedCols;
    QVector<QString> m_text;
    QVector<std::uint32_t> m_back;
    QVector<int> m_colWidth;
    QVector<int> m_colAlignment;

    int m_batchDepth = 0;
    int m_dirtyTop = 0, m_dirtyLeft = 0, m_dirtyBottom = -1, m_dirtyRight = -1;
    bool m_headerDirty = false;
    bool m_currentMoved = false;
    int m_rowBeforeBatch = 0, m_colBeforeBatch = 0;
};
