#pragma once

#include "document/HistorySteps.h"
#include "palette/Palette.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <vector>

class PaletteDocument;

// One entry's new colour, for the commands that write many entries at once.
struct EntryColour
{
    int index = 0;
    PaletteEntry colour;
};

// One command's change to the palette, as one step of the history. A command opens a transaction on
// the document, writes palette entries through it by palette index and commits it with its name; the
// step keeps each row written as it was before the first write and as it is at the commit, with the
// current cell before and after, and nothing is added when no cell changed. A transaction opened
// while another is open keeps nothing of its own: the outermost one takes every row into its step.
// One that is not committed leaves its writes in the grid and adds no step.
class Transaction
{
public:
    // The entries listed are kept as they are now, for the handlers a command calls on them (a
    // row's other colour space follows its cells); the entries written through the transaction are
    // kept before their first write whether listed or not.
    explicit Transaction(PaletteDocument &document, const QList<int> &indexes = {});
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Red, green and blue, the hue, saturation and luminance they give and the swatch (black stored
    // as 1); the current cell and the one-row undo snapshot stay. Indexes outside the palette are
    // passed over.
    void writeColour(int index, const PaletteEntry &colour);
    void writeColours(const QList<EntryColour> &colours);
    // One value cell's text, as it is: Replace All copies the boxes' texts unchanged.
    void writeText(int index, int column, const QString &text);
    // Keeps an entry that a handler is about to change.
    void keep(int index);
    // The command moves colours between entries, as the reordering says: the step keeps it, so
    // pictures can follow. Without it the step made its colours.
    void setReordering(const Reordering &reordering) { m_reordering = reordering; }

    // One step of the history named 'name' ("Gradient: entries 16 to 31"; a second line after "\n"
    // is the history list's own wording). Nothing is added when no cell changed.
    void commit(const QString &name);

private:
    friend class PaletteDocument;
    // The Parts' handlers record grid rows, rows added past the palette included.
    struct Rows
    {};
    Transaction(PaletteDocument &document, const QList<int> &rows, Rows);
    void keepRow(int row);
    void commitTyped(int col);
    bool collect();

    PaletteDocument &m_document;
    Transaction *m_outer;
    History::Cell m_cellBefore;
    QVarLengthArray<History::RowChange, 1> m_changes;
    std::vector<bool> m_kept; // by grid row
    std::optional<Reordering> m_reordering;
};
