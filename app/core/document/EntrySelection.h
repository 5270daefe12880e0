#pragma once

#include <QList>
#include <QObject>

#include <bitset>

// Which palette entries the board has selected, and the entry that ranges start from. Entries are
// palette indexes 0..255; the grid's current row is kept apart, so a selection never moves it.
class EntrySelection : public QObject
{
    Q_OBJECT

public:
    static constexpr int Size = 256;

    explicit EntrySelection(QObject *parent = nullptr);

    bool contains(int index) const { return index >= 0 && index < Size && m_bits.test(std::size_t(index)); }
    int count() const { return int(m_bits.count()); }
    bool isEmpty() const { return m_bits.none(); }
    // The selected indexes, lowest first.
    QList<int> indexes() const;
    int first() const; // -1 when empty
    int last() const;  // -1 when empty
    int anchor() const { return m_anchor; }
    // The entry the last click, key or drag reached.
    int focus() const { return m_focus; }

    // A plain click: that entry alone, and ranges start from it.
    void select(int index);
    // Shift+click or a drag: the range from the anchor to index, in place of what was selected.
    void extendTo(int index);
    // Ctrl+click: adds or removes one entry; ranges start from it.
    void toggle(int index);
    // Ctrl+Shift+click: adds the range from the anchor to index to what is selected.
    void addRange(int index);
    // Every entry from first to last (either order).
    void selectRange(int first, int last);
    void selectAll();
    void clear();

signals:
    void changed();

private:
    static bool valid(int index) { return index >= 0 && index < Size; }
    void setBits(const std::bitset<Size> &bits, int anchor, int focus);

    std::bitset<Size> m_bits;
    int m_anchor = 0;
    int m_focus = 0;
};
