/*
 * Packs the value cells of grid rows into strings and builds the history's steps from them.
 * captureRow and writeRow are the two ends of one format, which forEachText decodes. A RowsStep
 * writes its rows from before or after back into the grid in one batch, TypedStep adds the merging
 * of keys, and WholeGridStep hands complete grids to the document. The first redo is passed over,
 * so a step must be pushed when the grid already shows its result. orderBetween and paletteAt read
 * the same steps without touching the grid.
 */
#include "document/HistorySteps.h"

#include "base/NumberText.h"
#include "document/GridModel.h"
#include "document/PaletteDocument.h"

#include <QCoreApplication>
#include <QUndoStack>

namespace History {

namespace {

constexpr int kFirst = PaletteDocument::ColRed;
constexpr int kLast = PaletteDocument::ColLum;
// A length that does not fit one character is marked and follows in two.
constexpr char16_t kLongText = 0xFFFF;

} // namespace

// A row past the end of the grid is captured as six lengths of 0: undoing an edit there empties
// the cells but leaves the added row in place.
RowCells captureRow(const GridModel &grid, int row)
{
    RowCells cells;
    cells.swatch = grid.cellBackColor(row, PaletteDocument::ColSwatch);
    if (row >= grid.Rows()) {
        cells.packed = QString(kLast - kFirst + 1, QChar(0));
        return cells;
    }
    // One character per length plus the text: "255", "0", "0", "0", "240", "120" need 6 + 12 = 18.
    qsizetype size = 0;
    QString texts[kLast - kFirst + 1];
    for (int col = kFirst; col <= kLast; ++col) {
        texts[col - kFirst] = grid.TextMatrix(row, col);
        size += 1 + texts[col - kFirst].size();
    }
    cells.packed.reserve(size);
    for (const QString &text : texts) {
        // A length of exactly 0xFFFF must take the long form too, since that value is the mark.
        // 70000 is stored as 0xFFFF, 1, 4464.
        if (text.size() < kLongText) {
            cells.packed += QChar(char16_t(text.size()));
        } else {
            cells.packed += QChar(kLongText);
            cells.packed += QChar(char16_t(text.size() >> 16));
            cells.packed += QChar(char16_t(text.size() & 0xFFFF));
        }
        cells.packed += text;
    }
    return cells;
}

namespace {

// Calls f(col, text) for each value column of a packed row.
template<typename F>
void forEachText(const QString &packed, F f)
{
    qsizetype at = 0;
    for (int col = kFirst; col <= kLast && at < packed.size(); ++col) {
        qsizetype length = packed.at(at++).unicode();
        // Joins the two halves again: 1 and 4464 give 65536 + 4464 = 70000. The bound keeps a
        // string cut off after the mark from being read past its end.
        if (length == kLongText && at + 1 < packed.size()) {
            length = (qsizetype(packed.at(at).unicode()) << 16) | packed.at(at + 1).unicode();
            at += 2;
        }
        f(col, packed.mid(at, length));
        at += length;
    }
}

} // namespace

// An empty packed string, as in a default RowCells, yields no texts, so just the swatch is written
// then.
void writeRow(GridModel &grid, int row, const RowCells &cells)
{
    if (row >= grid.Rows())
        grid.setRows(row + 1);
    forEachText(cells.packed, [&](int col, const QString &text) { grid.setTextMatrix(row, col, text); });
    grid.setCellBackColor(row, PaletteDocument::ColSwatch, cells.swatch);
}

// Decodes the row from its start, as the texts have no fixed places. A column outside the packed
// ones gives an empty string.
QString packedText(const QString &packed, int col)
{
    QString result;
    forEachText(packed, [&](int c, const QString &text) {
        if (c == col)
            result = text;
    });
    return result;
}

RowsStep::RowsStep(GridModel &grid, const QVarLengthArray<RowChange, 1> &changes, Cell before, Cell after)
    : m_grid(grid)
    , m_changes(changes)
    , m_cellBefore(before)
    , m_cellAfter(after)
{}

void RowsStep::apply(bool after)
{
    GridModel::Batch batch(m_grid);
    for (const RowChange &change : m_changes)
        writeRow(m_grid, change.row, after ? change.after : change.before);
    // The current cell is set after the rows, because writeRow may first have to add the row it
    // lies in.
    const Cell cell = after ? m_cellAfter : m_cellBefore;
    m_grid.setCurrentCell(cell.row, cell.col);
}

void RowsStep::colours(bool after, Palette &palette) const
{
    auto channel = [](const QString &packed, int col) {
        return std::uint8_t(std::clamp<int>(NumberText::toInt16OrZero(packedText(packed, col)), 0, 255));
    };
    // Row 0 and rows added past the palette have no entry and are passed over. Texts are held to a
    // byte: "300" counts as 255, an empty one as 0.
    for (const RowChange &change : m_changes) {
        const int index = change.row - 1;
        if (index < 0 || index >= Palette::Size)
            continue;
        const QString &packed = after ? change.after.packed : change.before.packed;
        palette.entries[std::size_t(index)] = {channel(packed, PaletteDocument::ColRed),
                                               channel(packed, PaletteDocument::ColGreen),
                                               channel(packed, PaletteDocument::ColBlue)};
    }
}

namespace {

// A string's share of the heap: its characters and the block that holds them.
qsizetype heapOf(const QString &text)
{
    return text.isEmpty() ? 0 : 32 + 2 * text.capacity();
}

qsizetype heapOf(const WholeGrid &grid)
{
    qsizetype bytes = qsizetype(grid.texts.capacity()) * qsizetype(sizeof(QString))
                      + qsizetype(grid.backs.capacity()) * qsizetype(sizeof(std::uint32_t))
                      + heapOf(grid.currentFile) + heapOf(grid.title);
    for (const QString &text : grid.texts)
        bytes += heapOf(text);
    return bytes;
}

} // namespace

// An estimate on the high side: a plain RowsStep is counted at the size of a TypedStep, and a
// reordering shared with a copy is counted in both.
qsizetype RowsStep::bytes() const
{
    // The object, its name, and what the rows it changed held.
    qsizetype bytes = qsizetype(sizeof(TypedStep)) + 64 + heapOf(text());
    if (m_changes.capacity() > 1) // past the one change kept inside the step
        bytes += m_changes.capacity() * qsizetype(sizeof(RowChange));
    for (const RowChange &change : m_changes)
        bytes += heapOf(change.before.packed) + heapOf(change.after.packed);
    if (m_reordering)
        bytes += qsizetype(sizeof(Reordering)) + 16;
    return bytes;
}

// The copy starts with m_pushed false, so pushing it leaves the grid alone. The reordering is
// const and can therefore be shared.
Step *RowsStep::copy() const
{
    auto *step = new RowsStep(m_grid, m_changes, m_cellBefore, m_cellAfter);
    step->setText(text());
    step->m_reordering = m_reordering;
    return step;
}

void RowsStep::setReordering(const std::optional<Reordering> &reordering)
{
    m_reordering = reordering ? std::make_shared<const Reordering>(*reordering) : nullptr;
}

void RowsStep::undo()
{
    apply(false);
}

void RowsStep::redo()
{
    // The command itself has already written the rows when the step is pushed.
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    apply(true);
}

TypedStep::TypedStep(GridModel &grid, const RowChange &change, Cell before, Cell after, int col, bool mayMerge)
    : RowsStep(grid, {change}, before, after)
    , m_col(std::int8_t(col))
    , m_mayMerge(mayMerge)
{
    // The column goes in before name() runs, which builds the text from m_cols.
    m_cols[m_colCount++] = m_col;
    name();
}

// Called by QUndoStack on the older step: this one keeps its "before" and takes over the newer
// "after". Returning true makes the stack delete the newer step.
bool TypedStep::mergeWith(const QUndoCommand *other)
{
    if (other->id() != Id)
        return false;
    const auto *typed = static_cast<const TypedStep *>(other);
    if (!typed->m_mayMerge || typed->row() != row() || typed->rgbSide() != rgbSide())
        return false;
    m_changes.front().after = typed->m_changes.front().after;
    m_cellAfter = typed->m_cellAfter;
    // Typed back to what the row held: the run leaves no step, and the history is back where it
    // was, at its clean point where it started there.
    setObsolete(m_changes.front().after == m_changes.front().before);
    // Columns stay in the order first typed, without repeats: red, green, red lists red and green.
    // Three places suffice, since a run keeps to one side of the row.
    if (std::find(m_cols, m_cols + m_colCount, typed->m_col) == m_cols + m_colCount && m_colCount < 3)
        m_cols[m_colCount++] = typed->m_col;
    name();
    return true;
}

Step *TypedStep::copy() const
{
    // mayMerge is false so that two separate runs in the same row do not melt into one when their
    // copies are pushed in turn.
    auto *step = new TypedStep(m_grid, m_changes.front(), m_cellBefore, m_cellAfter, m_col, false);
    std::copy(m_cols, m_cols + 3, step->m_cols);
    step->m_colCount = m_colCount;
    step->setText(text());
    step->m_reordering = m_reordering;
    return step;
}

void TypedStep::name()
{
    static const char *const columns[] = {
        QT_TRANSLATE_NOOP("History", "red %1"),
        QT_TRANSLATE_NOOP("History", "green %1"),
        QT_TRANSLATE_NOOP("History", "blue %1"),
        QT_TRANSLATE_NOOP("History", "hue %1"),
        QT_TRANSLATE_NOOP("History", "saturation %1"),
        QT_TRANSLATE_NOOP("History", "luminance %1"),
    };
    // Row 7 with 12 typed in red and 40 in green reads "Typed red 12, green 40 at entry 6".
    QStringList typed;
    for (int i = 0; i < m_colCount; ++i)
        typed << QCoreApplication::translate("History", columns[m_cols[i] - kFirst])
                     .arg(packedText(m_changes.front().after.packed, m_cols[i]));
    setText(QCoreApplication::translate("History", "Typed %1 at entry %2")
                .arg(typed.join(QStringLiteral(", ")))
                .arg(row() - 1));
}

// m_bytes is declared after the two grids and so is set after them. It has to measure the members,
// as the parameters have been moved from by then.
WholeGridStep::WholeGridStep(PaletteDocument &document, WholeGrid before, WholeGrid after, const QString &text)
    : Step(text)
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_bytes(qsizetype(sizeof(WholeGridStep)) + 64 + heapOf(m_before) + heapOf(m_after))
{}

Step *WholeGridStep::copy() const
{
    return new WholeGridStep(m_document, m_before, m_after, text());
}

// Puts back the file name, the title and the save state along with the cells.
void WholeGridStep::undo()
{
    m_document.putWholeGrid(m_before);
}

void WholeGridStep::redo()
{
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    m_document.putWholeGrid(m_after);
}

// Command i leads from index i to i + 1. Going from 5 to 2 therefore visits commands 4, 3, 2, and
// from 2 to 5 commands 2, 3, 4.
Order orderBetween(const QUndoStack &history, int from, int to)
{
    Order order;
    const bool back = to < from;
    const int first = std::max(0, std::min(from, to));
    const int last = std::min(history.count(), std::max(from, to));
    // Stepping back walks the steps the other way, each undone.
    for (int k = 0; k < last - first; ++k) {
        const int index = back ? last - 1 - k : first + k;
        const QUndoCommand *step = history.command(index);
        const auto *rows = dynamic_cast<const RowsStep *>(step);
        // Moves are chained in the order walked, each inverted when going back.
        if (rows && rows->reordering()) {
            order.reordering = order.reordering.then(back ? rows->reordering()->inverse()
                                                          : *rows->reordering());
        } else if (step) {
            order.made << step->text().section(u'\n', 0, 0);
        }
    }
    return order;
}

// The palette 'now' must be the one at 'from': entries that no step between touches keep its
// colours. Going forward takes what each step left, going back what it found.
std::optional<Palette> paletteAt(const QUndoStack &history, int from, const Palette &now, int to)
{
    Palette palette = now;
    const bool back = to < from;
    const int first = std::max(0, std::min(from, to));
    const int last = std::min(history.count(), std::max(from, to));
    for (int k = 0; k < last - first; ++k) {
        const int index = back ? last - 1 - k : first + k;
        const auto *rows = dynamic_cast<const RowsStep *>(history.command(index));
        if (!rows)
            return std::nullopt;
        rows->colours(!back, palette);
    }
    return palette;
}

} // namespace History
