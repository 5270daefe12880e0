/*
 * Holds a grid of texts, back colours, column widths and alignments, and presents it to Qt views
 * as a table model. Grid rows count the fixed rows, which views see as the header; model rows
 * start after them, so FixedRows is subtracted on the way out. Setters store a value only when it
 * differs and report it through cellChanged. Between beginBatch and endBatch those reports are
 * gathered into one header signal, one rectangle of cells and one move of the current cell.
 */
#include "document/GridModel.h"

#include "base/ColourValue.h"

#include <QColor>

#include <algorithm>

// At least one row and one column beyond the fixed ones are kept, so there is always a cell for
// navigate to stand on.
GridModel::GridModel(int rows, int cols, QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(std::max(rows, FixedRows + 1))
    , m_cols(std::max(cols, FixedCols + 1))
    , m_text(m_rows * m_cols)
    , m_back(m_rows * m_cols, NoColour)
    , m_colWidth(m_cols, 960)
    , m_colAlignment(m_cols, AlignLeftTop)
{}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, FixedRows + 1);
    if (rows == m_rows)
        return;
    if (rows > m_rows) {
        // The range is in model rows and inclusive: growing from 10 to 12 grid rows announces 10 -
        // FixedRows to 11 - FixedRows.
        beginInsertRows({}, m_rows - FixedRows, rows - FixedRows - 1);
        m_text.resize(rows * m_cols);
        m_back.resize(rows * m_cols, NoColour);
        // The count must change between the begin and end calls, because views ask rowCount again
        // once the end call is made.
        m_rows = rows;
        endInsertRows();
    } else {
        beginRemoveRows({}, rows - FixedRows, m_rows - FixedRows - 1);
        m_text.resize(rows * m_cols);
        m_back.resize(rows * m_cols);
        m_rows = rows;
        endRemoveRows();
        // Done after the removal is complete, so that listeners to currentCellChanged find the
        // smaller grid.
        if (m_row >= m_rows)
            setRow(m_rows - 1);
    }
}

bool GridModel::inRange(int row, int col) const
{
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

void GridModel::setRow(int row)
{
    setCurrentCell(row, m_col);
}

void GridModel::setCol(int col)
{
    setCurrentCell(m_row, col);
}

void GridModel::setCurrentCell(int row, int col)
{
    if (!inRange(row, col) || (row == m_row && col == m_col))
        return;
    // Only the first move in a batch records the starting cell; endBatch compares the final
    // position with it.
    if (m_batchDepth > 0 && !m_currentMoved) {
        m_currentMoved = true;
        m_rowBeforeBatch = m_row;
        m_colBeforeBatch = m_col;
    }
    m_row = row;
    m_col = col;
    if (m_batchDepth == 0)
        emit currentCellChanged(m_row, m_col);
}

QString GridModel::TextMatrix(int row, int col) const
{
    return inRange(row, col) ? m_text[cellIndex(row, col)] : QString();
}

void GridModel::setTextMatrix(int row, int col, const QString &text)
{
    if (!inRange(row, col))
        return;
    QString &cell = m_text[cellIndex(row, col)];
    if (cell == text)
        return;
    cell = text;
    cellChanged(row, col);
}

std::uint32_t GridModel::cellBackColor(int row, int col) const
{
    return inRange(row, col) ? m_back[cellIndex(row, col)] : NoColour;
}

void GridModel::setCellBackColor(int row, int col, std::uint32_t colour)
{
    if (!inRange(row, col))
        return;
    std::uint32_t &cell = m_back[cellIndex(row, col)];
    if (cell == colour)
        return;
    cell = colour;
    cellChanged(row, col);
}

int GridModel::ColWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_colWidth[col] : 0;
}

void GridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols || m_colWidth[col] == twips)
        return;
    m_colWidth[col] = twips;
    // Reporting row 0 makes a width change travel as a header change, in or out of a batch.
    cellChanged(0, col);
}

int GridModel::ColAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_colAlignment[col] : AlignLeftTop;
}

