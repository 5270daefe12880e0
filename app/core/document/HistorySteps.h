#pragma once

#include "palette/Reordering.h"

#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <QVarLengthArray>
#include <QVector>

#include <cstdint>
#include <memory>
#include <optional>

class GridModel;
class QUndoStack;
class PaletteDocument;

// The steps of a palette's history. A step keeps what the rows it changed held before and after, so
// stepping back and forward writes back exactly those cells, whatever they held (texts that are no
// numbers, rows added past the palette). Steps are pushed after their command has run: the first
// redo, which QUndoStack calls on push, does nothing.
namespace History {

struct Cell
{
    int row = 1;
    int col = 3;
};

// One row's value cells (red to luminance) packed into one string, each text after its length, and
// its swatch: a history of many small steps stays small.
struct RowCells
{
    QString packed;
    std::uint32_t swatch = 0;
    bool operator==(const RowCells &) const = default;
};

RowCells captureRow(const GridModel &grid, int row);
void writeRow(GridModel &grid, int row, const RowCells &cells);
// The text of one value column (3..8) in a packed row.
QString packedText(const QString &packed, int col);

struct RowChange
{
    int row = 0;
    RowCells before;
    RowCells after;
};

// What every step of the history can say of itself, so that the history keeps to a memory budget.
class Step : public QUndoCommand
{
public:
    using QUndoCommand::QUndoCommand;

    // The memory the step holds, near enough to keep a history of them within a budget.
    virtual qsizetype bytes() const = 0;
    // The same step as a new object that does nothing on its first redo and takes no later key into
    // itself: the history rebuilt without its oldest steps.
    virtual Step *copy() const = 0;
};

class RowsStep : public Step
{
public:
    RowsStep(GridModel &grid, const QVarLengthArray<RowChange, 1> &changes, Cell before, Cell after);

    void undo() override;
    void redo() override;
    qsizetype bytes() const override;
    Step *copy() const override;

    // Where the step moved colours between entries; nothing for a step that made colours (a
    // gradient, a copy, typing).
    const Reordering *reordering() const { return m_reordering.get(); }
    // Writes the colours of the palette rows the step changed, as they were before it or after it.
    void colours(bool after, Palette &palette) const;
    void setReordering(const std::optional<Reordering> &reordering);

protected:
    void apply(bool after);

    GridModel &m_grid;
    QVarLengthArray<RowChange, 1> m_changes;
    Cell m_cellBefore;
    Cell m_cellAfter;
    bool m_pushed = false;
    // Apart from the step: a reordering is a kilobyte, and most steps have none.
    std::shared_ptr<const Reordering> m_reordering;
};

// Keys typed into one row: a run of them stays one step while the row and the side (red, green and
// blue, or hue, saturation and luminance) stay the same. Its name lists the cells typed, with what
// they hold after the last key.
class TypedStep : public RowsStep
{
public:
    static constexpr int Id = 1;

    TypedStep(GridModel &grid, const RowChange &change, Cell before, Cell after, int col, bool mayMerge);

    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;
    Step *copy() const override;

    int row() const { return m_changes.front().row; }
    bool rgbSide() const { return m_col <= 5; }

private:
    void name();

    std::int8_t m_col;
    std::int8_t m_cols[3] = {0, 0, 0}; // the columns typed, in order
    std::int8_t m_colCount = 0;
    bool m_mayMerge;
};

// The whole grid and the file it came from, before and after: restoring unsaved work replaces all.
struct WholeGrid
{
    int rows = 0;
    int cols = 0;
    QVector<QString> texts;
    QVector<std::uint32_t> backs;
    Cell cell;
    QString currentFile;
    QString title;
    bool saveEnabled = false;
};

class WholeGridStep : public Step
{
public:
    WholeGridStep(PaletteDocument &document, WholeGrid before, WholeGrid after, const QString &text);

    void undo() override;
    void redo() override;
    qsizetype bytes() const override { return m_bytes; }
    Step *copy() const override;

private:
    PaletteDocument &m_document;
    WholeGrid m_before;
    WholeGrid m_after;
    qsizetype m_bytes = 0;
    bool m_pushed = false;
};

// The entries' moves over a stretch of the history: how a picture drawn through the palette at one
// step is renumbered to look the same at another.
struct Order
{
    Reordering reordering;
    QStringList made; // the steps passed that made colours rather than moving them, by name
};
// From the palette at history index 'from' (0: as opened) to the palette at 'to', forward or back.
// Steps that made colours leave their entries where they are, and are named in made.
Order orderBetween(const QUndoStack &history, int from, int to);
// The palette's colours at history index 'to', worked out from the palette 'now' at index 'from' by the
// rows the steps between changed; nothing when a step that replaced the whole grid lies between.
std::optional<Palette> paletteAt(const QUndoStack &history, int from, const Palette &now, int to);

} // namespace History
