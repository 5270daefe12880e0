/*
 * Records palette rows around a command's writes and turns the differences into one undo step. The
 * first transaction open on a document registers itself there; those opened meanwhile pass their
 * rows to it, and their own commits do nothing. A row has to be kept before it is written, because
 * collect() compares that first capture with a second one taken at the commit. commit() and
 * commitTyped() push only what collect() leaves.
 */
#include "document/Transaction.h"

#include "document/PaletteDocument.h"

Transaction::Transaction(PaletteDocument &document, const QList<int> &indexes)
    : Transaction(document, {}, Rows{})
{
    for (int index : indexes)
        keep(index);
}

Transaction::Transaction(PaletteDocument &document, const QList<int> &rows, Rows)
    : m_document(document)
    , m_outer(document.m_transaction)
{
    // Only the outermost transaction needs the current cell from before the writes: a nested one
    // stops in collect() and never builds a step.
    if (!m_outer) {
        m_document.m_transaction = this;
        const GridModel &grid = m_document.m_grid;
        m_cellBefore = {grid.Row(), grid.Col()};
        m_changes.reserve(rows.size());
    }
    for (int row : rows)
        keepRow(row);
}

Transaction::~Transaction()
{
    // A nested transaction must leave the pointer alone, or the next one opened would no longer
    // join the outer step.
    if (!m_outer)
        m_document.m_transaction = nullptr;
}

void Transaction::keepRow(int row)
{
    if (m_outer) {
        m_outer->keepRow(row);
        return;
    }
    if (row < 1)
        return;
    // The first row kept sizes the flags for the whole palette, so only rows past it grow them
    // again. Rows count from 1 and slot 0 stays unused, hence the + 1.
    if (std::size_t(row) >= m_kept.size())
        m_kept.resize(std::max<std::size_t>(row + 1, PaletteDocument::PaletteRows + 1));
    // A second capture would take cells already written as the state to undo to.
    if (m_kept[std::size_t(row)])
        return;
    m_kept[std::size_t(row)] = true;
    m_changes.append({row, History::captureRow(m_document.m_grid, row), {}});
}

void Transaction::keep(int index)
{
    if (index >= 0 && index < PaletteDocument::PaletteRows)
        keepRow(GridModel::rowOf(index));
}

void Transaction::writeColour(int index, const PaletteEntry &colour)
{
    if (index < 0 || index >= PaletteDocument::PaletteRows)
        return;
    keepRow(GridModel::rowOf(index));
    m_document.writeColour(GridModel::rowOf(index), colour.red, colour.green, colour.blue);
}

void Transaction::writeColours(const QList<EntryColour> &colours)
{
    GridModel::Batch batch(m_document.m_grid);
    for (const EntryColour &entry : colours)
        writeColour(entry.index, entry.colour);
}

void Transaction::writeText(int index, int column, const QString &text)
{
    if (index < 0 || index >= PaletteDocument::PaletteRows)
        return;
    keepRow(GridModel::rowOf(index));
    m_document.m_grid.setTextMatrix(GridModel::rowOf(index), column, text);
}

bool Transaction::collect()
{
    if (m_outer)
        return false;
    QVarLengthArray<History::RowChange, 1> changed;
    for (History::RowChange &change : m_changes) {
        change.after = History::captureRow(m_document.m_grid, change.row);
        // A red changed from 10 to 20 and back to 10 compares equal, so its row is left out of the
        // step.
        if (!(change.after == change.before))
            changed.append(change);
    }
    m_changes = changed;
    return !m_changes.isEmpty();
}

void Transaction::commit(const QString &name)
{
    if (!collect())
        return;
    const GridModel &grid = m_document.m_grid;
    auto *step = new History::RowsStep(m_document.m_grid, m_changes, m_cellBefore, {grid.Row(), grid.Col()});
    step->setText(name);
    step->setReordering(m_reordering);
    const bool many = m_changes.size() > 1;
    m_document.pushStep(step, false);
    if (many)
        emit m_document.manyEntriesChanged(name);
}

void Transaction::commitTyped(int col)
{
    // collect() has to run first: it fills in the state after the edit, and its false on an empty
    // list keeps front() valid below.
    if (!collect() || col < PaletteDocument::ColRed || col > PaletteDocument::ColLum)
        return;
    const GridModel &grid = m_document.m_grid;
    // The step may merge only while the history stands at the index noted for typing; at 7 against
    // a noted 5 it stays separate.
    const bool mayMerge = m_document.m_typingIndex == m_document.m_history.index();
    m_document.pushStep(new History::TypedStep(m_document.m_grid,
                                               m_changes.front(),
                                               m_cellBefore,
                                               {grid.Row(), grid.Col()},
                                               col,
                                               mayMerge),
                        true);
}