void GridModel::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= m_cols || m_colAlignment[col] == alignment)
        return;
    m_colAlignment[col] = alignment;
    // In a batch the column joins the batch's one announcement: a view told of every column apart
    // lays itself out again for each.
    if (m_batchDepth > 0) {
        // Row 0 marks the header, while the first and last value rows stretch the dirty rectangle
        // over the whole column.
        for (int row : {0, FixedRows, m_rows - 1})
            cellChanged(row, col);
        return;
    }
    if (m_rows > FixedRows)
        emit dataChanged(index(0, col), index(m_rows - FixedRows - 1, col), {Qt::TextAlignmentRole});
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void GridModel::navigate(NavKey key, int pageRows)
{
    const int firstRow = FixedRows;
    const int firstCol = FixedCols;
    const int lastRow = m_rows - 1;
    const int lastCol = m_cols - 1;
    // The user cannot stand on a fixed cell: any move starts from the nearest movable one.
    int row = std::clamp(m_row, firstRow, lastRow);
    int col = std::clamp(m_col, firstCol, lastCol);
    // A page counts as at least one row, so the page keys still move when the caller passes zero
    // or less.
    pageRows = std::max(pageRows, 1);
    switch (key) {
    case NavKey::Left:
        col = std::max(col - 1, firstCol);
        break;
    case NavKey::Right:
        // From a fixed column the first step right lands on the first value column.
        col = m_col < firstCol ? firstCol : std::min(col + 1, lastCol);
        break;
    case NavKey::Up:
        row = std::max(row - 1, firstRow);
        break;
    case NavKey::Down:
        row = std::min(row + 1, lastRow);
        break;
    case NavKey::Home:
        col = firstCol;
        break;
    case NavKey::End:
        col = lastCol;
        break;
    case NavKey::PageUp:
        row = std::max(row - pageRows, firstRow);
        break;
    case NavKey::PageDown:
        row = std::min(row + pageRows, lastRow);
        break;
    case NavKey::CtrlHome:
        row = firstRow;
        col = firstCol;
        break;
    case NavKey::CtrlEnd:
        row = lastRow;
        col = lastCol;
        break;
    }
    // Row and column are set together, so a diagonal jump such as CtrlEnd emits one signal, and a
    // key pressed at the edge emits none.
    setCurrentCell(row, col);
}

void GridModel::beginBatch()
{
    ++m_batchDepth;
}

void GridModel::endBatch()
{
    // Batches nest, and only the outermost end emits. An end without a begin is ignored.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (m_headerDirty) {
        m_headerDirty = false;
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    }
    // An empty rectangle has its bottom above its top, as the reset below leaves it.
    if (m_dirtyBottom >= m_dirtyTop && m_dirtyRight >= m_dirtyLeft) {
        const QModelIndex topLeft = index(m_dirtyTop - FixedRows, m_dirtyLeft);
        const QModelIndex bottomRight = index(m_dirtyBottom - FixedRows, m_dirtyRight);
        // Reset before emitting, so that a slot which changes cells or opens a batch of its own
        // starts from an empty rectangle.
        m_dirtyTop = m_dirtyLeft = 0;
        m_dirtyBottom = m_dirtyRight = -1;
        emit dataChanged(topLeft, bottomRight);
    }
    if (m_currentMoved) {
        m_currentMoved = false;
        // A current cell that moved and came back within the batch is not announced.
        if (m_row != m_rowBeforeBatch || m_col != m_colBeforeBatch)
            emit currentCellChanged(m_row, m_col);
    }
}

void GridModel::cellChanged(int row, int col)
{
    // Fixed rows have no model index, so their changes go out as header changes.
    if (row < FixedRows) {
        if (m_batchDepth > 0)
            m_headerDirty = true;
        else
            emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (m_batchDepth == 0) {
        const QModelIndex i = index(row - FixedRows, col);
        emit dataChanged(i, i);
        return;
    }
    if (m_dirtyBottom < m_dirtyTop) {
        m_dirtyTop = m_dirtyBottom = row;
        m_dirtyLeft = m_dirtyRight = col;
    } else {
        // One rectangle covers all changes, including untouched cells between them: changes at (2,
        // 3) and (5, 1) report rows 2 to 5, columns 1 to 3.
        m_dirtyTop = std::min(m_dirtyTop, row);
        m_dirtyBottom = std::max(m_dirtyBottom, row);
        m_dirtyLeft = std::min(m_dirtyLeft, col);
        m_dirtyRight = std::max(m_dirtyRight, col);
    }
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : m_rows - FixedRows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

namespace {

QVariant alignmentOf(int code)
{
    // Any code other than AlignCenterTop is shown as left and top.
    const Qt::Alignment a = code == GridModel::AlignCenterTop ? (Qt::AlignHCenter | Qt::AlignTop)
                                                              : (Qt::AlignLeft | Qt::AlignTop);
    return QVariant::fromValue(a);
}

} // namespace

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = gridRowOf(index);
    const int col = index.column();
    if (!inRange(row, col))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_text[cellIndex(row, col)];
    case Qt::BackgroundRole: {
        const std::uint32_t back = m_back[cellIndex(row, col)];
        // Without a colour the empty value lets the view paint its usual background.
        if (back != NoColour)
            return ColourValue::toQColor(back);
        return {};
    }
    case Qt::TextAlignmentRole:
        return alignmentOf(m_colAlignment[col]);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range get Qt's default answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        // The header text is the grid's row 0, so setTextMatrix(0, col, ...) renames a column.
        return m_text[cellIndex(0, section)];
    case Qt::TextAlignmentRole:
        return alignmentOf(m_colAlignment[section]);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed columns are shown but never current; value cells are selectable, never editable in place.
    return index.column() < FixedCols ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}
